#include "selvo_deroruda/src/storefront/template_editor/canvas_rules.h"

#include "selvo_deroruda/src/storefront/template_doc/template_data.h"
#include "selvo_deroruda/src/storefront/template_doc/template_schema.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_rules.h"

#include <nlohmann/json.hpp>

#include <QHostAddress>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace selvo::ui::canvas {

namespace {

bool ofKind(const Json& value, PropKind kind) { return kind == PropKind::number ? value.isNumber() : value.isString(); }

double numberOf(const Json& value) { return value.value().get<double>(); }

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::optional<SlotArrangement> arrange(const template_doc::TemplateComponent& node,
                                       const template_doc::SlotLayoutNode& layout, int depth)
{
    if (depth >= kMaxCanvasDepth)
        return std::nullopt;
    SlotArrangement out{.row = layout.type == "row"};
    for (const template_doc::SlotLayoutChild& child : layout.children) {
        if (const auto* key = child.slotKey()) {
            if (node.slotsSchema && node.slotsSchema->contains(key->key))
                out.parts.push_back(SlotArrangement{.keys = {key->key}});
        } else if (const auto* nested = child.nested()) {
            if (std::optional<SlotArrangement> part = arrange(node, *nested->node, depth + 1))
                out.parts.push_back(std::move(*part));
        }
    }
    if (out.parts.empty())
        return std::nullopt;
    return out;
}

}  // namespace

bool isLoadablePictureUrl(std::string_view url)
{
    const QUrl parsed(QString::fromUtf8(url.data(), qsizetype(url.size())), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    if (parsed.scheme() == QLatin1String("https"))
        return true;
    const QString host = parsed.host();
    return parsed.scheme() == QLatin1String("http")
           && (host == QLatin1String("localhost") || QHostAddress(host).isLoopback());
}

std::vector<ShownRow> shownRows(const template_doc::TemplatePageSchema& page, const std::string& layoutKey,
                                const template_doc::TemplatePage* document)
{
    std::vector<ShownRow> rows;
    if (const auto* laidOut = page.layout.find(layoutKey))
        for (const template_doc::TemplatePageRowSchema& row : laidOut->vector())
            rows.push_back({row.type, row.children.vector()});
    if (!rows.empty())
        return rows;
    ShownRow stacked{.type = "column"};
    const auto add = [&](const std::string& key) {
        if (std::find(stacked.sections.begin(), stacked.sections.end(), key) == stacked.sections.end())
            stacked.sections.push_back(key);
    };
    for (const auto& [key, section] : page.sections)
        add(key);
    if (document)
        for (const auto& [key, section] : document->sections)
            add(key);
    if (stacked.sections.empty())
        stacked.sections.push_back("main");
    return {std::move(stacked)};
}

ColumnWidth canvasColumnWidth(int windowWidth, std::string_view breakpoint)
{
    if (windowWidth < 600)
        return {windowWidth * 0.95, 4};
    const double width = breakpoint == "sm" ? 420 : breakpoint == "lg" ? 1180 : 840;
    return {width, 8};
}

std::optional<Json> readLayoutProp(const JsonMap& props, std::string_view key, std::string_view breakpoint, PropKind kind)
{
    if (!props.contains(key))
        return std::nullopt;
    const Json value = props[key];
    if (ofKind(value, kind))
        return value;
    if (!value.isObject())
        return std::nullopt;
    for (const std::string_view at : {breakpoint, std::string_view("lg"), std::string_view("md"), std::string_view("sm")})
        if (value.contains(at) && ofKind(value[at], kind))
            return value[at];
    return std::nullopt;
}

int resolveColumns(const template_doc::TemplateComponent& node, std::string_view breakpoint)
{
    if (node.type != "grid")
        return 1;
    const std::optional<Json> value = readLayoutProp(node.props, "columns", breakpoint, PropKind::number);
    if (!value)
        return 1;
    const double cut = std::trunc(numberOf(*value));
    return std::isfinite(cut) ? int(std::clamp(cut, 1.0, 12.0)) : 1;
}

double resolveGap(const template_doc::TemplateComponent& node, std::string_view breakpoint)
{
    const std::optional<Json> value = readLayoutProp(node.props, "gap", breakpoint, PropKind::number);
    const double gap = value ? numberOf(*value) : 4;
    return std::isfinite(gap) ? gap : 4;
}

bool isFlexRow(const template_doc::TemplateComponent& node, std::string_view breakpoint)
{
    const std::optional<Json> value = readLayoutProp(node.props, "direction", breakpoint, PropKind::text);
    return value && value->value().get<std::string>() == "row";
}

ChildArrangement arrangementOf(const template_doc::TemplateComponent& node, std::string_view breakpoint)
{
    const double gap = resolveGap(node, breakpoint);
    if (node.type == "grid")
        return {ChildArrangement::Kind::grid, resolveColumns(node, breakpoint), std::clamp(gap, 0.0, 8.0)};
    if (node.type == "flex" && isFlexRow(node, breakpoint))
        return {ChildArrangement::Kind::wrappingRow, 1, std::clamp(gap, 2.0, 12.0)};
    return {ChildArrangement::Kind::stacked, 1, std::clamp(gap, 0.0, 12.0)};
}

std::vector<std::vector<int>> gridLines(int count, int columns)
{
    std::vector<std::vector<int>> lines;
    columns = std::max(columns, 1);
    for (int i = 0; i < count; ++i) {
        if (i % columns == 0)
            lines.emplace_back();
        lines.back().push_back(i);
    }
    return lines;
}

std::optional<Json> slotDefinition(const template_doc::TemplateComponent& owner, const std::string& key)
{
    if (!owner.slotsSchema || !owner.slotsSchema->contains(key))
        return std::nullopt;
    const Json definition = (*owner.slotsSchema)[key];
    return definition.isObject() ? std::optional(definition) : std::nullopt;
}

bool isSlotFull(const template_doc::TemplateComponent& owner, const std::string& key)
{
    const std::optional<Json> definition = slotDefinition(owner, key);
    if (!definition || !definition->contains("maxChildren"))
        return false;
    const Json limit = (*definition)["maxChildren"];
    if (!limit.isNumber())
        return false;
    const double cut = std::trunc(numberOf(limit));
    if (!(cut >= 0))
        return false;  // negative (or not a number): no limit
    const template_doc::ComponentList* children = owner.slotChildren ? owner.slotChildren->find(key) : nullptr;
    return double(children ? children->size() : 0) >= cut;
}

const template_doc::SlotLayoutNode* slotLayoutFor(const template_doc::TemplateComponent& node, const std::string& breakpoint)
{
    if (!node.slotsLayout || node.slotsLayout->empty())
        return nullptr;
    std::vector<std::string> keys;
    for (const auto& [key, layout] : *node.slotsLayout)
        keys.push_back(key);
    return node.slotsLayout->find(template_editor::resolveLayoutKey(breakpoint, keys));
}

std::optional<SlotArrangement> slotArrangement(const template_doc::TemplateComponent& node, const std::string& breakpoint)
{
    if (!node.slotsSchema || node.slotsSchema->size() == 0)
        return std::nullopt;
    if (const template_doc::SlotLayoutNode* layout = slotLayoutFor(node, breakpoint))
        return arrange(node, *layout, 0).value_or(SlotArrangement{});
    SlotArrangement all;
    for (auto it = node.slotsSchema->json()->begin(); it != node.slotsSchema->json()->end(); ++it)
        all.parts.push_back(SlotArrangement{.keys = {it.key()}});
    return all;
}

std::vector<CatalogueGroup> catalogueGroups(const template_doc::TemplateSchema& schema, std::string_view search)
{
    // The map key is the component type.
    std::vector<std::pair<const std::string*, const template_doc::TemplateComponentSchema*>> definitions;
    for (const auto& [id, definition] : schema.components)
        definitions.emplace_back(&id, &definition);
    std::stable_sort(definitions.begin(), definitions.end(),
                     [](const auto& a, const auto& b) { return template_editor::catalogueLess(*a.second, *b.second); });
    const std::string needle = lowered(search);
    std::vector<CatalogueGroup> groups;
    for (const auto& [id, definition] : definitions) {
        const bool matches = needle.empty() || lowered(definition->name).find(needle) != std::string::npos
                             || lowered(*id).find(needle) != std::string::npos
                             || lowered(definition->category).find(needle) != std::string::npos;
        if (!matches)
            continue;
        if (groups.empty() || groups.back().category != definition->category)
            groups.push_back({definition->category, {}});
        groups.back().entries.push_back({*id, definition->name, definition->imageUrl});
    }
    return groups;
}

}  // namespace selvo::ui::canvas
