#pragma once

// The pure choices of the template canvas: the column width, the layout
// props of grids and flex rows, full slots, the arrangement of a node's
// slots at a breakpoint, and the components catalogue's list.

#include "selvo_deroruda/src/storefront/template_doc/template_component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvo::template_doc {
struct TemplatePage;
struct TemplatePageSchema;
struct TemplateSchema;
}

namespace selvo::ui::canvas {

// Layout children and slot blocks stop nesting here: foreign documents may
// nest without end.
inline constexpr int kMaxCanvasDepth = 32;

// Pictures load over https, and over http from this machine only.
[[nodiscard]] bool isLoadablePictureUrl(std::string_view url);

struct ColumnWidth final {
    double width = 0;
    int margin = 0;
};
// Below a 600 px window 95 % of it with 4 px margins; else 420 (sm), 840
// (md, anything else) or 1180 (lg) with 8 px margins.
[[nodiscard]] ColumnWidth canvasColumnWidth(int windowWidth, std::string_view breakpoint);

// A layout prop at a breakpoint: a plain value of the wanted kind, or from a
// map the breakpoint's value, else lg, md, sm; none otherwise.
enum class PropKind { number, text };
[[nodiscard]] std::optional<Json> readLayoutProp(const JsonMap& props, std::string_view key, std::string_view breakpoint,
                                                 PropKind kind);
// 1 for any type but "grid"; else "columns" cut to a whole number in 1..12 (1 by default).
[[nodiscard]] int resolveColumns(const template_doc::TemplateComponent& node, std::string_view breakpoint);
// "gap" (4 by default), unclamped.
[[nodiscard]] double resolveGap(const template_doc::TemplateComponent& node, std::string_view breakpoint);
// "row" when "direction" is "row", else "column".
[[nodiscard]] bool isFlexRow(const template_doc::TemplateComponent& node, std::string_view breakpoint);

// How a layout node shows its children, with the gap each arrangement clamps.
struct ChildArrangement final {
    enum class Kind { stacked, wrappingRow, grid } kind = Kind::stacked;
    int columns = 1;
    double gap = 4;
};
[[nodiscard]] ChildArrangement arrangementOf(const template_doc::TemplateComponent& node, std::string_view breakpoint);
// Consecutive runs of `columns` indices (the last one may be shorter).
[[nodiscard]] std::vector<std::vector<int>> gridLines(int count, int columns);

// The slot's definition when it is an object; anything else counts as absent.
[[nodiscard]] std::optional<Json> slotDefinition(const template_doc::TemplateComponent& owner, const std::string& key);
// A slot is full when its definition holds a number "maxChildren" that is
// not negative and the slot holds at least that many (cut to a whole number):
// 0 takes nothing; absent, negative or not a number is no limit.
[[nodiscard]] bool isSlotFull(const template_doc::TemplateComponent& owner, const std::string& key);

// The arrangement of a node's slots at a breakpoint: slot blocks side by
// side ("row") or stacked, nested. Keys the slots schema lacks are left out;
// an arrangement left empty shows nothing.
struct SlotArrangement final {
    bool row = false;
    std::vector<std::string> keys;  // set on a leaf: one slot block
    std::vector<SlotArrangement> parts;
    [[nodiscard]] bool isLeaf() const { return parts.empty(); }
    bool operator==(const SlotArrangement&) const = default;
};
// The node's slot layout for the breakpoint by the key rule; none without one.
[[nodiscard]] const template_doc::SlotLayoutNode* slotLayoutFor(const template_doc::TemplateComponent& node,
                                                                const std::string& breakpoint);
// None when the node has no slots schema. Without a usable slot layout for the
// breakpoint: every slot of the schema, stacked, in its order.
[[nodiscard]] std::optional<SlotArrangement> slotArrangement(const template_doc::TemplateComponent& node,
                                                             const std::string& breakpoint);

// The rows a page shows at a layout key: the layout's own. A page whose layout
// has none there still shows its sections, stacked in one row: the schema's,
// then those only the document page holds, else the one section "main" that
// landing pages fill; so a page is never shown without a place to drop.
struct ShownRow final {
    std::string type;
    std::vector<std::string> sections;
    bool operator==(const ShownRow&) const = default;
};
[[nodiscard]] std::vector<ShownRow> shownRows(const template_doc::TemplatePageSchema& page, const std::string& layoutKey,
                                              const template_doc::TemplatePage* document);

// The components catalogue: the schema's definitions sorted by category and
// name, those matching the search (lower case, in name, id or category),
// grouped by category.
struct CatalogueEntry final {
    std::string id;
    std::string name;
    std::optional<std::string> imageUrl;
    bool operator==(const CatalogueEntry&) const = default;
};
struct CatalogueGroup final {
    std::string category;
    std::vector<CatalogueEntry> entries;
    bool operator==(const CatalogueGroup&) const = default;
};
[[nodiscard]] std::vector<CatalogueGroup> catalogueGroups(const template_doc::TemplateSchema& schema,
                                                          std::string_view search);

}  // namespace selvo::ui::canvas
