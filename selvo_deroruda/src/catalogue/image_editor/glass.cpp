#include "selvo_deroruda/src/catalogue/image_editor/glass.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace selvo::ui::image_editor {

void paintGlass(QPainter& p, const QWidget* widget, const QRectF& rect, const GlassStyle& style)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, style.radius, style.radius);
    if (style.shadow) {
        for (int i = 1; i <= 4; ++i) {
            QPainterPath ring;
            ring.addRoundedRect(rect.adjusted(-i, -i + 2, i, i + 2), style.radius + i, style.radius + i);
            p.fillPath(ring, QColor(0, 0, 0, 14));
        }
    }
    const GlassSource* source = nullptr;
    QPoint origin;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if ((source = dynamic_cast<const GlassSource*>(w))) {
            origin = widget->mapTo(w, QPoint(0, 0));
            break;
        }
    }
    if (source) {
        const QRect area = rect.toAlignedRect().translated(origin);
        const QImage behind = source->blurredBehind(area, style.blur);
        if (!behind.isNull()) {
            p.setClipPath(shape);
            p.drawImage(rect.toAlignedRect(), behind);
            p.setClipping(false);
        }
    }
    p.fillPath(shape, style.tint);
    p.setPen(QPen(style.outline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}

GlassCircleButton::GlassCircleButton(Glyph glyph, bool highlighted, QWidget* parent)
    : QToolButton(parent), m_glyph(std::move(glyph)), m_highlighted(highlighted)
{
    setFixedSize(48, 48);
    setCursor(Qt::PointingHandCursor);
}

void GlassCircleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    paintGlass(p, this, r,
               GlassStyle{.radius = r.width() / 2,
                          .tint = m_highlighted ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 64),
                          .outline = QColor(255, 255, 255, 50), .blur = 16});
    paintGlyph(p, r, m_glyph, m_highlighted ? QColor(Qt::white) : QColor(255, 255, 255, 217), 22);
}

TopBarIconButton::TopBarIconButton(Glyph glyph, const QString& tooltip, QWidget* parent)
    : QToolButton(parent), m_glyph(std::move(glyph))
{
    setToolTip(tooltip);
    setFixedSize(44, 40);
}

void TopBarIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintGlyph(p, rect(), m_glyph, isEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 77), 22);
}

void GlassPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paintGlass(p, this, r, GlassStyle{.radius = r.height() / 2, .outline = QColor(255, 255, 255, 50)});
}

void GlassPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintGlass(p, this, QRectF(rect()).adjusted(4, 2, -4, -6),
               GlassStyle{.radius = 24, .tint = QColor(0, 0, 0, 89), .outline = QColor(255, 255, 255, 20),
                          .blur = 28, .shadow = true});
}

GlassChip::GlassChip(const QString& text, QWidget* parent) : QToolButton(parent)
{
    setText(text);
    setCheckable(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GlassChip::sizeHint() const
{
    ensurePolished();  // measured in the font its sheet gives, as it paints
    return QSize(fontMetrics().horizontalAdvance(text()) + 32, 36);
}

bool GlassChip::event(QEvent* event)
{
    const bool handled = QToolButton::event(event);
    // A style sheet sets a minimum width of its own (the editor's none): the chip keeps its text's.
    if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        setMinimumWidth(sizeHint().width());
    return handled;
}

QString glassStyleSheet()
{
    return QStringLiteral(
        "QLabel { color: white; background: transparent; }"
        "QLineEdit, QPlainTextEdit { color: white; background: transparent; border: none;"
        "  selection-background-color: rgba(124,58,237,160); }"
        "QSlider::groove:horizontal { height: 4px; background: rgba(255,255,255,60); border-radius: 2px; }"
        "QSlider::sub-page:horizontal { background: white; border-radius: 2px; }"
        "QSlider::handle:horizontal { background: white; width: 18px; height: 18px; margin: -7px 0;"
        "  border-radius: 9px; }"
        "QSlider::groove:vertical { width: 4px; background: rgba(255,255,255,60); border-radius: 2px; }"
        "QSlider::add-page:vertical { background: white; border-radius: 2px; }"
        "QSlider::handle:vertical { background: white; width: 18px; height: 18px; margin: 0 -7px;"
        "  border-radius: 9px; }"
        "QToolButton { min-width: 0px; min-height: 0px; max-width: 10000px; max-height: 10000px;"
        "  color: rgba(255,255,255,217); background: transparent; border: none;"
        "  border-radius: 10px; padding: 4px 8px; }"
        "QToolButton:hover { background: rgba(255,255,255,30); }"
        "QToolButton:checked { background: rgba(255,255,255,46); color: white; }"
        "QToolButton:disabled { color: rgba(255,255,255,77); }"
        "QScrollArea { background: transparent; border: none; }"
        "QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar { height: 0px; width: 0px; }");
}

}  // namespace selvo::ui::image_editor
