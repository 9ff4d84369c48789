#include "selvo_deroruda/src/storefront/template_editor/component_card.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card_metrics.h"

// How a component card is laid out and painted, by its widget and by the canvas.

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_rules.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>


namespace selvo::ui {

namespace {

constexpr int kColumnSpacing = 4;

// Below this much room for the name (or its whole width when shorter) the
// actions take a line of their own.
constexpr int kNameRoomWanted = 56;

const char* glyphOf(ComponentCard::Action action, bool compact)
{
    switch (action) {
    case ComponentCard::Action::aiEdit:
        return "auto_awesome";
    case ComponentCard::Action::duplicate:
        return "content_copy";
    case ComponentCard::Action::remove:
        return compact ? "close" : "delete";
    }
    return "";
}

}  // namespace


int cardNameMargin(bool compact)
{
    return compact ? 8 : 4;
}

QFont cardNameFont(const Theme& theme, bool compact)
{
    return (compact ? theme.text.bodySmall.withWeight(500) : theme.text.labelMedium.withWeight(600)).font();
}

CardParts layOutCard(const CardShape& shape, int width, Qt::LayoutDirection direction)
{
    const bool compact = shape.compact;
    const int button = compact ? card_metrics::kCompactButtonSize : card_metrics::kButtonSize;
    const int rowSpacing = compact ? 0 : 4;
    const int nameMargin = cardNameMargin(compact);
    CardParts parts;
    parts.width = width;
    const int inner = std::max(0, width - 2 * card_metrics::kMargin);
    int y = card_metrics::kMargin;
    if (shape.hasImage) {
        parts.preview = QRect(card_metrics::kMargin, y, inner, compact ? 48 : 72);
        y += parts.preview.height() + kColumnSpacing;
    }

    // The row's fixed parts, in reading order.
    int x = card_metrics::kMargin;
    int rowHeight = shape.nameHeight;
    const auto fixed = [&](QRect& slot, QSize size) {
        slot = QRect(x, 0, size.width(), size.height());
        x += size.width() + rowSpacing;
        rowHeight = std::max(rowHeight, size.height());
    };
    if (shape.prefix)
        fixed(parts.prefix, *shape.prefix);
    if (shape.leading)
        fixed(parts.leading, *shape.leading);
    else if (shape.hasImage)
        fixed(parts.leading, compact ? QSize(32, 32) : QSize(48, 60));
    else
        fixed(parts.leading, QSize(card_metrics::kHandleWidth, compact ? 16 : 18));
    int actionsWidth = 0;
    for (const bool offered : shape.actions)
        if (offered)
            actionsWidth += button + rowSpacing;
    const int wanted = std::min(shape.nameAdvance, kNameRoomWanted) + 2 * nameMargin;
    const int rowEnd = card_metrics::kMargin + inner;
    parts.wrapped = actionsWidth > 0 && rowEnd - x - actionsWidth < wanted;
    const int nameEnd = parts.wrapped ? rowEnd : rowEnd - actionsWidth;
    parts.name = QRect(x, 0, std::max(0, nameEnd - x), shape.nameHeight);
    if (!parts.wrapped && actionsWidth > 0)
        rowHeight = std::max(rowHeight, button);
    // Everything centred on the row's height.
    const auto centre = [&](QRect& slot) {
        if (!slot.isNull() || slot.width() > 0)
            slot.moveTop(y + (rowHeight - slot.height()) / 2);
    };
    centre(parts.prefix);
    centre(parts.leading);
    parts.name.setHeight(rowHeight);
    parts.name.moveTop(y);
    if (!shape.leading && !shape.hasImage) {
        parts.leading.setHeight(rowHeight);
        parts.leading.moveTop(y);
    }
    y += rowHeight;
    // The actions: at the row's end, or on a line of their own at the end side.
    int actionX = rowEnd - actionsWidth + rowSpacing;
    int actionY = y - rowHeight + (rowHeight - button) / 2;
    if (parts.wrapped) {
        actionY = y + kColumnSpacing;
        y = actionY + button;
    }
    for (int i = 0; i < 3; ++i)
        if (shape.actions[i]) {
            parts.actions[i] = QRect(actionX, actionY, button, button);
            actionX += button + rowSpacing;
        }
    if (shape.childHeight) {
        y += kColumnSpacing;
        parts.child = QRect(card_metrics::kMargin, y, inner, std::max(0, shape.childHeight(inner)));
        y += parts.child.height();
    }
    parts.height = y + card_metrics::kMargin;

    // Right to left: the same boxes seen in a mirror.
    if (direction == Qt::RightToLeft) {
        const QRectF outer(0, 0, width, parts.height);
        for (QRect* slot : {&parts.preview, &parts.prefix, &parts.leading, &parts.name, &parts.actions[0],
                            &parts.actions[1], &parts.actions[2], &parts.child})
            if (!slot->isNull())
                *slot = mirrored(QRectF(*slot), outer, Qt::RightToLeft).toRect();
    }
    return parts;
}

int arrowStop(int index, int count, int key, Qt::LayoutDirection direction)
{
    if ((key != Qt::Key_Right && key != Qt::Key_Left) || count <= 0)
        return index;
    const bool forward = (key == Qt::Key_Right) != (direction == Qt::RightToLeft);
    return (index + (forward ? 1 : count - 1)) % count;
}

QString cardShownName(const QFontMetrics& metrics, const QString& name, int advance, const CardParts& parts, bool compact)
{
    const int room = std::max(0, parts.name.width() - 2 * cardNameMargin(compact));
    // The elider would cut a fraction of a pixel off what fits.
    return advance <= room ? name : elidedInOwnDirection(QFontMetricsF(metrics), name, room);
}

void paintOutlined(QPainter& p, CornerShape shape, const QRectF& outer, double outerRadius, const QRectF& inner,
                   double innerRadius, int band, const QColor& fill, const QColor& line)
{
    const double a = line.alphaF();
    const QColor over = QColor::fromRgbF(float(line.redF() * a + fill.redF() * (1 - a)),
                                         float(line.greenF() * a + fill.greenF() * (1 - a)),
                                         float(line.blueF() * a + fill.blueF() * (1 - a)), fill.alphaF());
    const int top = int(std::ceil(outer.top())) + band;
    const int bottom = int(std::floor(outer.bottom())) - band;
    if (fill.alpha() < 255 || bottom - top < 2 * band) {
        p.fillPath(shape(outer, outerRadius), over);
        p.fillPath(shape(inner, innerRadius), fill);
        return;
    }
    // Each band as the corners of a box just tall enough to have the same corners, clipped to the band.
    const QRect whole = outer.toAlignedRect();
    const double tall = 2.0 * band + 2;
    const auto cut = [&](const QRectF& box, bool atTop) {
        return atTop ? QRectF(box.left(), box.top(), box.width(), tall)
                     : QRectF(box.left(), box.bottom() - tall, box.width(), tall);
    };
    for (const bool atTop : {true, false}) {
        const QRect strip = atTop ? QRect(QPoint(whole.left(), whole.top()), QPoint(whole.right(), top - 1))
                                  : QRect(QPoint(whole.left(), bottom), QPoint(whole.right(), whole.bottom()));
        p.save();
        p.setClipRect(strip, Qt::IntersectClip);
        p.fillPath(shape(cut(outer, atTop), outerRadius), over);
        p.fillPath(shape(cut(inner, atTop), innerRadius), fill);
        p.restore();
    }
    // The sides: the outline over whole pixels up to the inside's edge, the inside laid over them.
    const double height = bottom - top;
    p.fillRect(QRectF(outer.left(), top, std::ceil(inner.left()) - outer.left(), height), over);
    p.fillRect(QRectF(std::floor(inner.right()), top, outer.right() - std::floor(inner.right()), height), over);
    p.fillRect(QRectF(inner.left(), top, inner.width(), height), fill);
}

namespace {

// A glyph's picture: glyph, colour, size, direction and pixel ratio.
struct GlyphKey final {
    QString text;
    int set = 0;
    QRgb color = 0;
    int pixelSize = 0;
    bool mirror = false;
    qreal ratio = 1;
    bool operator==(const GlyphKey&) const = default;
};

size_t qHash(const GlyphKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.set, key.color, key.pixelSize, key.mirror, key.ratio);
}

}  // namespace

void drawCachedLine(QPainter& p, const QRectF& rect, Qt::Alignment alignment, const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return;
    struct Key final {
        QString text;
        QFont font;
        Qt::LayoutDirection direction;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash final {
        size_t operator()(const Key& key) const { return qHashMulti(0, key.text, key.font, int(key.direction)); }
    };
    static std::unordered_map<Key, QStaticText, KeyHash> lines;
    const Key key{text, font, p.layoutDirection()};
    auto found = lines.find(key);
    if (found == lines.end()) {
        if (lines.size() >= 4096)
            lines.clear();
        QStaticText line(text);
        QTextOption option;
        option.setTextDirection(key.direction);
        option.setWrapMode(QTextOption::NoWrap);
        line.setTextOption(option);
        line.setPerformanceHint(QStaticText::AggressiveCaching);
        line.prepare(QTransform(), font);
        found = lines.emplace(key, std::move(line)).first;
    }
    const QFontMetricsF metrics(font);
    const double width = found->second.size().width();
    const Qt::Alignment horizontal = QStyle::visualAlignment(key.direction, alignment) & Qt::AlignHorizontal_Mask;
    const double x = horizontal & Qt::AlignRight     ? rect.right() - width
                     : horizontal & Qt::AlignHCenter ? rect.left() + (rect.width() - width) / 2
                                                     : rect.left();
    const double lineHeight = metrics.ascent() + metrics.descent();
    const double y = alignment & Qt::AlignTop      ? rect.top()
                     : alignment & Qt::AlignBottom ? rect.bottom() - lineHeight
                                                   : rect.top() + (rect.height() - lineHeight) / 2;
    p.setFont(font);
    p.drawStaticText(QPointF(x, y), found->second);
}

void paintCachedGlyph(QPainter& p, const QRectF& rect, const Glyph& glyph, const QColor& color, int pixelSize)
{
    if (glyph.isNull())
        return;
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const bool mirror = glyph.mirrorInRtl && p.layoutDirection() == Qt::RightToLeft;
    const int side = pixelSize * 3 / 2 + 2;
    const GlyphKey key{glyph.text, int(glyph.set), color.rgba(), pixelSize, mirror, ratio};
    static QHash<GlyphKey, QPixmap> pictures;
    auto found = pictures.find(key);
    if (found == pictures.end()) {
        QPixmap picture(QSize(side, side) * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter paint(&picture);
        paintGlyph(paint, QRectF(0, 0, side, side), glyph, color, pixelSize, mirror);
        paint.end();
        found = pictures.insert(key, picture);
    }
    p.drawPixmap(QPointF(std::round(rect.center().x() - side / 2.0), std::round(rect.center().y() - side / 2.0)), *found);
}

void paintCard(QPainter& p, const Theme& theme, const QRect& box, const CardParts& at, const CardLook& look)
{
    p.save();
    p.translate(box.topLeft());
    const QRect rect(0, 0, box.width(), box.height());
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = look.compact ? 8 : 12;
    paintOutlined(p, roundedRect, QRectF(rect), radius + 0.5, QRectF(rect).adjusted(1, 1, -1, -1), radius - 0.5,
                  int(std::ceil(radius)) + 2, look.selected ? theme.colors.primaryContainer : theme.colors.surfaceContainer,
                  look.selected ? theme.colors.primary : withOpacity(theme.dividerColor, 0.2));
    // Only a picture reaches the rounded corners; everything else sits inside the margins.
    if (look.imageUrl)
        p.setClipPath(roundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius), Qt::IntersectClip);

    const auto picture = [&](const QRect& frameBox) {
        const QPainterPath frame = roundedRect(QRectF(frameBox), 6);
        p.fillPath(frame, theme.colors.surfaceContainerHighest);
        if (!look.images || !look.imageUrl)
            return;
        if (const std::optional<QImage> image = look.images->image(*look.imageUrl, frameBox.size())) {
            p.save();
            p.setClipPath(frame, Qt::IntersectClip);
            p.drawImage(frameBox, *image);
            p.restore();
        } else {
            look.images->load(*look.imageUrl);  // once: a running or failed fetch is not asked again
        }
    };
    if (look.imageUrl)
        picture(at.preview);
    const int iconSize = look.compact ? 16 : 18;
    if (look.paintLeading) {
        if (look.imageUrl)
            picture(at.leading);
        else
            paintCachedGlyph(p, QRectF(at.leading), icons::rounded("drag_indicator"), theme.colors.onSurfaceVariant, iconSize);
    }

    const int nameMargin = cardNameMargin(look.compact);
    p.setPen(look.nameColor);
    p.setLayoutDirection(look.direction);
    drawCachedLine(p, QRectF(at.name.adjusted(nameMargin, 0, -nameMargin, 0)), Qt::AlignLeft | Qt::AlignVCenter,
                   look.shownName, look.nameFont);

    for (int i = 0; i < 3; ++i) {
        if (at.actions[i].isNull())
            continue;
        const ComponentCard::Action action = card_metrics::kActions[i];
        const QRectF button(at.actions[i]);
        if (look.hovered == i || look.pressed == i) {
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(theme.colors.onSurface, look.pressed == i ? 0.12 : 0.08));
            p.drawEllipse(button);
        }
        const QColor colour = action == ComponentCard::Action::aiEdit   ? theme.colors.tertiary
                              : action == ComponentCard::Action::remove ? theme.colors.error
                                                                        : theme.colors.onSurfaceVariant;
        paintCachedGlyph(p, button, icons::rounded(glyphOf(action, look.compact)), colour, iconSize);
    }
    if (look.focused) {
        // Where the keyboard is: the action's circle, or the card's outline.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(theme.colors.primary, 2));
        if (look.focusedAction >= 0 && !at.actions[look.focusedAction].isNull())
            p.drawEllipse(QRectF(at.actions[look.focusedAction]).adjusted(1, 1, -1, -1));
        else
            p.drawPath(roundedRect(QRectF(rect).adjusted(1, 1, -1, -1), radius));
    }
    p.restore();
}


}  // namespace selvo::ui
