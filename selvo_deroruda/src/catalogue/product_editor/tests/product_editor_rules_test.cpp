// The editor's pure rules and save bodies, as tables.
#include "selvo/core/model/update_body.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_rules.h"
#include "selvo_deroruda/src/storefront/template_doc/template_data.h"
#include "selvo/core/model/merge.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <nlohmann/json.hpp>

namespace selvo::ui {
namespace {

using namespace product_editor;

TEST(ProductEditorRulesTest, NumberFieldsAndThePriceAfterDiscount)
{
    struct Case {
        const char* text;
        std::optional<std::string> parsed;  // the number's text form
    };
    for (const Case& c : std::initializer_list<Case>{{"1500", "1500"}, {" 12 ", "12"}, {"1500.0", "1500.0"}, {"-1", "-1"},
                                                     {"12.5", "12.5"}, {"", std::nullopt}, {"   ", std::nullopt},
                                                     {"abc", std::nullopt}, {"12,5", std::nullopt}, {"inf", std::nullopt}}) {
        const auto parsed = parseFormNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed ? std::optional<std::string>(parsed->toString()) : std::nullopt, c.parsed) << c.text;
    }
    EXPECT_EQ(priceAfterDiscount(1500, Number(200)).toString(), "1300");
    EXPECT_EQ(priceAfterDiscount(1500, std::nullopt).toString(), "1500");
    EXPECT_EQ(priceAfterDiscount(Number(1500.0), std::nullopt).toString(), "1500.0");
    EXPECT_EQ(priceAfterDiscount(100, Number(250)).toString(), "-150");  // nothing keeps it above zero
    EXPECT_EQ(priceAfterDiscount(Number(10.5), Number(2)).toString(), "8.5");
    // Figures at the 64-bit edge come out as reals rather than wrapping.
    EXPECT_EQ(priceAfterDiscount(Number(9223372036854775807LL), Number(-1)).toDouble(), 9223372036854775808.0);
    EXPECT_EQ(priceAfterDiscount(Number(-9223372036854775807LL), Number(10)).toDouble(), -9223372036854775817.0);
}

TEST(ProductEditorRulesTest, MainPhotoSlugAndMediaOrder)
{
    const std::vector<std::string> media{"a", "b", "c"};
    EXPECT_EQ(mainPhotoUrl(std::nullopt, media), "a");
    EXPECT_EQ(mainPhotoUrl(std::string("b"), media), "b");
    EXPECT_EQ(mainPhotoUrl(std::string("gone"), media), std::nullopt);  // removed main image: none, though others remain
    EXPECT_EQ(mainPhotoUrl(std::nullopt, {}), std::nullopt);

    EXPECT_EQ(slugFromBar(QStringLiteral("  Hello_World -- 2024! "), QStringLiteral("x")), QStringLiteral("hello-world"));
    EXPECT_EQ(slugFromBar(QStringLiteral("   "), QStringLiteral("fallback")), QStringLiteral("fallback"));
    EXPECT_EQ(slugFromBar(QStringLiteral("2024!!"), QStringLiteral("x")), QString());

    struct Move {
        int from, to;
        std::vector<std::string> expected;
    };
    for (const Move& m : std::initializer_list<Move>{{3, 1, {"c", "a", "b"}},
                                                     {1, 3, {"b", "c", "a"}},
                                                     {2, 0, media},   // onto the add cell: unchanged
                                                     {0, 2, media},   // the add cell never moves
                                                     {2, 2, media},
                                                     {4, 1, media}})  // out of range
        EXPECT_EQ(moveMediaCell(media, m.from, m.to), m.expected) << m.from << "->" << m.to;

    EXPECT_EQ(mediaColumnsFor(499), 3);
    EXPECT_EQ(mediaColumnsFor(500), 4);
    EXPECT_EQ(mediaColumnsFor(959), 4);
    EXPECT_EQ(mediaColumnsFor(960), 5);
}

TEST(ProductEditorRulesTest, OnlySafeAddressesAndFolders)
{
    for (const char* url : {"https://cdn.example.com/a.png", "http://127.0.0.1:3333/api/v1/storage/a.png", "http://localhost/a.png"})
        EXPECT_TRUE(isAllowedMediaUrl(QString::fromUtf8(url))) << url;
    for (const char* url : {"http://cdn.example.com/a.png", "file:///etc/passwd", "data:image/png;base64,AAAA",
                            "javascript:alert(1)", "ftp://host/a.png", "", "https://"})
        EXPECT_FALSE(isAllowedMediaUrl(QString::fromUtf8(url))) << url;
    EXPECT_EQ(productUploadFolder(QStringLiteral("p1")), QStringLiteral("products/p1"));
    for (const char* id : {"", "../etc", "a/b", "a\\b", ".."})
        EXPECT_EQ(productUploadFolder(QString::fromUtf8(id)), std::nullopt) << id;
}

TEST(ProductEditorRulesTest, TheCreateBodyCarriesEveryKeyInOrder)
{
    ProductEditorValues values;
    values.name = "Shoe";
    const ProductCreate payload = productCreateOf(values, "id1", "shoe", "s1");
    const auto json = payload.toJson().value();
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> expected{"id", "name", "slug", "decoration", "photoUrl", "media", "storeId",
                                            "shippingMethodId", "shippingPriceId", "categoryId", "category", "title",
                                            "description", "body", "sku", "barcode", "price", "cost", "discount", "stock",
                                            "variant", "offers", "addons", "integrationsData", "status", "type", "metadata"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(json["category"].is_null());
    EXPECT_EQ(json["body"], "");
    EXPECT_EQ(json["price"], 0);
    EXPECT_EQ(json["status"], "published");
    EXPECT_EQ(json["type"], "physical");
    EXPECT_EQ(json["metadata"], nlohmann::ordered_json::object());
    EXPECT_EQ(json["storeId"], "s1");
}

TEST(ProductEditorRulesTest, TheUpdateBodyClearsWhatTheEditorCleared)
{
    struct Case {
        const char* what;
        std::function<void(ProductEditorValues&)> change;
        std::vector<std::string> nullKeys;
        std::vector<std::string> absentKeys;
    };
    const std::vector<std::string> eleven{"shippingMethodId", "shippingPriceId", "variant", "offers", "addons", "discount",
                                          "stock", "sku", "barcode", "category", "categoryId"};
    const Case cases[] = {
        {"bare product", [](ProductEditorValues&) {}, eleven,
         {"id", "title", "cost", "description", "decoration", "photoUrl"}},
        {"with a category", [](ProductEditorValues& v) { v.categoryId = "c1"; },
         {"shippingMethodId", "category"}, {"title"}},
        {"stock cleared, cost cleared", [](ProductEditorValues& v) {
             v.stock.reset();
             v.cost = Number(0);
         }, {"stock"}, {}},
    };
    for (const Case& c : cases) {
        ProductEditorValues values;
        values.name = "Shoe";
        values.body.reset();
        c.change(values);
        const auto body = toUpdateJson(productUpdateOf(values, "shoe", "s1")).value();
        for (const std::string& key : c.nullKeys)
            EXPECT_TRUE(body.contains(key) && body[key].is_null()) << c.what << ": " << key;
        for (const std::string& key : c.absentKeys)
            EXPECT_FALSE(body.contains(key)) << c.what << ": " << key;
        EXPECT_EQ(body.contains("categoryId") && body["categoryId"].is_null(), !values.categoryId) << c.what;
    }
    ProductEditorValues costCleared;
    costCleared.cost = Number(0);
    EXPECT_EQ(toUpdateJson(productUpdateOf(costCleared, "s", "s1")).value()["cost"], 0);
}

TEST(ProductEditorRulesTest, TheSaveSendsOnlyWhatTheFormChanged)
{
    ProductEditorValues base;
    base.name = "Shoe";
    base.stock = Number(5);
    base.sku = "SH-1";
    base.categoryId = "c1";
    base.metadata = JsonMap{{"a", Json(1)}};
    base.media = {"p1.png", "p2.png"};
    base.photoUrl = "p1.png";
    base.decoration = Json::object({{"badge", Json("new")}});
    struct Case {
        const char* what;
        std::function<void(ProductEditorValues&)> change;
        std::vector<std::string> sent;       // besides storeId, with their values
        std::vector<std::string> nullKeys;   // sent as null
    };
    const Case cases[] = {
        {"nothing", [](ProductEditorValues&) {}, {}, {}},
        {"the name", [](ProductEditorValues& v) { v.name = "Boot"; }, {"name"}, {}},
        {"stock and status", [](ProductEditorValues& v) {
             v.stock = Number(7);
             v.status = ProductStatus::draft;
         }, {"stock", "status"}, {}},
        {"sku cleared", [](ProductEditorValues& v) { v.sku.reset(); }, {}, {"sku"}},
        {"another category", [](ProductEditorValues& v) { v.categoryId = "c2"; }, {"categoryId"}, {"category"}},
        {"no category", [](ProductEditorValues& v) { v.categoryId.reset(); }, {}, {"category", "categoryId"}},
        {"metadata", [](ProductEditorValues& v) { v.metadata = v.metadata.with("b", Json(2)); }, {"metadata"}, {}},
        {"the main picture removed", [](ProductEditorValues& v) { v.media = {"p2.png"}; }, {"media"}, {"photoUrl"}},
        {"every picture removed", [](ProductEditorValues& v) {
             v.media.clear();
             v.photoUrl.reset();
         }, {"media"}, {"photoUrl"}},
        {"the decoration cleared", [](ProductEditorValues& v) { v.decoration = Json(); }, {}, {"decoration"}},
    };
    for (const Case& c : cases) {
        ProductEditorValues mine = base;
        c.change(mine);
        const auto body = toUpdateJson(productChangesOf(base, "shoe", mine, "shoe", "s1")).value();
        std::vector<std::string> expected{"storeId"};
        expected.insert(expected.end(), c.sent.begin(), c.sent.end());
        expected.insert(expected.end(), c.nullKeys.begin(), c.nullKeys.end());
        std::vector<std::string> keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys.push_back(it.key());
        std::sort(keys.begin(), keys.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected) << c.what;
        for (const std::string& key : c.nullKeys)
            EXPECT_TRUE(body[key].is_null()) << c.what << ": " << key;
        for (const std::string& key : c.sent)
            EXPECT_FALSE(body[key].is_null()) << c.what << ": " << key;
    }
    EXPECT_EQ(toUpdateJson(productChangesOf(base, "shoe", base, "boot", "s1")).value()["slug"], "boot");
}

// A variant tree changed here laid over the tree the server holds at save:
// written as "name:stock" per option, a child level in brackets.
TEST(ProductEditorRulesTest, TheVariantTreeMergesOptionByOptionOntoTheServersCopy)
{
    const auto option = [](std::string name, int stock, std::optional<ProductVariant> child = std::nullopt) {
        ProductVariantOption made{.name = std::move(name), .stock = Number(stock)};
        if (child)
            made.child = Box<ProductVariant>(*child);
        return made;
    };
    const auto level = [](std::string name, std::vector<ProductVariantOption> options) {
        return ProductVariant{.name = std::move(name), .options = List<ProductVariantOption>(std::move(options))};
    };
    const std::function<std::string(const std::optional<ProductVariant>&)> text = [&](const std::optional<ProductVariant>& v) {
        if (!v)
            return std::string("none");
        std::string out = v->name + "(";
        for (const ProductVariantOption& o : v->options) {
            out += o.name + ":" + (o.stock ? o.stock->toString() : "-");
            if (o.child)
                out += "[" + text(*o.child) + "]";
            out += " ";
        }
        return out + ")";
    };
    const ProductVariant sizes = level("Size", {option("S", 2), option("M", 3)});
    const ProductVariant base = level("Color", {option("Red", 4, sizes), option("Blue", 3)});
    // The teammate's: Blue's stock 7, M's stock 5, a Green option.
    const ProductVariant theirs =
        level("Color", {option("Red", 4, level("Size", {option("S", 2), option("M", 5)})), option("Blue", 7), option("Green", 1)});
    struct Case {
        const char* what;
        std::optional<ProductVariant> mine;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing changed here", base, text(theirs)},
        {"S's stock here", level("Color", {option("Red", 4, level("Size", {option("S", 9), option("M", 3)})), option("Blue", 3)}),
         "Color(Red:4[Size(S:9 M:5 )] Blue:7 Green:1 )"},
        {"the level renamed, Blue removed, White added here",
         level("Colour", {option("Red", 4, sizes), option("White", 6)}), "Colour(Red:4[Size(S:2 M:5 )] Green:1 White:6 )"},
        {"the sizes removed here", level("Color", {option("Red", 4), option("Blue", 3)}), "Color(Red:4 Blue:7 Green:1 )"},
        {"reordered here", level("Color", {option("Blue", 3), option("Red", 4, sizes)}), "Color(Blue:7 Red:4[Size(S:2 M:5 )] Green:1 )"},
        {"cleared here", std::nullopt, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(variantOver(base, c.mine, theirs)), c.expected) << c.what;
    EXPECT_EQ(text(variantOver(std::nullopt, base, theirs)), text(base)) << "made here";

    // Options the teammate deleted: one changed here is left out, or refused so
    // the change is not lost unseen; one left alone or removed here is no loss.
    const ProductVariant withoutBlue = level("Color", {option("Red", 4, sizes)});
    const ProductVariant withoutM = level("Color", {option("Red", 4, level("Size", {option("S", 2)})), option("Blue", 3)});
    struct Gone {
        const char* what;
        ProductVariant mine, theirs;
        std::string dropped;
        bool refused;
    };
    const Gone gone[] = {
        {"Blue's stock here, Blue deleted there", level("Color", {option("Red", 4, sizes), option("Blue", 8)}), withoutBlue,
         "Color(Red:4[Size(S:2 M:3 )] )", true},
        {"M's stock here, M deleted there",
         level("Color", {option("Red", 4, level("Size", {option("S", 2), option("M", 6)})), option("Blue", 3)}), withoutM,
         "Color(Red:4[Size(S:2 )] Blue:3 )", true},
        {"Red's stock here, Blue deleted there", level("Color", {option("Red", 5, sizes), option("Blue", 3)}), withoutBlue,
         "Color(Red:5[Size(S:2 M:3 )] )", false},
        {"Blue removed here and there", withoutBlue, withoutBlue, "Color(Red:4[Size(S:2 M:3 )] )", false},
    };
    for (const Gone& c : gone) {
        EXPECT_EQ(text(variantOver(base, c.mine, c.theirs)), c.dropped) << c.what;
        if (c.refused)
            EXPECT_THROW((void)variantOver(base, c.mine, c.theirs, model::GoneEdit::refuse), model::EntryGone) << c.what;
        else
            EXPECT_EQ(text(variantOver(base, c.mine, c.theirs, model::GoneEdit::refuse)), c.dropped) << c.what;
    }
}

// The offers and add-ons go entry by entry the same way: one changed here that
// the teammate deleted is refused when the save asks for it.
TEST(ProductEditorRulesTest, AnOfferOrAddOnChangedHereAndDeletedThereIsRefused)
{
    ProductEditorValues base;
    base.offers = List<ProductOffer>{ProductOffer{.code = "o1", .price = Number(100)}, ProductOffer{.code = "o2", .price = Number(200)}};
    base.addons = List<ProductAddon>{ProductAddon{.title = "Box", .price = Number(50)}};
    using Change = std::function<void(ProductEditorValues&)>;
    struct Case {
        const char* what;
        Change mine, theirs;
        bool refused;
    };
    const Case cases[] = {
        {"o1's price here, o1 deleted there",
         [](auto& v) { v.offers = List<ProductOffer>{ProductOffer{.code = "o1", .price = Number(90)}, (*v.offers)[1]}; },
         [](auto& v) { v.offers = List<ProductOffer>{(*v.offers)[1]}; }, true},
        {"Box's price here, Box deleted there",
         [](auto& v) { v.addons = List<ProductAddon>{ProductAddon{.title = "Box", .price = Number(60)}}; },
         [](auto& v) { v.addons = List<ProductAddon>(); }, true},
        {"o2 removed here, o1 deleted there", [](auto& v) { v.offers = List<ProductOffer>{(*v.offers)[0]}; },
         [](auto& v) { v.offers = List<ProductOffer>{(*v.offers)[1]}; }, false},
    };
    for (const Case& c : cases) {
        ProductEditorValues mine = base;
        c.mine(mine);
        ProductEditorValues theirs = base;
        c.theirs(theirs);
        EXPECT_NO_THROW((void)listsOver(base, mine, theirs)) << c.what;
        if (c.refused)
            EXPECT_THROW((void)listsOver(base, mine, theirs, model::GoneEdit::refuse), model::EntryGone) << c.what;
        else
            EXPECT_NO_THROW((void)listsOver(base, mine, theirs, model::GoneEdit::refuse)) << c.what;
    }
}

// `base` with `change` made to it.
ProductEditorValues changedFrom(const ProductEditorValues& base, const std::function<void(ProductEditorValues&)>& change)
{
    ProductEditorValues changed = base;
    change(changed);
    return changed;
}

// A fresh copy heard while the form holds changes: an option, offer or add-on
// changed here that the copy deleted stays on the form, and the save over that
// copy refuses it; other changes show and save merged, also after a second copy.
TEST(ProductEditorRulesTest, AFreshCopyKeepsAnEntryChangedHereThatItDeletedForTheSaveToRefuse)
{
    const auto option = [](std::string name, int stock, std::vector<ProductVariantOption> sizes = {}) {
        ProductVariantOption made{.name = std::move(name), .stock = Number(stock)};
        if (!sizes.empty())
            made.child = Box<ProductVariant>(ProductVariant{.name = "Size", .options = List<ProductVariantOption>(std::move(sizes))});
        return made;
    };
    const auto colours = [](std::vector<ProductVariantOption> options) {
        return ProductVariant{.name = "Color", .options = List<ProductVariantOption>(std::move(options))};
    };
    const auto offers = [](int first, int second) {
        return List<ProductOffer>{ProductOffer{.code = "o1", .price = Number(first)}, ProductOffer{.code = "o2", .price = Number(second)}};
    };
    ProductEditorValues base;
    base.variant = colours({option("Red", 4, {option("S", 2), option("M", 3)}), option("Blue", 3)});
    base.offers = offers(100, 200);
    base.addons = List<ProductAddon>{ProductAddon{.title = "Box", .price = Number(50)}};
    using Change = std::function<void(ProductEditorValues&)>;
    struct Case {
        const char* what;
        Change mine, theirs;
        Change saved;  // from the base, the form showing the same; none: the save refuses
    };
    const Case cases[] = {
        {"Blue's stock here, Blue deleted there",
         [&](auto& v) { v.variant = colours({option("Red", 4, {option("S", 2), option("M", 3)}), option("Blue", 8)}); },
         [&](auto& v) { v.variant = colours({option("Red", 4, {option("S", 2), option("M", 3)})}); }, {}},
        {"M's stock here, M deleted there",
         [&](auto& v) { v.variant = colours({option("Red", 4, {option("S", 2), option("M", 6)}), option("Blue", 3)}); },
         [&](auto& v) { v.variant = colours({option("Red", 4, {option("S", 2)}), option("Blue", 3)}); }, {}},
        {"o1's price here, o1 deleted there", [&](auto& v) { v.offers = offers(90, 200); },
         [](auto& v) { v.offers = List<ProductOffer>{(*v.offers)[1]}; }, {}},
        {"Box's price here, Box deleted there",
         [](auto& v) { v.addons = List<ProductAddon>{ProductAddon{.title = "Box", .price = Number(60)}}; },
         [](auto& v) { v.addons = List<ProductAddon>(); }, {}},
        {"Red's stock here; Blue's stock and o2's price there",
         [&](auto& v) { v.variant = colours({option("Red", 5, {option("S", 2), option("M", 3)}), option("Blue", 3)}); },
         [&](auto& v) {
             v.variant = colours({option("Red", 4, {option("S", 2), option("M", 3)}), option("Blue", 7)});
             v.offers = offers(100, 250);
         },
         [&](auto& v) {
             v.variant = colours({option("Red", 5, {option("S", 2), option("M", 3)}), option("Blue", 7)});
             v.offers = offers(100, 250);
         }},
        {"o2 removed and Blue deleted here; o2's price and Red's stock there",
         [&](auto& v) {
             v.variant = colours({option("Red", 4, {option("S", 2), option("M", 3)})});
             v.offers = List<ProductOffer>{(*v.offers)[0]};
         },
         [&](auto& v) {
             v.variant = colours({option("Red", 6, {option("S", 2), option("M", 3)}), option("Blue", 3)});
             v.offers = offers(100, 250);
         },
         [&](auto& v) {
             v.variant = colours({option("Red", 6, {option("S", 2), option("M", 3)})});
             v.offers = List<ProductOffer>{(*v.offers)[0]};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProductEditorValues mine = changedFrom(base, c.mine);
        const ProductEditorValues theirs = changedFrom(base, c.theirs);
        const std::set<std::string> edited = differingFields(base, mine);
        const ProductEditorValues shown = refreshedValues(base, mine, theirs, edited);
        const ProductEditorValues rebased = refreshedBase(base, mine, theirs);
        if (!c.saved) {
            EXPECT_THROW((void)listsOver(rebased, shown, theirs, model::GoneEdit::refuse), model::EntryGone);
            continue;
        }
        ProductEditorValues expected = base;
        c.saved(expected);
        EXPECT_TRUE(shown == expected);
        EXPECT_TRUE(listsOver(rebased, shown, theirs, model::GoneEdit::refuse) == expected);
        // A second copy, Blue's stock (where there is a Blue) changed again there.
        ProductEditorValues again = theirs;
        std::vector<ProductVariantOption> options(again.variant->options.begin(), again.variant->options.end());
        if (options.size() == 2)
            options[1].stock = Number(9);
        again.variant->options = List<ProductVariantOption>(options);
        const ProductEditorValues shownAgain = refreshedValues(rebased, shown, again, edited);
        const ProductEditorValues saved = listsOver(refreshedBase(rebased, shown, again), shownAgain, again, model::GoneEdit::refuse);
        if (expected.variant->options.size() == 2) {  // a Blue kept here takes the new stock
            std::vector<ProductVariantOption> colours(expected.variant->options.begin(), expected.variant->options.end());
            colours[1].stock = Number(9);
            expected.variant->options = List<ProductVariantOption>(colours);
        }
        EXPECT_TRUE(shownAgain == expected);
        EXPECT_TRUE(saved == expected);
    }
}

TEST(ProductEditorRulesTest, TheMetadataMergesOntoTheServersCopy)
{
    const JsonMap base{{"kept", Json(1)}, {"edited", Json(1)}, {"removed", Json(1)}};
    const JsonMap mine{{"kept", Json(1)}, {"edited", Json(2)}, {"added", Json(2)}};
    const JsonMap theirs{{"kept", Json(3)}, {"edited", Json(3)}, {"removed", Json(1)}, {"theirs", Json(3)}};
    EXPECT_EQ(*changedMembersOver(base, mine, theirs),
              (nlohmann::ordered_json{{"kept", 3}, {"edited", 2}, {"theirs", 3}, {"added", 2}}));
    EXPECT_EQ(*changedMembersOver(JsonMap(), mine, JsonMap()), *mine);
}

// The product's own storefront template lives in its metadata as one value:
// changed on both sides, it merges node by node rather than going whole.
TEST(ProductEditorRulesTest, TheProductTemplateInTheMetadataMergesNodeByNode)
{
    const auto doc = [](int a, int b, bool withB = true) {
        nlohmann::ordered_json nodes = nlohmann::ordered_json::array(
            {{{"type", "box"}, {"instanceId", "a"}, {"props", {{"v", a}}}}});
        if (withB)
            nodes.push_back({{"type", "box"}, {"instanceId", "b"}, {"props", {{"v", b}}}});
        return Json(nlohmann::ordered_json{
            {"pages", {{"landing_page", {{"props", nlohmann::ordered_json::object()}, {"sections", {{"main", {{"components", nodes}}}}}}}}},
            {"props", nlohmann::ordered_json::object()}});
    };
    const auto meta = [](Json document, int other = 1) {
        return JsonMap{{"templateData", std::move(document)}, {"other", Json(other)}};
    };
    const auto unreadable = [](const Json& document) {
        nlohmann::ordered_json out = *document;
        out["pages"]["broken"] = "not a page";
        return Json(std::move(out));
    };
    const auto read = [](const JsonMap& metadata) { return template_doc::TemplateData::fromJson(metadata["templateData"]); };
    const JsonMap base = meta(doc(1, 1));
    const struct {
        const char* what;
        JsonMap mine, theirs;
        std::optional<JsonMap> merged;  // none: refused
    } cases[] = {
        {"other nodes on each side", meta(doc(2, 1)), meta(doc(1, 3), 5), meta(doc(2, 3), 5)},
        {"changed here only", meta(doc(2, 1)), meta(doc(1, 1), 5), meta(doc(2, 1), 5)},
        {"changed there only", meta(doc(1, 1), 4), meta(doc(1, 3)), meta(doc(1, 3), 4)},
        {"one node both changed", meta(doc(2, 1)), meta(doc(3, 1)), meta(doc(2, 1))},
        {"their document unreadable", meta(doc(2, 1)), meta(Json("broken")), meta(doc(2, 1))},
        {"their document an object that does not read", meta(doc(2, 1)), meta(unreadable(doc(1, 3))),
         meta(doc(2, 1))},
        {"a node changed here, removed there", meta(doc(1, 2)), meta(doc(1, 1, false)), std::nullopt},
    };
    for (const auto& c : cases) {
        if (!c.merged) {
            EXPECT_THROW((void)productMetadataOver(base, c.mine, c.theirs), model::EntryGone) << c.what;
            continue;
        }
        const JsonMap merged = productMetadataOver(base, c.mine, c.theirs);
        EXPECT_EQ(merged["other"], (*c.merged)["other"]) << c.what;
        EXPECT_EQ(read(merged), read(*c.merged)) << c.what;
    }
}

// A fresh copy of the product reaching an open editor: a field the user left
// takes the server's value, one the user edited keeps theirs, and the save
// after it sends only the user's changes.
TEST(ProductEditorRulesTest, AFreshCopyFillsOnlyTheFieldsTheUserLeft)
{
    ProductEditorValues base;
    base.name = "Shoe";
    base.price = Number(900);
    base.stock = Number(5);
    base.metadata = JsonMap{{"a", Json(1)}};
    base.integrationsData = IntegrationsData{.paymentMethodData = PaymentMethodData{.enabled = true}};
    using Change = std::function<void(ProductEditorValues&)>;
    struct Case {
        const char* what;
        Change mine;
        std::set<std::string> typedOnly;  // typed in without changing the value
        Change theirs;
        Change expected;  // the form afterwards, from the user's values
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"nothing edited: the server's stock", [](auto&) {}, {}, [](auto& v) { v.stock = Number(2); },
         [](auto& v) { v.stock = Number(2); }, {}},
        {"the price edited, the stock changed elsewhere", [](auto& v) { v.price = Number(1500); }, {},
         [](auto& v) { v.stock = Number(2); }, [](auto& v) { v.stock = Number(2); }, {"price"}},
        {"both changed the price: the user's stays", [](auto& v) { v.price = Number(1500); }, {},
         [](auto& v) { v.price = Number(1200); }, [](auto&) {}, {"price"}},
        {"the price typed back to its loaded value", [](auto&) {}, {"price"}, [](auto& v) { v.price = Number(1200); },
         [](auto&) {}, {"price"}},
        {"the stock cleared by the user, set elsewhere", [](auto& v) { v.stock.reset(); }, {},
         [](auto& v) { v.stock = Number(2); }, [](auto&) {}, {"stock"}},
        {"the name edited, the status changed elsewhere", [](auto& v) { v.name = "Boot"; }, {},
         [](auto& v) { v.status = ProductStatus::draft; }, [](auto& v) { v.status = ProductStatus::draft; }, {"name"}},
        {"a metadata key each", [](auto& v) { v.metadata = v.metadata.with("mine", Json(2)); }, {},
         [](auto& v) { v.metadata = v.metadata.with("theirs", Json(3)); },
         [](auto& v) { v.metadata = v.metadata.with("theirs", Json(3)); }, {"metadata"}},
        {"an integration each", [](auto& v) { v.integrationsData->metaPixelData = MetaPixelData{}; }, {},
         [](auto& v) { v.integrationsData->googleSheetsData = GoogleSheetsData{.sheetId = "tab2"}; },
         [](auto& v) { v.integrationsData->googleSheetsData = GoogleSheetsData{.sheetId = "tab2"}; },
         {"integrationsData"}},
        {"an integration removed here, another set elsewhere",
         [](auto& v) { v.integrationsData->paymentMethodData.reset(); }, {},
         [](auto& v) { v.integrationsData->metaPixelData = MetaPixelData{}; },
         [](auto& v) { v.integrationsData->metaPixelData = MetaPixelData{}; }, {"integrationsData"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProductEditorValues mine = base;
        c.mine(mine);
        ProductEditorValues theirs = base;
        c.theirs(theirs);
        std::set<std::string> edited = differingFields(base, mine);
        edited.insert(c.typedOnly.begin(), c.typedOnly.end());
        const ProductEditorValues next = refreshedValues(base, mine, theirs, edited);
        ProductEditorValues expected = mine;
        c.expected(expected);
        EXPECT_TRUE(next == expected);
        const auto body = toUpdateJson(productChangesOf(theirs, "shoe", next, "shoe", "s1")).value();
        std::vector<std::string> keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            if (it.key() != "storeId")
                keys.push_back(it.key());
        EXPECT_EQ(keys, c.sent);
    }

    // Every field the user edited keeps its value.
    ProductEditorValues all;
    all.name = "x";
    all.decoration = Json::object({{"k", Json(1)}});
    all.photoUrl = "p";
    all.media = {"m"};
    all.title = "t";
    all.description = "d";
    all.body = "b";
    all.sku = "s";
    all.barcode = "c";
    all.price = Number(1);
    all.discount = Number(1);
    all.stock = Number(1);
    all.cost = Number(1);
    all.status = ProductStatus::draft;
    all.type = ProductType::digital;
    all.metadata = JsonMap{{"k", Json(1)}};
    all.integrationsData = IntegrationsData{};
    all.shippingMethodId = "sm";
    all.shippingPriceId = "sp";
    all.categoryId = "c";
    all.variant = ProductVariant{};
    all.offers = List<ProductOffer>{};
    all.addons = List<ProductAddon>{};
    all.productTemplateEnabled = true;
    const ProductEditorValues untouched;
    EXPECT_TRUE(refreshedValues(untouched, all, untouched, differingFields(untouched, all)) == all);
}

}  // namespace
}  // namespace selvo::ui
