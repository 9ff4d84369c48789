#include "selvo_deroruda/src/catalogue/image_editor/tool_pages.h"

#include "selvo_deroruda/src/catalogue/image_editor/edit_render.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_canvas.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_page.h"
#include "selvo_deroruda/src/catalogue/image_editor/glass.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::image_editor {

const QList<QColor>& editorColors()
{
    static const QList<QColor> colors{Qt::white,          QColor(0xFF111111), QColor(0xFFEF4444),
                                      QColor(0xFFF59E0B), QColor(0xFFFDE047), QColor(0xFF22C55E),
                                      QColor(0xFF3B82F6), QColor(0xFF7C3AED), QColor(0xFFEC4899)};
    return colors;
}

const std::vector<PaintModeOption>& paintModeOptions()
{
    static const std::vector<PaintModeOption> options{
        {PaintMode::moveAndZoom, "Move and zoom", "pan_tool"},
        {PaintMode::freehand, "Freehand", "draw"},
        {PaintMode::arrow, "Arrow", "arrow_right_alt"},
        {PaintMode::line, "Line", "horizontal_rule"},
        {PaintMode::rectangle, "Rectangle", "crop_square"},
        {PaintMode::circle, "Circle", "circle"},
        {PaintMode::dashLine, "Dash line", "line_style"},
        {PaintMode::dashDotLine, "Dash-dot line", "more_horiz"},
        {PaintMode::hexagon, "Hexagon", "hexagon"},
        {PaintMode::polygon, "Polygon", "pentagon"},
        {PaintMode::pixelate, "Pixelate", "blur_linear"},
        {PaintMode::blur, "Blur", "blur_on"},
        {PaintMode::eraser, "Eraser", "ink_eraser"},
    };
    return options;
}

namespace {

QToolButton* glyphButton(QWidget* parent, const char* icon, const QString& tip, const QString& name,
                         bool checkable = false)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(glyphIcon(icons::rounded(icon), Qt::white, 22));
    button->setIconSize(QSize(22, 22));
    button->setCheckable(checkable);
    // a style sheet's sizes win over fixed sizes: give the square in it
    button->setStyleSheet(QStringLiteral("QToolButton { min-width: 40px; max-width: 40px; min-height: 40px;"
                                         " max-height: 40px; padding: 0; }"));
    return button;
}

QToolButton* textChip(QWidget* parent, const QString& text, const QString& name)
{
    auto* chip = new GlassChip(text, parent);
    chip->setObjectName(name);
    return chip;
}

// A row of colour swatches; the chosen one is ringed.
class ColorRow final : public QWidget {
public:
    ColorRow(QColor chosen, std::function<void(QColor)> onPick, QWidget* parent)
        : QWidget(parent), m_chosen(chosen), m_onPick(std::move(onPick))
    {
        setObjectName(QStringLiteral("editorColorRow"));
        setFixedHeight(34);
        setMinimumWidth(int(editorColors().size()) * 34);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < editorColors().size(); ++i) {
            const QRectF cell(i * 34 + 5, 5, 24, 24);
            p.setPen(QPen(editorColors()[i] == m_chosen ? QColor(Qt::white) : QColor(255, 255, 255, 80),
                          editorColors()[i] == m_chosen ? 3 : 1));
            p.setBrush(editorColors()[i]);
            p.drawEllipse(cell);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const int i = int(event->position().x()) / 34;
        if (i >= 0 && i < editorColors().size()) {
            m_chosen = editorColors()[i];
            update();
            m_onPick(m_chosen);
        }
    }

private:
    QColor m_chosen;
    std::function<void(QColor)> m_onPick;
};

QSlider* glassSlider(Qt::Orientation orientation, int min, int max, int value, const QString& name, QWidget* parent)
{
    auto* slider = new QSlider(orientation, parent);
    slider->setObjectName(name);
    slider->setRange(min, max);
    slider->setValue(value);
    return slider;
}

class PaintPage final : public ToolPage {
public:
    explicit PaintPage(ImageEditorPage* editor) : ToolPage(editor, QStringLiteral("Paint"), true, editor)
    {
        m_start = editor->model()->history().position();
        m_bottomHeight = 132;
        auto* column = new QVBoxLayout(m_bottom);
        column->setContentsMargins(16, 10, 16, 14);
        auto* modes = new QHBoxLayout;
        modes->setSpacing(2);
        auto* group = new QButtonGroup(this);
        for (const PaintModeOption& option : paintModeOptions()) {
            auto* button = glyphButton(m_bottom, option.icon, QString::fromLatin1(option.name),
                                       QStringLiteral("paintMode_") + QString::fromLatin1(option.name), true);
            button->setChecked(option.mode == m_mode);
            group->addButton(button);
            const PaintMode mode = option.mode;
            connect(button, &QToolButton::clicked, this, [this, mode] {
                m_mode = mode;
                restyle();
            });
            modes->addWidget(button);
        }
        modes->addStretch();
        column->addLayout(modes);
        auto* row = new QHBoxLayout;
        row->addWidget(new ColorRow(m_color, [this](QColor c) { m_color = c, restyle(); }, m_bottom));
        row->addSpacing(12);
        auto* width = glassSlider(Qt::Horizontal, 1, 40, int(m_width), QStringLiteral("paintWidth"), m_bottom);
        connect(width, &QSlider::valueChanged, this, [this](int v) { m_width = v, restyle(); });
        row->addWidget(width, 1);
        column->addLayout(row);
        m_mode = editor->config().initialPaintMode;
        editor->canvas()->setMode(CanvasMode::paint);
        restyle();
        connect(editor->canvas(), &EditorCanvas::interactionChanged, this, [this](bool active) {
            m_top->setVisible(!active || !m_editor->canvas()->isDrawing());
            relayout();
        });
        relayout();
    }
    void apply() override {}
    void cancel() override
    {
        while (m_editor->model()->history().position() > m_start && m_editor->model()->undo()) {
        }
    }

private:
    void restyle() { m_editor->canvas()->setPaintStyle(m_mode, m_color, m_width); }

    std::size_t m_start = 0;
    PaintMode m_mode = PaintMode::freehand;
    QColor m_color = Qt::white;
    double m_width = 6;
};

class TextPage final : public ToolPage {
public:
    TextPage(ImageEditorPage* editor, int layerId) : ToolPage(editor, QStringLiteral("Text"), false, editor), m_id(layerId)
    {
        m_backdrop = true;
        m_bottomHeight = 70;
        const double units = editor->pictureUnitsPerPixel();
        if (const LayerPtr layer = editor->model()->layer(layerId))
            if (const auto* text = std::get_if<TextContent>(&layer->content))
                m_text = *text, m_text.fontSize /= units;
        m_field = new QLineEdit(this);
        m_field->setObjectName(QStringLiteral("textToolField"));
        m_field->setAlignment(Qt::AlignCenter);
        m_field->setPlaceholderText(QStringLiteral("Enter text"));
        m_field->setText(m_text.text);
        m_size = glassSlider(Qt::Vertical, 12, 96, int(m_text.fontSize), QStringLiteral("textSizeSlider"), this);
        m_size->setStyleSheet(glassStyleSheet());
        connect(m_size, &QSlider::valueChanged, this, [this](int v) { m_text.fontSize = v, restyle(); });
        auto* row = new QHBoxLayout(m_bottom);
        row->setContentsMargins(16, 8, 16, 12);
        row->addWidget(new ColorRow(m_text.color, [this](QColor c) { m_text.color = c, restyle(); }, m_bottom));
        row->addStretch();
        auto* style = glyphButton(m_bottom, "format_color_fill", QStringLiteral("Background"),
                                  QStringLiteral("textStyleButton"));
        connect(style, &QToolButton::clicked, this, [this] {
            m_text.background = TextBackground((int(m_text.background) + 1) % 3);
            restyle();
        });
        row->addWidget(style);
        restyle();
        // Enter is the page's Done
        connect(m_field, &QLineEdit::returnPressed, this, [this] {
            apply();
            m_editor->closeTool();
        });
        m_field->setFocus();
        relayout();
    }
    void apply() override
    {
        const QString text = m_field->text().trimmed();
        TextContent content = m_text;
        content.text = text;
        content.fontSize = m_text.fontSize * m_editor->pictureUnitsPerPixel();
        const LayerPtr existing = m_editor->model()->layer(m_id);
        if (existing) {
            if (text.isEmpty()) {
                m_editor->model()->removeLayer(m_id);
            } else {
                Layer next = *existing;
                next.content = content;
                m_editor->model()->replaceLayer(m_id, next);
            }
        } else if (!text.isEmpty()) {
            m_editor->addLayerAtCentre(Layer{.content = content});
        }
    }
    void cancel() override {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ToolPage::resizeEvent(event);
        m_field->setGeometry(60, height() / 2 - 40, width() - 120, 80);
        m_size->setGeometry(20, 8 + 48 + 56, 24, std::max(80, height() / 3));
    }

private:
    void restyle()
    {
        QFont font = m_field->font();
        font.setPixelSize(int(m_text.fontSize));
        font.setWeight(QFont::DemiBold);
        m_field->setFont(font);
        m_field->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border-radius: 10px; }")
                                   .arg(m_text.color.name(),
                                        m_text.background == TextBackground::none ? QStringLiteral("transparent")
                                        : m_text.background == TextBackground::filled
                                            ? m_text.color.name()
                                            : QStringLiteral("rgba(0,0,0,130)")));
    }

    int m_id;
    TextContent m_text;
    QLineEdit* m_field;
    QSlider* m_size;
};

class CropPage final : public ToolPage {
public:
    explicit CropPage(ImageEditorPage* editor)
        : ToolPage(editor, QStringLiteral("Crop/ Rotate"), false, editor), m_pending(editor->model()->crop())
    {
        m_bottomHeight = 108;
        auto* column = new QVBoxLayout(m_bottom);
        column->setContentsMargins(16, 8, 16, 12);
        auto* tools = new QHBoxLayout;
        auto* rotate = glyphButton(m_bottom, "rotate_90_degrees_cw", QStringLiteral("Rotate"),
                                   QStringLiteral("cropRotate"));
        auto* flip = glyphButton(m_bottom, "flip", QStringLiteral("Flip"), QStringLiteral("cropFlip"));
        auto* reset = glyphButton(m_bottom, "restart_alt", QStringLiteral("Reset"), QStringLiteral("cropReset"));
        tools->addStretch();
        tools->addWidget(rotate);
        tools->addWidget(flip);
        tools->addWidget(reset);
        tools->addStretch();
        column->addLayout(tools);
        auto* ratios = new QHBoxLayout;
        ratios->setSpacing(6);
        auto* group = new QButtonGroup(this);
        ratios->addStretch();
        for (const AspectOption& option : aspectOptions()) {
            auto* chip = textChip(m_bottom, QString::fromLatin1(option.label),
                                  QStringLiteral("cropRatio_") + QString::fromLatin1(option.label));
            group->addButton(chip);
            m_chips.emplace_back(option.choice, chip);
            const AspectChoice choice = option.choice;
            connect(chip, &QToolButton::clicked, this, [this, choice] {
                show(cropWithAspect(m_pending, choice, m_editor->model()->background().size()));
            });
            ratios->addWidget(chip);
        }
        ratios->addStretch();
        column->addLayout(ratios);
        connect(rotate, &QToolButton::clicked, this, [this] {
            CropState next = rotatedCrop(m_pending);
            if (next.aspect != AspectChoice::free)
                next = cropWithAspect(next, next.aspect, m_editor->model()->background().size());
            show(next);
        });
        connect(flip, &QToolButton::clicked, this, [this] { show(flippedCrop(m_pending)); });
        connect(reset, &QToolButton::clicked, this, [this] { show(CropState{}); });
        connect(editor->canvas(), &EditorCanvas::cropDragged, this, [this](const CropState& crop) { show(crop); });
        editor->canvas()->setMode(CanvasMode::crop);
        show(m_pending);
        relayout();
    }
    void apply() override
    {
        m_editor->canvas()->setPreviewCrop(std::nullopt);
        m_editor->model()->setCrop(m_pending);
    }
    void cancel() override { m_editor->canvas()->setPreviewCrop(std::nullopt); }

private:
    void show(CropState crop)
    {
        m_pending = std::move(crop);
        for (auto& [choice, chip] : m_chips)
            chip->setChecked(choice == m_pending.aspect);
        m_editor->canvas()->setPreviewCrop(m_pending);
    }

    CropState m_pending;
    std::vector<std::pair<AspectChoice, QToolButton*>> m_chips;
};

// Tune, filter and blur: adjustments shown on the canvas until done.
class AdjustPage final : public ToolPage {
public:
    AdjustPage(ImageEditorPage* editor, EditorTool tool, const QString& title)
        : ToolPage(editor, title, false, editor), m_pending(editor->model()->adjustments())
    {
        auto* column = new QVBoxLayout(m_bottom);
        column->setContentsMargins(20, 10, 20, 14);
        if (tool == EditorTool::tune) {
            m_bottomHeight = 150;
            addSlider(column, QStringLiteral("Brightness"), QStringLiteral("tuneBrightness"), -100, 100,
                      m_pending.brightness * 100, [this](int v) { m_pending.brightness = v / 100.0; });
            addSlider(column, QStringLiteral("Contrast"), QStringLiteral("tuneContrast"), -100, 100,
                      m_pending.contrast * 100, [this](int v) { m_pending.contrast = v / 100.0; });
            addSlider(column, QStringLiteral("Saturation"), QStringLiteral("tuneSaturation"), -100, 100,
                      m_pending.saturation * 100, [this](int v) { m_pending.saturation = v / 100.0; });
        } else if (tool == EditorTool::filter) {
            m_bottomHeight = 110;
            auto* chips = new QHBoxLayout;
            auto* group = new QButtonGroup(this);
            chips->addStretch();
            for (const FilterPreset& preset : filterPresets()) {
                auto* chip = textChip(m_bottom, preset.name, QStringLiteral("filter_") + preset.name);
                chip->setChecked(preset.name == m_pending.filter ||
                                 (m_pending.filter.isEmpty() && preset.name == QStringLiteral("None")));
                group->addButton(chip);
                const QString name = preset.name;
                connect(chip, &QToolButton::clicked, this, [this, name] {
                    m_pending.filter = name == QStringLiteral("None") ? QString() : name;
                    preview();
                });
                chips->addWidget(chip);
            }
            chips->addStretch();
            column->addLayout(chips);
            addSlider(column, QStringLiteral("Strength"), QStringLiteral("filterStrength"), 0, 100,
                      m_pending.filterStrength * 100, [this](int v) { m_pending.filterStrength = v / 100.0; });
        } else {
            m_bottomHeight = 80;
            addSlider(column, QStringLiteral("Blur"), QStringLiteral("blurSlider"), 0, 50, m_pending.blur * 10,
                      [this](int v) { m_pending.blur = v / 10.0; });
        }
        preview();
        relayout();
    }
    void apply() override
    {
        m_editor->canvas()->setPreviewAdjustments(std::nullopt);
        m_editor->model()->setAdjustments(m_pending);
    }
    void cancel() override { m_editor->canvas()->setPreviewAdjustments(std::nullopt); }

private:
    void addSlider(QVBoxLayout* column, const QString& label, const QString& name, int min, int max, double value,
                   std::function<void(int)> set)
    {
        auto* row = new QHBoxLayout;
        auto* caption = new QLabel(label, m_bottom);
        caption->setFixedWidth(84);
        row->addWidget(caption);
        auto* slider = glassSlider(Qt::Horizontal, min, max, int(std::lround(value)), name, m_bottom);
        connect(slider, &QSlider::valueChanged, this, [this, set = std::move(set)](int v) {
            set(v);
            preview();
        });
        row->addWidget(slider, 1);
        column->addLayout(row);
    }
    void preview() { m_editor->canvas()->setPreviewAdjustments(m_pending); }

    Adjustments m_pending;
};

}  // namespace

ToolPage::ToolPage(ImageEditorPage* editor, const QString& title, bool undoRedo, QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    setLayoutDirection(Qt::LeftToRight);
    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("toolTopBar"));
    auto* row = new QHBoxLayout(m_top);
    row->setContentsMargins(0, 0, 0, 0);
    auto* close = new GlassCircleButton(icons::rounded("close"), false, m_top);
    close->setObjectName(QStringLiteral("toolClose"));
    close->setToolTip(QStringLiteral("Close"));
    auto* pill = new GlassPill(m_top);
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(16, 4, 16, 4);
    auto* caption = new QLabel(title, pill);
    caption->setObjectName(QStringLiteral("toolTitle"));
    QFont font = caption->font();
    font.setPixelSize(15);
    font.setWeight(QFont::DemiBold);
    caption->setFont(font);
    pillRow->addWidget(caption);
    if (undoRedo) {
        m_undo = new TopBarIconButton(icons::rounded("undo"), QStringLiteral("Undo"), pill);
        m_undo->setObjectName(QStringLiteral("toolUndo"));
        m_redo = new TopBarIconButton(icons::rounded("redo"), QStringLiteral("Redo"), pill);
        m_redo->setObjectName(QStringLiteral("toolRedo"));
        pillRow->addWidget(m_undo);
        pillRow->addWidget(m_redo);
        connect(m_undo, &QToolButton::clicked, this, [this] { m_editor->undo(); });
        connect(m_redo, &QToolButton::clicked, this, [this] { m_editor->redo(); });
        auto sync = [this] {
            m_undo->setEnabled(m_editor->canUndo());
            m_redo->setEnabled(m_editor->canRedo());
        };
        connect(editor->model(), &EditModel::changed, this, sync);
        sync();
    }
    auto* done = new GlassCircleButton(icons::rounded("check"), true, m_top);
    done->setObjectName(QStringLiteral("toolDone"));
    done->setToolTip(QStringLiteral("Done"));
    row->addWidget(close);
    row->addStretch();
    row->addWidget(pill);
    row->addStretch();
    row->addWidget(done);
    connect(close, &QToolButton::clicked, this, [this] {
        cancel();
        m_editor->closeTool();
    });
    connect(done, &QToolButton::clicked, this, [this] {
        apply();
        m_editor->closeTool();
    });
    m_bottom = new GlassPanel(this);
    m_bottom->setObjectName(QStringLiteral("toolBottomBar"));
    m_bottom->setStyleSheet(glassStyleSheet());
    caption->setStyleSheet(QStringLiteral("color: white;"));
}

void ToolPage::relayout()
{
    m_top->setGeometry(12, 8, std::max(0, width() - 24), 48);
    const int w = std::min(std::max(0, width() - 24), 760);
    m_bottom->setGeometry((width() - w) / 2, height() - 12 - m_bottomHeight, w, m_bottomHeight);
    if (m_backdrop) {
        clearMask();
        return;
    }
    QRegion mask(m_bottom->geometry());
    if (!m_top->isHidden())
        mask += QRegion(m_top->geometry());
    setMask(mask);
}

void ToolPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ToolPage::paintEvent(QPaintEvent*)
{
    if (!m_backdrop)
        return;
    QPainter p(this);
    paintGlass(p, this, QRectF(rect()), GlassStyle{.radius = 0, .tint = QColor(0, 0, 0, 66),
                                                   .outline = Qt::transparent, .blur = 12});
}

ToolPage* createToolPage(EditorTool tool, ImageEditorPage* editor, int editLayerId)
{
    switch (tool) {
    case EditorTool::paint: return new PaintPage(editor);
    case EditorTool::text: return new TextPage(editor, editLayerId);
    case EditorTool::cropRotate: return new CropPage(editor);
    case EditorTool::tune: return new AdjustPage(editor, tool, QStringLiteral("Tune"));
    case EditorTool::filter: return new AdjustPage(editor, tool, QStringLiteral("Filter"));
    case EditorTool::blur: return new AdjustPage(editor, tool, QStringLiteral("Blur"));
    case EditorTool::none: break;
    }
    return nullptr;
}

}  // namespace selvo::ui::image_editor
