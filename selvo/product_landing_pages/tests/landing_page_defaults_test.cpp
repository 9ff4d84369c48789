#include "selvo/product_landing_pages/landing_page_defaults.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo {

namespace {

const OrderedJson& components(const JsonMap& document)
{
    return document->at("pages").at("landing_page").at("sections").at("main").at("components");
}

using selvo::testing::keysOf;

std::vector<std::string> typesOf(const OrderedJson& list)
{
    std::vector<std::string> types;
    for (const auto& component : list)
        types.push_back(component.at("type").get<std::string>());
    return types;
}

const std::vector<std::string> kNineKeys
    = {"type", "instanceId", "title", "code", "propsSchema", "slotsSchema", "props", "children", "slots"};
const std::vector<std::string> kSevenKeys = {"type", "instanceId", "title", "code", "propsSchema", "props", "children"};

}  // namespace

TEST(LandingPageDefaultsTest, PicturePageHasItsComponentsAndNumberKinds)
{
    const JsonMap page = imageLandingPageDefaults();
    EXPECT_EQ(page, imageLandingPageDefaults());
    EXPECT_EQ(keysOf(*page), (std::vector<std::string>{"pages", "props"}));
    EXPECT_EQ(page->at("pages").at("landing_page").at("props").dump(), "{}");
    const OrderedJson& list = components(page);
    EXPECT_EQ(typesOf(list),
        (std::vector<std::string>{
            "scrollable_product_navbar", "navbar", "container", "container", "order_floating_button", "space"}));
    for (const auto& component : list)
        EXPECT_EQ(keysOf(component), kNineKeys);

    const OrderedJson& image = list[2].at("children").at(0);
    EXPECT_EQ(keysOf(image), kNineKeys);
    EXPECT_EQ(image.at("title"), "landing page image");
    EXPECT_EQ(image.at("props").dump(),
        R"({"alt":"صورة","width":"full","height":"auto","fit":"cover","src":"{{image url}}"})");
    const OrderedJson& form = list[3].at("children").at(0);
    EXPECT_EQ(form.at("instanceId"), "product_order_form_1772646114988");
    EXPECT_EQ(form.at("props").at("title"), "اطلب الآن");
    EXPECT_EQ(form.at("props").at("buttonStyle"), "magic");

    EXPECT_EQ(list[2].at("props").dump(),
        R"({"maxWidth":{"sm":0,"md":800.0,"lg":850.0},"paddingX":{"sm":0.0,"md":0.0,"lg":0.0},)"
        R"("paddingY":{"sm":0,"md":0,"lg":0}})");
    EXPECT_EQ(list[3].at("props").at("paddingY").dump(), R"({"sm":12.0,"md":12.0,"lg":12.0})");
    EXPECT_EQ(list[3].at("instanceId"), "container_1772646195565682");
    EXPECT_EQ(list[4].at("props").dump(), R"({"action":"scroll"})");
    EXPECT_EQ(list[5].at("props").dump(), R"({"size":100})");

    const OrderedJson& navbar = list[1].at("props");
    EXPECT_EQ(keysOf(navbar),
        (std::vector<std::string>{"logoPosition", "logoSize", "showLinks", "showCart", "showSearch", "showThemeToggle",
            "showLanguageSwitcher", "sticky", "navItems", "showBanner", "bannerBgColor", "bannerTextColor",
            "transparent", "blurEffect"}));
    EXPECT_EQ(navbar.at("showLinks"), false);
    EXPECT_EQ(navbar.at("showBanner"), true);
    EXPECT_EQ(navbar.at("navItems").dump(),
        R"([{"label":"الرئيسية","href":"/","icon":"home","showIcon":false,"external":false},)"
        R"({"label":"المنتجات","href":"/products","icon":"products","showIcon":false,"external":false},)"
        R"({"label":"اتصل بنا","href":"/contact","icon":"contact","showIcon":false,"external":false}])");

    EXPECT_EQ(page->at("props").dump(),
        R"({"theme":{"mode":"light","rounded":60.0,"font":"expoArabic"},"bg":4294967295,)"
        R"("text_color":4294967295,"padding":0,"container":{"container":true,"maxWidth":1000.0},"corners":{}})");
}

TEST(LandingPageDefaultsTest, ImageUrlReplacesOnlyThePlaceholder)
{
    const JsonMap withA = defaultsWithImageUrl("https://cdn.example/a b.png");
    const JsonMap withB = defaultsWithImageUrl("u/b.png");
    EXPECT_EQ(components(withA)[2]["children"][0]["props"]["src"], "https://cdn.example/a b.png");
    EXPECT_EQ(components(withB)[2]["children"][0]["props"]["src"], "u/b.png");

    OrderedJson restored = *withA;
    restored["pages"]["landing_page"]["sections"]["main"]["components"][2]["children"][0]["props"]["src"]
        = "{{image url}}";
    EXPECT_EQ(JsonMap(Json(restored)), imageLandingPageDefaults());
    EXPECT_EQ(components(imageLandingPageDefaults())[2]["children"][0]["props"]["src"], "{{image url}}");
}

TEST(LandingPageDefaultsTest, EmptyAndAiPages)
{
    const JsonMap empty = emptyLandingPageDefaults();
    EXPECT_EQ(typesOf(components(empty)), (std::vector<std::string>{"navbar", "order_floating_button", "space"}));
    for (const auto& component : components(empty))
        EXPECT_EQ(keysOf(component), kSevenKeys);
    EXPECT_EQ(components(empty)[1]["props"].dump(), R"({"action":"popup"})");
    const OrderedJson& navbar = components(empty)[0]["props"];
    EXPECT_EQ(navbar.at("showLinks"), true);
    EXPECT_EQ(navbar.at("sticky"), true);
    EXPECT_EQ(navbar.at("showBanner"), false);
    EXPECT_EQ(empty->at("props").dump(),
        R"({"theme":{"mode":"light","rounded":30,"font":"expoArabic"},"bg":4294967295,)"
        R"("text_color":4294967295,"padding":0,"container":{"container":true,"maxWidth":1000.9999999999999}})");

    const JsonMap ai = buildAiPlusLandingPageDefaults("Sell my mug", 1700000000123456);
    EXPECT_EQ(typesOf(components(ai)),
        (std::vector<std::string>{"navbar", "selvo_ai_placeholder", "order_floating_button", "space"}));
    const OrderedJson& placeholder = components(ai)[1];
    EXPECT_EQ(keysOf(placeholder), kNineKeys);
    EXPECT_EQ(placeholder["instanceId"], "selvo_ai_placeholder_1700000000123456");
    EXPECT_EQ(placeholder["props"].dump(),
        R"({"_selvoAiPrompt":"Sell my mug","_selvoAiStatus":"draft","_selvoAiSource":"create"})");
    EXPECT_EQ(ai->at("props"), empty->at("props"));
    EXPECT_NE(buildAiPlusLandingPageDefaults("p", 1), buildAiPlusLandingPageDefaults("p", 2));
    EXPECT_EQ(emptyLandingPageDefaults(), empty);

    const std::string id = components(buildAiPlusLandingPageDefaults("p"))[1]["instanceId"].get<std::string>();
    EXPECT_EQ(id.rfind("selvo_ai_placeholder_", 0), 0u);
    EXPECT_GT(std::stoll(id.substr(21)), 1700000000000000LL);
}

}  // namespace selvo
