// The canvas items' marks (the selection) and their layout: every box is laid
// out left to right, then mirrored once for a right-to-left canvas.
#include "selvo_deroruda/src/storefront/template_editor/canvas_items.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_node_kinds.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_rules.h"

#include <QFontMetrics>

#include <algorithm>

namespace selvo::ui::canvas {

namespace {

using template_doc::SlotPathSegment;
using template_doc::TemplateComponent;

// Section card: margins, header buttons, the body's zones.
constexpr int kSectionMarginX = 10;
constexpr int kSectionMarginTop = 8;
constexpr int kSectionMarginBottom = 10;
constexpr int kSectionSpacing = 6;
constexpr int kHeaderButton = 32;
constexpr int kBodySpacing = 8;
constexpr int kStripHeight = 4;
constexpr int kEndBoxHeight = 44;
constexpr int kEmptySectionHeight = 60;
constexpr int kEndSpacer = 3;
constexpr int kRowSpacing = 8;
// Root tiles, layout children and slots.
constexpr int kRootMargin = 3;
constexpr int kToggleSize = 30;
constexpr int kWrapTileWidth = 180;
constexpr int kGridZoneHeight = 40;
constexpr int kSlotFullHeight = 10;
constexpr int kSlotStripHeight = 48;
constexpr int kSlotTileSpacing = 4;

void place(Item& item, int x, int y, int width, int height) { item.rect = QRect(x, y, width, height); }

// Equal shares of `width` with `spacing` between, as a box layout of stretch 1 gives them.
std::vector<std::pair<int, int>> shares(int count, int x, int width, int spacing)
{
    std::vector<std::pair<int, int>> out;
    if (count <= 0)
        return out;
    const int room = std::max(0, width - spacing * (count - 1));
    int at = x;
    for (int i = 0; i < count; ++i) {
        const int share = room * (i + 1) / count - room * i / count;
        out.emplace_back(at, share);
        at += share + spacing;
    }
    return out;
}

void translateTree(Item& item, QPoint by)
{
    item.rect.translate(by);
    for (auto& child : item.children)
        translateTree(*child, by);
}

void mirrorTree(Item& item, int width)
{
    item.rect.moveLeft(width - item.rect.right() - 1);
    for (QRect* box : {&item.header, &item.aiButton, &item.addButton})
        if (!box->isNull())
            box->moveLeft(width - box->right() - 1);
    for (auto& child : item.children)
        mirrorTree(*child, width);
}

}  // namespace

namespace {

struct SelectionMarks final {
    const template_doc::TemplateSelection& s;
    std::vector<QRect>* dirty;
    std::vector<Item*>& marked;  // every item left selected or tinted

    [[nodiscard]] bool under(const NodePlace& p) const
    {
        return s.layout == p.layout && s.section == p.section && s.component == p.root;
    }
    void walk(Item& item) const
    {
        bool selected = item.selected;
        switch (item.kind) {
        case ItemKind::root:
            selected = under(item.place) && !s.hasChild();
            break;
        case ItemKind::gridChild:
            selected = under(item.place) && s.childPath == item.place.childPath;
            break;
        case ItemKind::slotChild:
            selected = under(item.place) && s.slotPath == item.place.slotPath;
            break;
        case ItemKind::slotBlock: {
            const bool tinted = under(item.place) && !s.hasChild();
            if (tinted != item.tinted && dirty)
                dirty->push_back(item.rect);
            item.tinted = tinted;
            if (tinted)
                marked.push_back(&item);
            break;
        }
        case ItemKind::sectionGap:
        case ItemKind::sectionEnd:
        case ItemKind::sectionEmpty:
        case ItemKind::gridEnd:
        case ItemKind::gridEmpty:
        case ItemKind::gridFiller:
        case ItemKind::slotGap:
        case ItemKind::insertBefore:
        case ItemKind::placeholder:
            return;  // nothing below carries a mark
        default:
            break;
        }
        if (item.isNode()) {
            if (selected != item.selected && dirty)
                dirty->push_back(item.rect);
            item.selected = selected;
            if (Item* card = item.cardItem())
                card->card.selected = selected;
            if (selected)
                marked.push_back(&item);
        }
        for (auto& child : item.children)
            walk(*child);
    }
    // Takes the marks off an item marked before.
    void clear(Item& item) const
    {
        if ((item.selected || item.tinted) && dirty)
            dirty->push_back(item.rect);
        item.selected = false;
        item.tinted = false;
        if (Item* card = item.cardItem())
            card->card.selected = false;
    }
};

}  // namespace

void CanvasModel::syncSelection(std::vector<QRect>* dirty)
{
    if (!m_context.controller)
        return;
    const template_doc::TemplateSelection& selection = m_context.controller->selection();
    std::vector<Item*> was = std::move(m_marked);
    m_marked.clear();
    const SelectionMarks marks{selection, dirty, m_marked};
    if (!m_marksKnown) {
        for (auto& section : m_sections)
            marks.walk(*section);
        m_marksKnown = true;
        return;
    }
    // Marks sit only under the selected root: the old ones are taken off, that root's walked.
    for (Item* item : was)
        marks.clear(*item);
    if (!selection.layout || !selection.section || !selection.component)
        return;
    for (auto& section : m_sections)
        if (section->place.layout == *selection.layout && section->place.section == *selection.section)
            for (auto& child : section->children)
                if (child->kind == ItemKind::root && child->place.root == *selection.component)
                    marks.walk(*child);
}

// Layout: everything left to right, then mirrored once.

int CanvasModel::layOut(int width, bool measure)
{
    if (width == m_width)
        return m_height;
    m_width = width;
    m_measuring = measure;
    const ColumnWidth column = canvasColumnWidth(m_host && m_host->window() ? m_host->window()->width() : 1280,
                                                 m_context.controller ? m_context.controller->breakpoint() : "md");
    const int margin = column.margin;
    int y = margin;
    const int inner = std::max(0, width - 2 * margin);
    for (const Row& row : m_rows) {
        if (row.sections.empty())
            continue;
        int rowHeight = 0;
        if (row.sideBySide) {
            const auto cells = shares(int(row.sections.size()), margin, inner, kRowSpacing);
            for (std::size_t i = 0; i < row.sections.size(); ++i)
                rowHeight = std::max(rowHeight, layOutSection(*row.sections[i], cells[i].first, y, cells[i].second));
        } else {
            for (std::size_t i = 0; i < row.sections.size(); ++i) {
                rowHeight += (i > 0 ? kRowSpacing : 0) + layOutSection(*row.sections[i], margin, y + rowHeight, inner);
            }
        }
        y += rowHeight;
    }
    m_height = y + margin;
    m_measuring = false;
    return m_height;
}

int CanvasModel::layOutSection(Item& section, int x, int y, int width)
{
    const int innerX = x + kSectionMarginX;
    const int inner = std::max(0, width - 2 * kSectionMarginX);
    int at = y + kSectionMarginTop;
    // The header: title and description over the whole room left by the two buttons; the description wraps.
    const int textWidth = std::max(0, inner - 2 * kHeaderButton);
    const QFontMetrics title(m_fonts.title);
    int textHeight = title.height();
    if (section.subtitle)
        textHeight += QFontMetrics(m_fonts.subtitle)
                          .boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, *section.subtitle)
                          .height();
    const int headerHeight = std::max(textHeight, kHeaderButton);
    section.header = QRect(innerX, at, inner, headerHeight);
    const int buttonY = at + (headerHeight - kHeaderButton) / 2;
    section.aiButton = QRect(innerX + inner - 2 * kHeaderButton, buttonY, kHeaderButton, kHeaderButton);
    section.addButton = QRect(innerX + inner - kHeaderButton, buttonY, kHeaderButton, kHeaderButton);
    at += headerHeight;
    if (section.hasData) {
        at += kSectionSpacing;
        bool first = true;
        for (auto& child : section.children) {
            if (!first)
                at += kBodySpacing;
            first = false;
            switch (child->kind) {
            case ItemKind::sectionGap:
                place(*child, innerX, at, inner, kStripHeight);
                at += kStripHeight;
                break;
            case ItemKind::root:
                at += layOutRoot(*child, innerX, at, inner);
                break;
            case ItemKind::sectionEnd:
                at += kEndSpacer + kBodySpacing;
                place(*child, innerX, at, inner, kEndBoxHeight);
                at += kEndBoxHeight;
                break;
            case ItemKind::sectionEmpty:
                place(*child, innerX, at, inner, kEmptySectionHeight);
                at += kEmptySectionHeight;
                break;
            default:
                break;
            }
        }
    }
    const int height = at + kSectionMarginBottom - y;
    place(section, x, y, width, height);
    if (m_direction == Qt::RightToLeft) {
        // The roots are mirrored as they are laid out; the card's own boxes and zones here.
        for (QRect* box : {&section.rect, &section.header, &section.aiButton, &section.addButton})
            box->moveLeft(m_width - box->right() - 1);
        for (auto& child : section.children)
            if (child->kind != ItemKind::root)
                mirrorTree(*child, m_width);
    }
    return height;
}

int CanvasModel::layOutPlaceholder(Item& item, int x, int y, int width)
{
    int height = 0;
    if (QWidget* widget = item.widget) {
        height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
        height = std::max(height, widget->minimumSizeHint().height());
    }
    place(item, x, y, width, height);
    return height;
}

int CanvasModel::layOutRoot(Item& root, int x, int y, int width)
{
    // A root laid out at this width and place before is only moved down or up.
    if (root.laidWidth == width && root.laidX == x) {
        if (y != root.rect.y())
            translateTree(root, QPoint(0, y - root.rect.y()));
        return root.rect.height();
    }
    if (m_measuring && root.measuredWidth == width && root.measuredX == x)
        return root.measuredHeight;
    root.laidWidth = width;
    root.laidX = x;
    int at = y + kRootMargin;
    int contentHeight = 0;
    for (auto& child : root.children) {
        if (child->kind == ItemKind::card)
            contentHeight = layOutCardItem(*child, x, at, width);
        else if (child->kind == ItemKind::placeholder)
            contentHeight = layOutPlaceholder(*child, x, at, width);
    }
    at += contentHeight;
    if (Item* strip = root.childOfKind(ItemKind::insertBefore)) {
        const std::optional<int> overlay = template_editor::insertBeforeOverlayHeight(root.node.type);
        place(*strip, x, y + kRootMargin, width, overlay ? std::min(*overlay, contentHeight) : contentHeight);
    }
    if (Item* block = root.childOfKind(ItemKind::slotBlock))
        at += layOutSlotBlock(*block, x, at, width);
    const int height = at + kRootMargin - y;
    place(root, x, y, width, height);
    if (m_direction == Qt::RightToLeft)
        mirrorTree(root, m_width);
    if (m_measuring) {
        root.measuredWidth = width;
        root.measuredX = x;
        root.measuredHeight = height;
    }
    return height;
}

int CanvasModel::cardHeightFor(Item& card, int width)
{
    CardState& c = card.card;
    if (!m_nameMetrics)
        setFonts(m_fonts);
    const QFontMetrics& metrics = c.compact ? *m_compactMetrics : *m_nameMetrics;
    const QString name = c.displayName();
    if (c.nameAdvance < 0) {
        auto& advances = m_advances[c.compact ? 1 : 0];
        auto known = advances.find(name);
        if (known == advances.end())
            known = advances.emplace(name, metrics.horizontalAdvance(name)).first;
        c.nameAdvance = known->second;
    }
    CardShape shape{.compact = c.compact, .hasImage = c.imageUrl.has_value(), .nameAdvance = c.nameAdvance,
                    .nameHeight = metrics.height()};
    if (c.prefixToggle)
        shape.prefix = QSize(kToggleSize, kToggleSize);
    if (c.leading != CardState::Lead::picture)
        shape.leading = QSize(kToggleSize, kToggleSize);
    for (int i = 0; i < 3; ++i)
        shape.actions[i] = c.actions[i];
    Item* area = card.childOfKind(ItemKind::gridArea);
    if (area)
        shape.childHeight = [this, area](int inner) { return layOutGridArea(*area, 0, 0, inner); };
    c.parts = layOutCard(shape, width, m_direction);
    const NameFit fit{name, c.parts.name.width(), c.compact};
    auto shown = m_shownNames.find(fit);
    if (shown == m_shownNames.end()) {
        if (m_shownNames.size() >= 8192)
            m_shownNames.clear();
        shown = m_shownNames.emplace(fit, cardShownName(metrics, name, c.nameAdvance, c.parts, c.compact)).first;
    }
    c.shownName = shown->second;
    return c.parts.height;
}

int CanvasModel::layOutCardItem(Item& card, int x, int y, int width)
{
    const int height = cardHeightFor(card, width);
    place(card, x, y, width, height);
    if (Item* area = card.childOfKind(ItemKind::gridArea)) {
        // Moved to its place: the card laid it out at the origin, left to right, when it asked its height.
        const QRect child = card.card.parts.child;
        const int childX = m_direction == Qt::RightToLeft ? width - child.right() - 1 : child.x();
        translateTree(*area, QPoint(x + childX, y + child.y()) - area->rect.topLeft());
    }
    return height;
}

int CanvasModel::layOutGridArea(Item& area, int x, int y, int width)
{
    int at = y;
    std::vector<Item*> tiles;
    std::vector<Item*> fillers;
    Item* end = nullptr;
    for (auto& child : area.children) {
        if (child->kind == ItemKind::gridChild)
            tiles.push_back(child.get());
        else if (child->kind == ItemKind::gridFiller)
            fillers.push_back(child.get());
        else if (child->kind == ItemKind::gridEnd)
            end = child.get();
        else if (child->kind == ItemKind::gridEmpty) {
            place(*child, x, at, width, kGridZoneHeight);
            at += kGridZoneHeight;
        }
    }
    const auto tileAt = [&](Item& tile, int tx, int ty, int tw) {
        int h = 0;
        for (auto& child : tile.children) {
            if (child->kind == ItemKind::card)
                h = layOutCardItem(*child, tx, ty, tw);
            else if (child->kind == ItemKind::placeholder)
                h = layOutPlaceholder(*child, tx, ty, tw);
        }
        place(tile, tx, ty, tw, h);
        return h;
    };
    const int gap = int(area.arrangement.gap);
    if (!tiles.empty()) {
        switch (area.arrangement.kind) {
        case ChildArrangement::Kind::stacked:
            for (std::size_t i = 0; i < tiles.size(); ++i)
                at += (i > 0 ? gap : 0) + tileAt(*tiles[i], x, at + (i > 0 ? gap : 0), width);
            break;
        case ChildArrangement::Kind::wrappingRow: {
            int lineX = x;
            int lineHeight = 0;
            for (Item* tile : tiles) {
                if (lineX > x && lineX + kWrapTileWidth > x + width) {
                    at += lineHeight + gap;
                    lineX = x;
                    lineHeight = 0;
                }
                lineHeight = std::max(lineHeight, tileAt(*tile, lineX, at, kWrapTileWidth));
                lineX += kWrapTileWidth + gap;
            }
            at += lineHeight;
            break;
        }
        case ChildArrangement::Kind::grid: {
            const int columns = std::max(1, area.arrangement.columns);
            const auto cells = shares(columns, x, width, gap);
            std::size_t filler = 0;
            for (const std::vector<int>& line : gridLines(int(tiles.size()), columns)) {
                int lineHeight = 0;
                for (std::size_t i = 0; i < line.size(); ++i)
                    lineHeight = std::max(lineHeight, tileAt(*tiles[std::size_t(line[i])], cells[i].first, at, cells[i].second));
                for (std::size_t i = line.size(); i < std::size_t(columns) && filler < fillers.size(); ++i, ++filler)
                    place(*fillers[filler], cells[i].first, at, cells[i].second, lineHeight);
                at += lineHeight;
            }
            break;
        }
        }
    }
    if (end) {
        at += kEndSpacer;
        place(*end, x, at, width, kGridZoneHeight);
        at += kGridZoneHeight;
    }
    place(area, x, y, width, at - y);
    return at - y;
}

int CanvasModel::stackSlotChildren(Item& owner, int x, int y, int width)
{
    int at = y;
    if (owner.row) {
        const auto cells = shares(int(owner.children.size()), x, width, owner.spacing);
        int height = 0;
        for (std::size_t i = 0; i < owner.children.size(); ++i)
            height = std::max(height, layOutSlotPart(*owner.children[i], cells[i].first, at, cells[i].second));
        return at + height;
    }
    for (std::size_t i = 0; i < owner.children.size(); ++i)
        at += (i > 0 ? owner.spacing : 0) + layOutSlotPart(*owner.children[i], x, at + (i > 0 ? owner.spacing : 0), width);
    return at;
}

int CanvasModel::layOutSlotBlock(Item& block, int x, int y, int width)
{
    if (block.children.empty()) {
        place(block, x, y, width, 0);
        return 0;
    }
    // 10 px on the start side (the line is painted in its first 2), 8 elsewhere.
    const int innerX = x + 10;
    const int inner = std::max(0, width - 18);
    const int at = stackSlotChildren(block, innerX, y + 8, inner);
    const int height = at + 8 - y;
    place(block, x, y, width, height);
    return height;
}

int CanvasModel::layOutSlotPart(Item& part, int x, int y, int width)
{
    int at = y;
    if (part.kind == ItemKind::slotBox) {
        at = stackSlotChildren(part, x, at, width);
    } else if (part.kind == ItemKind::slotRun) {
        for (auto& child : part.children) {
            if (child->kind == ItemKind::slotGap) {
                const int h = child->full ? (child->childFollows ? 0 : kSlotFullHeight)
                                          : (child->childFollows ? kStripHeight : kEndBoxHeight);
                place(*child, x, at, width, h);
                at += h;
            } else {
                at += layOutSlotChild(*child, x, at, width);
            }
        }
    }
    place(part, x, y, width, at - y);
    return at - y;
}

int CanvasModel::layOutSlotChild(Item& tile, int x, int y, int width)
{
    int at = y;
    for (auto& child : tile.children) {
        if (child->kind == ItemKind::card)
            at += layOutCardItem(*child, x, at, width);
        else if (child->kind == ItemKind::placeholder)
            at += layOutPlaceholder(*child, x, at, width);
    }
    const int contentHeight = at - y;
    if (Item* block = tile.childOfKind(ItemKind::slotBlock)) {
        const int h = layOutSlotBlock(*block, x, at + kSlotTileSpacing, width);
        if (h > 0)
            at += kSlotTileSpacing + h;
    }
    if (Item* strip = tile.childOfKind(ItemKind::insertBefore))
        place(*strip, x, y, width, std::min(kSlotStripHeight, at - y));
    (void)contentHeight;
    place(tile, x, y, width, at - y);
    return at - y;
}

}  // namespace selvo::ui::canvas
