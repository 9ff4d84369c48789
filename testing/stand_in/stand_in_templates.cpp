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
        {"flex", component("flex", "Flex", "layout", {{"direction", templateProp("Direction", "string", "column")}, {"gap", templateProp("Gap", "number", 8)}})},
        {"container", component("container", "Container", "layout", {{"gap", templateProp("Gap", "number", 8)}})},
        {"image", component("image", "Image", "media", {{"src", {{"name", "Picture"}, {"type", "string"}, {"tool", "image"}}}})},
        {"video", component("video", "Video", "media", {{"url", templateProp("Address", "string", "")}})},
        {"custom", component("custom", "Custom component", "custom",
                             {{"code", {{"name", "Code"}, {"type", "string"}, {"tool", "customComponentCode"}}},
                              {"propsSchema", {{"name", "Props schema"}, {"type", "object"}}}})},
        // What the landing page documents are made of.
        {"navbar", component("navbar", "Navigation bar", "landing",
                             {{"showLinks", templateProp("Links", "bool", true)}, {"showCart", templateProp("Cart", "bool", true)},
                              {"sticky", templateProp("Sticky", "bool", true)}})},
        {"scrollable_product_navbar", component("scrollable_product_navbar", "Product navigation bar", "landing",
                                                {{"showLogo", templateProp("Logo", "bool", true)},
                                                 {"showTotalPrice", templateProp("Total price", "bool", true)}})},
        {"product_order_form", component("product_order_form", "Product order form", "landing",
                                         {{"title", templateProp("Title", "string", "")}, {"sticky", templateProp("Sticky", "bool", true)}})},
        {"order_floating_button", component("order_floating_button", "Floating order button", "landing",
                                            {{"action", templateProp("Action", "string", "popup")}})},
        {"space", component("space", "Space", "layout", {{"size", templateProp("Size", "number", 100)}})},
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
                                      {"promo_start", section("Promotions", "Offers beside each other")},
                                      {"promo_end", section("Highlights", "Beside the promotions")},
                                      {"layouts", section("Layouts", "Grids, rows and containers")},
                                      {"slots", section("Slots", "Components with slots")},
                                      {"spare", section("Spare", "Nothing here yet")},
                                      {"footer", section("Footer", "Bottom of the page")}},
                             ordered_json::array({row({"header"}), row({"main"}, "grid"), row({"promo_start", "promo_end"}),
                                                  row({"layouts"}, "column"), row({"slots"}, "column"), row({"spare"}, "column"),
                                                  row({"footer"})}));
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
              {"landing_page", page("Landing page", {{"main", section("Main", "The landing page's content")}},
                                    ordered_json::array({row({"main"}, "column")}))}}},
            {"propsSchema",
             {{"primaryColor", {{"name", "Primary colour"}, {"type", "color"}, {"tool", "color"}}},
              {"fontFamily", fontFamily},
              {"borderRadius", radius},
              {"logo", {{"name", "Logo"}, {"type", "string"}, {"tool", "image"}}},
              {"announcement", templateProp("Announcement", "string", "")},
              {"aboutText", templateProp("About the store", "text")},
              {"showReviews", templateProp("Show reviews", "boolean", true)},
              {"maxProducts", templateProp("Products per page", "number", 24)},
              {"saleStarts", {{"name", "Sale starts"}, {"type", "string"}, {"tool", "date"}}},
              {"saleEnds", {{"name", "Sale ends"}, {"type", "string"}, {"tool", "datetime"}}},
              {"openingTime", {{"name", "Opening time"}, {"type", "string"}, {"tool", "time"}}},
              {"customCss", {{"name", "Custom CSS"}, {"type", "string"}, {"tool", {{"type", "code"}, {"lang", "css"}}}}},
              {"socialLinks", {{"name", "Social links"}, {"type", "array"}, {"items", {{"type", "string"}}}}},
              {"footer",
               {{"name", "Footer"},
                {"type", "object"},
                {"propsSchema", {{"note", templateProp("Note", "string", "")}, {"showLogo", templateProp("Show logo", "boolean", true)}}}}},
              {"features",
               {{"name", "Feature cards"},
                {"type", "array"},
                {"items",
                 {{"type", "object"},
                  {"propsSchema",
                   {{"title", templateProp("Title", "string", "Fast delivery")},
                    {"icon", {{"name", "Icon"}, {"type", "string"}, {"tool", "image"}}},
                    {"accent", {{"name", "Accent"}, {"type", "color"}, {"tool", "color"}, {"default", 4283215696}}}}}}}}}}},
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

ordered_json withKeys(ordered_json node, ordered_json extra)
{
    for (auto& [key, value] : extra.items())
        node[key] = value;
    return node;
}

// The canvas's demo: a grid of five, a flex row, a container holding a flex.
ordered_json demoLayouts()
{
    ordered_json five = ordered_json::array();
    for (int i = 1; i <= 5; ++i)
        five.push_back(templateNode("rich_text", ("rich_text_g" + std::to_string(i)).c_str(), {{"text", "Cell " + std::to_string(i)}}));
    return ordered_json::array(
        {templateNode("grid", "grid_five", {{"columns", 2}, {"gap", 10}}, five),
         templateNode("flex", "flex_row", {{"direction", "row"}, {"gap", 10}},
                      {templateNode("rich_text", "rich_text_f1", {{"text", "Fast delivery"}}),
                       templateNode("rich_text", "rich_text_f2", {{"text", "Cash on delivery"}}),
                       templateNode("rich_text", "rich_text_f3", {{"text", "Easy returns"}})}),
         templateNode("container", "container_1", {{"gap", 8}},
                      ordered_json::array({templateNode("flex", "flex_column", ordered_json::object(),
                                    {templateNode("rich_text", "rich_text_c1", {{"text", "Inside a container"}}),
                                     templateNode("buy_form", "buy_form_c1", {{"buttonText", "Order"}})})}))});
}

// A component with two slots (one full at two of two, one holding a child
// with its own slot), an image and an inline custom node.
ordered_json demoSlots(const std::string& origin)
{
    ordered_json inner = withKeys(templateNode("custom", "custom_inner", ordered_json::object()),
                                  {{"title", "Testimonial"},
                                   {"code", "export default function Testimonial({ slots }) { return <blockquote>{slots.quote}</blockquote>; }"},
                                   {"slotsSchema", {{"quote", {{"name", "Quote"}}}}},
                                   {"slots", {{"quote", {templateNode("rich_text", "rich_text_q1", {{"text", "Arrived in two days"}})}}}}});
    ordered_json card = withKeys(
        templateNode("custom", "custom_card", ordered_json::object()),
        {{"title", "Offer card"},
         {"code", "export default function OfferCard({ slots }) { return <div>{slots.media}{slots.body}</div>; }"},
         {"slotsSchema", {{"media", {{"name", "Media"}, {"maxChildren", 2}}}, {"body", {{"name", "Body"}}}}},
         {"slotsLayout", {{"md", {{"type", "row"}, {"children", {"media", "body"}}}}, {"lg", {{"type", "row"}, {"children", {"media", "body"}}}}}},
         {"slots", {{"media", {templateNode("image", "image_m1", {{"src", origin + "/__template/components/image.png"}}),
                               templateNode("rich_text", "rich_text_m1", {{"text", "Summer offer"}})}},
                    {"body", {inner}}}}});
    ordered_json banner = withKeys(templateNode("custom", "custom_banner", ordered_json::object()),
                                   {{"title", "Countdown banner"},
                                    {"code", "export default function Countdown() { return <div>Ends soon</div>; }"}});
    return ordered_json::array({card, templateNode("image", "image_1", {{"src", origin + "/__template/components/image.png"}}), banner});
}

// Two pages filled (home and product); the other pages start empty.
ordered_json demoDefaults(const std::string& origin)
{
    ordered_json homeSections = {
        {"header", {{"props", ordered_json::object()},
                    {"components", {templateNode("hero", "hero_1", {{"title", "Welcome"}, {"alignment", "center"}})}}}},
        {"main", {{"props", ordered_json::object()},
                  {"components", {templateNode("grid", "grid_1", {{"columns", 3}},
                                       {templateNode("rich_text", "rich_text_1", {{"text", "New arrivals"}}),
                                        templateNode("rich_text", "rich_text_2", {{"text", "Free delivery in Algiers"}})})}}}},
        {"promo_start", {{"props", ordered_json::object()},
                         {"components", {templateNode("hero", "hero_promo", {{"title", "Summer sale"}, {"alignment", "start"}})}}}},
        {"promo_end", {{"props", ordered_json::object()},
                       {"components", {templateNode("rich_text", "rich_text_promo", {{"text", "Free delivery from 5000 DZD"}})}}}},
        {"layouts", {{"props", ordered_json::object()}, {"components", demoLayouts()}}},
        {"slots", {{"props", ordered_json::object()}, {"components", demoSlots(origin)}}},
        {"spare", {{"props", ordered_json::object()}, {"components", ordered_json::array()}}},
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
    return Answer::json(200, which == "schema" ? demoSchema(origin) : demoDefaults(origin));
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
