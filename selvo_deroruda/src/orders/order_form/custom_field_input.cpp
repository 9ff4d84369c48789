// The custom-field inputs of the order form, one per definition in force.
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/orders/order_form/order_form_parts.h"

#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/orders/order_form/order_form_dates.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/order_form_texts.h"
#include "selvo_deroruda/src/kit/widgets/pickers/pickers.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcCustomFields, "selvo.ui.customFields")

namespace selvo::ui {

namespace {

using ReportValue = std::function<void(std::optional<Json>)>;
using CurrentValue = std::function<Json()>;

// The entries of a field that takes several values.
std::vector<Json> entriesOf(const Json& value)
{
    std::vector<Json> entries;
    if (value.isArray())
        for (std::size_t i = 0; i < value.size(); ++i)
            entries.push_back(value.at(i));
    else if (!value.isNull())
        entries.push_back(value);
    return entries;
}

// No value given: nothing, an empty text, or entries that are all empty.
bool isBlankValue(const Json& value)
{
    if (value.isString())
        return value->get<std::string>().empty();
    for (const Json& entry : entriesOf(value))
        if (!entry.isNull() && !(entry.isString() && entry->get<std::string>().empty()))
            return false;
    return true;
}

// A field of the text kinds keeps its boxes while typed in.
bool isTextKind(CustomFieldType type)
{
    return type == CustomFieldType::text || type == CustomFieldType::phone || type == CustomFieldType::email;
}

QString customValueText(const Json& value)
{
    if (value.isNull())
        return {};
    if (value.isString())
        return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value.dump());
}

std::optional<QDateTime> customDateOf(const Json& value)
{
    if (!value.isString())
        return std::nullopt;
    QDateTime at = QDateTime::fromString(QString::fromStdString(value->get<std::string>()), Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(QString::fromStdString(value->get<std::string>()), Qt::ISODate);
    if (!at.isValid()) {
        const QDate day = QDate::fromString(QString::fromStdString(value->get<std::string>()), Qt::ISODate);
        if (day.isValid())
            at = QDateTime(day, QTime(0, 0));
    }
    return at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
}

std::optional<QTime> customTimeOf(const Json& value)
{
    if (!value.isString())
        return std::nullopt;
    const QStringList parts = QString::fromStdString(value->get<std::string>()).split(QLatin1Char(':'));
    if (parts.size() < 2)
        return std::nullopt;
    return QTime(std::clamp(parts[0].toInt(), 0, 23), std::clamp(parts[1].toInt(), 0, 59));
}

QString isoLocal(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The first failing check of a text kind, or nothing.
std::optional<QString> textKindProblem(const CustomField& field, const QString& text, const i18n::Translations& t)
{
    const bool blank = text.trimmed().isEmpty();
    if (field.required && blank)
        return t.app().orders().form().validation().thisFieldIsRequired();
    if (blank)
        return std::nullopt;
    if (field.type == CustomFieldType::text && field.regexPattern && !field.regexPattern->empty()) {
        const QRegularExpression pattern(QString::fromStdString(*field.regexPattern));
        if (!pattern.isValid()) {
            qCWarning(lcCustomFields) << "Pattern check skipped for field" << QString::fromStdString(field.id)
                                      << ": the pattern does not compile";
            return std::nullopt;
        }
        if (!pattern.match(text).hasMatch())
            return t.createOrUpdateOrderForm().customFields().invalidValue();
    }
    if (field.type == CustomFieldType::phone) {
        static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        if (!number.match(text.trimmed()).hasMatch())
            return t.app().orders().form().validation().invalidPhoneNumber();
    }
    if (field.type == CustomFieldType::email && !isEmailShape(text))
        return t.createOrUpdateOrderForm().customerEmail().invalidEmailAddress();
    return std::nullopt;
}

QLabel* customErrorLabel(QWidget* view, const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(view).colors.error.name()));
    label->hide();
    return label;
}

// The pickers of one box; everything it needs travels in its own frame, so a
// box rebuilt while a picker is open leaves nothing dangling.
QCoro::Task<> runCustomPicker(QPointer<QPushButton> self, CustomFieldType kind, Json value, ReportValue report)
{
    if (!self)
        co_return;
    if (kind == CustomFieldType::time) {
        const QTime start = customTimeOf(value).value_or(QTime::currentTime());
        const auto chosen = co_await showTimePicker(self, start);
        if (chosen)
            report(Json(chosen->toString(QStringLiteral("HH:mm")).toStdString()));
        co_return;
    }
    const QDateTime current = customDateOf(value).value_or(QDateTime::currentDateTime());
    const auto day = co_await showDatePicker(self, current.date(), QDate(1900, 1, 1), QDate(2100, 1, 1));
    if (!day || !self)
        co_return;
    if (kind == CustomFieldType::date) {
        report(Json(isoLocal(QDateTime(*day, QTime(0, 0))).toStdString()));
        co_return;
    }
    const QTime startTime = customDateOf(value) ? current.time() : QTime::currentTime();
    const auto time = co_await showTimePicker(self, QTime(startTime.hour(), startTime.minute()));
    if (time)
        report(Json(isoLocal(QDateTime(*day, QTime(time->hour(), time->minute()))).toStdString()));
}

// A box that opens the pickers of a date, time or date-time; named, so the focus
// stays on it when the pick rebuilds the field.
QPushButton* pickerBox(QWidget* view, const QString& name, CustomFieldType kind, const Json& value,
                       const QString& placeholder, ReportValue report)
{
    QString shown;
    if (kind == CustomFieldType::time) {
        if (auto at = customTimeOf(value))
            shown = QLocale().toString(*at, QLocale::ShortFormat);
    } else if (auto at = customDateOf(value)) {
        shown = kind == CustomFieldType::date ? formatDate(*at, "ar") : formatDateAndTime(*at, "ar");
    }
    auto* box = new QPushButton(shown.isEmpty() ? placeholder : shown);
    box->setObjectName(name);
    box->setProperty("variant", "outlined");
    box->setIcon(glyphIcon(icons::rounded(kind == CustomFieldType::time ? "schedule" : "calendar_month"),
                           RootScope::themeOf(view).colors.onSurfaceVariant, 18));
    QPointer<QPushButton> guard(box);
    QObject::connect(box, &QPushButton::clicked, box, [guard, kind, value, report] { runCustomPicker(guard, kind, value, report); });
    return box;
}

// One custom field: the control of its kind, or its entries when multiple.
class CustomFieldInput final : public QWidget {
    Q_OBJECT
public:
    CustomFieldInput(CustomField field, Json value, std::optional<QString> errorText, QString folder, ReportValue report,
                     CurrentValue current)
        : m_field(std::move(field)), m_value(std::move(value)), m_errorText(std::move(errorText)),
          m_folder(std::move(folder)), m_report(std::move(report)), m_current(std::move(current))
    {
        setObjectName(QStringLiteral("customField_") + QString::fromStdString(m_field.id));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 4, 0, 4);
        if (m_field.multiple)
            buildMultiple(column);
        else
            column->addWidget(control(m_value, m_report, false));
        // The kinds without a box typed in say under them what they lack.
        if (m_textBoxes.empty() && !m_valueError) {
            m_valueError = customErrorLabel(this, objectName() + QStringLiteral("_error"));
            setErrorLine(m_valueError, m_errorText);
            column->addWidget(m_valueError);
        }
        if (m_field.helpText && !m_field.helpText->empty()) {
            auto* help = new QLabel(QString::fromStdString(*m_field.helpText));
            help->setWordWrap(true);
            column->addWidget(help);
        }
    }

    bool validate()
    {
        bool ok = true;
        for (const auto& box : m_textBoxes) {
            auto problem = m_errorText ? m_errorText : textKindProblem(m_field, box.first->text(), orderFormTexts(this));
            setErrorLine(box.second, problem);
            ok = ok && !problem;
        }
        if (m_textBoxes.empty() && m_valueError) {
            std::optional<QString> problem = m_errorText;
            if (!problem && m_field.required && isBlankValue(m_value))
                problem = orderFormTexts(this).app().orders().form().validation().thisFieldIsRequired();
            setErrorLine(m_valueError, problem);
            ok = ok && !problem;
        }
        return ok;
    }

private:
    // `entry` names the boxes of one entry of a field of several values.
    QWidget* control(const Json& value, ReportValue report, bool compact, const QString& entry = {})
    {
        const QString boxName = objectName() + entry;
        const QString label = QString::fromStdString(m_field.label);
        const QString placeholder = QString::fromStdString(m_field.placeholder.value_or(std::string()));
        auto* wrap = new QWidget;
        auto* column = new QVBoxLayout(wrap);
        column->setContentsMargins(0, 0, 0, 0);
        if (!compact && m_field.type != CustomFieldType::image && m_field.type != CustomFieldType::file
            && m_field.type != CustomFieldType::timerange && m_field.type != CustomFieldType::daterange
            && m_field.type != CustomFieldType::datetimerange)
            column->addWidget(new QLabel(label));
        switch (m_field.type) {
        case CustomFieldType::text:
        case CustomFieldType::phone:
        case CustomFieldType::email: {
            auto* box = new QLineEdit(customValueText(value));
            box->setObjectName(objectName() + QStringLiteral("_text"));
            box->setPlaceholderText(placeholder);
            if (m_field.type != CustomFieldType::text)
                box->setLayoutDirection(Qt::LeftToRight);
            auto* error = customErrorLabel(this, objectName() + QStringLiteral("_error"));
            setErrorLine(error, m_errorText);
            m_textBoxes.emplace_back(box, error);
            connect(box, &QLineEdit::textEdited, box, [report](const QString& text) {
                report(text.isEmpty() ? std::nullopt : std::optional<Json>(Json(text.toStdString())));
            });
            column->addWidget(box);
            column->addWidget(error);
            break;
        }
        case CustomFieldType::date:
        case CustomFieldType::time:
        case CustomFieldType::datetime: {
            column->addWidget(pickerBox(this, boxName + QStringLiteral("_pick"), m_field.type, value, placeholder, report));
            auto* error = customErrorLabel(this, objectName() + QStringLiteral("_error"));
            setErrorLine(error, m_errorText);
            column->addWidget(error);
            if (!m_valueError)
                m_valueError = error;
            break;
        }
        case CustomFieldType::timerange:
        case CustomFieldType::daterange:
        case CustomFieldType::datetimerange: {
            const CustomFieldType single = m_field.type == CustomFieldType::timerange ? CustomFieldType::time
                                           : m_field.type == CustomFieldType::daterange ? CustomFieldType::date
                                                                                         : CustomFieldType::datetime;
            auto* row = new QHBoxLayout;
            for (const auto& [key, caption] : {std::pair{"start", orderFormTexts(this).createOrUpdateOrderForm().customFields().rangeFrom()}, std::pair{"end", orderFormTexts(this).createOrUpdateOrderForm().customFields().rangeTo()}}) {
                const Json end = value.isObject() ? value[key] : Json();
                const std::string endKey = key;
                const Json current = value;
                row->addWidget(pickerBox(this, boxName + QLatin1Char('_') + QLatin1String(key), single, end, caption,
                                         [report, current, endKey](std::optional<Json> chosen) {
                    if (!chosen)
                        return;
                    OrderedJson map = current.isObject() ? current.value() : OrderedJson::object();
                    map[endKey] = chosen->value();
                    report(Json(std::move(map)));
                }));
            }
            column->addLayout(row);
            break;
        }
        case CustomFieldType::image: {
            ImageFieldOptions options;
            if (!customValueText(value).isEmpty())
                options.initialUrl = customValueText(value);
            if (!m_folder.isEmpty())
                options.folder = m_folder;
            options.quality = 85;
            options.maxWidth = 1200;
            options.maxHeight = 1200;
            options.allowCompression = false;
            options.aspectRatio = 16.0 / 9.0;
            if (!label.isEmpty())
                column->addWidget(new QLabel(label));
            auto* uploader = new ImagePickerAndUploader(options);
            connect(uploader, &ImagePickerAndUploader::uploaded, uploader, [report](const QString& url) {
                report(Json(url.toStdString()));
            });
            connect(uploader, &ImagePickerAndUploader::removed, uploader, [report] { report(std::nullopt); });
            column->addWidget(uploader);
            break;
        }
        case CustomFieldType::file: {
            const QString text = customValueText(value);
            if (!text.isEmpty()) {
                auto* row = new QHBoxLayout;
                auto* open = new QPushButton(text.section(QLatin1Char('/'), -1));
                open->setObjectName(objectName() + QStringLiteral("_open"));
                open->setProperty("variant", "text");
                open->setIcon(glyphIcon(icons::rounded("description"), RootScope::themeOf(this).colors.onSurfaceVariant, 18));
                connect(open, &QPushButton::clicked, open, [open, text] {
                    // Only web addresses leave the application.
                    const QUrl url(text);
                    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
                        openLinkOrTell(open, url);
                });
                auto* clear = new QPushButton;
                clear->setObjectName(objectName() + QStringLiteral("_clear"));
                clear->setIcon(glyphIcon(icons::close(), RootScope::themeOf(this).colors.error, 18));
                connect(clear, &QPushButton::clicked, clear, [report] { report(std::nullopt); });
                row->addWidget(open, 1);
                row->addWidget(clear);
                column->addLayout(row);
            } else {
                auto* choose = new QPushButton(label.isEmpty() ? orderFormTexts(this).createOrUpdateOrderForm().customFields().chooseFile() : label);
                choose->setProperty("variant", "outlined");
                connect(choose, &QPushButton::clicked, choose,
                        [choose] {
                            showInfoSnackBar(choose, [](const i18n::Translations& t) {
                                return t.createOrUpdateOrderForm().customFields().chooseFileFromGallery();
                            });
                        });
                column->addWidget(choose);
            }
            break;
        }
        }
        return wrap;
    }

    // Each change starts from the field's value as it is then: a text entry
    // typed in keeps its box, so the entries shown at the build may be old.
    void buildMultiple(QVBoxLayout* column)
    {
        const std::vector<Json> entries = entriesOf(m_value);
        const CurrentValue current = m_current;
        const auto listOf = [](const std::vector<Json>& items) {
            OrderedJson list = OrderedJson::array();
            for (const auto& item : items)
                list.push_back(item.value());
            return Json(std::move(list));
        };
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto* row = new QHBoxLayout;
            ReportValue report = m_report;
            const QString entry = QLatin1Char('_') + QString::number(i);
            row->addWidget(control(entries[i], [current, i, report, listOf](std::optional<Json> next) {
                auto copy = entriesOf(current());
                if (i >= copy.size())
                    copy.resize(i + 1);
                copy[i] = next.value_or(Json());
                report(listOf(copy));
            }, true, entry), 1);
            auto* remove = new QPushButton;
            remove->setObjectName(objectName() + entry + QStringLiteral("_remove"));
            remove->setIcon(glyphIcon(icons::close(), RootScope::themeOf(this).colors.error, 18));
            connect(remove, &QPushButton::clicked, remove, [current, i, report, listOf] {
                auto copy = entriesOf(current());
                if (i >= copy.size())
                    return;
                copy.erase(copy.begin() + std::ptrdiff_t(i));
                report(copy.empty() ? std::nullopt : std::optional<Json>(listOf(copy)));
            });
            row->addWidget(remove);
            column->addLayout(row);
        }
        if (!m_field.maxCount || std::int64_t(entries.size()) < *m_field.maxCount) {
            auto* add = new QPushButton(orderFormTexts(this).createOrUpdateOrderForm().customFields().addEntry(QString::fromStdString(m_field.label)));
            add->setObjectName(objectName() + QStringLiteral("_add"));
            add->setProperty("variant", "text");
            ReportValue report = m_report;
            connect(add, &QPushButton::clicked, add, [current, report, listOf] {
                auto copy = entriesOf(current());
                copy.emplace_back();
                report(listOf(copy));
            });
            column->addWidget(add);
        }
    }

    CustomField m_field;
    Json m_value;
    std::optional<QString> m_errorText;
    QString m_folder;
    ReportValue m_report;
    CurrentValue m_current;
    QLabel* m_valueError = nullptr;  // the line under a kind without text boxes
    std::vector<std::pair<QLineEdit*, QLabel*>> m_textBoxes;
};

// The inputs of the definitions in force; rebuilt when the definitions, the
// server messages or a non-text value change, so typing keeps its box.
class CustomFieldsBody final : public QWidget {
public:
    CustomFieldsBody(OrderFormState& state, QWidget* parent) : QWidget(parent), m_state(state)
    {
        setObjectName(QStringLiteral("customFieldsBody"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        connect(&state, &OrderFormState::changed, this, [this] { refresh(); });
        refresh();
    }

    bool validate()
    {
        bool ok = true;
        for (auto* input : findChildren<CustomFieldInput*>())
            ok = input->validate() && ok;
        return ok;
    }

private:
    void refresh()
    {
        const auto fields = m_state.customFieldsInForce();
        QStringList key;
        for (const auto& field : fields) {
            key << QString::fromStdString(field.id);
            const Json value = m_state.values().customFields[field.id];
            if (!isTextKind(field.type))
                key << QString::fromStdString(value.dump());
            else if (field.multiple)
                key << QString::number(entriesOf(value).size());
            key << m_state.errorMessageOf(QStringLiteral("customFields.") + QString::fromStdString(field.id)).value_or(QString());
        }
        const QString joined = key.join(QLatin1Char('|'));
        if (joined == m_key)
            return;
        m_key = joined;
        retireLayoutItems(m_layout);
        const auto& store = m_state.store();
        QString folder;
        if (store && !m_state.storeId().isEmpty())
            folder = QStringLiteral("u/") + QString::fromStdString(store->userId) + QStringLiteral("/stores/") + m_state.storeId();
        for (const auto& field : fields) {
            if (!field.active)
                continue;
            const std::string id = field.id;
            QPointer<CustomFieldsBody> guard(this);
            auto* input = new CustomFieldInput(
                field, m_state.values().customFields[id],
                m_state.errorMessageOf(QStringLiteral("customFields.") + QString::fromStdString(id)),
                folder.isEmpty() ? QString() : folder + QStringLiteral("/customFields/") + QString::fromStdString(id),
                [guard, id](std::optional<Json> value) {
                    if (guard)
                        guard->m_state.setCustomField(id, std::move(value));
                },
                [guard, id] { return guard ? guard->m_state.values().customFields[id] : Json(); });
            m_layout->addWidget(input);
        }
    }

    OrderFormState& m_state;
    QVBoxLayout* m_layout;
    QString m_key;
};

}  // namespace

QWidget* createCustomFieldsBody(OrderFormState& state, QWidget* parent)
{
    return new CustomFieldsBody(state, parent);
}

bool validateCustomFields(QWidget* body)
{
    auto* fields = dynamic_cast<CustomFieldsBody*>(body);
    return !fields || fields->validate();
}

QString customFieldsSummary(const OrderFormState& state, const QObject* view)
{
    const auto fields = state.customFieldsInForce();
    const int filled = filledCount(fields, state.values().customFields);
    if (filled == 0)
        return {};
    return orderFormTexts(view).createOrUpdateOrderForm().customFields().ofFieldsFilled(filled, int(fields.size()));
}

}  // namespace selvo::ui

#include "custom_field_input.moc"
