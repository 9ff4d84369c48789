#include "selvo_deroruda/src/storefront/template_editor/canvas_items.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/reference_source_cache.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_rules.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <map>

namespace selvo::ui::canvas {

namespace {

using template_doc::SlotPathSegment;
using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;

constexpr std::string_view kPlaceholderType = "selvo_ai_placeholder";
long long itemsMade = 0;
long long itemsGone = 0;
std::uint64_t nextSerial = 0;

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

bool isPlaceholder(const TemplateComponent& node) { return node.type == kPlaceholderType; }

bool hasSlotsSchema(const TemplateComponent& node)
{
    return node.slotsSchema && node.slotsSchema->size() > 0 && !isPlaceholder(node);
}

std::optional<std::vector<SlotPathSegment>> prefixOrNone(const std::vector<SlotPathSegment>& prefix)
{
    return prefix.empty() ? std::nullopt : std::optional(prefix);
}

std::string joined(const std::vector<int>& path)
{
    std::string out;
    for (const int i : path)
        out += std::to_string(i) + ".";
    return out;
}

std::string keyOf(const TemplateComponent& node, const std::string& fallback)
{
    return node.instanceId && !node.instanceId->empty() ? *node.instanceId : fallback;
}

// The children of `parent` by key, to be taken back by the next list.
std::map<std::string, std::unique_ptr<Item>> takeByKey(Item& parent, ItemKind kind,
                                                       std::vector<std::unique_ptr<Item>>* others = nullptr)
{
    std::map<std::string, std::unique_ptr<Item>> out;
    for (auto& child : parent.children) {
        if (child->kind == kind && !out.contains(child->key))
            out.emplace(child->key, std::move(child));
        else if (others)
            others->push_back(std::move(child));
    }
    parent.children.clear();
    return out;
}

std::unique_ptr<Item> reuseOrMake(std::map<std::string, std::unique_ptr<Item>>& kept, const std::string& key, ItemKind kind)
{
    if (auto found = kept.find(key); found != kept.end()) {
        std::unique_ptr<Item> item = std::move(found->second);
        kept.erase(found);
        return item;
    }
    auto item = std::make_unique<Item>(kind);
    item->key = key;
    return item;
}

// The next unkeyed child of `kind` from `pool`, else a new one.
std::unique_ptr<Item> takeOrMake(std::vector<std::unique_ptr<Item>>& pool, ItemKind kind)
{
    for (auto& item : pool)
        if (item && item->kind == kind)
            return std::move(item);
    return std::make_unique<Item>(kind);
}

void adopt(Item& parent, std::unique_ptr<Item> child)
{
    child->parent = &parent;
    parent.children.push_back(std::move(child));
}

std::vector<std::unique_ptr<Item>> takeChildren(Item& item)
{
    std::vector<std::unique_ptr<Item>> pool = std::move(item.children);
    item.children.clear();
    return pool;
}

// A placeholder node's tile holds the item its widget is laid over; answers whether the node is one.
bool adoptPlaceholder(Item& tile, std::vector<std::unique_ptr<Item>>& pool, const TemplateComponent& node)
{
    if (!isPlaceholder(node))
        return false;
    auto item = takeOrMake(pool, ItemKind::placeholder);
    item->node = node;
    item->place = tile.place;
    adopt(tile, std::move(item));
    return true;
}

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

Item::Item(ItemKind kind) : kind(kind), serial(++nextSerial)
{
    ++itemsMade;
}

Item::~Item()
{
    ++itemsGone;
}

bool Item::isDropPlace() const
{
    switch (kind) {
    case ItemKind::sectionGap:
    case ItemKind::sectionEnd:
    case ItemKind::sectionEmpty:
    case ItemKind::insertBefore:
    case ItemKind::gridChild:
    case ItemKind::gridEnd:
    case ItemKind::gridEmpty:
        return true;
    case ItemKind::slotGap:
        return !full;
    default:
        return false;
    }
}

Item* Item::childOfKind(ItemKind wanted) const
{
    for (const auto& child : children)
        if (child->kind == wanted)
            return child.get();
    return nullptr;
}

Item* Item::cardItem() const
{
    return isNode() ? childOfKind(ItemKind::card) : nullptr;
}

const Item* Item::owningNode() const
{
    for (const Item* at = this; at; at = at->parent)
        if (at->isNode())
            return at;
    return nullptr;
}

long long CanvasModel::madeCount()
{
    return itemsMade;
}

CanvasModel::CanvasModel(QWidget* host) : m_host(host) {}

CanvasModel::~CanvasModel() = default;

void CanvasModel::setFonts(Fonts fonts)
{
    m_fonts = std::move(fonts);
    m_nameMetrics.emplace(m_fonts.name);
    m_compactMetrics.emplace(m_fonts.compactName);
    for (auto& advances : m_advances)
        advances.clear();
    m_shownNames.clear();
    forEach([](Item& item) {
        item.card.nameAdvance = -1;
        item.laidWidth = -1;
        item.measuredWidth = -1;
    });
    invalidateLayout();
}

void CanvasModel::setDirection(Qt::LayoutDirection direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    forEach([](Item& item) {
        item.laidWidth = -1;
        item.measuredWidth = -1;
    });
    invalidateLayout();
}

void CanvasModel::markStale()
{
    for (auto& section : m_sections)
        section->synced = false;
    forEach([](Item& item) { item.synced = false; });
}

void CanvasModel::invalidateRoots()
{
    for (auto& section : m_sections)
        for (auto& child : section->children) {
            child->laidWidth = -1;
            child->measuredWidth = -1;
        }
    invalidateLayout();
}

void CanvasModel::forEach(const std::function<void(Item&)>& visit) const
{
    const std::function<void(Item&)> walk = [&](Item& item) {
        visit(item);
        for (auto& child : item.children)
            walk(*child);
    };
    for (const auto& section : m_sections)
        walk(*section);
}

int CanvasModel::rootCount() const
{
    int count = 0;
    for (const auto& section : m_sections)
        for (const auto& child : section->children)
            count += child->kind == ItemKind::root ? 1 : 0;
    return count;
}

Item* CanvasModel::node(const std::string& instanceId) const
{
    auto found = m_byInstance.find(instanceId);
    return found == m_byInstance.end() ? nullptr : found->second;
}

Item* CanvasModel::byKey(const std::string& key) const
{
    auto found = m_byKey.find(key);
    return found == m_byKey.end() ? nullptr : found->second;
}

Item* CanvasModel::section(int layout, const std::string& key) const
{
    for (const auto& section : m_sections)
        if (section->place.layout == layout && section->place.section == key)
            return section.get();
    return nullptr;
}

Item* CanvasModel::bySerial(std::uint64_t serial) const
{
    Item* found = nullptr;
    forEach([&](Item& item) {
        if (item.serial == serial)
            found = &item;
    });
    return found;
}

namespace {

// The page schema shown: the current page's, else the first one.
const template_doc::TemplatePageSchema* shownPage(const TemplateEditorController& controller)
{
    const template_doc::TemplateSchema& schema = controller.schema();
    const template_doc::TemplatePageSchema* page = schema.pages.find(controller.currentPageId());
    if (!page && !schema.pages.empty())
        page = &schema.pages.entries().front().second;
    return page;
}

std::string layoutKeyOf(const TemplateEditorController& controller, const template_doc::TemplatePageSchema& page)
{
    std::vector<std::string> keys;
    for (const auto& [key, rows] : page.layout)
        keys.push_back(key);
    return template_editor::resolveLayoutKey(controller.breakpoint(), keys);
}

}  // namespace

bool CanvasModel::sync()
{
    TemplateEditorController* controller = m_context.controller;
    if (!controller)
        return false;
    const template_doc::TemplatePageSchema* page = shownPage(*controller);
    std::string rowsKey = "|";
    if (page) {
        const std::string layoutKey = layoutKeyOf(*controller, *page);
        rowsKey = page->id + "|" + controller->currentPageId() + "|" + layoutKey + "|" + controller->breakpoint();
        for (const ShownRow& row : shownRows(*page, layoutKey, controller->data().pages.find(controller->currentPageId()))) {
            rowsKey += "|" + row.type;
            for (const std::string& section : row.sections)
                rowsKey += "," + section;
        }
        for (const auto& [key, section] : page->sections)
            rowsKey += "#" + key + ":" + section.name + ":" + section.description.value_or("-");
    }
    m_hasPage = page != nullptr;
    m_changed = false;
    const long long made = itemsMade;
    const long long gone = itemsGone;
    if (rowsKey != m_rowsKey) {
        m_rowsKey = rowsKey;
        m_changed = true;
        rebuildRows();
    }
    m_typeCards.clear();
    for (auto& section : m_sections)
        syncSection(*section);
    // Items kept keep their keys and ids: the indexes change only with items made or gone.
    if (made != itemsMade || gone != itemsGone) {
        m_byInstance.clear();
        m_byKey.clear();
        m_placeholders.clear();
        forEach([this](Item& item) { index(item); });
    }
    if (gone != itemsGone)
        m_marksKnown = false;  // the marked list may name items gone: the next pass walks everything
    if (m_changed)
        invalidateLayout();
    return m_changed;
}

void CanvasModel::index(Item& item)
{
    if (item.kind == ItemKind::placeholder)
        m_placeholders.push_back(&item);
    if (!item.isNode())
        return;
    if (item.node.instanceId)
        m_byInstance[*item.node.instanceId] = &item;
    m_byKey[item.key] = &item;
}

void CanvasModel::rebuildRows()
{
    m_sections.clear();
    m_rows.clear();
    TemplateEditorController& controller = *m_context.controller;
    const template_doc::TemplatePageSchema* page = shownPage(controller);
    if (!page)
        return;
    // Section titles come from the current page's schema; an unknown current page shows the first one's rows.
    const template_doc::TemplatePageSchema* current = controller.schema().pages.find(controller.currentPageId());
    const std::vector<ShownRow> rows
        = shownRows(*page, layoutKeyOf(controller, *page), controller.data().pages.find(controller.currentPageId()));
    int layoutIndex = 0;
    for (const ShownRow& row : rows) {
        Row shown{.sideBySide = row.type == "row"};
        for (const std::string& sectionId : row.sections) {
            const template_doc::TemplateSectionSchema* schema = current ? current->sections.find(sectionId) : nullptr;
            auto section = std::make_unique<Item>(ItemKind::section);
            section->place = {.layout = layoutIndex, .section = sectionId};
            section->key = std::to_string(layoutIndex) + "|" + sectionId;
            section->title = QString::fromStdString(schema && !schema->name.empty() ? schema->name : sectionId);
            if (schema && schema->description)
                section->subtitle = QString::fromStdString(*schema->description);
            shown.sections.push_back(section.get());
            m_sections.push_back(std::move(section));
        }
        m_rows.push_back(std::move(shown));
        ++layoutIndex;
    }
}

void CanvasModel::syncSection(Item& section)
{
    TemplateEditorController& controller = *m_context.controller;
    const template_doc::TemplatePage* page = controller.data().pages.find(controller.currentPageId());
    const template_doc::TemplateSectionData* data = page ? page->sections.find(section.place.section) : nullptr;
    const template_doc::ComponentList components = data ? data->components : template_doc::ComponentList{};
    if (section.synced && section.hasData == (data != nullptr) && section.syncedComponents == components)
        return;
    section.synced = true;
    m_changed = true;
    section.hasData = data != nullptr;
    section.syncedComponents = components;
    std::vector<std::unique_ptr<Item>> zones;
    std::map<std::string, std::unique_ptr<Item>> kept = takeByKey(section, ItemKind::root, &zones);
    const int count = int(components.size());
    const int layout = section.place.layout;
    const std::string& sectionId = section.place.section;
    if (data && count > 0) {
        auto gap = takeOrMake(zones, ItemKind::sectionGap);
        gap->drop = {.layoutIndex = layout, .sectionId = sectionId, .sectionInsertIndex = 0};
        adopt(section, std::move(gap));
    }
    for (int i = 0; i < count; ++i) {
        const TemplateComponent& node = components[std::size_t(i)];
        NodePlace at{.layout = layout, .section = sectionId, .root = i};
        const std::string key = keyOf(node, std::to_string(layout) + "_" + sectionId + "_" + std::to_string(i) + "_" + node.type);
        std::unique_ptr<Item> root = reuseOrMake(kept, key, ItemKind::root);
        syncRoot(*root, std::move(at), node);
        adopt(section, std::move(root));
    }
    if (data && count > 0) {
        auto end = takeOrMake(zones, ItemKind::sectionEnd);
        end->drop = {.layoutIndex = layout, .sectionId = sectionId, .sectionInsertIndex = count};
        end->tap = AddComponentTarget{.layoutIndex = layout, .sectionId = sectionId, .sectionInsertIndex = count};
        adopt(section, std::move(end));
    } else if (data) {
        auto empty = takeOrMake(zones, ItemKind::sectionEmpty);
        empty->drop = {.layoutIndex = layout, .sectionId = sectionId, .sectionInsertIndex = 0};
        empty->tap = AddComponentTarget{.layoutIndex = layout, .sectionId = sectionId, .sectionInsertIndex = 0};
        adopt(section, std::move(empty));
    }
}

TemplateComponent CanvasModel::shownOf(Item& root)
{
    root.usedEntry = false;
    if (!root.node.isReference() || !m_context.controller) {
        root.lookup.reset();
        return root.node;
    }
    auto lookup = ReferenceSourceCache::fetch(*root.node.refId, m_context.controller->calls());
    if (lookup != root.lookup) {
        root.lookup = lookup;
        if (!lookup->isFinished())
            QObject::connect(lookup.get(), &ReferenceLookup::finished, m_host, [this] {
                if (referenceResolved)
                    referenceResolved();
            });
    }
    const auto& entry = root.lookup->entry();
    if (!entry)
        return root.node;
    root.usedEntry = true;
    return root.node.copyWith([&](TemplateComponent& n) {
        n.slotsSchema = entry->slotsSchema;
        n.slotsLayout = template_editor::decodeSlotsLayout(entry->slotsLayout);
    });
}

void CanvasModel::setCard(Item& card, const TemplateComponent& shown, bool compact, CardState::Lead lead,
                          bool prefixToggle, bool placeholder)
{
    TemplateEditorController& controller = *m_context.controller;
    CardState next;
    // Name and picture by type, read once per sync (the prop "src" of an image is its own).
    if (shown.type == "image") {
        next.name = cardName(controller, shown);
        next.imageUrl = cardImageUrl(controller, shown);
    } else {
        auto found = m_typeCards.find(shown.type);
        if (found == m_typeCards.end())
            found = m_typeCards.emplace(shown.type, std::pair(cardName(controller, shown), cardImageUrl(controller, shown)))
                        .first;
        next.name = found->second.first;
        next.imageUrl = found->second.second;
    }
    if (shown.title)
        next.title = QString::fromStdString(*shown.title);
    next.compact = compact;
    next.leading = lead;
    next.prefixToggle = prefixToggle;
    next.actions[int(ComponentCard::Action::aiEdit)] = !placeholder && shown.isInlineCustom() && bool(m_context.aiEditSelection);
    next.actions[int(ComponentCard::Action::duplicate)] = !placeholder;
    next.actions[int(ComponentCard::Action::remove)] = true;
    const bool sameName = next.displayName() == card.card.displayName() && next.compact == card.card.compact;
    next.selected = card.card.selected;
    next.nameAdvance = sameName ? card.card.nameAdvance : -1;
    card.card = std::move(next);
}

void CanvasModel::syncRoot(Item& root, NodePlace at, const TemplateComponent& node)
{
    const bool samePlace = root.place == at;
    root.place = std::move(at);
    const bool entryShown = root.usedEntry;
    const bool entryNow = root.lookup && root.lookup->entry().has_value();
    if (root.synced && samePlace && root.node == node && entryShown == entryNow) {
        if (Item* strip = root.childOfKind(ItemKind::insertBefore))
            strip->drop.sectionInsertIndex = root.place.root;
        return;
    }
    root.synced = true;
    root.laidWidth = -1;
    root.measuredWidth = -1;
    root.node = node;
    const TemplateComponent s = shownOf(root);
    std::vector<std::unique_ptr<Item>> pool = takeChildren(root);
    const bool placeholder = adoptPlaceholder(root, pool, s);
    const NodePlace& p = root.place;
    if (!placeholder) {
        const bool isLayout = template_doc::LayoutComponentTypes::isLayout(s.type);
        const CardState::Lead lead = hasSlotsSchema(s) ? CardState::Lead::toggle
                                     : isLayout        ? CardState::Lead::handle
                                                       : CardState::Lead::picture;
        auto card = takeOrMake(pool, ItemKind::card);
        setCard(*card, s, false, lead, false, false);
        syncCardArea(*card, isLayout, p, s, 0);
        adopt(root, std::move(card));
    }
    auto strip = takeOrMake(pool, ItemKind::insertBefore);
    strip->drop = {.layoutIndex = p.layout, .sectionId = p.section, .sectionInsertIndex = p.root, .isSlotFull = false};
    adopt(root, std::move(strip));
    const bool expanded = !s.instanceId || m_context.state->isExpanded(*s.instanceId);
    if (!placeholder && hasSlotsSchema(s) && expanded) {
        auto block = takeOrMake(pool, ItemKind::slotBlock);
        syncSlotBlock(*block, p, s, 0);
        adopt(root, std::move(block));
    }
}

void CanvasModel::syncCardArea(Item& card, bool isLayout, const NodePlace& place, const TemplateComponent& node, int depth)
{
    std::unique_ptr<Item> area;
    for (auto& child : card.children)
        if (child->kind == ItemKind::gridArea)
            area = std::move(child);
    card.children.clear();
    if (!isLayout)
        return;
    if (!area)
        area = std::make_unique<Item>(ItemKind::gridArea);
    syncGridArea(*area, place, node, depth);
    adopt(card, std::move(area));
}

void CanvasModel::syncGridArea(Item& area, const NodePlace& owner, const TemplateComponent& node, int depth)
{
    std::vector<std::unique_ptr<Item>> zones;
    std::map<std::string, std::unique_ptr<Item>> kept = takeByKey(area, ItemKind::gridChild, &zones);
    area.place = owner;
    if (depth >= kMaxCanvasDepth)
        return;
    area.arrangement = arrangementOf(node, m_context.controller->breakpoint());
    const int count = int(node.children.size());
    const template_doc::DropTargetInfo zoneAt{.layoutIndex = owner.layout, .sectionId = owner.section,
                                              .layoutRootIndex = owner.root, .layoutParentPath = owner.childPath,
                                              .layoutChildIndex = 0};
    const AddComponentTarget tapAt{.layoutIndex = owner.layout, .sectionId = owner.section, .layoutRootIndex = owner.root,
                                   .layoutParentPath = owner.childPath, .layoutChildIndex = 0};
    if (count == 0) {
        auto empty = takeOrMake(zones, ItemKind::gridEmpty);
        empty->drop = zoneAt;
        empty->tap = tapAt;
        adopt(area, std::move(empty));
        return;
    }
    for (int index = 0; index < count; ++index) {
        const TemplateComponent& child = node.children[std::size_t(index)];
        NodePlace at = owner;
        at.childPath.push_back(index);
        const std::string key = keyOf(child, std::to_string(owner.root) + "_" + joined(owner.childPath) + "_"
                                                 + std::to_string(index) + "_" + child.type);
        std::unique_ptr<Item> tile = reuseOrMake(kept, key, ItemKind::gridChild);
        syncGridChild(*tile, std::move(at), child, depth);
        adopt(area, std::move(tile));
    }
    if (area.arrangement.kind == ChildArrangement::Kind::grid) {
        const int columns = std::max(1, area.arrangement.columns);
        for (int filler = count % columns == 0 ? columns : count % columns; filler < columns; ++filler)
            adopt(area, takeOrMake(zones, ItemKind::gridFiller));
    }
    auto end = takeOrMake(zones, ItemKind::gridEnd);
    end->drop = zoneAt;
    end->drop.layoutChildIndex = count;
    end->tap = tapAt;
    end->tap->layoutChildIndex = count;
    adopt(area, std::move(end));
}

void CanvasModel::syncGridChild(Item& tile, NodePlace at, const TemplateComponent& node, int depth)
{
    const int index = at.childPath.back();
    tile.drop = {.layoutIndex = at.layout, .sectionId = at.section, .layoutRootIndex = at.root,
                 .layoutParentPath = std::vector<int>(at.childPath.begin(), at.childPath.end() - 1),
                 .layoutChildIndex = index};
    if (tile.synced && tile.place == at && tile.node == node)
        return;
    tile.synced = true;
    tile.place = std::move(at);
    tile.node = node;
    std::vector<std::unique_ptr<Item>> pool = takeChildren(tile);
    if (adoptPlaceholder(tile, pool, node))
        return;
    auto card = takeOrMake(pool, ItemKind::card);
    setCard(*card, node, true, CardState::Lead::picture, false, false);
    syncCardArea(*card, template_doc::LayoutComponentTypes::isLayout(node.type), tile.place, node, depth + 1);
    adopt(tile, std::move(card));
}

void CanvasModel::syncSlotBlock(Item& block, const NodePlace& owner, const TemplateComponent& node, int depth)
{
    block.place = owner;
    // The runs are kept by slot key; the boxes that arrange them are made again.
    std::map<std::string, std::unique_ptr<Item>> runs;
    const std::function<void(Item&)> gather = [&](Item& parent) {
        for (auto& child : parent.children) {
            if (child->kind == ItemKind::slotRun)
                runs.emplace(child->key, std::move(child));
            else if (child)
                gather(*child);
        }
        parent.children.clear();
    };
    gather(block);
    const std::optional<SlotArrangement> arrangement =
        depth < kMaxCanvasDepth ? slotArrangement(node, m_context.controller->breakpoint()) : std::nullopt;
    if (!arrangement)
        return;
    block.spacing = slotLayoutFor(node, m_context.controller->breakpoint()) && !arrangement->isLeaf() ? 8 : 0;
    const std::function<std::unique_ptr<Item>(const SlotArrangement&)> build =
        [&](const SlotArrangement& part) -> std::unique_ptr<Item> {
        if (part.isLeaf()) {
            if (part.keys.empty())
                return nullptr;
            std::unique_ptr<Item> run = reuseOrMake(runs, part.keys.front(), ItemKind::slotRun);
            syncRun(*run, owner, node, depth);
            return run;
        }
        auto box = std::make_unique<Item>(ItemKind::slotBox);
        box->row = part.row;
        box->spacing = 8;
        for (const SlotArrangement& inner : part.parts)
            if (std::unique_ptr<Item> made = build(inner))
                adopt(*box, std::move(made));
        return box;
    };
    if (arrangement->isLeaf()) {
        if (std::unique_ptr<Item> run = build(*arrangement))
            adopt(block, std::move(run));
        return;
    }
    for (const SlotArrangement& part : arrangement->parts)
        if (std::unique_ptr<Item> made = build(part))
            adopt(block, std::move(made));
    block.row = arrangement->row;
}

void CanvasModel::syncRun(Item& run, const NodePlace& owner, const TemplateComponent& node, int depth)
{
    const std::string key = run.key;
    const bool full = isSlotFull(node, key);
    const template_doc::ComponentList* list = node.slotChildren ? node.slotChildren->find(key) : nullptr;
    const int count = list ? int(list->size()) : 0;
    const std::optional<std::vector<SlotPathSegment>> passed = prefixOrNone(owner.slotPath);
    std::vector<std::unique_ptr<Item>> gaps;
    std::map<std::string, std::unique_ptr<Item>> kept = takeByKey(run, ItemKind::slotChild, &gaps);
    run.full = full;
    const auto gap = [&](int insertIndex) {
        auto item = takeOrMake(gaps, ItemKind::slotGap);
        item->full = full;
        item->childFollows = insertIndex < count;
        item->drop = {.layoutIndex = owner.layout, .sectionId = owner.section, .slotRootIndex = owner.root,
                      .slotKey = key, .slotInsertIndex = insertIndex, .slotPathPrefix = passed, .isSlotFull = full};
        item->tap.reset();
        if (!full)
            item->tap = AddComponentTarget{.layoutIndex = owner.layout, .sectionId = owner.section,
                                           .slotRootIndex = owner.root, .slotKey = key, .slotInsertIndex = insertIndex,
                                           .slotPathPrefix = passed};
        adopt(run, std::move(item));
    };
    gap(0);
    for (int index = 0; index < count; ++index) {
        const TemplateComponent& child = (*list)[std::size_t(index)];
        NodePlace at = owner;
        at.slotPath.push_back({key, index});
        const std::string childKey =
            keyOf(child, std::to_string(owner.root) + "_" + key + "_" + std::to_string(index) + "_" + child.type);
        std::unique_ptr<Item> tile = reuseOrMake(kept, childKey, ItemKind::slotChild);
        tile->full = full;
        syncSlotChild(*tile, std::move(at), child, depth);
        adopt(run, std::move(tile));
        gap(index + 1);
    }
}

void CanvasModel::syncSlotChild(Item& tile, NodePlace at, const TemplateComponent& node, int depth)
{
    const SlotPathSegment& last = at.slotPath.back();
    const std::optional<std::vector<SlotPathSegment>> ownerPath =
        at.slotPath.size() >= 2 ? std::optional(std::vector<SlotPathSegment>(at.slotPath.begin(), at.slotPath.end() - 1))
                                : std::nullopt;
    const template_doc::DropTargetInfo stripAt{.layoutIndex = at.layout, .sectionId = at.section,
                                               .slotRootIndex = at.root, .slotKey = last.key,
                                               .slotInsertIndex = last.index, .slotPathPrefix = ownerPath,
                                               .isSlotFull = tile.full};
    const bool expanded = !node.instanceId || m_context.state->isExpanded(*node.instanceId);
    const bool hasBlock = tile.childOfKind(ItemKind::slotBlock) != nullptr;
    const bool wantsBlock = hasSlotsSchema(node) && expanded;
    if (tile.synced && tile.place == at && tile.node == node && hasBlock == wantsBlock) {
        if (Item* strip = tile.childOfKind(ItemKind::insertBefore))
            strip->drop = stripAt;
        return;
    }
    tile.synced = true;
    tile.place = std::move(at);
    tile.node = node;
    std::vector<std::unique_ptr<Item>> pool = takeChildren(tile);
    if (!adoptPlaceholder(tile, pool, node)) {
        auto card = takeOrMake(pool, ItemKind::card);
        setCard(*card, node, false, CardState::Lead::picture, hasSlotsSchema(node), false);
        adopt(tile, std::move(card));
    }
    auto strip = takeOrMake(pool, ItemKind::insertBefore);
    strip->drop = stripAt;
    adopt(tile, std::move(strip));
    if (wantsBlock && !isPlaceholder(node)) {
        std::unique_ptr<Item> block;
        for (auto& old : pool)
            if (old && old->kind == ItemKind::slotBlock)
                block = std::move(old);
        if (!block)
            block = std::make_unique<Item>(ItemKind::slotBlock);
        syncSlotBlock(*block, tile.place, node, depth + 1);
        adopt(tile, std::move(block));
    }
}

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

// Queries.

namespace {

QRect inCanvas(const Item& card, const QRect& local)
{
    return local.isNull() ? QRect() : local.translated(card.rect.topLeft());
}

}  // namespace

QRect actionRect(const Item& card, ComponentCard::Action action)
{
    return inCanvas(card, card.card.parts.actions[int(action)]);
}

QRect nameRect(const Item& card)
{
    return inCanvas(card, card.card.parts.name);
}

QRect leadingRect(const Item& card)
{
    return inCanvas(card, card.card.parts.leading);
}

QRect prefixRect(const Item& card)
{
    return inCanvas(card, card.card.parts.prefix);
}

std::optional<ComponentCard::Action> actionAt(const Item& card, QPoint point)
{
    for (const auto action : {ComponentCard::Action::aiEdit, ComponentCard::Action::duplicate, ComponentCard::Action::remove})
        if (card.card.actions[int(action)] && actionRect(card, action).contains(point))
            return action;
    return std::nullopt;
}

QRect toggleRect(const Item& node)
{
    const Item* card = node.cardItem();
    if (!card)
        return {};
    if (card->card.prefixToggle)
        return prefixRect(*card);
    if (card->card.leading == CardState::Lead::toggle)
        return leadingRect(*card);
    return {};
}

QRect dragRect(const Item& node)
{
    if (node.kind == ItemKind::root) {
        const Item* card = node.cardItem();
        if (card && card->card.leading == CardState::Lead::handle)
            return leadingRect(*card);
        for (const auto& child : node.children)
            if (child->kind == ItemKind::card || child->kind == ItemKind::placeholder)
                return child->rect;
        return {};
    }
    return node.rect;
}

std::optional<template_doc::DragPayload> dragPayloadOf(const Item& node)
{
    const NodePlace& p = node.place;
    switch (node.kind) {
    case ItemKind::root:
        return template_doc::SectionComponentPayload{.layoutIndex = p.layout, .sectionId = p.section,
                                                     .componentIndex = p.root, .instanceId = node.node.instanceId};
    case ItemKind::gridChild:
        return template_doc::GridChildPayload{
            .layoutIndex = p.layout, .sectionId = p.section, .layoutRootIndex = p.root,
            .layoutParentPath = std::vector<int>(p.childPath.begin(), p.childPath.end() - 1),
            .layoutChildIndex = p.childPath.back(), .instanceId = node.node.instanceId};
    case ItemKind::slotChild: {
        template_doc::SlotChildPayload made{.layoutIndex = p.layout, .sectionId = p.section, .slotRootIndex = p.root,
                                            .slotKey = p.slotPath.back().key, .slotChildIndex = p.slotPath.back().index,
                                            .instanceId = node.node.instanceId};
        if (p.slotPath.size() >= 2)
            made.slotPathPrefix = std::vector<SlotPathSegment>(p.slotPath.begin(), p.slotPath.end() - 1);
        return made;
    }
    default:
        return std::nullopt;
    }
}

NodeActions actionsOf(const CanvasContext& context, const Item& node)
{
    TemplateEditorController* controller = context.controller;
    NodeActions out;
    if (!controller)
        return out;
    const NodePlace p = node.place;
    const bool placeholder = isPlaceholder(node.node);
    const bool custom = !placeholder && node.node.isInlineCustom() && context.aiEditSelection;
    switch (node.kind) {
    case ItemKind::root:
        out.tap = [=] { controller->selectComponent(p.layout, p.section, p.root); };
        out.duplicate = [=] { controller->duplicateComponent(p.layout, p.section, p.root); };
        out.copyToPage = [=](const std::string& page, const std::string& section) {
            controller->copyRootComponentToOtherPageSection(p.root, p.section, page, section);
        };
        out.remove = [=] { controller->removeComponent(p.section, p.root); };
        break;
    case ItemKind::gridChild: {
        const std::vector<int> parent(p.childPath.begin(), p.childPath.end() - 1);
        const int index = p.childPath.back();
        out.tap = [=] { controller->selectChildPath(p.layout, p.section, p.root, p.childPath); };
        out.duplicate = [=] {
            controller->duplicateChildInLayoutComponentAtPath(index, p.layout, parent, p.root, p.section);
        };
        out.copyToPage = [=](const std::string& page, const std::string& section) {
            controller->copyLayoutChildToOtherPageSection(index, parent, p.root, p.section, page, section);
        };
        out.remove = [=] { controller->removeChildFromLayoutComponentAtPath(index, p.layout, parent, p.root, p.section); };
        break;
    }
    case ItemKind::slotChild:
        out.tap = [=] { controller->selectSlotChild(p.layout, p.section, p.root, p.slotPath); };
        out.duplicate = [=] { controller->duplicateSlotChildAtPath(p.layout, p.slotPath, p.section, p.root); };
        out.copyToPage = [=](const std::string& page, const std::string& section) {
            controller->copySlotChildToOtherPageSection(p.slotPath, p.root, p.section, page, section);
        };
        out.remove = [=] {
            if (p.slotPath.size() == 1)
                controller->removeComponentFromSlot(p.section, p.slotPath[0].index, p.slotPath[0].key, p.root);
            else
                controller->removeComponentFromSlotAtPath(p.slotPath, p.section, p.root);
        };
        break;
    default:
        return out;
    }
    if (placeholder) {
        out.duplicate = nullptr;
        out.copyToPage = nullptr;
    }
    if (custom)
        out.aiEdit = [tap = out.tap, edit = context.aiEditSelection] {
            tap();
            edit();
        };
    return out;
}

}  // namespace selvo::ui::canvas
