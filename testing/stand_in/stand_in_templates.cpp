#include "testing/stand_in/stand_in_templates.h"

#include "testing/stand_in/stand_in_png.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>

namespace selvo::testing {

namespace {

using nlohmann::ordered_json;

std::mutex& answersMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::pair<const StandInServer*, std::string>, Answer>& answers()
{
    static std::map<std::pair<const StandInServer*, std::string>, Answer> a;
    return a;
}

std::string templateHostOrigin(const LoggedRequest& request)
{
    const std::string host = request.header("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1:3333") : host);
}

ordered_json templateProp(const char* name, const char* type, ordered_json defaultValue = nullptr)
{
    ordered_json p{{"name", name}, {"type", type}};
    if (!defaultValue.is_null())
        p["default"] = std::move(defaultValue);
    return p;
}

// Built-in components in two categories, each with a picture served below.
ordered_json demoComponents(const std::string& origin)
{
    auto component = [&](const char* id, const char* name, const char* category, ordered_json props) {
        return ordered_json{{"name", name},
                            {"category", category},
                            {"imageUrl", origin + "/__template/components/" + id + ".png"},
                            {"propsSchema", std::move(props)}};
    };
    ordered_json alignment = templateProp("Alignment", "string", "center");
    alignment["tool"] = {{"type", "select"}, {"options", {"start", "center", "end"}}};
    ordered_json columns = templateProp("Columns", "int", 3);
    columns["tool"] = "slider";
    columns["toolOptions"] = {{"min", 1}, {"max", 6}, {"step", 1}};
    return {
        {"hero", component("hero", "Hero banner", "content",
                           {{"title", templateProp("Title", "string", "Welcome")},
                            {"subtitle", templateProp("Subtitle", "longText")},
                            {"image", {{"name", "Image"}, {"type", "string"}, {"tool", "image"}}},
                            {"alignment", alignment}})},
        {"rich_text", component("rich_text", "Text", "content", {{"text", templateProp("Text", "richText", "")}})},
        {"grid", component("grid", "Grid", "layout", {{"columns", columns}, {"gap", templateProp("Gap", "number", 16)}})},
        {"stack", component("stack", "Stack", "layout", {{"gap", templateProp("Gap", "number", 8)}})},
        {"product_gallery", component("product_gallery", "Product gallery", "content",
                                      {{"showThumbnails", templateProp("Thumbnails", "bool", true)}})},
        {"buy_form", component("buy_form", "Order form", "content", {{"buttonText", templateProp("Button text", "string", "Buy now")}})},
    };
}

ordered_json demoSchema(const std::string& origin)
{
    auto layouts = [](ordered_json rows) { return ordered_json{{"sm", rows}, {"md", rows}, {"lg", rows}}; };
    auto row = [](std::initializer_list<const char*> children, const char* type = "row") {
        ordered_json ids = ordered_json::array();
        for (const char* c : children)
            ids.push_back(c);
        return ordered_json{{"type", type}, {"children", ids}};
    };
    auto section = [](const char* name, const char* description) {
        return ordered_json{{"name", name}, {"description", description}, {"propsSchema", {{"background", templateProp("Background", "color")}}}};
    };
    auto page = [&](const char* name, ordered_json sections, ordered_json rows) {
        return ordered_json{{"name", name}, {"layout", layouts(std::move(rows))}, {"sections", std::move(sections)}};
    };
    ordered_json home = page("Home", {{"header", section("Header", "Top of every page")}, {"main", section("Main", "The page's content")},
                                      {"footer", section("Footer", "Bottom of the page")}},
                             ordered_json::array({row({"header"}), row({"main"}, "grid"), row({"footer"})}));
    home["path"] = "/";
    ordered_json fontFamily = templateProp("Font", "font", "Alexandria");
    fontFamily["tool"] = {{"type", "select"}, {"options", {"Alexandria", "Cairo", "Tajawal"}}};
    ordered_json radius = templateProp("Corner radius", "number", 8);
    radius["tool"] = {{"type", "slider"}, {"min", 0}, {"max", 24}, {"step", 1}};
    return {{"name", "Selvo Storefront"},
            {"version", "3.0.0"},
            {"components", demoComponents(origin)},
            {"pages",
             {{"home", home},
              {"all_products", page("All products", {{"main", section("Main", "Product list")}}, ordered_json::array({row({"main"})}))},
              {"product", page("Product", {{"main", section("Main", "Product details")}}, ordered_json::array({row({"main"})}))},
              {"landing_page", page("Landing page", ordered_json::object(), ordered_json::array())}}},
            {"propsSchema",
             {{"primaryColor", {{"name", "Primary colour"}, {"type", "color"}, {"tool", "color"}}},
              {"fontFamily", fontFamily},
              {"borderRadius", radius},
              {"logo", {{"name", "Logo"}, {"type", "string"}, {"tool", "image"}}},
              {"announcement", templateProp("Announcement", "string", "")}}},
            {"sharedComponentsPropsSchema",
             {{"responsive",
               {{"name", "Visible on"},
                {"type", "object"},
                {"default", {{"sm", true}, {"md", true}, {"lg", true}, {"xl", true}}},
                {"propsSchema",
                 {{"sm", templateProp("Phone", "bool", true)}, {"md", templateProp("Tablet", "bool", true)}, {"lg", templateProp("Desktop", "bool", true)},
                  {"xl", templateProp("Wide", "bool", true)}}}}}}}};
}

ordered_json templateNode(const char* type, const char* instanceId, ordered_json props, ordered_json children = ordered_json::array())
{
    return {{"type", type}, {"instanceId", instanceId}, {"props", std::move(props)}, {"children", std::move(children)}};
}

// Two pages filled (home and product); the other pages start empty.
ordered_json demoDefaults()
{
    ordered_json homeSections = {
        {"header", {{"props", ordered_json::object()},
                    {"components", {templateNode("hero", "hero_1", {{"title", "Welcome"}, {"alignment", "center"}})}}}},
        {"main", {{"props", ordered_json::object()},
                  {"components", {templateNode("grid", "grid_1", {{"columns", 3}},
                                       {templateNode("rich_text", "rich_text_1", {{"text", "New arrivals"}}),
                                        templateNode("rich_text", "rich_text_2", {{"text", "Free delivery in Algiers"}})})}}}},
        {"footer", {{"props", ordered_json::object()},
                    {"components", {templateNode("rich_text", "rich_text_3", {{"text", "\u00a9 Selvo"}})}}}},
    };
    ordered_json productSections = {
        {"main", {{"props", ordered_json::object()},
                  {"components", {templateNode("product_gallery", "product_gallery_1", {{"showThumbnails", true}}),
                                  templateNode("buy_form", "buy_form_1", {{"buttonText", "Buy now"}})}}}},
    };
    return {{"pages",
             {{"home", {{"props", ordered_json::object()}, {"sections", homeSections}}},
              {"product", {{"props", ordered_json::object()}, {"sections", productSections}}}}},
            {"props", {{"primaryColor", "#1E88E5"}, {"fontFamily", "Alexandria"}, {"borderRadius", 8}}}};
}

}  // namespace

void setTemplateHostAnswer(const StandInServer& server, const std::string& which, std::optional<Answer> answer)
{
    std::lock_guard lock(answersMutex());
    if (answer)
        answers()[{&server, which}] = *answer;
    else
        answers().erase({&server, which});
}

Answer templateHostDemoAnswer(const std::string& which, const std::string& origin)
{
    return Answer::json(200, which == "schema" ? demoSchema(origin) : demoDefaults());
}

void installTemplateHostRoutes(StandInServer& server)
{
    for (const std::string which : {"schema", "defaults"}) {
        server.outsideRoute("GET", "/api/template/" + which, [&server, which](const LoggedRequest& request) {
            {
                std::lock_guard lock(answersMutex());
                auto it = answers().find({&server, which});
                if (it != answers().end())
                    return std::optional(it->second);
            }
            return std::optional(templateHostDemoAnswer(which, templateHostOrigin(request)));
        });
    }
    server.outsideRoute("GET", "/__template/components/([a-z_]+)\\.png", [](const LoggedRequest& request) {
        const std::size_t shade = std::hash<std::string>{}(request.path);
        Answer answer;
        answer.body = standInPng(0x40 + int(shade % 0x80), 0x60 + int(shade / 7 % 0x80), 0xA0, 240, 140);
        answer.contentType = "image/png";
        return std::optional(answer);
    });
}

}  // namespace selvo::testing
