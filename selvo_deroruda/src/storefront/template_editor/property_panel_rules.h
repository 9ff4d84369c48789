#pragma once

// The property panel's decisions apart from its widgets: which node the
// selection addresses and how it is written back, the field schema merged
// from the shared, component and own schemas, the values shown, the three
// groups, the breadcrumb names and the slots summary.

#include "selvo_deroruda/src/storefront/template_doc/template_component.h"

#include "selvo/core/json.h"

#include <QString>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

enum class PanelProblem { noSelection, componentNotFound, schemaNotFound };

struct PanelNode final {
    template_doc::TemplateComponent node;
    bool layoutChild = false;  // written through updateChildProperty
    bool nested = false;       // a child or slot path is selected
};

// Steps 1 to 3 of the panel: the node at the selection, or why there is none.
[[nodiscard]] std::variant<PanelProblem, PanelNode> resolvePanelNode(const template_doc::TemplateEditorController& c);

// The component schema of a node's type ("custom" for inline custom nodes); none when missing.
[[nodiscard]] std::optional<Json> componentSchemaFor(const template_doc::TemplateEditorController& c,
                                                     const template_doc::TemplateComponent& node);

// The values the fields show: the props denormalised, plus a custom node's
// "code" and own "propsSchema".
[[nodiscard]] Json panelValues(const template_doc::TemplateEditorController& c, const template_doc::TemplateComponent& node);

// Key order kept; a later key replaces an earlier one in place.
[[nodiscard]] Json mergeFieldSchemas(const std::vector<Json>& schemas);
// The field schema: shared props, then the own schema (with a custom node's
// "code" and "propsSchema" entries first) or else the component schema's.
[[nodiscard]] Json panelFieldSchema(const Json& sharedSchema, const template_doc::TemplateComponent& node,
                                    const Json& componentSchema, const Json& values);

struct PropertyGroupKeys final {
    std::vector<std::string> simple;
    std::vector<std::string> complex;
    std::vector<std::string> shared;
    bool operator==(const PropertyGroupKeys&) const = default;
};
// Shared by key, else complex for "object" and "array", else simple. Entries
// that are not objects are left out.
[[nodiscard]] PropertyGroupKeys groupPropertyKeys(const Json& fieldSchema, const Json& sharedSchema);

// The breadcrumb: the parent's name and the node's name.
[[nodiscard]] std::pair<QString, QString> breadcrumbNames(const template_doc::TemplateEditorController& c,
                                                          const template_doc::TemplateComponent& node);
// A node's display name: its component schema name, else its type.
[[nodiscard]] QString componentDisplayName(const template_doc::TemplateEditorController& c, const std::string& type);

struct SlotSummaryRow final {
    QString label;
    int count = 0;
    bool operator==(const SlotSummaryRow&) const = default;
};
[[nodiscard]] std::vector<SlotSummaryRow> slotsSummary(const template_doc::TemplateComponent& node);

}  // namespace selvo::ui
