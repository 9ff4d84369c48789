#include "selvo_deroruda/src/storefront/template_editor/property_panel_rules.h"

#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;

std::variant<PanelProblem, PanelNode> resolvePanelNode(const TemplateEditorController& c)
{
    const template_doc::TemplateSelection& s = c.selection();
    if (!s.layout || !s.section || !s.component)
        return PanelProblem::noSelection;
    const auto* page = c.data().pages.find(c.currentPageId());
    const auto* section = page ? page->sections.find(*s.section) : nullptr;
    if (!section || *s.component < 0 || std::size_t(*s.component) >= section->components.size())
        return PanelProblem::componentNotFound;
    const bool slot = s.slotPath && !s.slotPath->empty();
    const bool child = !slot && s.childPath && !s.childPath->empty();
    if (slot || child) {
        std::optional<TemplateComponent> node = c.selectedComponent();
        if (!node)
            return PanelProblem::componentNotFound;
        return PanelNode{.node = std::move(*node), .layoutChild = child, .nested = true};
    }
    return PanelNode{.node = section->components[std::size_t(*s.component)]};
}

std::optional<Json> componentSchemaFor(const TemplateEditorController& c, const TemplateComponent& node)
{
    const Json schemas = c.componentSchemasJson();
    const Json entry = schemas.isObject() ? schemas[node.type] : Json();
    if (!entry.isObject())
        return std::nullopt;
    return entry;
}

Json panelValues(const TemplateEditorController& c, const TemplateComponent& node)
{
    OrderedJson values = c.denormalizeComponentProps(node.props).json().value();
    if (!values.is_object())
        values = OrderedJson::object();
    if (node.type == "custom") {
        if (node.code)
            values["code"] = *node.code;
        if (node.propsSchema && !node.propsSchema->empty())
            values["propsSchema"] = node.propsSchema->json().value();
    }
    return Json(std::move(values));
}

Json mergeFieldSchemas(const std::vector<Json>& schemas)
{
    OrderedJson merged = OrderedJson::object();
    for (const Json& schema : schemas) {
        if (!schema.isObject())
            continue;
        for (auto it = schema->begin(); it != schema->end(); ++it)
            merged[it.key()] = *it;  // an existing key keeps its place
    }
    return Json(std::move(merged));
}

Json panelFieldSchema(const Json& sharedSchema, const TemplateComponent& node, const Json& componentSchema,
                      const Json& values)
{
    const Json componentProps = componentSchema.isObject() ? componentSchema["propsSchema"] : Json();
    Json own;
    if (node.propsSchema && !node.propsSchema->empty())
        own = node.propsSchema->json();
    else if (values.isObject() && values["propsSchema"].isObject() && values["propsSchema"].size() > 0)
        own = values["propsSchema"];
    std::vector<Json> parts{sharedSchema};
    if (own.isObject() && own.size() > 0) {
        if (node.type == "custom" && componentProps.isObject()) {
            OrderedJson fixed = OrderedJson::object();
            for (const char* key : {"code", "propsSchema"})
                if (componentProps.contains(key))
                    fixed[key] = componentProps[key].value();
            parts.push_back(Json(std::move(fixed)));
        }
        parts.push_back(own);
    } else {
        parts.push_back(componentProps);
    }
    return mergeFieldSchemas(parts);
}

PropertyGroupKeys groupPropertyKeys(const Json& fieldSchema, const Json& sharedSchema)
{
    PropertyGroupKeys groups;
    if (!fieldSchema.isObject())
        return groups;
    for (auto it = fieldSchema->begin(); it != fieldSchema->end(); ++it) {
        if (!it->is_object())
            continue;  // a foreign schema's stray entry
        const std::string key = it.key();
        const auto type = it->find("type");
        const std::string kind = type != it->end() && type->is_string() ? type->get<std::string>() : "string";
        if (sharedSchema.isObject() && sharedSchema.contains(key))
            groups.shared.push_back(key);
        else if (kind == "object" || kind == "array")
            groups.complex.push_back(key);
        else
            groups.simple.push_back(key);
    }
    return groups;
}

QString componentDisplayName(const TemplateEditorController& c, const std::string& type)
{
    const Json schemas = c.componentSchemasJson();
    const Json entry = schemas.isObject() ? schemas[type] : Json();
    const Json name = entry.isObject() ? entry["name"] : Json();
    if (name.isString() && !name.value().get<std::string>().empty())
        return QString::fromStdString(name.value().get<std::string>());
    return QString::fromStdString(type);
}

std::pair<QString, QString> breadcrumbNames(const TemplateEditorController& c, const TemplateComponent& node)
{
    QString parent;
    if (const std::optional<TemplateComponent> holder = c.selectedParentComponent())
        parent = componentDisplayName(c, holder->type);
    if (parent.isEmpty()) {
        const auto& s = c.selection();
        const auto* page = c.data().pages.find(c.currentPageId());
        const auto* section = page && s.section ? page->sections.find(*s.section) : nullptr;
        if (section && s.component && *s.component >= 0 && std::size_t(*s.component) < section->components.size())
            parent = QString::fromStdString(section->components[std::size_t(*s.component)].type);
    }
    return {parent, componentDisplayName(c, node.type)};
}

std::vector<SlotSummaryRow> slotsSummary(const TemplateComponent& node)
{
    std::vector<SlotSummaryRow> rows;
    if (!node.slotsSchema || node.slotsSchema->empty())
        return rows;
    const Json schema = node.slotsSchema->json();
    for (auto it = schema->begin(); it != schema->end(); ++it) {
        QString label = QString::fromStdString(it.key());
        if (it->is_object())
            if (const auto name = it->find("name"); name != it->end() && name->is_string())
                label = QString::fromStdString(name->get<std::string>());
        int count = 0;
        if (node.slotChildren)
            if (const auto* children = node.slotChildren->find(it.key()))
                count = int(children->size());
        rows.push_back({label, count});
    }
    return rows;
}

}  // namespace selvo::ui
