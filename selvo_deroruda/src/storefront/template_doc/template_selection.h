#pragma once

// What the editor has selected in the current page, and the walks from a root
// node down a child path or a slot path that every edit shares.

#include "selvo_deroruda/src/storefront/template_doc/template_component.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvo::template_doc {

struct SlotPathSegment final {
    std::string key;  // slot name
    int index = 0;  // position in that slot's list
    bool operator==(const SlotPathSegment&) const = default;
};

// Nothing, a section, a root component, a layout child (childPath) or a slot
// child (slotPath, which wins when both are set).
struct TemplateSelection final {
    std::optional<int> layout;  // layout row; carried for the views only
    std::optional<std::string> section;
    std::optional<int> component;
    std::optional<std::vector<int>> childPath;
    std::optional<std::vector<SlotPathSegment>> slotPath;

    [[nodiscard]] bool hasChild() const
    {
        return layout && section && component
               && ((childPath && !childPath->empty()) || (slotPath && !slotPath->empty()));
    }
    [[nodiscard]] bool hasSlotPath() const { return slotPath && !slotPath->empty(); }
    [[nodiscard]] std::string toString() const;
    bool operator==(const TemplateSelection&) const = default;
};

struct LayoutComponentTypes final {
    static constexpr std::string_view grid = "grid";
    static constexpr std::string_view flex = "flex";
    static constexpr std::string_view container = "container";
    [[nodiscard]] static bool isLayout(std::string_view type) { return type == grid || type == flex || type == container; }
};

using NodeUpdate = std::function<TemplateComponent(const TemplateComponent&)>;

// The node reached from `node`; none when an index or slot does not resolve.
[[nodiscard]] std::optional<TemplateComponent> componentAtPath(const TemplateComponent& node, const std::vector<int>& path);
[[nodiscard]] std::optional<TemplateComponent> componentAtSlotPath(const TemplateComponent& node,
                                                                   const std::vector<SlotPathSegment>& path);
// A copy of `node` with the reached node replaced by update(it), sharing the
// rest. Through children: none when the path does not resolve; through slots:
// the node unchanged.
[[nodiscard]] std::optional<TemplateComponent> updateComponentAtPath(const TemplateComponent& node,
                                                                     const std::vector<int>& path,
                                                                     const NodeUpdate& update);
[[nodiscard]] TemplateComponent updateComponentAtSlotPath(const TemplateComponent& node,
                                                          const std::vector<SlotPathSegment>& path,
                                                          const NodeUpdate& update);

}  // namespace selvo::template_doc
