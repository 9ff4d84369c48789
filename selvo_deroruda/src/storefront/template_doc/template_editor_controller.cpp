#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_doc/template_json_read.h"

#include "selvo/core/ascii_text.h"

#include <initializer_list>

namespace selvo::template_doc {

namespace {

constexpr std::string_view kResponsive = "responsive";

OrderedJson numberOrNull(const std::optional<double>& value) { return value ? OrderedJson(*value) : OrderedJson(); }

OrderedJson toolDefinition(const PropTool& tool)
{
    switch (tool.kind()) {
    case PropTool::Kind::none:
        return nullptr;
    case PropTool::Kind::slider:
    case PropTool::Kind::range: {
        const auto bounds = [](const char* type, const auto& t) {
            return OrderedJson{{"type", type}, {"min", numberOrNull(t.min)}, {"max", numberOrNull(t.max)},
                               {"step", numberOrNull(t.step)}};
        };
        return tool.as<PropToolSlider>() ? bounds("slider", *tool.as<PropToolSlider>())
                                         : bounds("range", *tool.as<PropToolRange>());
    }
    case PropTool::Kind::select: {
        OrderedJson options = OrderedJson::array();
        for (const Json& option : tool.as<PropToolSelect>()->options)
            options.push_back(option.value());
        return {{"type", "select"}, {"options", std::move(options)}};
    }
    case PropTool::Kind::color:
        return {{"type", "color"}};
    case PropTool::Kind::code:
        return {{"type", "code"}, {"lang", tool.as<PropToolCode>()->lang}};
    case PropTool::Kind::image:
        return {{"type", "image"}};
    case PropTool::Kind::date:
        return {{"type", "date"}};
    case PropTool::Kind::datetime:
        return {{"type", "datetime"}};
    case PropTool::Kind::time:
        return {{"type", "time"}};
    case PropTool::Kind::customComponentCode:
        return {{"type", "customComponentCode"}};
    }
    return nullptr;
}

// A member that must be a map when present (null counts as absent).
const OrderedJson* mapMember(const OrderedJson* object, const char* key, const model::Where& at)
{
    if (!object)
        return nullptr;
    const OrderedJson* value = findMember(*object, key);
    if (!value || value->is_null())
        return nullptr;
    if (!value->is_object())
        failKind(model::Where{&at, key}, "an object", *value);
    return value;
}

Json buildComponentSchemasJson(const TemplateSchema& schema, const Json& rawSchema)
{
    const model::Where at{nullptr, "rawSchema"};
    const OrderedJson* rawComponents = rawSchema.isObject() ? mapMember(&rawSchema.value(), "components", at) : nullptr;
    const model::Where componentsAt{&at, "components"};
    OrderedJson out = OrderedJson::object();
    for (const auto& [id, component] : schema.components) {
        const model::Where componentAt{&componentsAt, id};
        const OrderedJson* rawComponent = mapMember(rawComponents, id.c_str(), componentsAt);
        const OrderedJson* rawProps = mapMember(rawComponent, "propsSchema", componentAt);
        OrderedJson props = OrderedJson::object();
        for (const auto& [key, prop] : component.propsSchema) {
            const OrderedJson* rawProp = mapMember(rawProps, key.c_str(), model::Where{&componentAt, "propsSchema"});
            OrderedJson entry{{"name", prop.label},
                              {"type", prop.type},
                              {"description", prop.description ? OrderedJson(*prop.description) : OrderedJson()},
                              {"tool", toolDefinition(prop.tool)},
                              {"default", prop.defaultValue ? prop.defaultValue->value() : OrderedJson()}};
            for (const char* kept : {"items", "propsSchema"})
                if (const OrderedJson* value = rawProp ? findMember(*rawProp, kept) : nullptr)
                    entry[kept] = *value;
            props[key] = std::move(entry);
        }
        out[id] = OrderedJson{{"name", component.name},
                              {"category", component.category},
                              {"imageUrl", component.imageUrl ? OrderedJson(*component.imageUrl) : OrderedJson()},
                              {"propsSchema", std::move(props)}};
    }
    return Json(std::move(out));
}

OrderedJson propsDraft(const JsonMap& props) { return props.empty() ? OrderedJson::object() : props.json().value(); }

JsonMap editedProps(OrderedJson props) { return JsonMap(Json(std::move(props))); }

std::optional<std::string> textOf(const std::optional<Json>& value)
{
    if (!value || value->isNull())
        return std::nullopt;
    return jsonValueText(value->value());
}

std::optional<JsonMap> mapOf(const std::optional<Json>& value)
{
    if (!value || !value->isObject())
        return std::nullopt;
    return JsonMap(*value);
}

// Code and props schema kept among a custom node's props move into its fields.
void takeCustomFields(TemplateComponent& node, OrderedJson& props)
{
    if (const OrderedJson* code = findMember(props, "code"); !node.code && code && code->is_string())
        node.code = code->get<std::string>();
    if (const OrderedJson* schema = findMember(props, "propsSchema");
        (!node.propsSchema || node.propsSchema->empty()) && schema && schema->is_object())
        node.propsSchema = JsonMap(Json(*schema));
}

TemplateComponent migrateComponent(const TemplateComponent& node)
{
    TemplateComponent migrated = node;
    if (!node.children.empty()) {
        std::vector<TemplateComponent> children;
        children.reserve(node.children.size());
        for (const TemplateComponent& child : node.children)
            children.push_back(migrateComponent(child));
        migrated.children = ComponentList(std::move(children));
    }
    if (!node.isInlineCustom())
        return migrated;
    OrderedJson props = propsDraft(node.props);
    takeCustomFields(migrated, props);
    if (const OrderedJson* layout = findMember(props, "slotsLayout"); !node.slotsLayout && layout && layout->is_object())
        migrated.slotsLayout = SlotsLayoutConverter::fromJson(*layout);
    for (const char* key : {"code", "propsSchema", "slotsLayout"})
        props.erase(key);
    migrated.props = editedProps(std::move(props));
    return migrated;
}

// A "slots" prop value: lists of node maps by slot name; anything that is not a
// node map abandons the edit.
Slots slotsFromValue(const OrderedJson& value)
{
    std::vector<Slots::Entry> entries;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!it->is_array())
            continue;
        std::vector<TemplateComponent> nodes;
        for (const OrderedJson& item : *it) {
            if (!item.is_object())
                failKind(model::Where{nullptr, it.key()}, "a node object", item);
            nodes.push_back(TemplateComponent::fromJson(item));
        }
        entries.emplace_back(it.key(), ComponentList(std::move(nodes)));
    }
    return Slots(std::move(entries));
}

}  // namespace

TemplateData migrateCustomFieldsInData(const TemplateData& data)
{
    std::vector<OrderedMap<TemplatePage>::Entry> pages;
    pages.reserve(data.pages.size());
    for (const auto& [pageId, page] : data.pages) {
        std::vector<OrderedMap<TemplateSectionData>::Entry> sections;
        sections.reserve(page.sections.size());
        for (const auto& [sectionId, section] : page.sections) {
            std::vector<TemplateComponent> nodes;
            nodes.reserve(section.components.size());
            for (const TemplateComponent& node : section.components)
                nodes.push_back(migrateComponent(node));
            sections.emplace_back(sectionId, TemplateSectionData{ComponentList(std::move(nodes))});
        }
        pages.emplace_back(pageId, TemplatePage{page.props, OrderedMap<TemplateSectionData>(std::move(sections))});
    }
    return {.pages = OrderedMap<TemplatePage>(std::move(pages)), .props = data.props};
}

TemplateEditorController::TemplateEditorController(std::string breakpoint, std::string pageId, TemplateData data,
                                                   TemplateData baseline, Json rawSchema, TemplateSchema schema,
                                                   TemplateEditorOptions options, QObject* parent)
    : QObject(parent),
      m_breakpoint(std::move(breakpoint)),
      m_pageId(std::move(pageId)),
      m_data(migrateCustomFieldsInData(data)),
      m_baseline(std::move(baseline)),
      m_rawSchema(std::move(rawSchema)),
      m_schema(std::move(schema)),
      m_componentSchemasJson(buildComponentSchemasJson(m_schema, m_rawSchema)),
      m_options(std::move(options))
{
    if (!m_options.calls)
        m_options.calls = sdkTemplateEditorCalls();
}

void TemplateEditorController::setSelection(TemplateSelection selection)
{
    m_selection = std::move(selection);
    emit changed();
}

void TemplateEditorController::selectSection(int layout, std::string section)
{
    setSelection({.layout = layout, .section = std::move(section)});
}

void TemplateEditorController::selectComponent(int layout, std::string section, int component)
{
    setSelection({.layout = layout, .section = std::move(section), .component = component});
}

void TemplateEditorController::selectChildPath(int layout, std::string section, int component, std::vector<int> childPath)
{
    setSelection({.layout = layout, .section = std::move(section), .component = component, .childPath = std::move(childPath)});
}

void TemplateEditorController::selectSlotChild(int layout, std::string section, int component,
                                               std::vector<SlotPathSegment> slotPath)
{
    TemplateSelection selection{.layout = layout, .section = std::move(section), .component = component};
    if (!slotPath.empty())
        selection.slotPath = std::move(slotPath);
    setSelection(std::move(selection));
}

void TemplateEditorController::clearSelection() { setSelection({}); }

const TemplateSectionData* TemplateEditorController::currentSection(const std::string& sectionId) const
{
    const TemplatePage* page = m_data.pages.find(m_pageId);
    return page ? page->sections.find(sectionId) : nullptr;
}

std::optional<TemplateComponent> TemplateEditorController::componentAtSelection(const TemplateSelection& selection) const
{
    if (!selection.layout || !selection.section || !selection.component)
        return std::nullopt;
    const TemplateSectionData* section = currentSection(*selection.section);
    const int index = *selection.component;
    if (!section || index < 0 || std::size_t(index) >= section->components.size())
        return std::nullopt;
    const TemplateComponent& root = section->components[std::size_t(index)];
    if (!selection.hasChild())
        return root;
    if (selection.hasSlotPath())
        return componentAtSlotPath(root, *selection.slotPath);
    return componentAtPath(root, *selection.childPath);
}

std::optional<TemplateComponent> TemplateEditorController::selectedComponent() const
{
    return componentAtSelection(m_selection);
}

std::optional<TemplateComponent> TemplateEditorController::selectedParentComponent() const
{
    if (!m_selection.hasChild())
        return std::nullopt;
    const std::optional<TemplateComponent> root = componentAtSelection(
        TemplateSelection{.layout = m_selection.layout, .section = m_selection.section, .component = m_selection.component});
    if (!root)
        return std::nullopt;
    if (m_selection.hasSlotPath()) {
        const auto& path = *m_selection.slotPath;
        return componentAtSlotPath(*root, std::vector<SlotPathSegment>(path.begin(), path.end() - 1));
    }
    const auto& path = *m_selection.childPath;
    return componentAtPath(*root, std::vector<int>(path.begin(), path.end() - 1));
}

void TemplateEditorController::replaceComponent(int index, TemplateComponent root, const std::string& sectionId)
{
    const TemplatePage& page = m_data.pages.at(m_pageId);
    const TemplateSectionData& section = page.sections.at(sectionId);
    std::vector<TemplateComponent> nodes = section.components.vector();
    nodes.at(std::size_t(index)) = std::move(root);
    const TemplatePage changed{page.props,
                               page.sections.with(sectionId, TemplateSectionData{ComponentList(std::move(nodes))})};
    m_data = m_data.copyWith([&](TemplateData& d) { d.pages = d.pages.with(m_pageId, changed); });
}

void TemplateEditorController::setPage(const std::string& pageId)
{
    if (pageId == m_pageId)
        return;
    m_pageId = pageId;
    clearSelection();
    if (const TemplatePageSchema* page = m_schema.pages.find(pageId);
        page && !page->layout.empty() && !page->layout.contains(m_breakpoint))
        m_breakpoint = page->layout.entries().front().first;
    emit changed();
}

void TemplateEditorController::setBreakpoint(const std::string& breakpoint)
{
    if (breakpoint == m_breakpoint || (breakpoint != "sm" && breakpoint != "md" && breakpoint != "lg"))
        return;
    m_breakpoint = breakpoint;
    emit changed();
}

void TemplateEditorController::updateData(const Json& json)
{
    TemplateData data = TemplateData::fromJson(json);
    if (data.pages.empty())
        throw JsonReadError("TemplateData.pages: the document has no pages");
    const std::optional<TemplateComponent> selected = selectedComponent();
    m_data = std::move(data);
    // The selection stays on the node it was on (a save's answer, a teammate's
    // write shown while the merchant types in its fields), else on its section.
    TemplateSelection kept = m_selection;
    if (!m_data.pages.contains(m_pageId)) {
        m_pageId = m_data.pages.entries().front().first;
        kept = {};
    } else if (kept.section && !currentSection(*kept.section)) {
        kept = {};
    } else if (selected) {
        keepSelectionOn(selected);
        kept = m_selection;
    } else if (kept.component) {
        kept = {};
    }
    setSelection(std::move(kept));
    emit dataReplaced();
    emit changed();
}

TemplateData TemplateEditorController::takeSaved(const TemplateData& sent, const TemplateData& written)
{
    SavedDocument taken = savedDocument(sent, m_data, written);
    if (!(taken.shown == m_data))
        updateData(taken.shown.toJson());
    return std::move(taken.base);
}

bool TemplateEditorController::isDefaultSharedPropValue(std::string_view key, const Json& value)
{
    if (key != kResponsive || !value.isObject())
        return false;
    for (const char* breakpoint : {"sm", "md", "lg", "xl"}) {
        const Json flag = value[breakpoint];
        if (!flag.isBool() || !flag.value().get<bool>())
            return false;
    }
    return true;
}

JsonMap TemplateEditorController::normalizeComponentProps(const JsonMap& props)
{
    if (!props.contains(kResponsive) || !isDefaultSharedPropValue(kResponsive, props[kResponsive]))
        return props;
    OrderedJson copy = propsDraft(props);
    copy.erase(kResponsive);
    return editedProps(std::move(copy));
}

JsonMap TemplateEditorController::denormalizeComponentProps(const JsonMap& props) const
{
    if (!m_schema.sharedComponentsPropsSchema.contains(kResponsive) || props.contains(kResponsive))
        return props;
    return props.with(kResponsive, Json::object({{"sm", true}, {"md", true}, {"lg", true}, {"xl", true}}));
}

TemplateComponent TemplateEditorController::applyPropertyUpdate(const TemplateComponent& node, const std::string& key,
                                                                const std::optional<Json>& value) const
{
    const bool custom = node.isInlineCustom();
    if (node.type == "reference" && (key == "code" || key == "propsSchema" || key == "slotsSchema" || key == "slotsLayout"))
        return node;
    TemplateComponent next = node;
    OrderedJson props = propsDraft(denormalizeComponentProps(node.props));
    if (custom) {
        takeCustomFields(next, props);
        for (const char* moved : {"code", "propsSchema", "slotsLayout"})
            props.erase(moved);
    }
    const bool none = !value || value->isNull();
    if (custom && key == "code") {
        next.code = textOf(value);
    } else if (custom && key == "propsSchema") {
        next.propsSchema = mapOf(value);
    } else if (custom && key == "slotsSchema") {
        next.slotsSchema = mapOf(value);
    } else if (custom && key == "slots") {
        if (none)
            next.slotChildren.reset();
        else if (value->isObject())
            next.slotChildren = slotsFromValue(value->value());
    } else if (custom && key == "slotsLayout") {
        if (none)
            next.slotsLayout.reset();
        else if (value->isObject())
            next.slotsLayout = SlotsLayoutConverter::fromJson(value->value());
    } else if (none) {
        props.erase(key);
    } else {
        props[key] = value->value();
    }
    next.props = normalizeComponentProps(editedProps(std::move(props)));
    return next;
}

void TemplateEditorController::updateComponentProperty(const std::string& key, std::optional<Json> value)
{
    editSelectedNode([&](const TemplateComponent& target) { return applyPropertyUpdate(target, key, value); });
}

void TemplateEditorController::updateComponentTitle(std::optional<std::string> title)
{
    if (title && title->empty())
        title.reset();
    editSelectedNode([&](const TemplateComponent& target) {
        return target.copyWith([&](TemplateComponent& n) { n.title = title; });
    });
}

void TemplateEditorController::editSelectedNode(const NodeUpdate& edit)
{
    const TemplateSelection& s = m_selection;
    if (!s.layout || !s.section || !s.component)
        return;
    const TemplateSectionData* section = currentSection(*s.section);
    const int index = *s.component;
    if (!section || index < 0 || std::size_t(index) >= section->components.size())
        return;
    const TemplateComponent& root = section->components[std::size_t(index)];
    std::optional<TemplateComponent> next;
    if (s.hasSlotPath()) {
        if (!componentAtSlotPath(root, *s.slotPath))
            return;
        next = updateComponentAtSlotPath(root, *s.slotPath, edit);
    } else if (!s.childPath || s.childPath->empty()) {
        next = edit(root);
    } else {
        next = updateComponentAtPath(root, *s.childPath, edit);
        if (!next)
            return;
    }
    replaceComponent(index, std::move(*next), *s.section);
    emit changed();
}

void TemplateEditorController::updateChildProperty(const std::string& key, std::optional<Json> value)
{
    const TemplateSelection& s = m_selection;
    if (!s.hasChild() || !s.childPath || s.childPath->empty())
        return;
    const TemplateSectionData* section = currentSection(*s.section);
    const int index = *s.component;
    if (!section || index < 0 || std::size_t(index) >= section->components.size())
        return;
    const TemplateComponent& root = section->components[std::size_t(index)];
    const std::vector<int> parentPath(s.childPath->begin(), s.childPath->end() - 1);
    const int last = s.childPath->back();
    const std::optional<TemplateComponent> parent = componentAtPath(root, parentPath);
    if (!parent || last < 0 || std::size_t(last) >= parent->children.size())
        return;
    TemplateComponent child = parent->children[std::size_t(last)];
    OrderedJson props = propsDraft(denormalizeComponentProps(child.props));
    const bool custom = child.isInlineCustom();
    if (custom) {
        takeCustomFields(child, props);
        props.erase("code");
        props.erase("propsSchema");
    }
    if (custom && key == "code")
        child.code = textOf(value);
    else if (custom && key == "propsSchema")
        child.propsSchema = mapOf(value);
    else if (!value || value->isNull())
        props.erase(key);
    else
        props[key] = value->value();
    child.props = normalizeComponentProps(editedProps(std::move(props)));
    std::vector<TemplateComponent> siblings = parent->children.vector();
    siblings[std::size_t(last)] = std::move(child);
    const ComponentList children(std::move(siblings));
    std::optional<TemplateComponent> next = updateComponentAtPath(root, parentPath, [&](const TemplateComponent& p) {
        return p.copyWith([&](TemplateComponent& n) { n.children = children; });
    });
    if (!next)
        return;
    replaceComponent(index, std::move(*next), *s.section);
    emit changed();
}

void TemplateEditorController::updateThemeProperty(const std::string& key, std::optional<Json> value)
{
    if (value && !value->isNull()) {
        m_data = m_data.withProp(key, std::move(*value));
    } else {
        OrderedJson props = propsDraft(m_data.props);
        props.erase(key);
        m_data = m_data.copyWith([&](TemplateData& d) { d.props = editedProps(std::move(props)); });
    }
    emit changed();
}

std::vector<SectionTarget> TemplateEditorController::sectionTargetsForPage(const std::string& pageId) const
{
    std::vector<SectionTarget> targets;
    const TemplatePageSchema* page = m_schema.pages.find(pageId);
    if (!page)
        return targets;
    // The breakpoint itself, else its nearest neighbours, else the first key.
    std::string key = m_breakpoint;
    if (!page->layout.empty() && !page->layout.contains(key)) {
        const std::vector<const char*> order = key == "sm"   ? std::vector<const char*>{"md", "lg"}
                                               : key == "md" ? std::vector<const char*>{"sm", "lg"}
                                               : key == "lg" ? std::vector<const char*>{"md", "sm"}
                                                             : std::vector<const char*>{};
        key = page->layout.entries().front().first;
        for (const char* candidate : order)
            if (page->layout.contains(candidate)) {
                key = candidate;
                break;
            }
    }
    const List<TemplatePageRowSchema>* rows = page->layout.find(key);
    if (!rows)
        return targets;
    for (std::size_t r = 0; r < rows->size(); ++r)
        for (const std::string& sectionId : (*rows)[r].children) {
            const TemplateSectionSchema* section = page->sections.find(sectionId);
            std::string label = section ? std::string(trimmedAscii(section->name)) : std::string();
            targets.push_back({label.empty() ? sectionId : label, int(r), sectionId});
        }
    return targets;
}

std::vector<std::string> TemplateEditorController::otherPageIdsForDuplicate() const
{
    std::vector<std::string> ids;
    for (const auto& [id, page] : m_schema.pages)
        if (id != m_pageId && m_data.pages.contains(id))
            ids.push_back(id);
    return ids;
}

JsonMap TemplateEditorController::buildDefaultPropsForComponent(const std::string& componentId) const
{
    const Json props = m_componentSchemasJson[componentId]["propsSchema"];
    if (!props.isObject() || props.size() == 0)
        return {};
    OrderedJson defaults = OrderedJson::object();
    for (auto it = props->begin(); it != props->end(); ++it)
        if (const OrderedJson* value = findMember(*it, "default"); value && !value->is_null())
            defaults[it.key()] = *value;
    return editedProps(std::move(defaults));
}

}  // namespace selvo::template_doc
