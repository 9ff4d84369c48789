// The import core without a server: cuts, HTML to Markdown, the YouCan and
// Lightfunnels, WooCommerce, Storeino and Foorweb formats, and their mapping onto new store products.
#include "selvo/core/model/parse.h"
#include "selvo/products/product_create.h"
#include "selvo/products/product_offer.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "selvo_deroruda/src/tools/import/catalogue_read.h"
#include "selvo_deroruda/src/tools/import/foorweb_import.h"
#include "selvo_deroruda/src/tools/import/html_markdown.h"
#include "selvo_deroruda/src/tools/import/import_core.h"
#include "selvo_deroruda/src/tools/import/lightfunnels_import.h"
#include "selvo_deroruda/src/tools/import/storeino_import.h"
#include "selvo_deroruda/src/tools/import/woocommerce_import.h"
#include "selvo_deroruda/src/tools/import/youcan_import.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

namespace selvo::ui::import {
namespace {

using nlohmann::ordered_json;

template <class M>
M read(const ordered_json& json)
{
    return parseModel<M>(json.dump());
}

// The texts of a language, as the screens read them.
const i18n::Translations& importTexts(i18n::AppLocale locale = i18n::AppLocale::en)
{
    static std::map<i18n::AppLocale, std::unique_ptr<i18n::Translations>> loaded;
    std::unique_ptr<i18n::Translations>& texts = loaded[locale];
    if (!texts)
        texts = i18n::Translations::create(i18n::TranslationTable::parse(i18n::embeddedTable(locale), locale));
    return *texts;
}

TEST(ImportCuts, CountUtf16UnitsAndNeverSplitAPair)
{
    const std::string clef = "\xF0\x9D\x84\x9E";  // one character, two UTF-16 units
    struct Case {
        std::string text;
        qsizetype limit;
        qsizetype units;
    } cases[] = {
        {std::string(300, 'a'), 255, 255},
        {std::string(255, 'a'), 255, 255},
        {std::string(9999, 'x') + clef, 10000, 9999},
        {std::string(9998, 'x') + clef, 10000, 10000},
        {"", 255, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromStdString(cutUtf16(c.text, c.limit)).size(), c.units) << c.text.size();
}

TEST(ImportMarkdown, KeepsTheTextAndDropsWhatCouldRun)
{
    struct Case {
        const char* html;
        const char* markdown;
    } cases[] = {
        {"<p>Warm <b>light</b></p><script>x()</script>", "Warm **light**"},
        {"<h1>Lamp</h1><h2>Title</h2><h3>Small</h3><p>One<br>two</p>",
         "Lamp\n====\n\nTitle\n-----\n\n### Small\n\nOne  \ntwo"},
        {"<ul><li>A</li><li><i>B</i></li></ul>", "*   A\n*   _B_"},
        {"<ol><li>First</li><li>Second</li></ol>", "1.  First\n2.  Second"},
        {"<pre>a = 1\nb</pre><hr>", "    a = 1\n    b\n\n* * *"},
        {"<a href=\"https://shop.example/x\" onclick=\"steal()\">Shop</a>", "[Shop](https://shop.example/x)"},
        {"<a href=\"javascript:alert(1)\">Click</a>", "Click"},
        {"<a href=\" JaVaScRiPt:alert(1)\">Click</a>", "Click"},
        {"<img src=\"data:image/png;base64,AAAA\" alt=\"x\"><img src=\"/p.png\" alt=\"Lamp\">", "![Lamp](/p.png)"},
        {"<style>p{}</style><iframe src=\"https://evil\"></iframe><object data=\"x\"></object>Safe", "Safe"},
        {"<p onmouseover=\"x()\">Hi</p>", "Hi"},
        {"<p>&lt;script&gt;alert(1)&lt;/script&gt; 2*3</p>", "\\<script\\>alert(1)\\</script\\> 2\\*3"},
        {"<blockquote><p>Said</p></blockquote>", "> Said"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(htmlToMarkdown(c.html), c.markdown) << c.html;
    EXPECT_EQ(htmlToPlainText("<p>Warm <b>light</b></p><script>x()</script><ul><li>A</li><li>B</li></ul>"),
              "Warm light A B");
}

std::string repeated(std::string_view piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A shop's description can be any bytes: markup nested without end lets no
// answer grow past a few times its source (the parser's time and the
// converter's depth grow with it) and keeps the text.
TEST(ImportMarkdown, DeepOrTangledMarkupStaysInProportion)
{
    struct Case {
        std::string html;
        std::string kept;
    } cases[] = {
        {repeated("<h2><x>", 20) + "Lamp", "Lamp\n----"},  // each title held the next twice
        {repeated("<blockquote>a", 2000) + "end", "end"},
        {repeated("<ul><li>a", 2000) + "end", "end"},
        {repeated("<b>a<i>", 3000) + "end", "end"},
        {repeated("<div>", 30000) + "end", "end"},
        {repeated("<div>", 200) + "deep <b>text</b> and <<x>script>alert(1)</script>", "deep text and \\<script\\>alert(1)"},
    };
    for (const auto& c : cases) {
        const std::string markdown = htmlToMarkdown(c.html);
        EXPECT_LE(markdown.size(), 8 * c.html.size()) << c.html.substr(0, 40);
        EXPECT_NE(markdown.find(c.kept), std::string::npos) << c.html.substr(0, 40);
        EXPECT_EQ(sanitizeHtml(c.html).find("<script"), std::string::npos) << c.html.substr(0, 40);
        EXPECT_NE(htmlToPlainText(c.html).find(c.kept.substr(0, 3)), std::string::npos) << c.html.substr(0, 40);
    }
    EXPECT_EQ(htmlToMarkdown(repeated("<blockquote>", 3) + "Said"), "> > > Said");
    EXPECT_EQ(htmlToMarkdown(repeated("<h2><x>", 3) + "Lamp"), "Lamp\n----");
}

TEST(ImportMarkdown, CleanedHtmlKeepsOnlyWhatCannotRun)
{
    const struct {
        const char* html;
        const char* clean;
    } cases[] = {
        {"<p onclick=\"x()\" style=\"color:red\" title=\"T\">Hi</p><script>x()</script>", "<p title=\"T\">Hi</p>"},
        {"<a href=\"javascript:x\">A</a><img src=\"https://e/x.png\">", "<a>A</a><img src=\"https://e/x.png\">"},
        // The parser keeps "<" and quotes in attribute names: such names are dropped.
        {"<a hr-ef<script:x\" onclick=\"y\">c</a>", "<a>c</a>"},
        {"<p data-x_1:y=\"v\">v</p>", "<p data-x_1:y=\"v\">v</p>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitizeHtml(c.html), c.clean) << c.html;
}

ordered_json youcanJson()
{
    return {{"id", "yc7"},
            {"name", "Lamp"},
            {"slug", "lamp"},
            {"public_url", "https://my-shop.youcan.shop/products/lamp"},
            {"thumbnail", "https://cdn.example/l.png"},
            {"description", "<p>Warm <b>light</b></p><script>x()</script>"},
            {"price", 2400},
            {"compare_at_price", 3000},
            {"has_variants", true},
            {"variants_count", 3.0},
            {"variant_options",
             ordered_json::array({{{"name", "size"}, {"type", 1}, {"values", {"S", "M"}}},
                                  {{"name", " Colour "},
                                   {"type", 3},
                                   {"values", ordered_json::array({{{"value", "Black"}, {"preview", "#000000"}}, "White"})}}})},
            {"track_inventory", false},
            {"meta", {{"title", "Lamp"}, {"description", std::string(260, 'a')}, {"images", ordered_json::array()}}},
            {"has_related_products", false},
            {"related_products", ordered_json::array({{{"id", "r1"}, {"nested", {1, 2}}}})},
            {"images",
             ordered_json::array({{{"id", "i1"},
                                   {"name", "l.png"},
                                   {"type", 1},
                                   {"url", "https://cdn.example/l.png"},
                                   {"order", 1},
                                   {"variations", {{"original", "o"}, {"sm", "s"}, {"md", "m"}, {"lg", "l"}}}}})}};
}

TEST(YouCanFormat, ReadsBothValueShapesAndRoundTrips)
{
    const YouCanProduct product = read<YouCanProduct>(youcanJson());
    EXPECT_EQ(product.variantsCount, 3);
    EXPECT_TRUE(product.price.isWhole());
    ASSERT_EQ(product.variantOptions.size(), 2u);
    const auto& values = product.variantOptions[1].values;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].preview, std::optional<std::string>("#000000"));
    EXPECT_EQ(values[1].value, "White");
    EXPECT_FALSE(values[1].preview);
    EXPECT_EQ(read<YouCanProduct>(product.toJson().value()), product);
    const std::string text = product.toString();
    EXPECT_EQ(text.rfind("YouCanProduct(id: yc7, ", 0), 0u) << text;
    EXPECT_NE(text.find("publicUrl: https://my-shop.youcan.shop/products/lamp"), std::string::npos);
    // Values are written back in their object form.
    EXPECT_EQ(product.toJson().value()["variant_options"][1]["values"][1],
              ordered_json({{"value", "White"}, {"preview", nullptr}}));

    ordered_json real = youcanJson();
    real["price"] = 99.5;
    EXPECT_EQ(read<YouCanProduct>(real).price.toString(), "99.5");
}

TEST(YouCanFormat, RefusesWhatItCannotRead)
{
    struct Case {
        const char* what;
        std::function<void(ordered_json&)> change;
        const char* message;  // a part of the failure
    } cases[] = {
        {"a number value", [](ordered_json& j) { j["variant_options"][0]["values"] = {7}; },
         "Invalid JSON format for variant option value: 7"},
        {"no meta", [](ordered_json& j) { j.erase("meta"); }, "meta"},
        {"price as text", [](ordered_json& j) { j["price"] = "100"; }, "price"},
        {"thumbnail as a number", [](ordered_json& j) { j["thumbnail"] = 0; }, "thumbnail"},
        {"an image without its address", [](ordered_json& j) { j["images"][0].erase("url"); }, "images[0]"},
        {"no images", [](ordered_json& j) { j.erase("images"); }, "images"},
    };
    for (const auto& c : cases) {
        ordered_json json = youcanJson();
        c.change(json);
        try {
            (void)read<YouCanProduct>(json);
            ADD_FAILURE() << c.what << " was read";
        } catch (const JsonReadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

TEST(YouCanMapping, BuildsTheDraftProduct)
{
    const ProductCreate payload = youcanProductCreate(read<YouCanProduct>(youcanJson()), QStringLiteral("s1"));
    const ordered_json body = payload.toJson().value();
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "slug", "decoration", "photoUrl", "media", "storeId",
                                              "shippingMethodId", "shippingPriceId", "categoryId", "category", "title",
                                              "description", "body", "sku", "barcode", "price", "cost", "discount",
                                              "stock", "variant", "offers", "addons", "integrationsData", "status",
                                              "type", "metadata"}));
    EXPECT_EQ(body["name"], "Lamp");
    EXPECT_EQ(body["title"], "Lamp");
    EXPECT_EQ(body["description"], std::string(255, 'a'));
    EXPECT_EQ(body["body"], "Warm **light**");
    // Sold at 2400 instead of 3000: the list shows 3000 − 600.
    EXPECT_EQ(body["price"].dump(), "3000");
    EXPECT_EQ(body["discount"].dump(), "600");
    EXPECT_EQ(body["status"], "draft");
    EXPECT_EQ(body["type"], "physical");
    EXPECT_EQ(body["metadata"], ordered_json::object());
    EXPECT_EQ(body["media"], ordered_json::array({"https://cdn.example/l.png"}));
    EXPECT_EQ(body["photoUrl"], "https://cdn.example/l.png");
    EXPECT_EQ(body["slug"].get<std::string>().size(), 24u);
    const std::string sku = body["sku"];
    EXPECT_EQ(sku.size(), 10u);
    EXPECT_EQ(QString::fromStdString(sku).toUpper().toStdString(), sku);
    for (const char* absent : {"id", "offers", "stock", "cost", "categoryId"})
        EXPECT_TRUE(body[absent].is_null()) << absent;
    const auto& variant = body["variant"];
    EXPECT_EQ(variant["name"], "Colour");
    EXPECT_EQ(variant["view"], "chips");
    ASSERT_EQ(variant["options"].size(), 2u);
    EXPECT_EQ(variant["options"][0]["name"], "Black");
    EXPECT_EQ(variant["options"][0]["type"], "color");
    EXPECT_EQ(variant["options"][0]["value"], 4278190080LL);
    EXPECT_EQ(variant["options"][1]["name"], "White");
    EXPECT_EQ(variant["options"][1]["type"], "text");
    EXPECT_TRUE(variant["options"][1]["value"].is_null());
    EXPECT_EQ(variant["options"][0]["sku"].get<std::string>().size(), 10u);
}

TEST(YouCanMapping, DiscountsColoursAndNames)
{
    // The list shows price − discount, which must be what the shop sells at.
    struct Price {
        ordered_json price, compare;
        const char* listed;
        const char* discount;  // "null" when none
    } prices[] = {{6900, 8500, "8500", "1600"}, {100, 100, "100", "null"}, {100, 80, "100", "null"},
                  {100, nullptr, "100", "null"}, {99.5, 100, "100", "0.5"}};
    for (const auto& p : prices) {
        ordered_json json = youcanJson();
        json["price"] = p.price;
        json["compare_at_price"] = p.compare;
        const ordered_json body = youcanProductCreate(read<YouCanProduct>(json), "s1").toJson().value();
        EXPECT_EQ(body["price"].dump(), p.listed) << p.price << " " << p.compare;
        EXPECT_EQ(body["discount"].dump(), p.discount) << p.price << " " << p.compare;
    }
    EXPECT_EQ(youcanHexColor("#ff0000"), std::optional<std::int64_t>(0xFFFF0000));
    EXPECT_EQ(youcanHexColor("1A2B3C"), std::optional<std::int64_t>(0xFF1A2B3C));
    EXPECT_FALSE(youcanHexColor("red"));
    EXPECT_FALSE(youcanHexColor("#12345"));
    EXPECT_FALSE(youcanHexColor("#GG0000"));

    ordered_json json = youcanJson();
    json["name"] = "";
    json["description"] = nullptr;
    json["variant_options"] = ordered_json::array({{{"name", "size"}, {"type", 1}, {"values", {"XL", "  "}}},
                                                   {{"name", "material"}, {"type", 2}, {"values", {"wool"}}}});
    const ordered_json body = youcanProductCreate(read<YouCanProduct>(json), "s1").toJson().value();
    EXPECT_EQ(body["name"], "yc7");
    EXPECT_TRUE(body["body"].is_null());
    EXPECT_EQ(body["variant"]["name"], "size");
    EXPECT_EQ(body["variant"]["options"][0]["name"], "XL");
    EXPECT_EQ(body["variant"]["options"][1]["name"], body["variant"]["options"][1]["sku"]);
}

TEST(YouCanService, ReadsTheHostOfAnAddress)
{
    struct Case {
        const char* url;
        std::optional<QString> host;
    } cases[] = {
        {"https://my-shop.youcan.shop/collections/all", QStringLiteral("my-shop.youcan.shop")},
        {"my-shop.youcan.shop", QStringLiteral("my-shop.youcan.shop")},
        {"  http://My-Shop.youcan.shop:8080/p?x=1  ", QStringLiteral("my-shop.youcan.shop")},
        {"", std::nullopt},
        {"https://", std::nullopt},
        {"not a host at all", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YouCanService::extractDomain(QString::fromUtf8(c.url)), c.host) << c.url;
}

ordered_json lightfunnelsJson()
{
    return {{"id", 12.9}, {"uid", "u"}, {"title", "Bag"}, {"slug", "bag"}, {"description", ""},
            {"price", 2000}, {"product_type", "physical"}};
}

TEST(LightfunnelsFormat, ReadsDefaultsAndRefusesBrokenParts)
{
    const LightfunnelsProduct minimal = read<LightfunnelsProduct>(lightfunnelsJson());
    EXPECT_EQ(minimal.id, 12);
    EXPECT_EQ(minimal.sku, "");
    EXPECT_EQ(minimal.review_score, "0");
    EXPECT_EQ(minimal.review_count, "0");
    EXPECT_FALSE(minimal.enable_custom_options);
    EXPECT_TRUE(minimal.options.empty() && minimal.variants.empty() && minimal.shipping.empty());
    EXPECT_FALSE(minimal.order_bump || minimal.countdown || minimal.thumbnail || minimal.seo_description);
    EXPECT_EQ(read<LightfunnelsProduct>(minimal.toJson().value()), minimal);

    ordered_json full = lightfunnelsJson();
    full["variants_ids"] = {1.9, 2};
    full["order_bump"] = {{"id", "ob"}, {"price", nullptr}};
    full["shipping"] = ordered_json::array({{{"zone", {{"a", ordered_json::array({1, "x"})}}}}, 3, "free"});
    full["unknown"] = true;
    const LightfunnelsProduct product = read<LightfunnelsProduct>(full);
    EXPECT_EQ(product.variants_ids, (List<std::int64_t>(std::vector<std::int64_t>{1, 2})));
    ASSERT_TRUE(product.order_bump);
    EXPECT_EQ(product.order_bump->price, Number(0));
    EXPECT_EQ(product.toJson().value()["shipping"], full["shipping"]);
    EXPECT_EQ(read<LightfunnelsProduct>(product.toJson().value()), product);
    ordered_json real = full;
    real["price"] = 2000.0;
    EXPECT_EQ(read<LightfunnelsProduct>(real), product);
    EXPECT_EQ(read<LightfunnelsProduct>(real).hash(), product.hash());
    EXPECT_EQ((LightfunnelsFeature{"f1", "Fast"}.toString()), "LightfunnelsFeature(id: f1, title: Fast, description: null, image: null)");

    struct Case {
        const char* what;
        std::function<void(ordered_json&)> change;
    } cases[] = {
        {"bundle without label",
         [](ordered_json& j) {
             j["price_bundles"] = {{{"product_id", 1}, {"id", "b"}, {"quantity", 2}, {"value", 5}, {"type", "fixed"}}};
         }},
        {"bundle quantity as text",
         [](ordered_json& j) {
             j["price_bundles"] = {{{"quantity", "2"}, {"value", 5}, {"type", "fixed"}, {"label", "Duo"}}};
         }},
        {"option without label", [](ordered_json& j) { j["options"] = {{{"id", "o"}, {"options", {"S"}}}}; }},
        {"price as text", [](ordered_json& j) { j["price"] = "2000"; }},
        {"title null", [](ordered_json& j) { j["title"] = nullptr; }},
    };
    for (const auto& c : cases) {
        ordered_json json = lightfunnelsJson();
        c.change(json);
        EXPECT_THROW((void)read<LightfunnelsProduct>(json), JsonReadError) << c.what;
    }
}

TEST(LightfunnelsMapping, PricesBundlesAndNames)
{
    ordered_json json = lightfunnelsJson();
    json["compare_at_price"] = 2600;
    json["seo_description"] = std::string(300, 's');
    json["description"] = "<p>Soft</p>";
    json["price_bundles"] = {
        {{"product_id", 12}, {"id", "b1"}, {"quantity", 2}, {"value", 25}, {"type", "percentage"}, {"label", "Duo"}},
        {{"product_id", 12}, {"id", "b2"}, {"quantity", 3}, {"value", 300}, {"type", "fixed"}, {"label", ""}},
        {{"product_id", 12}, {"id", "b3"}, {"quantity", 4}, {"value", 100}, {"type", "Fixed"}, {"label", "Four"}},
        {{"product_id", 12}, {"id", "b4"}, {"quantity", 5}, {"value", 2500}, {"type", "fixed"}, {"label", "Too much"}},
    };
    const ordered_json body = lightfunnelsProductCreate(read<LightfunnelsProduct>(json), "s1").toJson().value();
    EXPECT_EQ(body["price"].dump(), "2600");
    EXPECT_EQ(body["discount"].dump(), "600");
    EXPECT_EQ(body["description"], std::string(255, 's'));
    EXPECT_EQ(body["body"], "Soft");
    EXPECT_EQ(body["sku"].get<std::string>().size(), 10u);
    // Bundles take off from the 2000 the product sells at, not from the listed 2600.
    const auto& offers = body["offers"];
    ASSERT_EQ(offers.size(), 4u);
    EXPECT_EQ(offers[0]["price"].dump(), "1500.0");
    EXPECT_EQ(offers[0]["title"], "Duo");
    EXPECT_EQ(offers[0]["minQuantity"].dump(), "2");
    EXPECT_EQ(offers[1]["price"].dump(), "1700");
    EXPECT_EQ(offers[1]["title"], offers[1]["code"]);
    EXPECT_EQ(offers[1]["code"].get<std::string>().size(), 6u);
    EXPECT_EQ(offers[2]["price"].dump(), "2000");
    EXPECT_EQ(offers[3]["price"].dump(), "0");  // never below zero
    EXPECT_EQ(offers[3]["freeShipping"], false);

    json["title"] = "";
    json["id"] = 123;
    json["compare_at_price"] = nullptr;
    json["sku"] = "LF-1";
    json["description"] = "";
    const ordered_json plain = lightfunnelsProductCreate(read<LightfunnelsProduct>(json), "s1").toJson().value();
    EXPECT_EQ(plain["name"], "123");
    EXPECT_EQ(plain["title"], "123");
    EXPECT_TRUE(plain["discount"].is_null());
    EXPECT_TRUE(plain["body"].is_null());
    EXPECT_EQ(plain["sku"], "LF-1");

    struct Price {
        ordered_json compare;
        const char* listed;
        const char* discount;
    } prices[] = {{nullptr, "2000", "null"}, {2000, "2000", "null"}, {1500, "2000", "null"}, {2600.5, "2600.5", "600.5"}};
    for (const auto& p : prices) {
        json["compare_at_price"] = p.compare;
        const ordered_json out = lightfunnelsProductCreate(read<LightfunnelsProduct>(json), "s1").toJson().value();
        EXPECT_EQ(out["price"].dump(), p.listed) << p.compare;
        EXPECT_EQ(out["discount"].dump(), p.discount) << p.compare;
    }
}

TEST(LightfunnelsMapping, ColoursOfTheFirstOption)
{
    const auto option = [](const char* type, ordered_json types) {
        return ordered_json{{"id", "o"}, {"type", type}, {"label", " Colour "},
                            {"options", {"Light Grey", "Teal", "Sand", "Bordeaux", "Navy Blue", "Pirate Gold", "Silver", "#12ab34"}},
                            {"options_types", std::move(types)}};
    };
    const ordered_json sand = ordered_json::array(
        {"junk", {{"option_id", "Sand"}, {"value", {{"r", 200}, {"g", 100}, {"b", 50}, {"a", 0.2}}}}});
    struct Case {
        const char* type;
        std::vector<ordered_json> values;  // ARGB or null; "text" for a text option
    } cases[] = {
        {"Color", {4286611584LL, 4278222976LL, 868770866LL, nullptr, 0xFF0000FFLL, 0xFFCE8428LL, nullptr, nullptr}},
        {"select", {4286611584LL, 4278222976LL, "text", "text", 0xFF0000FFLL, 0xFFCE8428LL, nullptr, nullptr}},
    };
    for (const auto& c : cases) {
        ordered_json json = lightfunnelsJson();
        json["options"] = ordered_json::array({option(c.type, sand)});
        json["variants"] = {{{"product_title", "B"}, {"id", 1}, {"uid", "v"}, {"price", 1}, {"image", "i"},
                             {"product_id", 12}, {"product_uid", "u"}, {"title", "t"}, {"product_type", "p"}}};
        const ordered_json variant = lightfunnelsProductCreate(read<LightfunnelsProduct>(json), "s1").toJson().value()["variant"];
        EXPECT_EQ(variant["name"], "Colour");
        ASSERT_EQ(variant["options"].size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            const auto& got = variant["options"][i];
            if (c.values[i] == "text") {
                EXPECT_EQ(got["type"], "text") << c.type << " " << got["name"];
                EXPECT_TRUE(got["value"].is_null());
            } else {
                EXPECT_EQ(got["type"], "color") << c.type << " " << got["name"];
                EXPECT_EQ(got["value"], c.values[i]) << c.type << " " << got["name"];
            }
        }
    }
    // No variants, or no options: no variant.
    ordered_json json = lightfunnelsJson();
    json["options"] = ordered_json::array({option("Color", ordered_json::array())});
    EXPECT_TRUE(lightfunnelsProductCreate(read<LightfunnelsProduct>(json), "s1").toJson().value()["variant"].is_null());
    // An option value that is not a text leaves the product unread: it is skipped and named
    // with the option's place, never kept to fail its import part way through a run.
    json["variants"] = {{{"product_title", "B"}, {"id", 1}, {"uid", "v"}, {"price", 1}, {"image", "i"},
                         {"product_id", 12}, {"product_uid", "u"}, {"title", "t"}, {"product_type", "p"}}};
    for (const ordered_json& value : {ordered_json(5), ordered_json{{"r", 1}}}) {
        json["options"][0]["options"] = {"Sand", value};
        const Catalogue<LightfunnelsProduct> catalogue = readCatalogue<LightfunnelsProduct>({Json::parse(json.dump())});
        EXPECT_TRUE(catalogue.products.empty()) << value.dump();
        ASSERT_EQ(catalogue.skipped.size(), 1u) << value.dump();
        const QString reason = catalogue.skipped[0].reason.in(importTexts());
        EXPECT_TRUE(reason.contains(QStringLiteral("options"))) << reason.toStdString();
    }
    // A colour description whose channels are not all numbers describes no colour: the name decides.
    json["options"][0]["options"] = {"Navy Blue", "Sand"};
    for (const ordered_json& rgb : {ordered_json{{"r", "1"}, {"g", 2}, {"b", 3}}, ordered_json{{"r", 1}, {"g", 2}, {"b", 3}, {"a", "x"}}}) {
        json["options"][0]["options_types"] = {{{"option_id", "Navy Blue"}, {"value", rgb}}, {{"option_id", "Sand"}, {"value", rgb}}};
        const ordered_json variant = lightfunnelsProductCreate(read<LightfunnelsProduct>(json), "s1").toJson().value()["variant"];
        ASSERT_EQ(variant["options"].size(), 2u) << rgb.dump();
        EXPECT_EQ(variant["options"][0]["value"], 0xFF0000FFLL) << rgb.dump();
        EXPECT_TRUE(variant["options"][1]["value"].is_null()) << rgb.dump();
    }
}

TEST(LightfunnelsLinks, SplitsTrimsAndCaps)
{
    EXPECT_EQ(lightfunnelsLinks(QStringLiteral("\n  https://lf.example/p/a//\nhttps://lf.example/p/b \n")),
              (QStringList{QStringLiteral("https://lf.example/p/a/"), QStringLiteral("https://lf.example/p/b")}));
    EXPECT_EQ(LightfunnelsService::extractProductUrl(QStringLiteral(" https://lf.example/p/a/ ")),
              QStringLiteral("https://lf.example/p/a"));
    QString many;
    for (int i = 0; i < 60; ++i)
        many += QStringLiteral("https://lf.example/p/%1\n").arg(i);
    EXPECT_EQ(lightfunnelsLinks(many).size(), kMaxLinks);
}

TEST(ImportCore, NumbersAndMessages)
{
    EXPECT_EQ(minus(Number(3000), Number(2400)).toString(), "600");
    EXPECT_EQ(minus(Number(3000.0), Number(2400)).toString(), "600.0");
    // A shop's price or compare-at price at the ends of the 64-bit range: the difference becomes a real.
    constexpr long long most = std::numeric_limits<long long>::max(), least = std::numeric_limits<long long>::min();
    EXPECT_DOUBLE_EQ(minus(Number(most), Number(-1)).toDouble(), 9223372036854775808.0);
    EXPECT_DOUBLE_EQ(minus(Number(least), Number(1)).toDouble(), -9223372036854775808.0);
    ASSERT_TRUE(positiveDifference(Number(most), Number(-2400)));
    EXPECT_GT(positiveDifference(Number(most), Number(-2400))->toDouble(), 9.2e18);
    EXPECT_FALSE(positiveDifference(Number(least), Number(2400)));
    EXPECT_EQ(atLeastZero(Number(-5)).toString(), "0");
    EXPECT_EQ(withoutQueries(QStringLiteral("Error transferring https://x.example/a?token=s3cret - 500")),
              QStringLiteral("Error transferring https://x.example/a - 500"));
    for (std::size_t length : {6u, 8u, 10u, 24u}) {
        const std::string id = newId(length);
        ASSERT_EQ(id.size(), length);
        EXPECT_TRUE(id[0] >= 'a' && id[0] <= 'z') << id;
        EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }))
            << id;
    }
    EXPECT_EQ(newUpperId(6).size(), 6u);
    EXPECT_NE(newId(8), newId(8));
}

TEST(ImportCore, NumbersWrittenAsText)
{
    // Text as a shop writes it: whole first, else a finite real; anything else reads as none.
    const struct {
        const char* text;
        const char* number;  // written form, or nullptr for none
        std::optional<std::int64_t> whole;
    } cases[] = {{" 900 ", "900", 900},      {"12.5", "12.5", 12},  {"-3.9", "-3.9", -3}, {"1e3", "1000.0", 1000},
                 {"inf", nullptr, {}},       {"-inf", nullptr, {}}, {"nan", nullptr, {}}, {"1e999", nullptr, {}},
                 {"abc", nullptr, {}},       {"", nullptr, {}},     {"9e30", "9e+30", INT64_MAX}};
    for (const auto& c : cases) {
        const std::optional<Number> number = writtenNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(number ? number->toString() : std::string("none"), c.number ? c.number : "none") << c.text;
        EXPECT_EQ(wholeNumberInText(c.text), c.whole) << c.text;
    }
    EXPECT_EQ(wholePart(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(wholePart(-7.99), -7);
}

TEST(ImportCore, ACatalogueKeepsWhatReadsAndNamesWhatDoesNot)
{
    const Json answer = Json::parse(R"([
        {"_id": "a", "name": "First"},
        {"_id": "b", "name": "  Named  ", "images": "none"},
        {"_id": "c", "name": 5, "title": "By title", "price": []},
        {"_id": 42, "name": " ", "quantity": "x"},
        "not a product",
        {"_id": " ", "id": "", "name": "", "price": []},
        {"_id": "d", "name": "Second"}
    ])");
    std::vector<Json> items;
    for (std::size_t i = 0; i < answer.size(); ++i)
        items.push_back(answer.at(i));
    const Catalogue<StoreinoProduct> read = readCatalogue<StoreinoProduct>(items);
    ASSERT_EQ(read.products.size(), 2u);
    EXPECT_EQ(read.products[0].name, "First");
    EXPECT_EQ(read.products[1].name, "Second");
    const QStringList skipped{"Named (images: expected a list, got text)", "By title (name: expected text, got a number)",
                              "42 (quantity: expected an object, got text)", "#5 (expected an object, got text)",
                              "#6 (price: expected an object, got a list)"};
    EXPECT_EQ(skippedLines(read.skipped, importTexts()), skipped) << skippedLines(read.skipped, importTexts()).join(u'|').toStdString();
    // The reason names the keys from the product down, and what was wrong in the merchant's language.
    const struct {
        const char* message;
        i18n::AppLocale locale;
        QString shown;
    } reasons[] = {
        {"YouCanProduct.meta: YouCanProductMeta.description: required value is missing or null", i18n::AppLocale::en,
         "meta.description: missing"},
        {"YouCanProduct.images[2]: YouCanProductImage: expected an object, got text", i18n::AppLocale::en,
         "images[2]: expected an object, got text"},
        {"YouCanProduct.images[2]: YouCanProductImage: expected an object, got text", i18n::AppLocale::fr,
         "images[2]\u202f: un objet attendu, du texte reçu"},
        {"YouCanProduct.meta: YouCanProductMeta.description: required value is missing or null", i18n::AppLocale::ar,
         "meta.description: مفقود"},
        {"LightfunnelsProduct.price: expected a number, got null", i18n::AppLocale::ar,
         "price: المتوقع رقم، والموجود قيمة فارغة"},
        // A failure of another shape names no English of the program's.
        {"HTTP 404: not found", i18n::AppLocale::fr, "valeur illisible"},
        {"LightfunnelsProduct.created_at: not a date-time: \"x\"", i18n::AppLocale::en, "created_at: unreadable value"},
    };
    for (const auto& r : reasons)
        EXPECT_EQ(readFailureReason(QString::fromUtf8(r.message)).in(importTexts(r.locale)), r.shown) << r.message;
    // A name too long for a message is cut.
    EXPECT_EQ(unreadProductName(Json::parse(R"({"name": ")" + std::string(300, 'n') + R"("})"), 0).size(), 80);
}

ordered_json woocommerceJson()
{
    return {{"id", 7.5}, {"name", "Shirt"}, {"slug", "shirt"}, {"type", "simple"}, {"permalink", "https://shop.example/p/shirt"},
            {"sku", "SH-1"}, {"short_description", std::string(270, 's')}, {"description", "<h2>Shirt</h2><p>Soft</p>"},
            {"on_sale", true},
            {"prices", {{"price", " 900 "}, {"regular_price", "1200"}, {"sale_price", "900"}, {"currency_code", "DZD"},
                        {"currency_symbol", "DA"}, {"currency_minor_unit", 0}, {"currency_decimal_separator", ","},
                        {"currency_thousand_separator", "."}, {"currency_prefix", ""}, {"currency_suffix", " DA"}}},
            {"price_html", "<span>900</span>"},
            {"images", {{{"id", 1}, {"src", "https://shop.example/a.png"}, {"thumbnail", "t"}, {"srcset", ""}, {"sizes", ""},
                         {"name", "a"}, {"alt", ""}}}},
            {"categories", ordered_json::array()},
            {"attributes",
             {{{"id", 1}, {"name", "Size"}, {"has_variations", false}, {"terms", {{{"id", 1}, {"name", "M"}, {"slug", "m"}}}}},
              {{"id", 2}, {"name", " Color "}, {"has_variations", true},
               {"terms", {{{"id", 2}, {"name", "Red"}, {"slug", "red"}}, {{"id", 3}, {"name", " "}, {"slug", "x"}}}}}}},
            {"has_options", true}, {"is_purchasable", true}, {"is_in_stock", true}, {"is_on_backorder", false},
            {"low_stock_remaining", "few"}, {"sold_individually", false},
            {"add_to_cart", {{"text", "Add"}, {"description", "d"}, {"url", "u"}, {"minimum", 1}, {"maximum", 9}, {"multiple_of", 1}}}};
}

TEST(WooCommerceFormat, ReadsStrictlyAndRoundTrips)
{
    const WooCommerceProduct product = read<WooCommerceProduct>(woocommerceJson());
    EXPECT_EQ(product.id, 7);
    EXPECT_TRUE(product.tags.empty() && product.variations.empty());
    EXPECT_EQ(product.average_rating, "0");
    EXPECT_EQ(read<WooCommerceProduct>(product.toJson().value()), product);
    EXPECT_EQ((WooCommerceProductTag{3, "Sale", "sale"}.toString()), "WooCommerceProductTag(id: 3, name: Sale, slug: sale)");
    for (const auto& change : std::vector<std::function<void(ordered_json&)>>{
             [](ordered_json& j) { j["id"] = "7"; }, [](ordered_json& j) { j.erase("images"); },
             [](ordered_json& j) { j["prices"]["price"] = 900; }, [](ordered_json& j) { j["images"] = {1}; },
             [](ordered_json& j) { j["prices"]["currency_minor_unit"] = "2"; }}) {
        ordered_json json = woocommerceJson();
        change(json);
        EXPECT_THROW((void)read<WooCommerceProduct>(json), JsonReadError) << json.dump().substr(0, 40);
    }
}

TEST(WooCommerceMapping, PricesAttributesAndTexts)
{
    ordered_json json = woocommerceJson();
    json["short_description"] = "<p onclick=\"x()\">Nice <a href=\"javascript:x()\">link</a></p><script>x()</script>" +
                                std::string(270, 's');
    const ordered_json body = woocommerceProductCreate(read<WooCommerceProduct>(json), "s1").toJson().value();
    EXPECT_EQ(body["price"].dump(), "1200");
    EXPECT_EQ(body["discount"].dump(), "300");
    EXPECT_EQ(body["sku"], "SH-1");
    EXPECT_EQ(body["photoUrl"], "https://shop.example/a.png");
    EXPECT_EQ(body["body"], "Shirt\n-----\n\nSoft");
    const std::string description = body["description"];
    EXPECT_EQ(QString::fromStdString(description).size(), 255);
    EXPECT_EQ(description.rfind("<p>Nice <a>link</a></p>", 0), 0u) << description;
    EXPECT_EQ(body["variant"]["name"], "Color");
    EXPECT_EQ(body["variant"]["view"], "chips");
    EXPECT_EQ(body["variant"]["options"][0]["name"], "Red");
    EXPECT_EQ(body["variant"]["options"][1]["name"], body["variant"]["options"][1]["sku"]);
    EXPECT_EQ(body["variant"]["options"][1]["type"], "text");

    // Prices come in minor units; the list shows price − discount, the selling price.
    struct Price {
        bool onSale;
        const char* price;
        const char* regular;
        ordered_json minorUnit;  // null: the key is absent
        const char* sentPrice;
        const char* discount;
    } prices[] = {{true, "900", "1200", 0, "1200", "300"},     {false, "900", "1200", 0, "900", "null"},
                  {true, "900", "n/a", 0, "900", "null"},      {true, "12.5", "20", 0, "20", "7.5"},
                  {true, "abc", "10", 0, "10", "10"},          {true, "900", "800", 0, "900", "null"},
                  {true, "900", "900", 0, "900", "null"},      {false, "1105", "1105", 2, "11.05", "null"},
                  {true, "1105", "1500", 2, "15", "3.95"},     {true, "1100", "1500", 2, "15", "4"},
                  {false, "1999", "1999", 3, "1.999", "null"}, {false, "1105", "1105", nullptr, "1105", "null"},
                  {false, "1105", "1105", -2, "1105", "null"}};
    for (const auto& p : prices) {
        ordered_json priced = woocommerceJson();
        priced["on_sale"] = p.onSale;
        priced["prices"]["price"] = p.price;
        priced["prices"]["regular_price"] = p.regular;
        if (p.minorUnit.is_null())
            priced["prices"].erase("currency_minor_unit");
        else
            priced["prices"]["currency_minor_unit"] = p.minorUnit;
        const ordered_json out = woocommerceProductCreate(read<WooCommerceProduct>(priced), "s1").toJson().value();
        EXPECT_EQ(out["price"].dump(), p.sentPrice) << p.price << " / " << p.minorUnit;
        EXPECT_EQ(out["discount"].dump(), p.discount) << p.price << " " << p.regular << " / " << p.minorUnit;
    }
    ordered_json bare = woocommerceJson();
    bare["name"] = "";
    bare["images"] = ordered_json::array();
    bare["attributes"] = ordered_json::array();
    bare["description"] = "";
    bare["short_description"] = "";
    const ordered_json out = woocommerceProductCreate(read<WooCommerceProduct>(bare), "s1").toJson().value();
    EXPECT_EQ(out["name"], "7");
    EXPECT_TRUE(out["photoUrl"].is_null());
    EXPECT_TRUE(out["variant"].is_null());
    EXPECT_TRUE(out["body"].is_null());
    EXPECT_EQ(out["description"], "");
}

TEST(WooCommerceService, AddressesAndHosts)
{
    struct Case {
        const char* typed;
        bool exact;
        const char* host;  // nullptr: refused
    } cases[] = {
        {"  https://shop.example/  ", false, "shop.example"},
        {"https://shop.example/boutique/", false, "shop.example"},
        {"https://shop.example/boutique/", true, "shop.example/boutique"},
        {"https://shop.example:8443/boutique?x=1", true, "shop.example/boutique"},
        {"shop.example/boutique", true, "shop.example/boutique"},
        {"shop.example", false, "shop.example"},
        {"https://", false, nullptr},
    };
    for (const auto& c : cases) {
        try {
            const QString formatted = WooCommerceService::formatUrl(QString::fromUtf8(c.typed), c.exact);
            const QString host = WooCommerceService::extractDomain(formatted, c.exact);
            ASSERT_TRUE(c.host) << c.typed << " gave " << host.toStdString();
            EXPECT_EQ(host, QString::fromUtf8(c.host)) << c.typed;
        } catch (const SelvoError&) {
            EXPECT_FALSE(c.host) << c.typed;
        }
    }
}

TEST(StoreinoFormat, ReadsLeniently)
{
    const StoreinoProduct bare = read<StoreinoProduct>({{"name", "A"}});
    EXPECT_EQ(bare.id.size(), 24u);
    EXPECT_NE(read<StoreinoProduct>({{"name", "A"}}).id, bare.id);  // a fresh id per read
    EXPECT_FALSE(bare.price || bare.quantity || bare.seo);
    EXPECT_TRUE(bare.images.empty() && bare.options.empty() && bare.variants.empty() && bare.collections.empty() &&
                bare.tags.empty());

    struct IdCase {
        ordered_json id;
        std::string read;  // empty: generated
    } ids[] = {{123, "123"}, {"   ", ""}, {" x ", " x "}, {nullptr, ""}};
    for (const auto& c : ids) {
        const std::string id = read<StoreinoProduct>({{"_id", c.id}, {"name", "A"}}).id;
        if (c.read.empty())
            EXPECT_EQ(id.size(), 24u) << c.id.dump();
        else
            EXPECT_EQ(id, c.read);
    }

    struct PriceCase {
        ordered_json sale;
        double read;
    } prices[] = {{"1500", 1500}, {"abc", 0}, {nullptr, 0}, {1500, 1500}, {12.5, 12.5}, {true, 0}};
    for (const auto& c : prices)
        EXPECT_EQ(read<StoreinoPrice>({{"salePrice", c.sale}}).salePrice, c.read) << c.sale.dump();

    struct StockCase {
        ordered_json instock;
        std::int64_t read;
    } stocks[] = {{"7.9", 7}, {7.9, 7}, {-2.5, -2}, {"12", 12}, {"x", 0}, {ordered_json::array(), 0}};
    for (const auto& c : stocks)
        EXPECT_EQ(read<StoreinoQuantity>({{"instock", c.instock}}).instock, c.read) << c.instock.dump();
    EXPECT_EQ(read<StoreinoQuantity>(ordered_json::object()).max, 10000);

    struct FlagCase {
        ordered_json unavailable;
        bool read;
    } flags[] = {{"FALSE", false}, {"0", false}, {"no", true}, {2, true}, {0, false}, {nullptr, false}, {true, true}};
    for (const auto& c : flags)
        EXPECT_EQ(read<StoreinoVariant>({{"name", "v"}, {"unavailable", c.unavailable}}).unavailable, c.read)
            << c.unavailable.dump();

    EXPECT_TRUE(read<StoreinoProduct>({{"name", "A"}, {"tags", nullptr}}).tags.empty());
    for (const ordered_json& broken :
         {ordered_json{{"slug", "a"}}, ordered_json{{"name", "A"}, {"images", {{{"title", "t"}}}}},
          ordered_json{{"name", "A"}, {"slug", 5}}, ordered_json{{"name", "A"}, {"price", 5}},
          ordered_json{{"name", "A"}, {"seo", {{"title", 3}}}}})
        EXPECT_THROW((void)read<StoreinoProduct>(broken), JsonReadError) << broken.dump();
    // Keys the import never uses keep their default when they hold something else.
    const StoreinoProduct odd = read<StoreinoProduct>(
        {{"name", "A"}, {"tags", {1}}, {"metadata", {1, 2}}, {"collections", "all"}, {"seo", {{"keywords", "a,b"}}},
         {"options", {{{"name", "Size"}, {"values", "S,M"}, {"key", 4}}}}, {"quantity", {{"unit", 1}}}});
    EXPECT_TRUE(odd.tags.empty() && odd.collections.empty() && odd.seo->keywords.empty() && odd.options[0].values.empty());
    EXPECT_FALSE(odd.metadata || odd.options[0].key || odd.quantity->unit);
}

TEST(StoreinoFormat, WritesItsOwnKeysAndPrintsFieldNames)
{
    const StoreinoProduct product =
        read<StoreinoProduct>({{"_id", "p1"}, {"name", "A"}, {"reference", "R"}, {"quantity", {{"default", 3}}}});
    const ordered_json written = ordered_json::parse(product.toJson().dump());
    EXPECT_EQ(written["_id"], "p1");
    EXPECT_EQ(written["reference"], "R");
    EXPECT_EQ(written["quantity"]["default"], 3);
    EXPECT_FALSE(written.contains("id") || written.contains("sku"));
    EXPECT_EQ(read<StoreinoProduct>(written), product);
    EXPECT_EQ(StoreinoPrice{}.toString().rfind("StoreinoPrice(buyingPrice: ", 0), 0u);
    EXPECT_NE(StoreinoQuantity{}.toString().find("default_: 1"), std::string::npos);
}

TEST(StoreinoMapping, PricesTextsAndStatus)
{
    struct PriceCase {
        ordered_json price;
        std::string sent;
        std::string discount;  // empty: none
    } cases[] = {{{{"salePrice", 1500}, {"comparePrice", 2000}}, "2000", "500"},
                 {{{"salePrice", 1500}, {"comparePrice", 0}}, "1500", ""},
                 {{{"salePrice", 1500}, {"comparePrice", 1500}}, "1500", ""},
                 {{{"salePrice", 1500.9}}, "1500", ""},
                 {{{"salePrice", 1500.2}, {"comparePrice", 1500.7}}, "1500", ""},
                 {nullptr, "0", ""}};
    for (const auto& c : cases) {
        const ProductCreate out = storeinoProductCreate(read<StoreinoProduct>({{"name", "A"}, {"price", c.price}}), "s1");
        EXPECT_EQ(out.price->toString(), c.sent) << c.price.dump();
        EXPECT_EQ(out.discount ? out.discount->toString() : std::string(), c.discount) << c.price.dump();
    }

    const ProductCreate plain = storeinoProductCreate(
        read<StoreinoProduct>({{"name", ""}, {"slug", "shirt"}, {"status", "publish"}, {"productType", "GIFT"},
                               {"seo", {{"title", ""}, {"description", std::string(300, 'd')}}},
                               {"description", "<p onclick=\"x()\">Body</p><script>x()</script>"},
                               {"quantity", {{"instock", 0}}}}),
        "s1");
    EXPECT_EQ(plain.name, "no name");
    EXPECT_EQ(plain.title, "no name");
    EXPECT_EQ(plain.slug->size(), 11u);
    EXPECT_EQ(plain.slug->rfind("shirt", 0), 0u);
    EXPECT_EQ(plain.description->size(), 255u);
    EXPECT_EQ(plain.status, ProductStatus::draft);
    EXPECT_EQ(plain.type, ProductType::physical);
    EXPECT_FALSE(plain.stock);
    EXPECT_EQ(*plain.body, "<p>Body</p>");
    EXPECT_FALSE(plain.sku);

    const ProductCreate full = storeinoProductCreate(
        read<StoreinoProduct>({{"_id", "p9"}, {"name", "Lamp"}, {"reference", "R-1"}, {"type", "simple"},
                               {"status", "PUBLISH"}, {"productType", "DIGITAL"}, {"quantity", {{"instock", 4}}},
                               {"images", {{{"src", "https://cdn.example/a.png"}}, {{"src", "https://cdn.example/b.png"}}}}}),
        "s1");
    EXPECT_EQ(full.slug->size(), 30u);
    EXPECT_EQ(*full.photoUrl, "https://cdn.example/a.png");
    EXPECT_EQ(full.media.size(), 2u);
    EXPECT_EQ(full.status, ProductStatus::published);
    EXPECT_EQ(full.type, ProductType::digital);
    EXPECT_EQ(full.stock->toString(), "4");
    EXPECT_EQ(ordered_json::parse(full.metadata.dump()),
              (ordered_json{{"storeinoProductId", "p9"}, {"storeinoReference", "R-1"}, {"storeinoType", "simple"}}));
}

TEST(StoreinoMapping, TheFirstOptionMakesTheVariant)
{
    const ordered_json variants = {
        {{"name", " Red "}, {"imageId", "i2"}, {"price", {{"salePrice", 1200.8}}}, {"quantity", {{"instock", 3}}}},
        {{"name", "  "}, {"imageId", "nowhere"}, {"price", {{"salePrice", 0.5}}}},
        {{"name", "Blue"}, {"price", {{"salePrice", 900}, {"comparePrice", 1200.9}}}}};
    const ordered_json images = {{{"_id", "i1"}, {"src", "https://cdn.example/1.png"}},
                                 {{"_id", "i2"}, {"src", "https://cdn.example/2.png"}}};
    EXPECT_FALSE(storeinoVariant(read<StoreinoProduct>({{"name", "A"}, {"variants", variants}})));
    EXPECT_FALSE(storeinoVariant(read<StoreinoProduct>({{"name", "A"}, {"options", {{{"name", "Colour"}}}}})));

    const auto colour = storeinoVariant(read<StoreinoProduct>(
        {{"name", "A"}, {"options", {{{"name", " Colour "}, {"style", "COLOR"}}}}, {"variants", variants}}));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->name, "Colour");
    EXPECT_EQ(colour->view, ProductVariantView::list);
    ASSERT_EQ(colour->options.size(), 3u);
    EXPECT_EQ(colour->options[0].name, "Red");
    EXPECT_EQ(colour->options[0].type, VariantOptionType::color);
    EXPECT_TRUE(colour->options[0].value.isNull());
    EXPECT_EQ(colour->options[0].price->toString(), "1200");
    EXPECT_EQ(colour->options[0].stock->toString(), "3");
    EXPECT_EQ(colour->options[1].name, *colour->options[1].sku);  // a blank name takes the code
    EXPECT_FALSE(colour->options[1].price || colour->options[1].stock);
    EXPECT_FALSE(colour->options[0].discount);
    // An option on sale is listed at its compare price less the reduction, like the product.
    EXPECT_EQ(colour->options[2].price->toString(), "1200");
    EXPECT_EQ(colour->options[2].discount->toString(), "300");

    const auto pictures = storeinoVariant(read<StoreinoProduct>(
        {{"name", "A"}, {"options", {{{"name", ""}, {"style", "IMAGE"}}}}, {"variants", variants}, {"images", images}}));
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->name.size(), 10u);
    EXPECT_EQ(pictures->view, ProductVariantView::chips);
    EXPECT_EQ(pictures->options[0].type, VariantOptionType::image);
    EXPECT_EQ(pictures->options[0].value.dump(), "\"https://cdn.example/2.png\"");
    EXPECT_TRUE(pictures->options[1].value.isNull());
}

ordered_json foorwebJson()
{
    return {{"name", "Lamp"}, {"sku", ""}, {"price", "1500"}, {"image", ""}, {"gallery", ordered_json::array()}};
}

TEST(FoorwebFormat, ReadsDefaultsAndLenientNumbers)
{
    const FoorwebProduct bare = read<FoorwebProduct>(foorwebJson());
    EXPECT_EQ(bare.id.size(), 24u);
    EXPECT_FALSE(bare.oldPrice || bare.galleryDz || bare.galleryServerDz || bare.timeStamp);
    EXPECT_TRUE(bare.options.empty() && bare.offers.empty());
    EXPECT_EQ(bare.numbreOrders, 0);
    EXPECT_EQ(bare.review, 5);
    EXPECT_EQ(bare.show, "0");
    EXPECT_TRUE(bare.delevery);

    struct Change {
        const char* key;
        ordered_json value;
        std::function<bool(const FoorwebProduct&)> holds;
    } changes[] = {
        {"review", "4.6", [](const FoorwebProduct& p) { return p.review == 4; }},
        {"review", "good", [](const FoorwebProduct& p) { return p.review == 5; }},
        {"review", 3.9, [](const FoorwebProduct& p) { return p.review == 3; }},
        {"numbreOrders", "12", [](const FoorwebProduct& p) { return p.numbreOrders == 12; }},
        {"show", nullptr, [](const FoorwebProduct& p) { return p.show == "0"; }},
        {"delevery", "FALSE", [](const FoorwebProduct& p) { return !p.delevery; }},
        {"delevery", "no", [](const FoorwebProduct& p) { return p.delevery; }},
        {"oldPrice", nullptr, [](const FoorwebProduct& p) { return !p.oldPrice; }},
        {"galleryDz", ordered_json::array(), [](const FoorwebProduct& p) { return p.galleryDz && p.galleryDz->empty(); }},
        {"timeStamp", {{"_seconds", 1000}, {"_nanoseconds", 500000000}},
         [](const FoorwebProduct& p) { return p.timeStamp->microsecondsSinceEpoch() == 1000500000; }},
        {"timeStamp", {{"_seconds", 1000}}, [](const FoorwebProduct& p) { return p.timeStamp->microsecondsSinceEpoch() == 1000000000; }},
        {"timeStamp", ordered_json::object(), [](const FoorwebProduct& p) { return p.timeStamp->microsecondsSinceEpoch() == 0; }},
        {"timeStamp", {{"_nanoseconds", 1500000}}, [](const FoorwebProduct& p) { return p.timeStamp->microsecondsSinceEpoch() == 2000; }},
        {"offers", {{{"title", "2"}, {"qty", "3"}}}, [](const FoorwebProduct& p) { return p.offers[0].qty.dump() == "\"3\""; }},
        {"options", {{{"title", "T"}}}, [](const FoorwebProduct& p) { return p.options[0].color == "0"; }},
    };
    for (const auto& c : changes) {
        ordered_json json = foorwebJson();
        json[c.key] = c.value;
        EXPECT_TRUE(c.holds(read<FoorwebProduct>(json))) << c.key << " " << c.value.dump();
    }

    for (const auto& change : std::vector<std::function<void(ordered_json&)>>{
             [](ordered_json& j) { j["price"] = 1500; }, [](ordered_json& j) { j.erase("gallery"); },
             [](ordered_json& j) { j["gallery"] = {1}; }, [](ordered_json& j) { j["oldPrice"] = 1200; },
             [](ordered_json& j) { j["offers"] = {{{"title", 2}}}; },
             [](ordered_json& j) { j["options"] = {{{"title", "T"}, {"colorOption", {{{"color", "#fff"}}}}}}; }}) {
        ordered_json json = foorwebJson();
        change(json);
        EXPECT_THROW((void)read<FoorwebProduct>(json), JsonReadError) << json.dump();
    }
    // Keys the import never uses keep their default when they hold something else.
    for (const auto& change : std::vector<std::function<void(ordered_json&)>>{
             [](ordered_json& j) { j["timeStamp"] = "2024"; }, [](ordered_json& j) { j["timeStamp"] = {{"_seconds", "1"}}; },
             [](ordered_json& j) { j["timeStamp"] = {{"_seconds", 9000000000000000}}; },
             [](ordered_json& j) { j["show"] = 1; }, [](ordered_json& j) { j["comment"] = 5; },
             [](ordered_json& j) { j["galleryDz"] = "x"; }, [](ordered_json& j) { j["category_id"] = 12; }}) {
        ordered_json plain = foorwebJson();
        plain["id"] = "f1";
        ordered_json json = plain;
        change(json);
        EXPECT_EQ(read<FoorwebProduct>(json), read<FoorwebProduct>(plain)) << json.dump();
    }
    ordered_json odd = foorwebJson();
    odd["offers"] = {{{"title", "x"}, {"deleveryoffre", "yes"}}};
    odd["options"] = {{{"title", "T"}, {"color", 3}, {"option2", false}}};
    const FoorwebProduct oddRead = read<FoorwebProduct>(odd);
    EXPECT_FALSE(oddRead.offers[0].deleveryoffre);
    EXPECT_EQ(oddRead.options[0].color, "0");
    EXPECT_FALSE(oddRead.options[0].option2);

    // Written back with its own keys; without a time stamp it reads back equal.
    ordered_json json = foorwebJson();
    json["galleryDz"] = ordered_json::array();
    const FoorwebProduct product = read<FoorwebProduct>(json);
    const ordered_json written = ordered_json::parse(product.toJson().dump());
    EXPECT_EQ(written["galleryDz"], ordered_json::array());
    EXPECT_TRUE(written["galleryServerDz"].is_null());
    EXPECT_TRUE(written.contains("short") && written.contains("numbreOrders"));
    EXPECT_EQ(read<FoorwebProduct>(written), product);
    EXPECT_EQ(product.toString().rfind("FoorwebProduct(id: ", 0), 0u);
}

TEST(FoorwebService, TakesTheShopNameOfItsAddress)
{
    EXPECT_EQ(FoorwebService::extractSubdomain(QStringLiteral("https://Boutique.FOORWEB.com/p/1?x=2")),
              QStringLiteral("boutique"));
    for (const char* refused : {"boutique.foorweb.com", "https://foorweb.com", "https://www.boutique.foorweb.com",
                                "https://boutique.shop.com", ""})
        EXPECT_THROW((void)FoorwebService::extractSubdomain(QString::fromLatin1(refused)), SelvoError) << refused;
}

TEST(FoorwebMapping, PricesVariantsAndOffers)
{
    struct PriceCase {
        ordered_json price;
        ordered_json oldPrice;
        std::string sent;
        std::string discount;
    } cases[] = {{"1000", "1500", "1500", "500"}, {"1000", "800", "1000", ""}, {"1000", nullptr, "1000", ""},
                 {"1000", "1000", "1000", ""},
                 {"abc", "1200", "1200", "1200"}, {" 1500.50 ", nullptr, "1500.5", ""}};
    for (const auto& c : cases) {
        ordered_json json = foorwebJson();
        json["price"] = c.price;
        json["oldPrice"] = c.oldPrice;
        const ProductCreate out = foorwebProductCreate(read<FoorwebProduct>(json), "s1");
        EXPECT_EQ(out.price->toString(), c.sent) << c.price.dump();
        EXPECT_EQ(out.discount ? out.discount->toString() : std::string(), c.discount) << c.price.dump();
    }

    ordered_json json = foorwebJson();
    json["_id"] = "ignored";
    json["id"] = "fw-1";
    json["name"] = "";
    json["short"] = std::string(300, 's');
    json["gallery"] = {"https://cdn.example/1.png", "https://cdn.example/2.png"};
    json["options"] = {{{"title", " Couleur "},
                        {"colorOption",
                         {{{"option", "Rouge"}, {"color", "#FF0000"}}, {{"option", "Vert"}, {"color", "00FF00"}},
                          {{"option", "Court"}, {"color", "#F00"}}, {{"option", " "}},
                          {{"option", "Faux"}, {"color", "GGGGGG"}}}}},
                       {{"title", "Taille"}}};
    json["offers"] = {{{"title", "Deux"}, {"price", 2500}, {"qty", "3"}}, {{"title", ""}}};
    const ProductCreate out = foorwebProductCreate(read<FoorwebProduct>(json), "s1");
    EXPECT_EQ(out.name, "no name");
    EXPECT_EQ(out.title, "no name");
    EXPECT_EQ(out.sku->size(), 9u);
    EXPECT_EQ(out.sku->front(), '-');
    EXPECT_EQ(out.description->size(), 255u);
    EXPECT_EQ(out.media.size(), 2u);
    EXPECT_EQ(out.status, ProductStatus::draft);
    EXPECT_EQ(ordered_json::parse(out.metadata.dump()), (ordered_json{{"foorwebProductId", "fw-1"}}));
    EXPECT_NE(foorwebProductCreate(read<FoorwebProduct>(json), "s1").sku, out.sku);

    ASSERT_TRUE(out.variant);
    EXPECT_EQ(out.variant->name, "Couleur");
    EXPECT_EQ(out.variant->view, ProductVariantView::chips);
    ASSERT_EQ(out.variant->options.size(), 5u);
    const auto& o = out.variant->options;
    EXPECT_EQ(o[0].type, VariantOptionType::color);
    EXPECT_EQ(o[0].value.dump(), "4294901760");
    EXPECT_EQ(o[1].value.dump(), "4278255360");
    EXPECT_EQ(o[2].type, VariantOptionType::color);
    EXPECT_TRUE(o[2].value.isNull());
    EXPECT_EQ(o[3].type, VariantOptionType::text);
    EXPECT_EQ(o[3].name, *o[3].sku);
    EXPECT_EQ(o[4].type, VariantOptionType::color);
    EXPECT_TRUE(o[4].value.isNull());

    ASSERT_TRUE(out.offers);
    ASSERT_EQ(out.offers->size(), 2u);
    EXPECT_EQ((*out.offers)[0].price->toString(), "2500");
    EXPECT_EQ((*out.offers)[0].minQuantity->toString(), "3");
    EXPECT_EQ((*out.offers)[1].price->toString(), "0");
    EXPECT_FALSE((*out.offers)[1].minQuantity);
    EXPECT_EQ((*out.offers)[1].title, (*out.offers)[1].code);
    EXPECT_FALSE(foorwebProductCreate(read<FoorwebProduct>(foorwebJson()), "s1").offers);
}

ProductCreate mappedOnto(const YouCanProduct& p) { return youcanProductCreate(p, "s1"); }
ProductCreate mappedOnto(const LightfunnelsProduct& p) { return lightfunnelsProductCreate(p, "s1"); }
ProductCreate mappedOnto(const WooCommerceProduct& p) { return woocommerceProductCreate(p, "s1"); }
ProductCreate mappedOnto(const StoreinoProduct& p) { return storeinoProductCreate(p, "s1"); }
ProductCreate mappedOnto(const FoorwebProduct& p) { return foorwebProductCreate(p, "s1"); }

// One product read as the fetch reads an answer, then mapped; none when it was skipped.
template <class P>
std::optional<ordered_json> mapped(P, const ordered_json& item)
{
    const Catalogue<P> read = readCatalogue<P>({Json::parse(item.dump())});
    if (read.products.empty()) {
        ADD_FAILURE() << "skipped: " << read.skipped.at(0).reason.in(importTexts()).toStdString();
        return std::nullopt;
    }
    return mappedOnto(read.products[0]).toJson().value();
}

// Each platform's answer in the shape of its public documentation (only the
// documented keys, many the import never reads left out) and a full answer
// whose unused keys hold something unexpected: every product reads, none is
// skipped, and the list will show the price the shop sells at.
TEST(ImportFormats, LeanAndOddAnswersImportEveryProduct)
{
    ordered_json youcanOdd = youcanJson();
    youcanOdd.erase("has_related_products");
    youcanOdd["related_products"] = "none";
    youcanOdd["variants_count"] = "3";
    youcanOdd["images"][0]["variations"] = ordered_json::array();
    ordered_json woocommerceOdd = woocommerceJson();
    for (const char* key : {"type", "price_html", "categories", "is_on_backorder", "sold_individually"})
        woocommerceOdd.erase(key);
    woocommerceOdd["add_to_cart"] = {{"text", "Add"}, {"description", "d"}};
    woocommerceOdd["tags"] = "sale";
    woocommerceOdd["average_rating"] = 4.5;
    ordered_json lightfunnelsOdd = lightfunnelsJson();
    lightfunnelsOdd["compare_at_price"] = 2600;
    lightfunnelsOdd["review_score"] = 4.5;
    lightfunnelsOdd["reviews"] = {{{"name", "Amina"}}};
    lightfunnelsOdd["variants"] = {{{"id", 1}, {"price", 2000}}};
    lightfunnelsOdd["shipping"] = "free";
    struct Case {
        const char* source;
        std::function<std::optional<ordered_json>()> body;
        const char* price;
        const char* discount;
    } cases[] = {
        {"YouCan lean",
         [&] {
             return mapped(YouCanProduct{},
                           {{"id", "p1"}, {"name", "Lamp"}, {"slug", "lamp"}, {"public_url", "https://s.youcan.shop/lamp"},
                            {"thumbnail", "https://cdn.example/l.png"}, {"description", "<p>Warm</p>"}, {"price", 6900},
                            {"compare_at_price", 8500}, {"variant_options", ordered_json::array()},
                            {"meta", {{"title", "Lamp"}, {"description", "Short"}}},
                            {"images", {{{"id", "i1"}, {"url", "https://cdn.example/l.png"}}}}});
         },
         "8500", "1600"},
        {"YouCan odd", [&] { return mapped(YouCanProduct{}, youcanOdd); }, "3000", "600"},
        {"Lightfunnels lean",
         [&] {
             return mapped(LightfunnelsProduct{},
                           {{"id", 101}, {"title", "Bag"}, {"description", "<p>Bag</p>"}, {"price", 2000},
                            {"compare_at_price", 2600}, {"thumbnail", "https://cdn.example/b.png"},
                            {"images", {"https://cdn.example/b.png"}}});
         },
         "2600", "600"},
        {"Lightfunnels odd", [&] { return mapped(LightfunnelsProduct{}, lightfunnelsOdd); }, "2600", "600"},
        {"WooCommerce lean",
         [&] {
             return mapped(
                 WooCommerceProduct{},
                 {{"id", 34}, {"name", "Pennant"}, {"parent", 0}, {"variation", ""},
                  {"permalink", "https://shop.example/product/pennant/"}, {"sku", "pennant"},
                  {"short_description", "<p>A pennant.</p>"}, {"description", "<p>A pennant to hang.</p>"}, {"on_sale", true},
                  {"prices", {{"price", "1105"}, {"regular_price", "1500"}, {"sale_price", "1105"}, {"price_range", nullptr},
                              {"currency_code", "GBP"}, {"currency_symbol", "£"}, {"currency_minor_unit", 2},
                              {"currency_decimal_separator", "."}, {"currency_thousand_separator", ","},
                              {"currency_prefix", "£"}, {"currency_suffix", ""}}},
                  {"average_rating", "0"}, {"review_count", 0},
                  {"images", {{{"id", 57}, {"src", "https://shop.example/pennant.jpg"}, {"thumbnail", "https://shop.example/pennant-s.jpg"},
                               {"srcset", ""}, {"sizes", ""}, {"name", "pennant.jpg"}, {"alt", ""}}}},
                  {"has_options", false}, {"is_purchasable", true}, {"is_in_stock", true}, {"low_stock_remaining", nullptr},
                  {"add_to_cart", {{"text", "Buy product"}, {"description", "Buy product"}}}});
         },
         "15", "3.95"},
        {"WooCommerce odd", [&] { return mapped(WooCommerceProduct{}, woocommerceOdd); }, "1200", "300"},
        {"Storeino lean",
         [&] {
             return mapped(StoreinoProduct{}, {{"_id", "st1"}, {"name", "Robe"}, {"slug", "robe"},
                                               {"price", {{"salePrice", 1500}, {"comparePrice", 2000}}},
                                               {"images", {{{"src", "https://cdn.example/r.png"}}}}});
         },
         "2000", "500"},
        {"Storeino odd",
         [&] {
             return mapped(StoreinoProduct{}, {{"_id", "st2"}, {"name", "Robe"}, {"price", {{"salePrice", "1500"}}},
                                               {"tags", "robe,blue"}, {"collections", {{{"slug", "x"}}}},
                                               {"metadata", "none"}, {"seo", {{"keywords", 3}, {"hide", "no"}}}});
         },
         "1500", "null"},
        {"Foorweb lean",
         [&] {
             return mapped(FoorwebProduct{}, {{"id", "fw1"}, {"name", "Lampe"}, {"sku", "L"}, {"price", "1000"},
                                              {"oldPrice", "1500"}, {"image", "https://cdn.example/f.png"},
                                              {"gallery", {"https://cdn.example/f.png"}}});
         },
         "1500", "500"},
        {"Foorweb odd",
         [&] {
             ordered_json odd = foorwebJson();
             odd["timeStamp"] = "2024-01-01";
             odd["show"] = true;
             odd["user"] = {{"id", 1}};
             return mapped(FoorwebProduct{}, odd);
         },
         "1500", "null"},
    };
    for (const Case& c : cases) {
        const std::optional<ordered_json> body = c.body();
        ASSERT_TRUE(body) << c.source;
        EXPECT_EQ((*body)["price"].dump(), c.price) << c.source;
        EXPECT_EQ((*body)["discount"].dump(), c.discount) << c.source;
    }
}

}  // namespace
}  // namespace selvo::ui::import
