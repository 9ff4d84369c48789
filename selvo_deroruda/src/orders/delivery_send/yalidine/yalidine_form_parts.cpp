#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_form_parts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QFontMetricsF>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

// A picker's list at most this high: the 58 wilayas scroll under the field.
constexpr int kListHeight = 420;

std::optional<double> yalidineNumberOf(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QString yalidineFieldStyle(const Theme& theme, bool error)
{
    return QStringLiteral("border: %1px solid %2; border-radius: 12px; padding: 8px 10px; background: transparent;")
        .arg(error ? 2 : 1)
        .arg((error ? theme.colors.error : theme.colors.outline).name());
}

}  // namespace

YalidineRules::YalidineRules(const i18n::Translations& texts)
{
    const auto& r = texts.yalidine().fieldRules();
    requiredText = r.required();
    numericText = r.numeric();
    wholeText = r.wholeNumber();
    atLeastText = [&r](int limit) { return r.atLeast(limit); };
    maxLengthText = [&r](int limit) { return r.maxLength(limit); };
    minLengthText = [&r](int limit) { return r.minLength(limit); };
}

YalidineRule YalidineRules::required() const
{
    return [m = requiredText](const QString& text) -> std::optional<QString> {
        return text.trimmed().isEmpty() ? std::optional(m) : std::nullopt;
    };
}

YalidineRule YalidineRules::maxLength(int limit) const
{
    return [m = maxLengthText(limit), limit](const QString& text) -> std::optional<QString> {
        return text.trimmed().isEmpty() || text.size() > limit ? std::optional(m) : std::nullopt;
    };
}

YalidineRule YalidineRules::minLength(int limit) const
{
    return [m = minLengthText(limit), limit](const QString& text) -> std::optional<QString> {
        return text.trimmed().isEmpty() || text.size() < limit ? std::optional(m) : std::nullopt;
    };
}

YalidineRule YalidineRules::numeric() const
{
    return [m = numericText](const QString& text) -> std::optional<QString> {
        return yalidineNumberOf(text) ? std::nullopt : std::optional(m);
    };
}

YalidineRule YalidineRules::wholeNumber() const
{
    return [m = wholeText](const QString& text) -> std::optional<QString> {
        return yalidineWholeValue(text) ? std::nullopt : std::optional(m);
    };
}

YalidineRule YalidineRules::atLeast(double limit, std::optional<QString> message) const
{
    const QString m = message.value_or(atLeastText(int(limit)));
    return [m, limit](const QString& text) -> std::optional<QString> {
        const auto value = yalidineNumberOf(text);
        return value && *value >= limit ? std::nullopt : std::optional(m);
    };
}

YalidineRule YalidineRules::atMost(double limit, QString message) const
{
    return [m = std::move(message), limit](const QString& text) -> std::optional<QString> {
        const auto value = yalidineNumberOf(text);
        return value && *value <= limit ? std::nullopt : std::optional(m);
    };
}

YalidineRule YalidineRules::pattern(QString expression, QString message) const
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(expression));
    return [re, m = std::move(message)](const QString& text) -> std::optional<QString> {
        return re.match(text).hasMatch() ? std::nullopt : std::optional(m);
    };
}

QList<StateRecord> menuStatesOf(const QWidget* view)
{
    const RootScope* scope = RootScope::of(view);
    const bool arabic = (scope ? scope->language() : Language::ar) == Language::ar;
    return getAllStates(arabic ? AlgeriaScript::arabic : AlgeriaScript::latin);
}

std::optional<std::int64_t> yalidineWholeValue(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

YalidineTextField::YalidineTextField(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    if (m_options.wording)
        takeWords(RootScope::translationsOf(this));
    setObjectName(m_options.name + QStringLiteral("Field"));
    const Theme& theme = RootScope::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = new QLabel(m_options.label);
    m_label->setFont(theme.text.labelLarge.font());
    column->addWidget(m_label);
    if (m_options.lines > 1) {
        m_area = new QPlainTextEdit(m_options.text);
        m_area->setObjectName(m_options.name);
        m_area->setPlaceholderText(m_options.hint);
        m_area->setFixedHeight(24 * m_options.lines + 20);
        column->addWidget(m_area);
        connect(m_area, &QPlainTextEdit::textChanged, this, [this] {
            if (m_options.live)
                m_checked = true;
            refresh();
            emit edited(m_area->toPlainText());
        });
    } else {
        m_line = new QLineEdit(m_options.text);
        m_line->setObjectName(m_options.name);
        m_line->setPlaceholderText(m_options.hint);
        m_line->setMinimumHeight(40);
        // Qt's minimum is the font's widest glyph and more: three sizes side by side fit a narrow dialog.
        m_line->setMinimumWidth(60);
        if (m_options.leftToRight)
            m_line->setLayoutDirection(Qt::LeftToRight);
        column->addWidget(m_line);
        connect(m_line, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (m_options.live)
                m_checked = true;
            refresh();
            emit edited(text);
        });
    }
    m_message = new QLabel;
    m_message->setObjectName(m_options.name + QStringLiteral("Message"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
    column->addWidget(m_message);
    refresh();
}

QString YalidineTextField::text() const
{
    return m_line ? m_line->text() : m_area->toPlainText();
}

void YalidineTextField::setText(const QString& text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_area->setPlainText(text);
    refresh();
}

std::optional<QString> YalidineTextField::firstFailure() const
{
    const QString value = text();
    for (const YalidineRule& rule : m_options.rules)
        if (const std::optional<Wording> failure = rule(value))
            return failure->in(RootScope::translationsOf(this));
    return std::nullopt;
}

bool YalidineTextField::check()
{
    m_checked = true;
    refresh();
    return !firstFailure();
}

QString YalidineTextField::shownMessage() const
{
    return m_message->text();
}

void YalidineTextField::setServerMessage(std::optional<QString> message)
{
    m_options.serverMessage = std::move(message);
    refresh();
}

void YalidineTextField::takeWords(const i18n::Translations& texts)
{
    YalidineFieldWords words = m_options.wording(texts);
    m_options.label = std::move(words.label);
    m_options.hint = std::move(words.hint);
    m_options.rules = std::move(words.rules);
}

void YalidineTextField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !m_options.wording)
        return;
    takeWords(RootScope::translationsOf(this));
    m_label->setText(m_options.label);
    if (m_line)
        m_line->setPlaceholderText(m_options.hint);
    else
        m_area->setPlaceholderText(m_options.hint);
    refresh();
}

void YalidineTextField::refresh()
{
    const Theme& theme = RootScope::themeOf(this);
    const std::optional<QString> failure = m_checked ? firstFailure() : std::nullopt;
    const QString shown = failure ? *failure : m_options.serverMessage.value_or(QString());
    m_message->setText(shown);
    m_message->setVisible(!shown.isEmpty());
    const QString style = yalidineFieldStyle(theme, failure.has_value() || m_options.serverMessage.has_value());
    if (m_line)
        m_line->setStyleSheet(QStringLiteral("QLineEdit {") + style + QLatin1Char('}'));
    else
        m_area->setStyleSheet(QStringLiteral("QPlainTextEdit {") + style + QLatin1Char('}'));
}

YalidinePickerField::YalidinePickerField(QString name, QString label, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    const Theme& theme = RootScope::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = new QLabel(label);
    m_label->setFont(theme.text.labelLarge.font());
    column->addWidget(m_label);
    m_box = new QWidget;
    m_box->setObjectName(name + QStringLiteral("Box"));
    m_box->setFixedHeight(48);
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_badge = new QLabel;
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setFixedSize(28, 28);
    m_badge->setStyleSheet(QStringLiteral("border-radius: 14px; background: %1; color: %2; font-weight: 600;")
                               .arg(theme.colors.primaryContainer.name(), theme.colors.onPrimaryContainer.name()));
    row->addWidget(m_badge);
    m_text = new QLabel;
    m_text->setObjectName(name + QStringLiteral("Text"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMinimumWidth(40);
    row->addWidget(m_text, 1);
    m_logo = new SelvoAnimatedLogo;
    m_logo->setFixedSize(20, 20);
    m_logo->hide();
    row->addWidget(m_logo, 0, Qt::AlignCenter);
    m_caret = new QLabel;
    m_caret->setPixmap(glyphIcon(icons::rounded("expand_more"), theme.colors.onSurfaceVariant, 20).pixmap(20, 20));
    row->addWidget(m_caret);
    column->addWidget(m_box);
    // The box is the Tab stop: Space or Enter opens the list, the mark follows its outline.
    m_box->setAccessibleName(label);
    m_box->setProperty("focusRadius", 12.0);
    tapOnKeys(m_box, [this] {
        if (isOpenable())
            open();
    });
    m_message = new QLabel;
    m_message->setObjectName(name + QStringLiteral("Message"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
    m_message->hide();
    column->addWidget(m_message);
    setCursor(Qt::PointingHandCursor);
}

void YalidinePickerField::setLabel(const QString& label)
{
    m_label->setText(label);
    m_box->setAccessibleName(label);
}

void YalidinePickerField::setShown(const QString& badge, const QString& text, bool isHint)
{
    const Theme& theme = RootScope::themeOf(this);
    m_badge->setText(badge);
    m_badge->setVisible(!badge.isEmpty() && !m_loading);
    m_text->setText(elidedInOwnDirection(QFontMetricsF(fontMetrics()), text, std::max(60, m_box->width() - 90)));
    m_text->setToolTip(text);
    m_text->setProperty("fullText", text);
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg((isHint ? theme.colors.onSurfaceVariant : theme.colors.onSurface).name()));
}

QString YalidinePickerField::shownText() const
{
    return m_text->property("fullText").toString();
}

void YalidinePickerField::setRows(std::vector<Row> rows)
{
    m_rows = std::move(rows);
    m_caret->setVisible(isOpenable());
}

void YalidinePickerField::setServerMessage(std::optional<QString> message)
{
    m_error = message.has_value();
    m_message->setText(message.value_or(QString()));
    m_message->setVisible(m_error);
    update();
}

void YalidinePickerField::setLoading(bool loading)
{
    m_loading = loading;
    m_logo->setVisible(loading);
    m_text->setVisible(!loading);
    m_badge->setVisible(!loading && !m_badge->text().isEmpty());
    m_caret->setVisible(isOpenable());
    update();
}

void YalidinePickerField::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(m_box->geometry()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(m_error ? theme.colors.error : theme.colors.outline, m_error ? 2 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 12, 12);
}

void YalidinePickerField::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_box->geometry().contains(event->position().toPoint()) && isOpenable())
        open();
}

void YalidinePickerField::open()
{
    const Theme& theme = RootScope::themeOf(this);
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("Menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(layoutDirection());
    for (const Row& row : m_rows) {
        const QString text = row.badge.isEmpty() ? row.label : row.badge + QStringLiteral("  ") + row.label;
        QAction* action = menu->addAction(text);
        action->setEnabled(row.enabled);
        action->setCheckable(row.checked);
        action->setChecked(row.checked);
        if (!row.enabled)
            action->setIcon(glyphIcon(icons::rounded("block"), theme.colors.onSurfaceVariant, 16));
        const QString value = row.value;
        connect(action, &QAction::triggered, this, [this, value] { emit chosen(value); });
    }
    menu->setMinimumWidth(m_box->width());
    menu->setMaximumHeight(kListHeight);
    // Under the field, or above it when the screen ends first (never over the field).
    QPoint at = m_box->mapToGlobal(QPoint(0, m_box->height()));
    const int height = std::min(menu->sizeHint().height(), kListHeight);
    if (QScreen* screen = m_box->screen(); screen && at.y() + height > screen->availableGeometry().bottom())
        at.setY(m_box->mapToGlobal(QPoint(0, 0)).y() - height);
    keepAnchorPress(menu, m_box);
    menu->popup(at);
}

void YalidinePickerField::choose(const QString& value)
{
    for (const Row& row : m_rows)
        if (row.value == value && row.enabled) {
            emit chosen(value);
            return;
        }
}

YalidineSwitchRow::YalidineSwitchRow(QString name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name + QStringLiteral("Row"));
    const Theme& theme = RootScope::themeOf(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel;
    m_title->setFont(theme.text.bodyLarge.font());
    m_title->setWordWrap(true);
    m_subtitle = new QLabel;
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(theme.text.bodySmall.font());
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // Drawn as the kit's switch; still a check box for whoever reads it.
    m_box = new EditorSwitch(false, {});
    m_box->setObjectName(name);
    m_box->setFixedSize(46, 28);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    connect(m_box, &QCheckBox::toggled, this, &YalidineSwitchRow::toggled);
}

void YalidineSwitchRow::set(const QString& title, const QString& subtitle, bool on, bool enabled, bool subtitleIsError)
{
    const Theme& theme = RootScope::themeOf(this);
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_subtitle->setStyleSheet(
        QStringLiteral("color: %1;").arg((subtitleIsError ? theme.colors.error : theme.colors.onSurfaceVariant).name()));
    const QSignalBlocker block(m_box);
    m_box->setChecked(on);
    m_box->setEnabled(enabled);
}

bool YalidineSwitchRow::isOn() const
{
    return m_box->isChecked();
}

namespace {

// A heading that reads its text again when the language changes.
class WordedLabel final : public QLabel {
public:
    explicit WordedLabel(YalidineText text, const QWidget* parent) : m_text(std::move(text))
    {
        setText(m_text(RootScope::translationsOf(parent)));
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            setText(m_text(RootScope::translationsOf(this)));
    }

private:
    YalidineText m_text;
};

QWidget* sectionAround(QLabel* heading, const std::vector<QWidget*>& children, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("yalidineSection"));
    card->setAttribute(Qt::WA_StyledBackground);
    const Theme& theme = RootScope::themeOf(parent);
    card->setStyleSheet(QStringLiteral("#yalidineSection { border: 1px solid %1; border-radius: 14px; }")
                            .arg(withOpacity(theme.colors.outline, 0.4).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    heading->setFont(theme.text.titleSmall.withWeight(600).font());
    column->addWidget(heading);
    for (QWidget* child : children)
        if (child)
            column->addWidget(child);
    return card;
}

}  // namespace

QWidget* yalidineSection(const QString& title, const std::vector<QWidget*>& children, QWidget* parent)
{
    return sectionAround(new QLabel(title), children, parent);
}

QWidget* yalidineSection(YalidineText title, const std::vector<QWidget*>& children, QWidget* parent)
{
    return sectionAround(new WordedLabel(std::move(title), parent), children, parent);
}

QWidget* yalidineLoadingBox(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("yalidineLoadingBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedHeight(56);
    box->setStyleSheet(QStringLiteral("#yalidineLoadingBox { border: 1px solid rgba(128,128,128,0.6); border-radius: 12px; }"));
    auto* row = new QHBoxLayout(box);
    auto* logo = new SelvoAnimatedLogo;
    logo->setFixedSize(20, 20);
    row->addWidget(logo, 0, Qt::AlignCenter);
    return box;
}

}  // namespace selvo::ui
