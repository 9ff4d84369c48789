#include "selvo_deroruda/src/template_editor/canvas_painting.h"

#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_editor/drop_targets.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <QStyle>

#include <cmath>

namespace selvo::ui::canvas {

namespace {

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
        if (!it.rect.intersects(clip) && it.kind != ItemKind::gridChild)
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
                   titleMetrics.elidedText(it.title, Qt::ElideRight, texts.width()));
        y += titleMetrics.height();
        if (it.subtitle) {
            p.setFont(model.fonts().subtitle);
            p.setPen(s.placeholderText);
            p.drawText(QRect(texts.x(), y, texts.width(), subtitleBox.height()), align | Qt::TextWordWrap, *it.subtitle);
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
                   .focused = focused,
                   .focusedAction = focused ? actionMark(s.focused) : -1,
                   .direction = model.direction()});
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

}  // namespace selvo::ui::canvas
