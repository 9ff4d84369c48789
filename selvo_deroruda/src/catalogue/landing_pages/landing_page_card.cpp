#include "selvo_deroruda/src/catalogue/landing_pages/landing_page_card.h"
#include "selvo_deroruda/src/kit/core/bidi.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shared/lor_report/lor_chart.h"

#include <QLinearGradient>
#include <QPainter>

namespace selvo::ui {

namespace {

constexpr double kCardRadius = 20;
constexpr double kBadgeWidth = 49.78;
constexpr double kBadgeHeight = 28;

}  // namespace

LandingPageCardGeometry landingPageCardGeometry(const QRectF& card, Qt::LayoutDirection direction)
{
    LandingPageCardGeometry g;
    g.card = card;
    g.preview = QRectF(card.left(), card.top(), card.width(), card.height() * 0.6);
    const QRectF p = g.preview;
    g.checkbox = mirrored(QRectF(p.left() + 8, p.top() + 8, 28, 28), card, direction);
    g.menu = mirrored(QRectF(p.right() - 8 - 32, p.top() + 8, 32, 32), card, direction);
    g.badge = mirrored(QRectF(p.right() - 8 - kBadgeWidth, p.bottom() - 8 - kBadgeHeight, kBadgeWidth, kBadgeHeight),
                       card, direction);
    g.open = mirrored(QRectF(card.right() - 12 - 32, card.bottom() - 12 - 32, 32, 32), card, direction);
    return g;
}

LandingPageCardPart LandingPageCardGeometry::partAt(QPointF point, bool hasPublicUrl) const
{
    if (!card.contains(point))
        return LandingPageCardPart::none;
    if (checkbox.contains(point))
        return LandingPageCardPart::checkbox;
    if (menu.contains(point))
        return LandingPageCardPart::menu;
    if (hasPublicUrl && badge.contains(point))
        return LandingPageCardPart::badge;
    if (hasPublicUrl && open.contains(point))
        return LandingPageCardPart::open;
    return LandingPageCardPart::card;
}

void paintLandingPageCard(QPainter& p, const QRectF& card, const LandingPageCardData& data, const Theme& theme,
                          Qt::LayoutDirection direction, LandingPageCardPart hovered)
{
    const ColorScheme& c = theme.colors;
    const LandingPageCardGeometry g = landingPageCardGeometry(card, direction);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(card.adjusted(1, 1, -1, -1), kCardRadius);
    p.fillPath(shape, c.surfaceContainerLow);

    // The screenshot, covering the preview, or the placeholder: a diagonal wash with a page glyph.
    const QPainterPath preview = roundedRect(card.adjusted(1, 1, -1, -1), kCardRadius - 1).intersected([&] {
        QPainterPath top;
        top.addRect(g.preview);
        return top;
    }());
    if (data.screenshot && !data.screenshot->isNull()) {
        p.save();
        p.setClipPath(preview);
        // Decoded at the preview's size: drawn as it is, without scaling again.
        const QSizeF scaled = data.screenshot->deviceIndependentSize().scaled(g.preview.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(QPointF(g.preview.center().x() - scaled.width() / 2, g.preview.top()), scaled),
                    *data.screenshot);
        p.restore();
    } else {
        QLinearGradient wash(g.preview.topLeft(), g.preview.bottomRight());
        wash.setColorAt(0, withOpacity(c.primary, 0.10));
        wash.setColorAt(1, withOpacity(c.tertiary.isValid() ? c.tertiary : c.secondary, 0.10));
        p.fillPath(preview, wash);
        paintGlyph(p, QRectF(g.preview.center() - QPointF(24, 24), QSizeF(48, 48)), icons::rounded("web"),
                   withOpacity(c.primary, 0.6), 44);
    }

    // Checkbox.
    const QRectF box = g.checkbox.adjusted(4, 4, -4, -4);
    p.setPen(QPen(data.selected ? c.primary : withOpacity(c.onSurface, 0.7), 2));
    p.setBrush(data.selected ? c.primary : withOpacity(c.surface, 0.85));
    p.drawRoundedRect(box, 4, 4);
    if (data.selected)
        paintGlyph(p, box, icons::rounded("check"), c.onPrimary, 18);

    // Menu button.
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(c.surface, hovered == LandingPageCardPart::menu ? 1.0 : 0.85));
    p.drawEllipse(g.menu);
    paintGlyph(p, g.menu, icons::rounded("more_vert"), c.onSurface, 20);

    // The 8-day chart badge.
    if (data.hasPublicUrl && data.showLorBadge) {
        p.fillPath(roundedRect(g.badge, 6), withOpacity(c.surface, hovered == LandingPageCardPart::badge ? 1.0 : 0.88));
        paintLorChart(p, g.badge, data.lor, c.onSurface, data.lorUnavailable);
    }

    // Footer texts.
    const bool rtl = direction == Qt::RightToLeft;
    const int align = startSide(direction) | Qt::AlignVCenter;
    const double textStart = g.preview.bottom() + 8;
    const double reserve = 44;
    const QRectF textBand(card.left() + 14, textStart, card.width() - 28, card.bottom() - 12 - textStart);
    const QRectF textBox = mirrored(QRectF(textBand.left(), textBand.top(), textBand.width() - reserve, textBand.height()),
                                    textBand, direction);
    p.setFont(theme.text.titleSmall.font());
    p.setPen(c.onSurface);
    p.drawText(QRectF(textBox.left(), textBox.top(), textBox.width(), 22), align,
               elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), data.name, textBox.width()));
    p.setFont(theme.text.bodySmall.font());
    p.setPen(c.onSurfaceVariant);
    double y = textBox.top() + 24;
    if (data.description && !data.description->isEmpty()) {
        p.drawText(QRectF(textBox.left(), y, textBox.width(), 18), align,
                   elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), *data.description, textBox.width()));
        y += 20;
    }
    p.setPen(withOpacity(c.onSurfaceVariant, 0.8));
    p.drawText(QRectF(textBox.left(), std::max(y, textBox.bottom() - 18), textBox.width(), 18), align,
               elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), data.updated, textBox.width()));

    // The open button is drawn disabled without a store to open.
    if (data.hasPublicUrl && hovered == LandingPageCardPart::open) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(c.onSurface, 0.08));
        p.drawEllipse(g.open);
    }
    paintGlyph(p, g.open, icons::rounded("open_in_new", true), data.hasPublicUrl ? c.primary : withOpacity(c.onSurface, 0.38),
               20, rtl);
    p.setBrush(Qt::NoBrush);
    if (data.selected) {
        p.setPen(QPen(c.primary, 2));
    } else {
        p.setPen(QPen(withOpacity(c.outlineVariant, hovered != LandingPageCardPart::none ? 0.6 : 0.3), 1));
    }
    p.drawPath(shape);
    p.restore();
}

}  // namespace selvo::ui
