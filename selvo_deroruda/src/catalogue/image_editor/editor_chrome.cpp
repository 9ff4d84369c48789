#include "selvo_deroruda/src/catalogue/image_editor/editor_chrome.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_page.h"
#include "selvo_deroruda/src/catalogue/image_editor/glass.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::image_editor {

namespace {

using EditorTexts = i18n::TranslationsAppMediaImageEditorAr;

// One text of the editor, read in the language shown at the time.
Wording editorText(const QString& (EditorTexts::*text)() const)
{
    return [text](const i18n::Translations& t) { return (t.app().media().imageEditor().*text)(); };
}

class BottomBarItem final : public QToolButton {
public:
    BottomBarItem(Glyph glyph, Wording label, Wording tip, QWidget* parent)
        : QToolButton(parent), m_glyph(std::move(glyph)), m_label(std::move(label))
    {
        showTip(this, std::move(tip), parent);
        setCursor(Qt::PointingHandCursor);
        setShowLabel(true);
    }
    void setShowLabel(bool on)
    {
        m_showLabel = on;
        setFixedSize(on ? 64 : 46, 58);
        update();
    }
    [[nodiscard]] QString label() const { return m_label.in(RootScope::translationsOf(this)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            QPainterPath ink;
            ink.addRoundedRect(QRectF(rect()).adjusted(2, 4, -2, -4), 14, 14);
            p.fillPath(ink, QColor(255, 255, 255, isDown() ? 46 : 26));
        }
        const QRectF icon(0, m_showLabel ? 8 : 0, width(), m_showLabel ? 26 : height());
        paintGlyph(p, icon, m_glyph, QColor(255, 255, 255, 217), 22);
        if (m_showLabel) {
            QFont font = p.font();
            font.setPixelSize(10);
            p.setFont(font);
            p.setPen(QColor(255, 255, 255, 153));
            p.drawText(QRectF(0, 36, width(), 14), Qt::AlignCenter, label());
        }
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave || e->type() == QEvent::LanguageChange)
            update();
        return QToolButton::event(e);
    }

private:
    Glyph m_glyph;
    Wording m_label;
    bool m_showLabel = true;
};

struct EditorActionDef {
    const char* key;
    const char* icon;
    const QString& (EditorTexts::*label)() const;
    const QString& (EditorTexts::*tooltip)() const;
};

// The bottom bar's actions, in their order.
const EditorActionDef kActions[CustomFrostedGlassActionBar::kActionCount] = {
    {"editorActionPaint", "brush", &EditorTexts::paint, &EditorTexts::paint},
    {"editorActionText", "text_fields", &EditorTexts::text, &EditorTexts::text},
    {"editorActionCrop", "crop_rotate", &EditorTexts::cropRotate, &EditorTexts::cropRotate},
    {"editorActionTune", "tune", &EditorTexts::tune, &EditorTexts::tune},
    {"editorActionFilter", "photo_filter", &EditorTexts::filter, &EditorTexts::filter},
    {"editorActionBlur", "blur_on", &EditorTexts::blur, &EditorTexts::blur},
    {"whatsapp-open-sticker-editor-btn", "add_reaction", &EditorTexts::stickers, &EditorTexts::stickers},
    {"editorActionImage", "add_photo_alternate", &EditorTexts::image, &EditorTexts::chooseImage},
};

}  // namespace

CustomFrostedGlassActionBar::CustomFrostedGlassActionBar(ImageEditorPage* editor,
                                                         std::function<void()> onOpenStickers,
                                                         std::function<void()> onAddImage, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frostedGlassActionBar"));
    setLayoutDirection(Qt::LeftToRight);

    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("frostedGlassTopBar"));
    auto* topRow = new QHBoxLayout(m_top);
    topRow->setContentsMargins(0, 0, 0, 0);
    m_close = new GlassCircleButton(icons::rounded("close"), false, m_top);
    m_close->setObjectName(QStringLiteral("frosted-glass-close-btn"));
    showTip(m_close, editorText(&EditorTexts::close), parent);
    auto* pill = new GlassPill(m_top);
    pill->setObjectName(QStringLiteral("frosted-glass-top-center-bar"));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(8, 4, 8, 4);
    pillRow->setSpacing(0);
    m_undo = new TopBarIconButton(icons::rounded("undo"), QString(), pill);
    showTip(m_undo, editorText(&EditorTexts::undo), parent);
    m_undo->setObjectName(QStringLiteral("editorUndo"));
    m_redo = new TopBarIconButton(icons::rounded("redo"), QString(), pill);
    showTip(m_redo, editorText(&EditorTexts::redo), parent);
    m_redo->setObjectName(QStringLiteral("editorRedo"));
    pillRow->addWidget(m_undo);
    pillRow->addWidget(m_redo);
    m_done = new GlassCircleButton(icons::rounded("check"), true, m_top);
    m_done->setObjectName(QStringLiteral("frosted-glass-done-btn"));
    showTip(m_done, editorText(&EditorTexts::done), parent);
    topRow->addWidget(m_close);
    topRow->addStretch();
    topRow->addWidget(pill);
    topRow->addStretch();
    topRow->addWidget(m_done);
    connect(m_close, &QToolButton::clicked, this, [this] { m_editor->closeEditor(); });
    connect(m_undo, &QToolButton::clicked, this, [this] { m_editor->undo(); });
    connect(m_redo, &QToolButton::clicked, this, [this] { m_editor->redo(); });
    connect(m_done, &QToolButton::clicked, this, [this] { m_editor->doneEditing(); });

    m_bottom = new GlassPanel(this);
    m_bottom->setObjectName(QStringLiteral("frostedGlassBottomBar"));
    auto* bottomBox = new QHBoxLayout(m_bottom);
    bottomBox->setContentsMargins(10, 4, 10, 8);
    m_strip = new QScrollArea(m_bottom);
    m_strip->setStyleSheet(glassStyleSheet());
    m_strip->setWidgetResizable(true);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(2);
    rowLayout->addStretch();
    const std::function<void()> taps[kActionCount] = {
        [this] { m_editor->openTool(EditorTool::paint); },
        [this] { m_editor->openTool(EditorTool::text); },
        [this] { m_editor->openTool(EditorTool::cropRotate); },
        [this] { m_editor->openTool(EditorTool::tune); },
        [this] { m_editor->openTool(EditorTool::filter); },
        [this] { m_editor->openTool(EditorTool::blur); },
        std::move(onOpenStickers),
        std::move(onAddImage),
    };
    for (int i = 0; i < kActionCount; ++i) {
        auto* item = new BottomBarItem(icons::rounded(kActions[i].icon), editorText(kActions[i].label),
                                       editorText(kActions[i].tooltip), row);
        item->setObjectName(QString::fromLatin1(kActions[i].key));
        const auto tap = taps[i];
        connect(item, &QToolButton::clicked, this, [tap] {
            if (tap)
                tap();
        });
        rowLayout->addWidget(item);
        m_actions << item;
    }
    rowLayout->addStretch();
    m_strip->setWidget(row);
    bottomBox->addWidget(m_strip);

    connect(editor, &ImageEditorPage::changed, this, &CustomFrostedGlassActionBar::refresh);
    refresh();
}

int CustomFrostedGlassActionBar::stripWidth() const
{
    return std::max(0, width() - 24 - 20);
}

void CustomFrostedGlassActionBar::refresh()
{
    m_undo->setEnabled(m_editor->canUndo());
    m_redo->setEnabled(m_editor->canRedo());
    m_bottom->setVisible(!m_editor->isToolOpen());
    relayout();
}

void CustomFrostedGlassActionBar::relayout()
{
    const int w = width();
    m_top->setGeometry(12, 8, std::max(0, w - 24), 48);
    m_labels = showsLabels(stripWidth());
    int rowWidth = 0;
    for (QToolButton* action : m_actions) {
        static_cast<BottomBarItem*>(action)->setShowLabel(m_labels);
        rowWidth += action->width() + 2;
    }
    const int panelWidth = std::min(std::max(0, w - 24), rowWidth + 20);
    const int panelHeight = 58 + 12;
    m_bottom->setGeometry((w - panelWidth) / 2, height() - 12 - panelHeight, panelWidth, panelHeight);
    QRegion mask(m_top->geometry());
    if (!m_bottom->isHidden())
        mask += QRegion(m_bottom->geometry());
    setMask(mask);
}

void CustomFrostedGlassActionBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool CustomFrostedGlassActionBar::event(QEvent* event)
{
    // presses on the bars stay here; nothing reaches the picture
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseMove || event->type() == QEvent::Wheel) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void AiToolbarModel::setGenerating(bool on)
{
    if (m_generating == on)
        return;
    m_generating = on;
    emit changed();
}

void AiToolbarModel::setAtTop(bool on)
{
    if (m_atTop == on)
        return;
    m_atTop = on;
    emit changed();
}

namespace {

class PositionToggle final : public QToolButton {
public:
    PositionToggle(AiToolbarModel* model, QWidget* parent) : QToolButton(parent), m_model(model)
    {
        setFixedSize(36, 36);
        setToolTip(QStringLiteral("Move"));
        setCursor(Qt::PointingHandCursor);
        m_turn = new Animation(RootScope::clockOf(parent), milliseconds(260), Curve::easeOutCubic, this);
        m_turn->setRaw(model->atTop() ? 1 : 0);
        connect(m_turn, &Animation::changed, this, qOverload<>(&QWidget::update));
        connect(model, &AiToolbarModel::changed, this, [this] {
            if (m_model->atTop() ? m_turn->raw() < 1 && !(m_turn->isRunning() && m_turn->isForward())
                                 : m_turn->raw() > 0 && !(m_turn->isRunning() && !m_turn->isForward()))
                m_model->atTop() ? m_turn->forward() : m_turn->reverse();
        });
        connect(this, &QToolButton::clicked, this, [this] { m_model->setAtTop(!m_model->atTop()); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        paintGlass(p, this, r, GlassStyle{.radius = 10, .tint = QColor(255, 255, 255, 20), .blur = 12});
        p.translate(r.center());
        p.rotate(180 * m_turn->value());
        p.translate(-r.center());
        paintGlyph(p, r, icons::rounded("arrow_upward"), Qt::white, 20);
    }

private:
    AiToolbarModel* m_model;
    Animation* m_turn;
};

class SendButton final : public QToolButton {
public:
    SendButton(Animation* fade, QWidget* parent) : QToolButton(parent), m_fade(fade)
    {
        setFixedSize(40, 40);
        setToolTip(QStringLiteral("Send"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(1.0 - 0.6 * m_fade->value());
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor(0xFF7C3AED));
        gradient.setColorAt(1, QColor(0xFF3B82F6));
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(shape, gradient);
        paintGlyph(p, rect(), icons::rounded("send"), Qt::white, 20);
    }

private:
    Animation* m_fade;
};

class GlassBar final : public QWidget {
public:
    GlassBar(AiToolbarModel* model, QWidget* parent) : QWidget(parent), m_model(model) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintGlass(p, this, QRectF(rect()).adjusted(3, 2, -3, -4),
                   GlassStyle{.radius = 18, .tint = QColor(255, 255, 255, 20),
                              .outline = m_model->isGenerating() ? QColor(124, 58, 237, 128)
                                                                 : QColor(255, 255, 255, 31),
                              .blur = 24, .shadow = true});
    }

private:
    AiToolbarModel* m_model;
};

}  // namespace

AiImageToolbarWidget::AiImageToolbarWidget(AiToolbarModel* model, std::function<void()> onSubmit, QWidget* parent)
    : QWidget(parent), m_model(model), m_onSubmit(std::move(onSubmit))
{
    setObjectName(QStringLiteral("aiImageToolbar"));
    setLayoutDirection(Qt::LeftToRight);
    setStyleSheet(glassStyleSheet());
    Clock* clock = RootScope::clockOf(parent);
    m_position = new Animation(clock, milliseconds(260), Curve::easeOutCubic, this);
    m_position->setRaw(model->atTop() ? 1 : 0);
    m_fade = new Animation(clock, milliseconds(260), Curve::linear, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_bar = new GlassBar(model, this);
    m_bar->setFixedHeight(58);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(12, 8, 12, 10);
    row->setSpacing(8);
    m_toggle = new PositionToggle(model, m_bar);
    m_toggle->setObjectName(QStringLiteral("aiToolbarPositionToggle"));
    m_field = new QLineEdit(m_bar);
    m_field->setObjectName(QStringLiteral("aiToolbarPrompt"));
    showInLanguage(m_field, parent, [this](const i18n::Translations& t) {
        m_field->setPlaceholderText(t.app().media().imageEditor().aiPromptHint());
    });
    QFont font = m_field->font();
    font.setPixelSize(14);
    m_field->setFont(font);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 120));
    palette.setColor(QPalette::Text, Qt::white);
    m_field->setPalette(palette);
    m_send = new SendButton(m_fade, m_bar);
    m_send->setObjectName(QStringLiteral("aiToolbarSend"));
    row->addWidget(m_toggle);
    row->addWidget(m_field, 1);
    row->addWidget(m_send);
    column->addWidget(m_bar);
    m_secondToggle = new PositionToggle(model, this);
    m_secondToggle->setObjectName(QStringLiteral("aiToolbarPositionToggleCompact"));
    column->addWidget(m_secondToggle, 0, Qt::AlignHCenter);
    m_secondToggle->hide();

    connect(m_field, &QLineEdit::returnPressed, this, &AiImageToolbarWidget::submit);
    connect(m_send, &QToolButton::clicked, this, &AiImageToolbarWidget::submit);
    connect(model, &AiToolbarModel::changed, this, &AiImageToolbarWidget::refresh);
    connect(m_position, &Animation::changed, this, [this] { setGeometry(targetGeometry(m_area, m_position->value())); });
    connect(m_fade, &Animation::changed, m_send, qOverload<>(&QWidget::update));
    refresh();
}

QList<QToolButton*> AiImageToolbarWidget::positionToggles() const
{
    QList<QToolButton*> shown;
    for (QToolButton* toggle : {m_toggle, m_secondToggle})
        if (!toggle->isHidden())
            shown << toggle;
    return shown;
}

void AiImageToolbarWidget::submit()
{
    if (m_model->isGenerating())
        return;
    if (m_onSubmit)
        m_onSubmit();
}

void AiImageToolbarWidget::refresh()
{
    const bool generating = m_model->isGenerating();
    m_field->setReadOnly(generating);
    m_send->setEnabled(!generating);
    if (generating ? m_fade->raw() < 1 : m_fade->raw() > 0)
        generating ? m_fade->forward() : m_fade->reverse();
    const double target = m_model->atTop() ? 1 : 0;
    if (m_position->raw() != target && !m_area.isEmpty())
        target > 0 ? m_position->forward() : m_position->reverse();
    else if (m_area.isEmpty())
        m_position->setRaw(target);
    m_bar->update();
}

QRect AiImageToolbarWidget::targetGeometry(const QRect& area, double top) const
{
    const int available = std::max(0, area.width() - 32);
    const int w = m_compact ? available : std::min(400, available);
    const int h = m_compact ? 58 + 8 + 36 : 58;
    const int bottomY = area.bottom() + 1 - 100 - h;
    const int topY = area.top() + 100;
    const int y = int(bottomY + (topY - bottomY) * top);
    return QRect(area.left() + (area.width() - w) / 2, y, w, h);
}

void AiImageToolbarWidget::placeIn(const QRect& area, int keyboardInset)
{
    m_area = area.adjusted(0, 0, 0, -std::max(0, keyboardInset - 56));
    m_compact = compactAt(area.width() - 32);
    m_secondToggle->setVisible(m_compact);
    setGeometry(targetGeometry(m_area, m_position->value()));
}

void AiImageToolbarWidget::paintEvent(QPaintEvent*) {}

}  // namespace selvo::ui::image_editor
