#include "selvo_deroruda/src/storefront/template_editor/canvas_painting.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_editor/drop_targets.h"

#include <QFontMetricsF>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <QStyle>

#include <cmath>
#include <cstring>

namespace selvo::ui::canvas {

namespace {

// An item is looked at when it meets the part painted; a layout child also
// when it does not, for what it holds may reach out of it.
bool meets(const Item& item, const QRect& clip)
{
    return item.rect.intersects(clip) || item.kind == ItemKind::gridChild;
}

QColor orFallback(const QColor& color, const QColor& fallback) { return color.isValid() ? color : fallback; }

void label(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& color)
{
    p.setPen(color);
    drawCachedLine(p, rect, Qt::AlignCenter, text, font);
}

// The "Drop here" box at a section's or slot's end, tinted while a drop would land in it.
void endBox(QPainter& p, const Theme& theme, const QRectF& rect, const QString& text, bool hovering)
{
    const QColor scrim = theme.colors.scrim.isValid() ? theme.colors.scrim : QColor(Qt::black);
    p.fillPath(squircle(rect, 13), hovering ? withOpacity(theme.colors.primary, 0.2) : withAlpha(scrim, 20));
    label(p, rect, text, theme.text.bodySmall.font(), theme.colors.onSurfaceVariant);
}

// A layout child or the children's end zone while a drop hovers: the indicator above it and a dashed frame.
void gridHover(QPainter& p, const Theme& theme, const QRectF& rect)
{
    QPen pen(withOpacity(theme.colors.primary, 0.7), 2, Qt::CustomDashLine, Qt::RoundCap);
    pen.setDashPattern({4, 2});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(rect.adjusted(1, 1, -1, -1), 8));
    paintDropIndicator(p, QRectF(rect.x(), rect.y() - 4, rect.width(), 4), theme.colors.primary);
}

void glyphButton(QPainter& p, const Theme& theme, const QRect& box, const char* glyph, const QColor& color, int size,
                 bool hovered, bool pressed)
{
    if (hovered || pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(theme.colors.onSurface, pressed ? 0.12 : 0.08));
        p.drawEllipse(QRectF(box).adjusted(1, 1, -1, -1));
    }
    paintCachedGlyph(p, QRectF(box), icons::rounded(glyph), color, size);
}

struct Painter final {
    QPainter& p;
    const CanvasModel& model;
    const PaintState& s;
    QRect clip;
    bool alone = false;  // an item painted by itself (a drag's picture), not over its section

    [[nodiscard]] bool on(const Item& item, Part part, const Mark& mark) const
    {
        return mark.serial == item.serial && mark.part == part;
    }

    void item(const Item& it)
    {
        if (!meets(it, clip))
            return;
        const bool dimmed = s.dragged && it.serial == s.dragged;
        if (dimmed) {
            p.save();
            p.setOpacity(p.opacity() * 0.4);
        }
        own(it);
        for (const auto& child : it.children)
            item(*child);
        after(it);
        if (dimmed)
            p.restore();
    }

    void own(const Item& it)
    {
        const Theme& theme = *s.theme;
        const bool hovering = s.dropHovered == it.serial;
        const QRectF box(it.rect);
        switch (it.kind) {
        case ItemKind::section:
            section(it);
            break;
        case ItemKind::sectionEnd:
            endBox(p, theme, box, s.dropHere, hovering);
            break;
        case ItemKind::sectionEmpty: {
            const QColor idle = withOpacity(orFallback(theme.colors.surfaceContainerHighest, theme.colors.surface), 0.5);
            p.fillPath(roundedRect(box, 12), hovering ? withOpacity(theme.colors.primary, 0.08) : idle);
            label(p, box, hovering ? s.dropHere : s.dragComponentsHere, theme.text.bodyMedium.font(),
                  hovering ? theme.colors.primary : theme.colors.onSurfaceVariant);
            break;
        }
        case ItemKind::root: {
            // The frame: a card, tinted while the root itself is selected. Over its section
            // (the same card colour) only the tint shows.
            if (!alone && !it.selected)
                break;
            const QPainterPath shape = squircle(box.adjusted(0.5, 0.5, -0.5, -0.5), kCardBorderRadius);
            if (alone || theme.cardColor.alpha() < 255)
                p.fillPath(shape, theme.cardColor);
            if (it.selected)
                p.fillPath(shape, withOpacity(theme.colors.primary, 0.1));
            break;
        }
        case ItemKind::card:
            card(it);
            break;
        case ItemKind::gridEnd:
            p.fillPath(roundedRect(box, 8), withOpacity(theme.colors.surfaceContainerHighest, 0.35));
            label(p, box, s.dropHere, theme.text.bodySmall.withSize(11).font(), theme.colors.onSurfaceVariant);
            break;
        case ItemKind::gridEmpty: {
            const QPainterPath frame = roundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8);
            if (hovering)
                p.fillPath(frame, withOpacity(theme.colors.primary, 0.08));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(hovering ? theme.colors.primary : withOpacity(theme.dividerColor, 0.3), 1));
            p.drawPath(frame);
            label(p, box, hovering ? s.dropHere : s.dragComponentsHere, theme.text.bodySmall.withSize(11).font(),
                  hovering ? theme.colors.primary : theme.colors.onSurfaceVariant);
            break;
        }
        case ItemKind::slotBlock: {
            if (it.rect.height() <= 0)
                break;
            p.fillRect(box, it.tinted ? withOpacity(theme.colors.primary, 0.1) : theme.cardColor);
            // The line on the start side.
            const QRectF line = mirrored(QRectF(box.x(), box.y(), 2, box.height()), box, model.direction());
            p.fillRect(line, withOpacity(theme.dividerColor, 0.2));
            break;
        }
        case ItemKind::slotGap:
            if (it.full) {
                if (it.childFollows || box.height() <= 0)
                    break;
                // The slot-full line: 8 px in from each side.
                p.save();
                p.translate(box.x() + 8, box.y());
                const QColor line = orFallback(theme.colors.onSurfaceVariant, theme.colors.onSurface);
                p.setPen(QPen(withOpacity(line, 0.45), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPath(zigZagPath(QSizeF(box.width() - 16, box.height())));
                p.restore();
            } else if (!it.childFollows) {
                endBox(p, theme, box, s.dropHere, hovering);
            } else if (hovering) {
                paintDropIndicator(p, box, theme.colors.primary);
            }
            break;
        case ItemKind::sectionGap:
            if (hovering)
                paintDropIndicator(p, box, theme.colors.primary);
            break;
        default:
            break;
        }
    }

    // Marks drawn over what an item holds.
    void after(const Item& it)
    {
        const Theme& theme = *s.theme;
        if (s.dropHovered != it.serial)
            return;
        if (it.kind == ItemKind::gridChild || it.kind == ItemKind::gridEnd)
            gridHover(p, theme, QRectF(it.rect));
        if (it.kind == ItemKind::insertBefore && s.dropHighlight > 0) {
            const QColor primary = theme.colors.primary;
            const QRectF box(it.rect);
            const QPainterPath shape = roundedRect(box, 12);
            p.save();
            p.setClipPath(shape, Qt::IntersectClip);
            p.fillPath(shape, withOpacity(primary, 0.08 * s.dropHighlight));
            // Where the node will land: a line along the top edge.
            p.fillRect(QRectF(box.x(), box.y(), box.width(), 2), withOpacity(primary, s.dropHighlight));
            p.restore();
        }
    }

    void section(const Item& it)
    {
        const Theme& theme = *s.theme;
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF frame = QRectF(it.rect).adjusted(2, 1, -2, -3);
        const QPainterPath shape = squircle(frame, kCardBorderRadius);
        // A section is mostly the inside of one opaque card: its shadow is drawn only
        // along the edge, where it shows.
        const int band = int(std::ceil(kCardBorderRadius * 1.25)) + 2;
        const QRect inside = frame.toRect().adjusted(band, band, -band, -band);
        const bool banded = theme.cardColor.alpha() == 255 && !inside.isEmpty() && p.opacity() >= 1.0;
        if (banded) {
            p.save();
            p.setClipRegion(QRegion(clip).subtracted(QRegion(inside)), Qt::IntersectClip);
        }
        paintShadow(p, shape, 2, theme.colors.shadow);
        if (banded)
            p.restore();
        paintOutlined(p, squircle, frame.adjusted(-0.5, -0.5, 0.5, 0.5), kCardBorderRadius + 0.5,
                      frame.adjusted(0.5, 0.5, -0.5, -0.5), kCardBorderRadius - 0.5, band, theme.cardColor,
                      withOpacity(theme.dividerColor, 0.3));

        // Title and description at the start side, in the room the buttons leave.
        const QRect header = it.header;
        const int buttons = it.addButton.width() + it.aiButton.width();
        const QRect texts = model.direction() == Qt::RightToLeft ? header.adjusted(buttons, 0, 0, 0)
                                                                 : header.adjusted(0, 0, -buttons, 0);
        const QFontMetrics titleMetrics(model.fonts().title);
        const int align = int(QStyle::visualAlignment(model.direction(), Qt::AlignLeft));
        int textHeight = titleMetrics.height();
        QRect subtitleBox;
        if (it.subtitle) {
            subtitleBox = QFontMetrics(model.fonts().subtitle).boundingRect(QRect(0, 0, texts.width(), 10000),
                                                                             Qt::TextWordWrap | align, *it.subtitle);
            textHeight += subtitleBox.height();
        }
        int y = texts.y() + (texts.height() - textHeight) / 2;
        p.setFont(model.fonts().title);
        p.setPen(s.text);
        p.drawText(QRect(texts.x(), y, texts.width(), titleMetrics.height()), align | Qt::AlignVCenter | Qt::TextSingleLine,
                   elidedInOwnDirection(QFontMetricsF(titleMetrics), it.title, texts.width()));
        y += titleMetrics.height();
        if (it.subtitle) {
            p.setFont(model.fonts().subtitle);
            p.setPen(s.placeholderText);
            drawWrappedText(p, QRect(texts.x(), y, texts.width(), subtitleBox.height()), align | Qt::TextWordWrap, *it.subtitle);
        }
        glyphButton(p, theme, it.aiButton, "auto_awesome", theme.colors.tertiary, 20, on(it, Part::sectionAi, s.hovered),
                    on(it, Part::sectionAi, s.pressed));
        glyphButton(p, theme, it.addButton, "add", theme.colors.primary, 20, on(it, Part::sectionAdd, s.hovered),
                    on(it, Part::sectionAdd, s.pressed));
    }

    void card(const Item& it)
    {
        const Theme& theme = *s.theme;
        const CardState& c = it.card;
        const Item* node = it.parent;
        const auto actionMark = [&](const Mark& mark) {
            if (mark.serial != it.serial)
                return -1;
            const std::optional<ComponentCard::Action> action = actionOfPart(mark.part);
            return action ? int(*action) : -1;
        };
        const bool focused = s.hasFocus && s.focused.serial == it.serial;
        const bool onToggle = focused && s.focused.part == Part::toggle;
        paintCard(p, theme, it.rect, c.parts,
                  {.selected = c.selected,
                   .compact = c.compact,
                   .imageUrl = c.imageUrl,
                   .images = s.images,
                   .paintLeading = c.leading == CardState::Lead::picture,
                   .shownName = c.shownName,
                   .nameFont = c.compact ? model.fonts().compactName : model.fonts().name,
                   .nameColor = s.text,
                   .hovered = actionMark(s.hovered),
                   .pressed = actionMark(s.pressed),
                   .focused = focused && !onToggle,
                   .focusedAction = focused ? actionMark(s.focused) : -1,
                   .direction = model.direction()});
        if (onToggle && node) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(theme.colors.primary, 2));
            p.drawEllipse(QRectF(toggleRect(*node)).adjusted(1, 1, -1, -1));
        }
        const bool expanded = node && node->childOfKind(ItemKind::slotBlock) != nullptr;
        if (c.leading == CardState::Lead::toggle)
            glyphButton(p, theme, leadingRect(it), expanded ? "unfold_less" : "unfold_more", theme.colors.onSurfaceVariant,
                        18, on(it, Part::toggle, s.hovered), on(it, Part::toggle, s.pressed));
        if (c.prefixToggle)
            glyphButton(p, theme, prefixRect(it), expanded ? "expand_less" : "expand_more", theme.colors.onSurfaceVariant,
                        18, on(it, Part::toggle, s.hovered), on(it, Part::toggle, s.pressed));
        if (c.leading == CardState::Lead::handle)
            paintCachedGlyph(p, QRectF(leadingRect(it)), icons::rounded("drag_indicator"), theme.colors.onSurfaceVariant, 18);
    }
};

}  // namespace

Part partOfAction(ComponentCard::Action action)
{
    switch (action) {
    case ComponentCard::Action::aiEdit:
        return Part::aiEdit;
    case ComponentCard::Action::duplicate:
        return Part::duplicate;
    case ComponentCard::Action::remove:
        return Part::remove;
    }
    return Part::none;
}

std::optional<ComponentCard::Action> actionOfPart(Part part)
{
    switch (part) {
    case Part::aiEdit:
        return ComponentCard::Action::aiEdit;
    case Part::duplicate:
        return ComponentCard::Action::duplicate;
    case Part::remove:
        return ComponentCard::Action::remove;
    default:
        return std::nullopt;
    }
}

void paintItems(QPainter& painter, const CanvasModel& model, const PaintState& state, const QRect& clip)
{
    painter.setRenderHint(QPainter::Antialiasing);
    Painter paint{painter, model, state, clip};
    for (const auto& section : model.sections())
        paint.item(*section);
}

void paintItemAlone(QPainter& painter, const CanvasModel& model, const PaintState& state, const Item& item)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-item.rect.topLeft());
    PaintState alone = state;
    alone.dragged = 0;
    alone.dropHovered = 0;
    Painter paint{painter, model, alone, item.rect, true};
    paint.item(item);
}

namespace {

constexpr int kCachedStripHeight = 128;
long long stripsPainted = 0;

struct Signature final {
    std::uint64_t value = 0xcbf29ce484222325ULL;

    void add(std::uint64_t v) { value = (value ^ v) * 0x100000001b3ULL + (value >> 29); }
    void add(bool v) { add(std::uint64_t(v ? 1 : 2)); }
    void add(int v) { add(std::uint64_t(std::uint32_t(v))); }
    void add(double v)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(const QRect& r)
    {
        add(std::uint64_t(std::uint32_t(r.x())) << 32 | std::uint32_t(r.y()));
        add(std::uint64_t(std::uint32_t(r.width())) << 32 | std::uint32_t(r.height()));
    }
    void add(const QString& s) { add(std::uint64_t(qHash(s)) ^ std::uint64_t(s.size()) << 48); }
    void add(const std::optional<QString>& s)
    {
        add(s.has_value());
        if (s)
            add(*s);
    }
    void add(const QColor& c) { add(std::uint64_t(c.isValid() ? quint64(c.rgba64()) : 0x5a5aULL)); }
    void add(const QFont& f) { add(std::uint64_t(qHash(f))); }
    void add(const TextStyle& t)
    {
        add(t.family);
        add(t.weight);
        add(t.size);
    }
    void mark(const Item& it, const Mark& mark)
    {
        add(mark.serial == it.serial ? int(mark.part) + 1 : 0);
    }
};

void addItem(Signature& sig, const CanvasModel& model, const PaintState& s, const Item& it, const QRect& clip)
{
    if (!meets(it, clip))
        return;
    sig.add(int(it.kind) << 16 | int(it.children.size()));
    sig.add(it.serial);
    sig.add(it.rect);
    sig.add(it.selected);
    sig.add(int(it.tinted) | int(it.full) << 1 | int(it.childFollows) << 2);
    sig.mark(it, s.hovered);
    sig.mark(it, s.pressed);
    sig.mark(it, s.hasFocus ? s.focused : Mark{});
    sig.add(it.serial == s.dropHovered ? s.dropHighlight + 1 : 0.0);
    sig.add(it.serial == s.dragged);
    switch (it.kind) {
    case ItemKind::section:
        sig.add(it.title);
        sig.add(it.subtitle);
        sig.add(it.header);
        sig.add(it.aiButton);
        sig.add(it.addButton);
        break;
    case ItemKind::card: {
        const CardState& c = it.card;
        const CardParts& parts = c.parts;
        sig.add(std::uint64_t(std::uint32_t(parts.width)) << 32 | std::uint32_t(parts.height));
        for (const QRect& box : {parts.preview, parts.prefix, parts.leading, parts.name, parts.actions[0],
                                 parts.actions[1], parts.actions[2], parts.child})
            sig.add(box);
        sig.add(int(parts.wrapped) | int(c.selected) << 1 | int(c.compact) << 2 | int(c.prefixToggle) << 3 |
                int(c.leading) << 4);
        sig.add(c.imageUrl);
        sig.add(c.shownName);
        sig.add(it.parent && it.parent->childOfKind(ItemKind::slotBlock) != nullptr);
        break;
    }
    default:
        break;
    }
    for (const auto& child : it.children)
        addItem(sig, model, s, *child, clip);
}

}  // namespace

std::uint64_t paintSignature(const CanvasModel& model, const PaintState& s, const QRect& clip)
{
    Signature sig;
    sig.add(clip);
    if (const Theme* theme = s.theme) {
        const ColorScheme& c = theme->colors;
        for (const QColor* color : {&c.primary, &c.primaryContainer, &c.tertiary, &c.error, &c.surface, &c.onSurface,
                                    &c.onSurfaceVariant, &c.surfaceContainer, &c.surfaceContainerHighest, &c.shadow,
                                    &c.scrim, &theme->cardColor, &theme->dividerColor})
            sig.add(*color);
        sig.add(theme->text.bodySmall);
        sig.add(theme->text.bodyMedium);
    }
    const CanvasModel::Fonts& fonts = model.fonts();
    for (const QFont* font : {&fonts.name, &fonts.compactName, &fonts.title, &fonts.subtitle})
        sig.add(*font);
    sig.add(int(model.direction()));
    sig.add(std::uint64_t(reinterpret_cast<std::uintptr_t>(s.images)));
    sig.add(s.ground);
    sig.add(s.text);
    sig.add(s.placeholderText);
    sig.add(s.dropHere);
    sig.add(s.dragComponentsHere);
    for (const auto& section : model.sections())
        addItem(sig, model, s, *section, clip);
    return sig.value;
}

long long PaintCache::paintedCount()
{
    return stripsPainted;
}

QRegion PaintCache::stale(const CanvasModel& model, const PaintState& state, const QRect& visible, QSize size,
                          qreal ratio) const
{
    const QRect whole(QPoint(0, 0), size);
    const QRect area = visible & whole;
    if (area.isEmpty())
        return {};
    if (ratio != std::round(ratio) || ratio < 1)
        return area;
    QRegion region;
    for (int k = area.top() / kCachedStripHeight; k <= area.bottom() / kCachedStripHeight; ++k) {
        const QRect box = QRect(0, k * kCachedStripHeight, size.width(), kCachedStripHeight) & whole;
        const auto kept = m_strips.find(k);
        if (kept == m_strips.end() || kept->second.pixels.size() != box.size() * int(ratio) ||
            kept->second.signature != paintSignature(model, state, box))
            region += box & area;
    }
    return region;
}

void PaintCache::paint(QPainter& painter, const CanvasModel& model, const PaintState& state, const QRect& dirty,
                       const QRect& visible, QSize size, qreal ratio)
{
    const QRect whole(QPoint(0, 0), size);
    const QRect area = dirty & whole;
    if (area.isEmpty())
        return;
    const bool opaque = state.ground.isValid() && state.ground.alpha() == 255;
    if (ratio != std::round(ratio) || ratio < 1) {
        // Strips would not meet on whole device pixels.
        m_strips.clear();
        if (opaque)
            painter.fillRect(area, state.ground);
        paintItems(painter, model, state, area);
        return;
    }
    const int scale = int(ratio);
    const int first = area.top() / kCachedStripHeight;
    const int last = area.bottom() / kCachedStripHeight;
    for (int k = first; k <= last; ++k) {
        const QRect box = QRect(0, k * kCachedStripHeight, size.width(), kCachedStripHeight) & whole;
        const std::uint64_t signature = paintSignature(model, state, box);
        Strip& strip = m_strips[k];
        const QSize pixels = box.size() * scale;
        if (strip.pixels.size() != pixels || strip.signature != signature) {
            if (strip.pixels.size() != pixels)
                strip.pixels = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            else
                strip.pixels.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
            strip.pixels.setDevicePixelRatio(ratio);
            if (opaque)
                strip.pixels.fill(state.ground);
            else
                strip.pixels.fill(Qt::transparent);
            {
                QPainter p(&strip.pixels);
                p.translate(-box.topLeft());
                paintItems(p, model, state, box);
            }
            // Painted as a strip with alpha (the same text antialiasing as on a
            // transparent one); every pixel is opaque, so it is copied as RGB.
            if (opaque)
                strip.pixels.reinterpretAsFormat(QImage::Format_RGB32);
            strip.signature = signature;
            ++stripsPainted;
        }
        const QRect part = box & area;
        painter.drawImage(QRectF(part), strip.pixels,
                          QRectF(QPointF(part.topLeft() - box.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    }
    // Keep the strips within a screen of the visible part.
    const QRect shown = visible.isEmpty() ? area : visible & whole;
    const int reach = std::max(1, shown.height() / kCachedStripHeight + 1);
    const int keepFirst = shown.top() / kCachedStripHeight - reach;
    const int keepLast = shown.bottom() / kCachedStripHeight + reach;
    for (auto it = m_strips.begin(); it != m_strips.end();)
        it = it->first < keepFirst || it->first > keepLast ? m_strips.erase(it) : std::next(it);
}

}  // namespace selvo::ui::canvas
