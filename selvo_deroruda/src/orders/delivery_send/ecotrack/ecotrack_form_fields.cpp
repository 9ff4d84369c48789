#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_form_fields.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/already_sent_text.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/field_problems.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

QString outlineSheet(const QWidget* widget, const char* type, bool outlined)
{
    const Theme& theme = RootScope::themeOf(widget);
    const QColor color = outlined ? theme.colors.error : theme.colors.outline;
    return QStringLiteral("%1 { border: %2px solid %3; border-radius: 12px; padding: 6px 10px; }")
        .arg(QLatin1String(type))
        .arg(outlined ? 2 : 1)
        .arg(color.name());
}

QLabel* makeFieldLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

QLabel* makeMessageLabel(QWidget* parent)
{
    auto* message = new QLabel(parent);
    message->setObjectName(QStringLiteral("fieldMessage"));
    message->setWordWrap(true);
    QFont font = message->font();
    font.setPixelSize(12);
    message->setFont(font);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, RootScope::themeOf(parent).colors.error);
    message->setPalette(palette);
    message->hide();
    return message;
}

void showFieldMessage(QLabel* label, const std::optional<QString>& message)
{
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value() && !message->isEmpty());
}

}  // namespace

QString requiredRuleMessage(const QObject* context)
{
    return RootScope::translationsOf(context).g().validators().required();
}

QString maxLengthRuleMessage(const QObject* context, int limit)
{
    return RootScope::translationsOf(context).g().validators().maxLength(limit);
}

QString numericRuleMessage(const QObject* context)
{
    return RootScope::translationsOf(context).g().validators().numeric();
}

QString minLengthRuleMessage(const QObject* context, int limit)
{
    return RootScope::translationsOf(context).g().validators().minLength(limit);
}

std::optional<double> formNumberOf(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

QString formNumberText(double value)
{
    if (std::floor(value) == value && std::abs(value) < 1e15)
        return QString::number(qint64(value)) + QStringLiteral(".0");
    return QString::number(value, 'g', 15);
}

std::optional<QString> checkTextRules(const QObject* context, const QString& text, const TextRules& rules)
{
    if (text.trimmed().isEmpty()) {
        if (rules.required || rules.minLength)
            return requiredRuleMessage(context);
        if (text.isEmpty())
            return std::nullopt;
    }
    if (rules.minLength && text.size() < *rules.minLength)
        return minLengthRuleMessage(context, *rules.minLength);
    if (rules.maxLength && text.size() > *rules.maxLength)
        return maxLengthRuleMessage(context, *rules.maxLength);
    if (rules.numeric && !formNumberOf(text))
        return numericRuleMessage(context);
    return std::nullopt;
}

RuledTextField::RuledTextField(const QString& name, TextRules rules, bool multiline, QWidget* parent)
    : QWidget(parent), m_rules(rules)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = makeFieldLabel(this);
    column->addWidget(m_label);
    if (multiline) {
        m_multi = new QPlainTextEdit(this);
        m_multi->setObjectName(name);
        m_multi->setFixedHeight(84);
        column->addWidget(m_multi);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            m_touched = true;
            refresh();
            emit edited(text());
        });
    } else {
        m_line = new QLineEdit(this);
        m_line->setObjectName(name);
        column->addWidget(m_line);
        connect(m_line, &QLineEdit::textEdited, this, [this](const QString& value) {
            m_touched = true;
            refresh();
            emit edited(value);
        });
    }
    m_message = makeMessageLabel(this);
    column->addWidget(m_message);
    refresh();
    onLanguageChange(this, [this] { refresh(); });  // its check says it in the language shown
}

QWidget* RuledTextField::input() const { return m_line ? static_cast<QWidget*>(m_line) : m_multi; }

void RuledTextField::setLabel(const QString& label) { m_label->setText(label); }

QString RuledTextField::text() const { return m_line ? m_line->text() : m_multi->toPlainText(); }

void RuledTextField::setText(const QString& text)
{
    const QSignalBlocker block(input());
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
}

bool RuledTextField::validate()
{
    m_touched = true;
    refresh();
    return !m_ruleMessage;
}

void RuledTextField::setServerError(std::optional<QString> message, bool outlined)
{
    m_serverMessage = std::move(message);
    m_outlined = outlined;
    refresh();
}

QString RuledTextField::shownMessage() const { return m_message->isVisible() ? m_message->text() : QString(); }

void RuledTextField::refresh()
{
    m_ruleMessage = m_touched ? checkTextRules(this, text(), m_rules) : std::nullopt;
    showFieldMessage(m_message, m_ruleMessage ? m_ruleMessage : m_serverMessage);
    const bool invalid = m_outlined || m_ruleMessage;
    input()->setStyleSheet(outlineSheet(this, m_line ? "QLineEdit" : "QPlainTextEdit", invalid));
    setFieldInvalid(input(), invalid);
}

ChoiceField::ChoiceField(const QString& name, bool required, QWidget* parent) : QWidget(parent), m_required(required)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = makeFieldLabel(this);
    column->addWidget(m_label);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(name);
    m_combo->setMaxVisibleItems(12);
    // Long wilaya names must not widen the form.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(6);
    column->addWidget(m_combo);
    m_message = makeMessageLabel(this);
    column->addWidget(m_message);
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int) {
        if (m_filling)
            return;
        refresh();
        emit chosen(value());
    });
    refresh();
    onLanguageChange(this, [this] { refresh(); });  // its check says it in the language shown
}

void ChoiceField::setLabel(const QString& label) { m_label->setText(label); }

void ChoiceField::setPlaceholder(const QString& placeholder) { m_combo->setPlaceholderText(placeholder); }

void ChoiceField::setEntries(const QList<QPair<QString, QVariant>>& entries, const QVariant& current)
{
    m_filling = true;
    m_combo->clear();
    int chosenIndex = -1;
    for (const auto& [text, value] : entries) {
        if (value == current && current.isValid())
            chosenIndex = m_combo->count();
        m_combo->addItem(text, value);
    }
    m_combo->setCurrentIndex(chosenIndex);
    m_filling = false;
    refresh();
}

QVariant ChoiceField::value() const { return m_combo->currentIndex() >= 0 ? m_combo->currentData() : QVariant(); }

bool ChoiceField::validate()
{
    refresh();
    return !(m_required && !value().isValid() && !(m_held && m_held()));
}

void ChoiceField::setServerError(std::optional<QString> message, bool outlined)
{
    m_serverMessage = std::move(message);
    m_outlined = outlined;
    refresh();
}

QString ChoiceField::shownMessage() const { return m_message->isVisible() ? m_message->text() : QString(); }

void ChoiceField::refresh()
{
    const bool missing = m_required && !value().isValid() && !(m_held && m_held());
    showFieldMessage(m_message, missing ? std::optional(requiredRuleMessage(this)) : m_serverMessage);
    m_combo->setStyleSheet(outlineSheet(this, "QComboBox", m_outlined || missing));
    setFieldInvalid(m_combo, m_outlined || missing);
}

RuledTextField* addRuledText(QBoxLayout* layout, const char* key, TextRules rules, const std::string& value)
{
    auto* field = new RuledTextField(QString::fromLatin1(key), rules);
    field->setText(QString::fromStdString(value));
    layout->addWidget(field, 1, Qt::AlignTop);
    return field;
}

QHBoxLayout* addFieldRow(QVBoxLayout* column)
{
    auto* box = new QHBoxLayout;
    box->setSpacing(12);
    column->addLayout(box);
    return box;
}

LaravelValidationError laravelOfViolations(const SelvoValidationException& error, const std::string& fallback)
{
    LaravelValidationError::FieldErrors fields;
    for (const auto& v : error.errors()) {
        if (!v.field)
            continue;
        auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == *v.field; });
        if (it == fields.end())
            fields.emplace_back(*v.field, std::vector<std::string>{v.message});
        else
            it->second = {v.message};
    }
    const auto messages = error.messages();
    return LaravelValidationError(messages.empty() ? fallback : messages.front(), std::move(fields));
}

void addFieldErrorCard(QVBoxLayout* column, const LaravelValidationError& error, const QWidget* owner)
{
    auto* card = new AlertCard({.icon = icons::error(),
                                .color = RootScope::themeOf(owner).colors.error,
                                .title = QString::fromStdString(error.message()),
                                .subtitle = fieldErrorCardLines(error)});
    card->setObjectName(QStringLiteral("editErrorCard"));
    column->addWidget(card);
}

bool formRetakesTexts(QWidget* form, const QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::LanguageChange) {
        if (form->window() && form->window() != form)
            form->setLayoutDirection(form->window()->layoutDirection());
        return true;
    }
    return event->type() == QEvent::Polish;
}

bool RetranslatedForm::event(QEvent* event)
{
    if (formRetakesTexts(this, event))
        retranslate();
    return QWidget::event(event);
}

QWidget* fieldErrorCardLines(const LaravelValidationError& error)
{
    auto* box = new QWidget;
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    for (const auto& [key, messages] : error.errors()) {
        QStringList parts;
        for (const auto& m : messages)
            parts << QString::fromStdString(m);
        auto* line = new QLabel(QStringLiteral("• ") + parts.join(QStringLiteral(", ")));
        line->setObjectName(QStringLiteral("errorLine_") + QString::fromStdString(key));
        line->setWordWrap(true);
        lines->addWidget(line);
    }
    return box;
}

void settleCourierSendFailure(QWidget* form, const std::exception_ptr& failure, const CourierSendFailureTexts& texts,
                              const std::function<void(const LaravelValidationError&)>& showFieldErrors,
                              const std::function<void()>& block)
{
    static const QLoggingCategory log("selvo.ui.courierSend");
    QPointer<QWidget> guard(form);
    try {
        std::rethrow_exception(failure);
    } catch (const HandoverException& e) {
        // The parcel may exist: keep the form and refuse a second submit.
        qCWarning(log) << "Hand-over ended" << handoverOutcomeName(e.outcome());
        Wording text = deliveryStateWording(failure);
        if (e.outcome() == HandoverOutcome::sentNotRecorded || e.outcome() == HandoverOutcome::unknown) {
            if (e.outcome() == HandoverOutcome::sentNotRecorded && e.tracking() && texts.createdNotRecorded)
                text = [made = texts.createdNotRecorded, tracking = QString::fromStdString(*e.tracking())](
                           const i18n::Translations& t) { return made(t, tracking); };
            else
                text = texts.outcomeUnknown;
            if (guard && block)
                block();
        }
        if (guard)
            showErrorSnackBar(guard, text);
        throw SelvoValidationException(
            {SelvoViolation{.message = text.in(RootScope::translationsOf(guard)).toStdString()}});
    } catch (const SelvoValidationException& e) {
        if (guard && showFieldErrors)
            showFieldErrors(laravelOfViolations(e, std::string()));
        throw;
    } catch (const HttpException& e) {
        if (auto laravel = LaravelValidationError::fromHttpException(e)) {
            QStringList lines;
            for (const auto& m : laravel->allMessages())
                lines << QString::fromStdString(m);
            if (guard) {
                if (showFieldErrors)
                    showFieldErrors(*laravel);
                showErrorSnackBar(guard, lines.join(QLatin1Char('\n')));
            }
            throw laravel->toSelvoValidationException();
        }
        // The server's or the transport's words; a bare status line says nothing.
        const QString message = serverFailureText(failure, QString());
        if (guard)
            showErrorSnackBar(guard, message.isEmpty() ? texts.unknownError : Wording(message));
        throw;
    } catch (const DeliveryAlreadySent& e) {
        if (guard)
            showErrorSnackBar(guard, texts.showRefusalText ? alreadySentWording(e) : texts.unknownError);
        throw SelvoValidationException({SelvoViolation{
            .message = alreadySentText(e, RootScope::translationsOf(guard ? guard.data() : nullptr)).toStdString()}});
    } catch (const DeliveryOrderChanged& e) {
        // Told whatever the courier's refusals show: sending again from this copy is refused again.
        if (guard)
            showErrorSnackBar(guard, deliveryStateWording(std::current_exception()));
        throw SelvoValidationException({SelvoViolation{
            .message = deliveryStateText(e, RootScope::translationsOf(guard ? guard.data() : nullptr)).toStdString()}});
    } catch (const DeliveryStateError& e) {
        if (!texts.showRefusalText) {
            if (guard)
                showErrorSnackBar(guard, texts.unknownError);
            throw;
        }
        const QString text = deliveryStateText(e, RootScope::translationsOf(guard ? guard.data() : nullptr));
        if (guard)
            showErrorSnackBar(guard, text);
        throw SelvoValidationException({SelvoViolation{.message = text.toStdString()}});
    } catch (const std::exception&) {
        qCWarning(log) << "Send failed:" << QString::fromStdString(describeDeliveryError(failure));
        if (guard)
            showErrorSnackBar(guard, texts.unknownError);
        throw;
    }
}

void tellCourierSendFailure(QWidget* window, const std::exception_ptr& failure, const CourierSendFailureTexts& texts)
{
    try {
        settleCourierSendFailure(window, failure, texts, {}, {});
    } catch (...) {
    }
}

void openCourierFormPanel(QWidget* navigator, QWidget* fields, CourierFormPanel panel)
{
    FormDialog::Options o;
    o.title = std::move(panel.title);
    if (panel.submitLabel.isEmpty())
        o.submitIcon = courierSendIcon();
    o.submitLabel = panel.submitLabel.isEmpty() ? courierSendLabel() : std::move(panel.submitLabel);
    o.asDialog = false;
    o.fields = fields;
    o.validate = std::move(panel.validate);
    o.onSubmit = std::move(panel.submit);
    o.showCancelButton = true;
    o.popOnSuccess = panel.popOnSuccess;
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(panel.name);
    auto* content = new StandardPanelContent(dialog, {.width = panel.width});
    openPanel(navigator, content);
}

}  // namespace selvo::ui
