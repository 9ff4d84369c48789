#pragma once

// A large storefront template document for the template benchmarks: 2,000
// nodes over 40 sections, with nested slots and inline custom code (about 1 MB).

#include <nlohmann/json.hpp>

#include <string>

namespace template_bench {

using OrderedJson = nlohmann::ordered_json;

inline OrderedJson leaf(const std::string& type, int n)
{
    return {{"type", type},
            {"instanceId", type + "_" + std::to_string(n)},
            {"title", nullptr},
            {"props",
             {{"text", "Free delivery to all 58 wilayas, order number " + std::to_string(n)},
              {"align", "center"},
              {"caption", "Handmade leather, stitched in Tlemcen; returns accepted within seven days"},
              {"size", 14.5},
              {"padding", {{"top", 8}, {"bottom", 8}}}}},
            {"children", OrderedJson::array()}};
}

// Five nodes: a container holding a custom component whose two slots hold a
// text and an image, and a button beside it.
inline OrderedJson block(int n)
{
    std::string code = "export default function Card({ props, slots }) {\n";
    for (int line = 0; line < 14; ++line)
        code += "  const part" + std::to_string(line) + " = props.title ?? 'Card " + std::to_string(n) + "';\n";
    code += "  return <div className=\"card\">{slots.body}{slots.side}</div>;\n}\n";
    OrderedJson custom = leaf("custom", n * 5 + 1);
    custom["title"] = "Card " + std::to_string(n);
    custom["code"] = code;
    custom["propsSchema"] = {{"title", {{"type", "string"}, {"name", "Title"}}}};
    custom["slotsSchema"] = {{"body", {{"maxChildren", 2}}}, {"side", OrderedJson::object()}};
    custom["slotsLayout"] = {{"md", {{"type", "row"}, {"children", {"body", "side"}}}}};
    custom["slots"] = {{"body", {leaf("text", n * 5 + 2)}}, {"side", {leaf("image", n * 5 + 3)}}};
    OrderedJson container = leaf("container", n * 5);
    container["children"] = {custom, leaf("button", n * 5 + 4)};
    return container;
}

// `sectionCount` sections of 50 nodes: 40 make the 2,000-node document.
inline OrderedJson largeDocument(int sectionCount = 40)
{
    OrderedJson sections = OrderedJson::object();
    int n = 0;
    for (int s = 0; s < sectionCount; ++s) {
        OrderedJson components = OrderedJson::array();
        for (int b = 0; b < 10; ++b)
            components.push_back(block(n++));  // 50 nodes a section
        sections["section_" + std::to_string(s)] = {{"components", components}};
    }
    return {{"pages", {{"home", {{"props", OrderedJson::object()}, {"sections", sections}}}}},
            {"props", {{"primaryColor", "#6D4C41"}, {"fontFamily", "Alexandria"}}}};
}

}  // namespace template_bench
