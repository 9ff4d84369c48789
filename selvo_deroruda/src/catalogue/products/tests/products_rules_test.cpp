// The products list's pure decisions: filters, paging and merging, the row
// synchronisation, the cells, the copy payload and the embed snippets.
#include "selvo/core/endpoints.h"
#include "selvo/core/model/parse.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/catalogue/products/product_list_filters.h"
#include "selvo_deroruda/src/catalogue/products/products_list_rules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QTimeZone>

#include <set>

namespace selvo::ui {
namespace {

using namespace products_list;

Product productOf(const std::string& id, const std::string& extra = {})
{
    const std::string text = R"({"id":")" + id + R"(","createdAt":"2024-07-01T10:00:00.000Z","updatedAt":"2024-07-01T10:00:00.000Z",)"
                           + R"("slug":")" + id + R"(-slug","name":"Product )" + id + R"(","media":[],"storeId":"s1","price":100)"
                           + (extra.empty() ? "" : "," + extra) + "}";
    return parseModel<Product>(text);
}

std::vector<Product> productsOf(const std::vector<std::string>& ids)
{
    std::vector<Product> out;
    for (const auto& id : ids)
        out.push_back(productOf(id));
    return out;
}

SavedFilter savedFilter()
{
    return SavedFilter{"f1", "Cheap", Json::parse(R"({"filtering":{"condition":"and","filters":[{"field":"price","operation":"lt","value":10}]}})")};
}

TEST(ProductListFiltersTest, QueryParameters)
{
    const DateTime midnightPlusOne = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 2), QTime(0, 0), QTimeZone(3600)));
    struct Case {
        const char* name;
        ProductListFilters filters;
        std::optional<std::string> search;
        const char* expected;
    };
    const Case cases[] = {
        {"empty", {}, std::nullopt, "{}"},
        {"empty search", {}, std::string(), "{}"},
        {"one status", {.statuses = {ProductStatus::published}}, std::nullopt, R"({"status":"published"})"},
        {"two statuses", {.statuses = {ProductStatus::draft, ProductStatus::archived}}, std::nullopt,
         R"({"status":["draft","archived"]})"},
        {"excluded status", {.statuses = {ProductStatus::draft}, .excludeStatuses = {ProductStatus::archived}}, std::nullopt,
         R"({"status":["draft","!archived"]})"},
        {"empty category", {.categoryId = std::string()}, std::nullopt, "{}"},
        {"category and search as typed", {.categoryId = std::string("c1")}, std::string(" a+b "),
         R"({"categoryId":"c1","q":" a+b "})"},
        {"bounds in UTC", {.createdAfter = midnightPlusOne}, std::nullopt, R"({"createdAfter":"2024-05-01T23:00:00.000Z"})"},
        {"saved filter replaces the rest",
         {.statuses = {ProductStatus::draft}, .categoryId = std::string("c1"), .savedFilter = savedFilter()}, std::string("x"),
         R"({"braxo":"{\"filtering\":{\"condition\":\"and\",\"filters\":[{\"field\":\"price\",\"operation\":\"lt\",\"value\":10}]}}","q":"x"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filters.toQueryParams(c.search).dump(), c.expected) << c.name;
    EXPECT_EQ(SelvoWithIncludes::withKeys().dump(), R"({"with":["lor"]})");
}

TEST(ProductListFiltersTest, TheRowTestLooksAtStatusAndFiveTextFields)
{
    const Product shoes = productOf("p1", R"("name":"Running SHOES","status":"published")");
    const Product bySku = productOf("p2", R"("name":"Boots","sku":"shoe-42","status":"draft")");
    const Product byDescription = productOf("p3", R"("name":"Hat","description":"Fits every Shoe rack","status":"published")");
    const Product accented = productOf("p4", R"("name":"Robe d'ÉTÉ","status":"published")");
    const Product none = productOf("p5", R"("name":"Scarf","status":"published")");
    struct Case {
        const char* name;
        ProductListFilters filters;
        std::optional<std::string> search;
        std::vector<std::string> expected;
    };
    const std::vector<Product> all{shoes, bySku, byDescription, accented, none};
    const Case cases[] = {
        {"no search", {}, std::nullopt, {"p1", "p2", "p3", "p4", "p5"}},
        {"any case over name, sku, description", {}, std::string("Shoe"), {"p1", "p2", "p3"}},
        {"the id", {}, std::string("P5"), {"p5"}},
        {"the slug", {}, std::string("p4-SL"), {"p4"}},
        {"beyond ASCII", {}, std::string("été"), {"p4"}},
        {"status first", {.statuses = {ProductStatus::draft}}, std::string("shoe"), {"p2"}},
        {"status kept under a saved filter", {.statuses = {ProductStatus::published}, .savedFilter = savedFilter()}, std::nullopt,
         {"p1", "p3", "p4", "p5"}},
        {"category and dates act on the server only", {.categoryId = std::string("c9")}, std::nullopt, {"p1", "p2", "p3", "p4", "p5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsOf(c.filters.applyTo(all, c.search)), c.expected) << c.name;
}

TEST(ProductListFiltersTest, CopiesClearOnlyThroughTheirResetFlags)
{
    const ProductListFilters withSaved{.statuses = {ProductStatus::draft},
                                       .excludeStatuses = {ProductStatus::archived},
                                       .categoryId = std::string("c1"),
                                       .savedFilter = savedFilter()};
    const ProductListFilters moved = withSaved.copyWith({.categoryId = std::string("c2")});
    EXPECT_EQ(moved.categoryId, "c2");
    EXPECT_EQ(moved.savedFilter, savedFilter());
    EXPECT_TRUE(moved.excludeStatuses.empty());
    EXPECT_EQ(moved.statuses, withSaved.statuses);
    EXPECT_FALSE(withSaved.copyWith({.resetSavedFilter = true}).savedFilter);
    EXPECT_FALSE(withSaved.clearCategories().categoryId);
    EXPECT_TRUE(withSaved.clearStatuses().statuses.empty());
    const ProductListFilters dated{.createdAfter = DateTime::nowUtc(), .createdBefore = DateTime::nowUtc()};
    EXPECT_EQ(dated.clearDates(), ProductListFilters{});
}

TEST(ProductsListRulesTest, Paging)
{
    struct Case {
        const char* name;
        std::optional<PageEnvelope> envelope;
        bool more;
        std::int64_t next;
    };
    const Case cases[] = {
        {"nothing yet", std::nullopt, false, 0},
        {"first of 45", PageEnvelope{45, 1, 20}, true, 2},
        {"second of 45", PageEnvelope{45, 2, 20}, true, 3},
        {"third of 45", PageEnvelope{45, 3, 20}, false, 4},
        {"exactly 40", PageEnvelope{40, 2, 20}, false, 3},
        {"bare list", PageEnvelope{std::nullopt, std::nullopt, std::nullopt}, true, 2},
        {"no total", PageEnvelope{std::nullopt, 1, 20}, false, 2},
        {"counts whose product leaves 64 bits", PageEnvelope{30, std::int64_t(1) << 40, std::int64_t(1) << 40}, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasMorePages(c.envelope), c.more) << c.name;
        if (c.envelope && c.more) {
            EXPECT_EQ(nextPage(*c.envelope), c.next) << c.name;
        }
    }
}

TEST(ProductsListRulesTest, MergingPagesAndNotifications)
{
    std::vector<Product> loaded = productsOf({"a", "b", "c"});
    appendPage(loaded, productsOf({"c", "d", "a", "e"}));
    EXPECT_EQ(idsOf(loaded), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    Product elsewhere = productOf("x");
    elsewhere.storeId = "s2";
    EXPECT_FALSE(insertCreated(loaded, elsewhere, "s1"));
    EXPECT_TRUE(insertCreated(loaded, productOf("n"), "s1"));
    EXPECT_EQ(idsOf(loaded).front(), "n");

    // A found copy replaces the row unless the row holds a later write; the row's report stays.
    loaded[2] = productOf("b", R"("updatedAt":"2024-07-01T10:00:02.000Z","name":"Held")");
    loaded[2].lor = LiteOrdersReport{.totalOrders = 3};
    const struct {
        const char* name;
        const char* updatedAt;  // empty: unstamped
        const char* shown;
        bool changed;
    } founds[] = {
        {"Earlier", "2024-07-01T10:00:01.000Z", "Held", false},
        {"Same", "2024-07-01T10:00:02.000Z", "Same", true},
        {"Later", "2024-07-01T10:00:03.000Z", "Later", true},
        {"Unstamped", "", "Unstamped", true},
    };
    for (const auto& c : founds) {
        std::vector<Product> rows = loaded;
        Product found = productOf("b", std::string(R"("name":")") + c.name + '"');
        found.updatedAt = *c.updatedAt ? DateTime::parse(c.updatedAt) : DateTime();
        EXPECT_EQ(takeFound(rows, found), c.changed) << c.name;
        EXPECT_EQ(rows[2].name, c.shown) << c.name;
        EXPECT_EQ(rows[2].lor ? rows[2].lor->totalOrders : 0, 3) << c.name;
        EXPECT_EQ(rows[3].name, "Product c") << c.name;
    }
    EXPECT_FALSE(takeFound(loaded, productOf("missing")));
    EXPECT_FALSE(takeFound(loaded, loaded[3]));

    EXPECT_TRUE(removeById(loaded, "d"));
    EXPECT_FALSE(removeById(loaded, "d"));
    EXPECT_EQ(idsOf(loaded), (std::vector<std::string>{"n", "a", "b", "c", "e"}));
}

TEST(ProductsListRulesTest, SyncPlans)
{
    std::vector<std::string> twenty, shifted;
    for (int i = 0; i < 40; ++i)
        (i < 20 ? twenty : shifted).push_back("p" + std::to_string(i));
    struct Case {
        const char* name;
        std::vector<std::string> current, target;
        bool onScreen;
        SyncPath path;
        std::vector<int> removals, insertions;
    };
    const Case cases[] = {
        {"same", {"a", "b"}, {"a", "b"}, true, SyncPath::noop, {}, {}},
        {"first page", {}, {"a", "b"}, true, SyncPath::emptyToFullInsert, {}, {0, 1}},
        {"first page before the list shows", {}, {"a"}, false, SyncPath::emptyToFullBootstrap, {}, {0}},
        {"three leave", {"a", "b", "c", "d", "e"}, {"b", "d"}, true, SyncPath::removalsInsertions, {4, 2, 0}, {}},
        {"one created on top", {"a", "b"}, {"n", "a", "b"}, true, SyncPath::removalsInsertions, {}, {0}},
        {"mixed", {"a", "b", "c"}, {"a", "x", "c", "y"}, true, SyncPath::removalsInsertions, {1}, {1, 3}},
        {"small change, no list", {"a", "b"}, {"a"}, false, SyncPath::earlyExit, {1}, {}},
        {"more than twenty", twenty, shifted, true, SyncPath::fullReplace, {}, {}},
        {"reorder settles at once", {"a", "b", "c"}, {"c", "b", "a"}, true, SyncPath::fullReplace, {}, {}},
        {"reorder with a removal", {"a", "b", "c", "d"}, {"b", "a", "d"}, true, SyncPath::fullReplace, {}, {}},
        {"all go", {"a", "b"}, {}, true, SyncPath::fullReplaceClear, {}, {}},
    };
    for (const Case& c : cases) {
        const SyncPlan plan = planSync(c.current, c.target, c.onScreen);
        EXPECT_EQ(plan.path, c.path) << c.name;
        if (c.path == SyncPath::removalsInsertions || c.path == SyncPath::earlyExit || c.path == SyncPath::emptyToFullInsert) {
            EXPECT_EQ(plan.removals, c.removals) << c.name;
            EXPECT_EQ(plan.insertions, c.insertions) << c.name;
        }
    }
    EXPECT_EQ(planSync(twenty, shifted, true).toRemove, 20);
    EXPECT_EQ(planSync(twenty, shifted, true).toInsert, 20);
}

TEST(ProductsListRulesTest, DiagnosticLines)
{
    const std::pair<std::vector<std::string>, const char*> previews[] = {
        {{}, "[]"}, {{"a"}, "a"}, {{"a", "b", "c"}, "a,b,c"}, {{"a", "b", "c", "d", "e"}, "a,b..e"}};
    for (const auto& [ids, text] : previews)
        EXPECT_EQ(idsPreview(ids), QString::fromLatin1(text));
    EXPECT_EQ(logLine(1000, 900, QStringLiteral("sync_path"),
                      {{QStringLiteral("path"), QStringLiteral("noop")}, {QStringLiteral("reason"), QStringLiteral("null")}}),
              QStringLiteral("[ProductsList] t=1000 tRel=100ms event=sync_path path=noop reason=null"));
}

TEST(ProductsListRulesTest, ColumnsByWindowWidth)
{
    using C = Column;
    const std::pair<double, std::vector<Column>> cases[] = {
        {499, {C::selection, C::image, C::name, C::actions}},
        {500, {C::selection, C::image, C::name, C::price, C::actions}},
        {959, {C::selection, C::image, C::name, C::price, C::actions}},
        {960, {C::selection, C::image, C::name, C::price, C::stock, C::actions}},
        {1280, {C::selection, C::image, C::name, C::price, C::stock, C::status, C::actions}},
        {2400, {C::selection, C::image, C::name, C::price, C::stock, C::status, C::actions}},
    };
    for (const auto& [width, columns] : cases)
        EXPECT_EQ(activeColumns(width), columns) << width;
    // Fixed columns keep their width; the flex columns share the rest 4:2.
    const auto spans = columnSpans({C::selection, C::image, C::name, C::price, C::actions}, 436);
    EXPECT_DOUBLE_EQ(spans[2].second, 200);
    EXPECT_DOUBLE_EQ(spans[3].second, 100);
    EXPECT_DOUBLE_EQ(spans[4].first, 396);
}

TEST(ProductsListRulesTest, PriceAndStockCells)
{
    struct PriceCase {
        const char* extra;
        const char* price;
        std::optional<QString> discount;
    };
    const PriceCase prices[] = {
        {R"("price":4500,"discount":500)", "4000DA", QStringLiteral("-500DA")},
        {R"("price":2500,"discount":0)", "2500DA", std::nullopt},
        {R"("price":2500)", "2500DA", std::nullopt},
        {R"("price":2500.0,"discount":300)", "2200.0DA", QStringLiteral("-300DA")},
        {R"("price":19.5,"discount":0.5)", "19.0DA", QStringLiteral("-0.5DA")},
        // A price beyond the 64-bit range stays near itself instead of wrapping.
        {R"("price":18446744073709551615,"discount":-1)", "18446744073709551616.0DA", std::nullopt},
        {R"("price":-9223372036854775808,"discount":1)", "-9223372036854775808.0DA", QStringLiteral("-1DA")},
    };
    for (const PriceCase& c : prices) {
        const PriceCell cell = priceCellOf(productOf("p", c.extra), QStringLiteral("DA"));
        EXPECT_EQ(cell.price, QString::fromLatin1(c.price)) << c.extra;
        EXPECT_EQ(cell.discount, c.discount) << c.extra;
    }

    struct StockCase {
        const char* extra;
        const char* text;
        bool bar;
        std::optional<double> ratio;
        std::optional<QRgb> color;
    };
    const StockCase stocks[] = {
        {R"("stock":60)", "60", true, 0.5, 0xFFFF9800},
        {R"("stock":30)", "30", true, 0.25, 0xFFF44336},
        {R"("stock":150)", "150", true, std::nullopt, std::nullopt},
        {R"("stock":200)", "200", true, std::nullopt, std::nullopt},
        {R"("stock":120,"metadata":{"initialStock":120})", "120", true, std::nullopt, std::nullopt},
        {R"("stock":10,"metadata":{"initialStock":"beaucoup"})", "10", false, std::nullopt, std::nullopt},
        {R"("stock":10,"metadata":{"initialStock":null})", "10", true, 10.0 / 120, 0xFFB71C1C},
        {R"("metadata":{"initialStock":50})", "", false, std::nullopt, std::nullopt},
        {R"("stock":0,"metadata":{"initialStock":10})", "0", true, 0.0, 0xFFB71C1C},
        {R"("stock":19,"metadata":{"initialStock":"100"})", "19", true, 0.19, 0xFFB71C1C},
        {R"("stock":20,"metadata":{"initialStock":100})", "20", true, 0.2, 0xFFF44336},
        {R"("stock":90,"metadata":{"initialStock":100})", "90", true, 0.9, 0xFF4CAF50},
        {R"("stock":70,"metadata":{"initialStock":100})", "70", true, 0.7, 0xFF2196F3},
    };
    for (const StockCase& c : stocks) {
        const StockCell cell = stockCellOf(productOf("p", c.extra));
        EXPECT_EQ(cell.text, QString::fromLatin1(c.text)) << c.extra;
        EXPECT_EQ(cell.hasBar, c.bar) << c.extra;
        ASSERT_EQ(cell.ratio.has_value(), c.ratio.has_value()) << c.extra;
        if (c.ratio) {
            EXPECT_NEAR(*cell.ratio, *c.ratio, 1e-9) << c.extra;
        }
        EXPECT_EQ(cell.color ? std::optional<QRgb>(cell.color->rgba()) : std::nullopt, c.color) << c.extra;
    }
    EXPECT_FALSE(colorByStockPersontage(-0.1));
    EXPECT_FALSE(colorByStockPersontage(1.5));
}

TEST(ProductsListRulesTest, StorefrontLinksAndToolExtras)
{
    const Store store = parseModel<Store>(R"({"id":"s1","name":"Boutique Nour","slug":"nour","userId":"u1",
        "createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-01-01T00:00:00.000Z"})");
    const QUrl url = productPageUrl(store, "robe/kabyle ?#");
    EXPECT_EQ(url.path(QUrl::FullyEncoded), QStringLiteral("/p/robe%2Fkabyle%20%3F%23"));
    EXPECT_TRUE(isOpenableStorefrontUrl(url));
    EXPECT_FALSE(isOpenableStorefrontUrl(QUrl(QStringLiteral("http://nour.selvo.shop/p/x"))));
    EXPECT_FALSE(isOpenableStorefrontUrl(QUrl(QStringLiteral("javascript:alert(1)"))));

    const Product product = productOf("p3", R"("name":"Robe kabyle")");
    EXPECT_EQ(voiceOverExtra(store, product).dump(),
              std::string(R"({"initialPrompt":")") + kVoiceOverPrompt
                  + R"(","initialStoreId":"s1","initialProductId":"p3","initialStoreName":"Boutique Nour","initialProductName":"Robe kabyle"})");
    EXPECT_EQ(imageLandingPageExtra(store, product).dump(),
              R"({"initialStoreId":"s1","initialProductId":"p3","initialStoreName":"Boutique Nour","initialProductName":"Robe kabyle"})");
}

TEST(ProductsListRulesTest, CopyPayload)
{
    const Product source = productOf("p3", R"("name":"Robe kabyle","slug":"robe-kabyle","categoryId":"c1","shippingPriceId":"sp1",
        "category":{"name":"Mode"},"status":"published","type":"digital","stock":4,"metadata":{"copiedFrom":"p0","color":"red"})");
    const DateTime at = DateTime::fromMicrosecondsSinceEpoch(1717236000123456, false);
    const ProductCreate payload = copyPayloadFor(source, "s2", "abcdefgh", at);
    const OrderedJson body = payload.toJson().value();
    EXPECT_TRUE(body["id"].is_null());
    EXPECT_TRUE(body["categoryId"].is_null());
    EXPECT_TRUE(body["shippingPriceId"].is_null());
    EXPECT_TRUE(body["offers"].is_null());
    EXPECT_TRUE(body["addons"].is_null());
    EXPECT_EQ(body["status"], "draft");
    EXPECT_EQ(body["type"], "digital");
    EXPECT_EQ(body["storeId"], "s2");
    EXPECT_EQ(body["slug"], "robe-kabyle-abcdefgh");
    EXPECT_EQ(body["category"]["name"], "Mode");
    EXPECT_EQ(body["stock"], 4);
    EXPECT_EQ(body["metadata"]["copiedFrom"], "p3");
    EXPECT_EQ(body["metadata"]["color"], "red");
    EXPECT_EQ(body["metadata"]["copiedAt"], at.toIso8601());
    EXPECT_EQ(body["metadata"]["copiedAt"].get<std::string>().back(), '6');  // local, no zone

    std::set<std::string> suffixes;
    const QRegularExpression scheme(QStringLiteral("^[a-z][a-z0-9]{7}$"));
    for (int i = 0; i < 50; ++i) {
        const std::string suffix = cuid2Suffix();
        EXPECT_TRUE(scheme.match(QString::fromStdString(suffix)).hasMatch()) << suffix;
        suffixes.insert(suffix);
    }
    EXPECT_EQ(suffixes.size(), 50u);
}

TEST(ProductsListRulesTest, EmbedSnippets)
{
    const QString script = QStringLiteral("https://nour.selvo.shop/embed.js");
    const EmbedOptions defaults;
    EXPECT_EQ(embedHtmlCode(QStringLiteral("p3"), script, defaults),
              QStringLiteral("<!-- Selvo Embed Script -->\n"
                             "<script src=\"https://nour.selvo.shop/embed.js\"></script>\n"
                             "\n"
                             "<!-- Selvo Product Embed -->\n"
                             "<sv-embed \n"
                             "  product-id=\"p3\"\n"
                             "  height=\"700px\"\n"
                             "  width=\"100%\"\n"
                             "  theme=\"light\"\n"
                             "></sv-embed>"));
    EXPECT_EQ(embedJsCode(QStringLiteral("p3"), script, defaults),
              QStringLiteral("// Add the Selvo Embed script to your page\n"
                             "const script = document.createElement('script');\n"
                             "script.src = \"https://nour.selvo.shop/embed.js\";\n"
                             "document.head.appendChild(script);\n"
                             "\n"
                             "// Create the embed when the script is loaded\n"
                             "script.onload = () => {\n"
                             "  BrenzEmbed.create('#product-container', {\n"
                             "    productId: 'p3',\n"
                             "    height: '700px',\n"
                             "    width: '100%',\n"
                             "    theme: 'light'\n"
                             "  });\n"
                             "};"));
    const std::pair<const char*, bool> sizes[] = {
        {"", true},        {"100%", true},  {"700px", true},      {"1.5em", true},         {"2rem", true},
        {"50vh", true},    {"80vw", true},  {"320", true},        {"px", false},           {"10 px", false},
        {"-5px", false},   {"1e3px", false}, {"1px\" onload=\"x", false}, {"100%;color:red", false}, {"10pt", false},
    };
    for (const auto& [value, ok] : sizes)
        EXPECT_EQ(isValidEmbedSize(QString::fromUtf8(value)), ok) << value;
    EXPECT_TRUE(isValidEmbedTheme(QStringLiteral("dark")));
    EXPECT_FALSE(isValidEmbedTheme(QStringLiteral("Dark")));
    // Values that reach a snippet anyway are escaped for their language.
    EmbedOptions odd;
    odd.width = QStringLiteral("1px\" onload=\"x");
    EXPECT_FALSE(embedOptionsValid(odd));
    EXPECT_TRUE(embedHtmlCode(QStringLiteral("a\"<b>"), script, odd).contains(QStringLiteral("product-id=\"a&quot;&lt;b&gt;\"")));
    EXPECT_TRUE(embedHtmlCode(QStringLiteral("p"), script, odd).contains(QStringLiteral("width=\"1px&quot; onload=&quot;x\"")));
    EXPECT_TRUE(embedJsCode(QStringLiteral("a'</script>"), script, odd).contains(QStringLiteral("productId: 'a\\'\\u003c/script\\u003e',")));
    EXPECT_EQ(embedScriptUrl("nour"), QStringLiteral("https://nour.")
                                          + QString::fromUtf8(kStorefrontDomain.data(), qsizetype(kStorefrontDomain.size()))
                                          + QStringLiteral("/embed.js"));
}

}  // namespace
}  // namespace selvo::ui
