// The controller's reference edits: placing library components and changing
// the selected reference.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include "selvo_deroruda/src/storefront/template_doc/template_json_read.h"

#include <algorithm>

namespace selvo::template_doc {

TemplateComponent TemplateEditorController::buildReferenceComponent(const std::string& refId, std::int64_t refVersion,
                                                                    const JsonMap& props, std::optional<Slots> slotNodes,
                                                                    std::optional<std::string> title)
{
    TemplateComponent node{.type = "reference"};
    node.instanceId = claimFreshId("reference_" + std::to_string(instanceIdMicros()));
    node.title = std::move(title);
    node.props = props;
    node.slotChildren = std::move(slotNodes);
    node.refId = refId;
    node.refVersion = refVersion;
    return node;
}

int TemplateEditorController::addReferenceToSection(int layout, const std::string& refId, std::int64_t refVersion,
                                                    const std::string& section, const JsonMap& props,
                                                    std::optional<Slots> slotNodes, std::optional<std::string> title)
{
    const TemplateSectionData* found = currentSection(section);
    return insertReferenceIntoSection(found ? int(found->components.size()) : 0, layout, refId, refVersion, section,
                                      props, std::move(slotNodes), std::move(title));
}

int TemplateEditorController::insertReferenceIntoSection(int index, int layout, const std::string& refId,
                                                         std::int64_t refVersion, const std::string& section,
                                                         const JsonMap& props, std::optional<Slots> slotNodes,
                                                         std::optional<std::string> title)
{
    if (!m_data.pages.contains(m_pageId))
        return -1;
    const TemplateSectionData* found = currentSection(section);
    std::vector<TemplateComponent> nodes = found ? found->components.vector() : std::vector<TemplateComponent>();
    const int at = std::clamp(index, 0, int(nodes.size()));
    nodes.insert(nodes.begin() + at, buildReferenceComponent(refId, refVersion, props, std::move(slotNodes), std::move(title)));
    writeSection(section, ComponentList(std::move(nodes)));
    setSelection({.layout = layout, .section = section, .component = at});
    return at;
}

int TemplateEditorController::insertReferenceIntoLayoutAtPath(int index, int layout, const std::vector<int>& childPath,
                                                              const std::string& refId, std::int64_t refVersion,
                                                              int rootIndex, const std::string& section,
                                                              const JsonMap& props, std::optional<Slots> slotNodes,
                                                              std::optional<std::string> title)
{
    const TemplateComponent* root = rootAt(section, rootIndex);
    if (!root)
        return -1;
    const std::optional<TemplateComponent> parent = componentAtPath(*root, childPath);
    if (!parent || !LayoutComponentTypes::isLayout(parent->type))
        return -1;
    std::vector<TemplateComponent> children = parent->children.vector();
    const int at = std::clamp(index, 0, int(children.size()));
    children.insert(children.begin() + at,
                    buildReferenceComponent(refId, refVersion, props, std::move(slotNodes), std::move(title)));
    const ComponentList list(std::move(children));
    std::optional<TemplateComponent> next = updateComponentAtPath(*root, childPath, [&](const TemplateComponent& p) {
        return p.copyWith([&](TemplateComponent& n) { n.children = list; });
    });
    if (!next)
        return -1;
    replaceComponent(rootIndex, std::move(*next), section);
    std::vector<int> path = childPath;
    path.push_back(at);
    setSelection({.layout = layout, .section = section, .component = rootIndex, .childPath = std::move(path)});
    return at;
}

const TemplateComponent* TemplateEditorController::selectedRootOfType(std::string_view type) const
{
    const TemplateSelection& s = m_selection;
    if (!s.layout || !s.section || !s.component || s.hasChild())
        return nullptr;
    const TemplateComponent* node = rootAt(*s.section, *s.component);
    return node && node->type == type ? node : nullptr;
}

bool TemplateEditorController::replaceSelectedRoot(TemplateComponent node)
{
    replaceComponent(*m_selection.component, std::move(node), *m_selection.section);
    emit changed();
    return true;
}

bool TemplateEditorController::resetSelectedReferenceToDefaults(const JsonMap& props, std::int64_t version,
                                                                const std::optional<Json>& slotsDefault)
{
    const TemplateComponent* node = selectedRootOfType("reference");
    if (!node)
        return false;
    TemplateComponent next = *node;
    next.props = props;
    next.refVersion = version;
    next.slotChildren = decodeSlotsDefault(slotsDefault);
    invalidateAiPlaceholdersUnder(*node);
    return replaceSelectedRoot(std::move(next));
}

bool TemplateEditorController::stampSelectedReferenceVersion(std::int64_t version)
{
    const TemplateComponent* node = selectedRootOfType("reference");
    if (!node || node->refVersion == version)
        return false;
    return replaceSelectedRoot(node->copyWith([&](TemplateComponent& n) { n.refVersion = version; }));
}

bool TemplateEditorController::detachSelectedReferenceToCustom(std::optional<std::string> code,
                                                               std::optional<JsonMap> propsSchema,
                                                               std::optional<SlotsLayout> slotsLayout,
                                                               std::optional<JsonMap> slotsSchema,
                                                               const JsonMap& propsDefault)
{
    const TemplateComponent* node = selectedRootOfType("reference");
    if (!node)
        return false;
    TemplateComponent custom{.type = "custom",
                             .instanceId = node->instanceId,
                             .title = node->title,
                             .code = std::move(code),
                             .propsSchema = std::move(propsSchema),
                             .slotsSchema = std::move(slotsSchema),
                             .slotsLayout = std::move(slotsLayout),
                             .props = JsonMap(propsOverDefaults(node->props, propsDefault)),
                             .children = {},
                             .slotChildren = node->slotChildren};
    return replaceSelectedRoot(std::move(custom));
}

bool TemplateEditorController::retargetSelectedReferenceTo(const std::string& refId, std::int64_t version,
                                                           const std::optional<std::string>& expectedInstanceId)
{
    const TemplateComponent* node = selectedRootOfType("reference");
    if (!node || node->refId == refId || (expectedInstanceId && node->instanceId != expectedInstanceId))
        return false;
    return replaceSelectedRoot(node->copyWith([&](TemplateComponent& n) {
        n.refId = refId;
        n.refVersion = version;
    }));
}

bool TemplateEditorController::convertSelectedCustomToReference(const std::string& refId, std::int64_t version,
                                                                const std::optional<std::string>& expectedInstanceId)
{
    const TemplateComponent* node = selectedRootOfType("custom");
    if (!node || (expectedInstanceId && node->instanceId != expectedInstanceId))
        return false;
    TemplateComponent reference{.type = "reference",
                                .instanceId = node->instanceId,
                                .title = node->title,
                                .props = node->props,
                                .children = {},
                                .slotChildren = node->slotChildren,
                                .refId = refId,
                                .refVersion = version};
    return replaceSelectedRoot(std::move(reference));
}

Json TemplateEditorController::propsOverDefaults(const JsonMap& own, const JsonMap& defaults)
{
    OrderedJson props = defaults.json().isObject() ? defaults.json().value() : OrderedJson::object();
    if (own.json().isObject())
        for (auto it = own->begin(); it != own->end(); ++it)
            props[it.key()] = *it;
    return Json(std::move(props));
}

std::optional<Slots> TemplateEditorController::decodeSlotsDefault(const std::optional<Json>& defaults)
{
    if (!defaults || !defaults->isObject() || defaults->size() == 0)
        return std::nullopt;
    std::vector<Slots::Entry> decoded;
    for (auto it = (*defaults)->begin(); it != (*defaults)->end(); ++it) {
        if (!it->is_array())
            continue;
        std::vector<TemplateComponent> nodes;
        for (const OrderedJson& item : *it) {
            if (!item.is_object())
                continue;
            try {
                nodes.push_back(TemplateComponent::fromJson(item).withFreshInstanceIds());
            } catch (const JsonReadError&) {
            }
        }
        if (!nodes.empty())
            decoded.emplace_back(it.key(), ComponentList(std::move(nodes)));
    }
    if (decoded.empty())
        return std::nullopt;
    return Slots(std::move(decoded));
}

}  // namespace selvo::template_doc
