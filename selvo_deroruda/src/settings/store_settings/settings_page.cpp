#include "selvo_deroruda/src/settings/store_settings/settings_page.h"

#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/back_arrow.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>

#include <tuple>

namespace selvo::ui::store_settings {

namespace {

class Divider final : public QWidget {
public:
    Divider(int indent, QWidget* parent) : QWidget(parent), m_indent(indent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QRect line = rect();
        if (layoutDirection() == Qt::RightToLeft)
            line.setRight(line.right() - m_indent);
        else
            line.setLeft(line.left() + m_indent);
        p.fillRect(line, RootScope::themeOf(this).dividerColor);
    }

private:
    int m_indent;
};

}  // namespace

QLabel* settingsLabel(const QString& text, double size, int weight, QWidget* parent)
{
    auto* label = new StartLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(int(size));
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    return label;
}

QLabel* settingsCaption(const Wording& text, double size, int weight, QWidget* parent, const QWidget* textsFrom)
{
    QLabel* label = settingsLabel(QString(), size, weight, parent);
    showWording(label, text, textsFrom);
    return label;
}

QWidget* settingsDivider(int indent, QWidget* parent)
{
    return new Divider(indent, parent);
}

std::pair<QStackedWidget*, QScrollArea*> settingsLoadingStack(QWidget* parent, const QString& scrollName)
{
    auto* stack = new QStackedWidget(parent);
    auto* loading = new QWidget(stack);
    auto* loadingBox = new QVBoxLayout(loading);
    auto* logo = new SelvoAnimatedLogo(loading);
    logo->setObjectName(QStringLiteral("settingsLoading"));
    logo->setFixedSize(48, 48);
    loadingBox->addWidget(logo, 0, Qt::AlignCenter);
    stack->addWidget(loading);
    auto* scroll = new QScrollArea(stack);
    scroll->setObjectName(scrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    stack->addWidget(scroll);
    return {stack, scroll};
}

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("settingsAppBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    // Back to the settings index (or what pushed the page); Escape too.
    row->addWidget(addBackArrow(this, bar, QStringLiteral("settingsBack")), 0, Qt::AlignTop);
    // Two lines in a narrow window, then cut at its end.
    m_title = new FittedLabel(2, QString(), bar);
    m_title->setObjectName(QStringLiteral("settingsTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    row->addWidget(m_title, 1);
    m_actions = new QWidget(bar);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_actions);
    outer->addWidget(bar);

    std::tie(m_stack, m_scroll) = settingsLoadingStack(this, QStringLiteral("settingsScroll"));
    auto* inner = new QWidget(m_scroll);
    inner->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(inner);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(inner);
    column->setMaximumWidth(600);
    // The rows stand at the top over a stretch: a layout aligned to the top
    // would keep the height it asks for at its widest, and a narrow window's
    // wrapped rows would be squeezed into it.
    auto* holder = new QVBoxLayout(column);
    holder->setContentsMargins(0, 0, 0, 0);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(16, 16, 16, 16);
    m_content->setSpacing(16);
    holder->addLayout(m_content);
    holder->addStretch(1);
    // The column takes the width up to 600; the stretches share the rest.
    centre->addStretch(1);
    centre->addWidget(column, 1000);
    centre->addStretch(1);
    m_scroll->setWidget(inner);
    outer->addWidget(m_stack, 1);
    setLoading(true);
}

void SettingsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_built || !RootScope::of(this))
        return;
    m_built = true;
    build();
}

void SettingsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_built)
        retranslate();
}

ColorDot::ColorDot(int size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(size, size);
}

void ColorDot::setColor(std::optional<qint64> argb)
{
    m_color = argb;
    update();
}

void ColorDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color ? QColor::fromRgba(QRgb(quint32(*m_color))) : RootScope::themeOf(this).colors.outline);
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void SettingsPage::setTitle(const QString& title)
{
    m_title->setText(title);
}

QPushButton* SettingsPage::addAction(const QString& objectName, const Glyph& icon)
{
    auto* button = new QPushButton(m_actions);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("text"));
    button->setIcon(glyphIcon(icon, RootScope::themeOf(this).colors.primary, 20));
    m_actions->layout()->addWidget(button);
    return button;
}

void SettingsPage::setLoading(bool loading)
{
    showStackPage(m_stack, m_stack->widget(loading ? 0 : 1));
}

bool SettingsPage::isLoading() const
{
    return m_stack->currentIndex() == 0;
}

SettingsTextField::SettingsTextField(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    const Theme& theme = RootScope::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = settingsLabel(QString(), 13, 500, this);
    column->addWidget(m_label);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_input = new QLineEdit(this);
    m_input->setObjectName(m_options.name);
    showInLanguage(this, parent, [this](const i18n::Translations& texts) {
        m_label->setText(m_options.label.in(texts));
        m_input->setPlaceholderText(m_options.hint.in(texts));
    });
    m_input->setFixedHeight(44);
    m_input->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 12px; padding: 0 12px; }"
                                          "QLineEdit:focus { border: 2px solid %2; }")
                               .arg(theme.colors.outline.name(), theme.colors.primary.name()));
    if (!m_options.icon.text.isEmpty())
        addLeadingIcon(m_input, glyphIcon(m_options.icon, theme.colors.onSurfaceVariant, 20));
    row->addWidget(m_input, 1);
    m_trailing = new QWidget(this);
    auto* trailing = new QHBoxLayout(m_trailing);
    trailing->setContentsMargins(0, 0, 0, 0);
    m_trailing->hide();
    row->addWidget(m_trailing);
    column->addLayout(row);
    m_message = settingsLabel(QString(), 12, 400, this);
    m_message->setObjectName(m_options.name + QStringLiteral("Message"));
    m_message->setWordWrap(true);
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, theme.colors.error);
    m_message->setPalette(palette);
    m_message->hide();
    column->addWidget(m_message);
    connect(m_input, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_options.checkWhileTyping)
            m_touched = true;
        refreshMessage();
        emit edited(text);
    });
    connect(m_input, &QLineEdit::returnPressed, this, &SettingsTextField::submitted);
}

QString SettingsTextField::text() const
{
    return m_input->text();
}

void SettingsTextField::setText(const QString& text)
{
    if (m_input->text() != text)
        m_input->setText(text);
    refreshMessage();
}

void SettingsTextField::setLabel(const QString& label, const QString& hint)
{
    m_options.label = label;
    m_options.hint = hint;
    m_label->setText(label);
    m_input->setPlaceholderText(hint);
    refreshMessage();  // the rules' message in the language of the new label
}

bool SettingsTextField::validate()
{
    m_touched = true;
    refreshMessage();
    return !firstFailure(m_options.rules, text());
}

void SettingsTextField::setServerMessage(std::optional<QString> message)
{
    m_server = std::move(message);
    refreshMessage();
}

QString SettingsTextField::shownMessage() const
{
    return m_message->isHidden() ? QString() : m_message->text();
}

void SettingsTextField::refreshMessage()
{
    std::optional<Wording> message = m_touched ? firstFailure(m_options.rules, text()) : std::nullopt;
    if (!message && m_server)
        message = *m_server;
    showCheckMessage(m_message, std::move(message));
}

namespace {

struct PickOnClick final : QObject {
    PickOnClick(SettingsTextField* field, std::function<std::optional<qint64>(const QString&)> read,
                std::function<QString(qint64)> format, std::function<void(qint64)> picked)
        : QObject(field), field(field), read(std::move(read)), format(std::move(format)), picked(std::move(picked))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            if (const std::optional<qint64> start = read(field->text()))
                pick(this, *start);
        return false;
    }
    static QCoro::Task<> pick(QPointer<PickOnClick> self, qint64 start)
    {
        auto task = showColorPicker(self->field, QColor::fromRgba(QRgb(quint32(start))));
        const std::optional<QColor> chosen = co_await std::move(task);
        if (!self || !chosen)
            co_return;
        const qint64 value = qint64(quint32(chosen->rgba()));
        self->field->setText(self->format(value));
        if (self->picked)
            self->picked(value);
    }
    SettingsTextField* field;
    std::function<std::optional<qint64>(const QString&)> read;
    std::function<QString(qint64)> format;
    std::function<void(qint64)> picked;
};

}  // namespace

void pickColorOnClick(SettingsTextField* field, std::function<std::optional<qint64>(const QString&)> read,
                      std::function<QString(qint64)> format, std::function<void(qint64)> picked)
{
    field->input()->installEventFilter(new PickOnClick(field, std::move(read), std::move(format), std::move(picked)));
}

}  // namespace selvo::ui::store_settings
