#include "selvo_deroruda/src/storefront/template_editor/canvas_items.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_node_kinds.h"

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

long long itemsMade = 0;
long long itemsGone = 0;
std::uint64_t nextSerial = 0;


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

}  // namespace selvo::ui::canvas
