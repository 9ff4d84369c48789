#include "selvo/core/endpoints.h"
#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/update_body.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_create.h"
#include "selvo/stores/store_update.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo {

namespace {

constexpr std::string_view kMinimalStore =
    R"({"id":"s1","createdAt":"2024-01-02T03:04:05Z","updatedAt":"2024-01-02T03:04:05Z","slug":"shop",)"
    R"("name":"Shop","userId":"u1"})";

std::string minimalWith(std::string_view changes)
{
    OrderedJson store = *Json::parse(kMinimalStore);
    const Json parsed = Json::parse(changes);
    for (const auto& [key, value] : parsed->items())
        store[key] = value;
    return store.dump();
}

std::string minimalWithout(const std::string& key)
{
    OrderedJson store = *Json::parse(kMinimalStore);
    store.erase(key);
    return store.dump();
}

using selvo::testing::keysOf;

const std::vector<std::string> kStoreKeys = {
    "id",          "createdAt",  "updatedAt",  "slug",         "banner",          "action",
    "domain",      "decoration", "name",       "iconUrl",      "logoUrl",         "ondarkLogoUrl",
    "userId",      "categories", "categoriesRelation", "title", "description",    "addresses",
    "address",     "metadata",   "contacts",   "integrations", "defaultShippingRates", "verifiedAt",
    "blockedAt",   "configs",    "shippingPriceId", "templateId", "metaPixelIds", "members",
    "lor",         "template"};

// Every field set except the two attachments, which compare by identity.
constexpr std::string_view kFullStore = R"({
    "id": "s1", "createdAt": "2024-01-02T03:04:05Z", "updatedAt": "2024-02-02T03:04:05.123456Z", "slug": "shop",
    "banner": {"title": "Sale", "url": "https://x.dz", "enabled": true, "metadata": {}},
    "action": {"label": "Write us", "url": "https://wa.me/213", "type": "whatsapp"},
    "domain": {"name": "shop.dz", "verifiedAt": null, "metadata": {}},
    "decoration": {"primary": 4283215696, "useLogoDarkFilter": true},
    "name": "Shop", "iconUrl": "i.png", "logoUrl": "l.png", "ondarkLogoUrl": "d.png", "userId": "u1",
    "categories": [{"name": "Mugs"}],
    "categoriesRelation": [{"id": "c1", "storeId": "s1", "name": "Mugs", "createdAt": "2024-01-01T00:00:00Z",
                            "updatedAt": "2024-01-01T00:00:00Z"}],
    "title": "The shop", "description": "Mugs and cups",
    "addresses": [{"city": "Oran", "state": "Oran", "country": "DZ"}],
    "address": {"city": "Alger", "location": {"lat": 36.7, "long": 3.05}},
    "metadata": {"onboardingPassed": true, "templateData": {"pages": []}},
    "contacts": [{"name": "Sales", "type": "email", "value": "sales@shop.dz"}],
    "integrations": {"metaPixel": {"pixels": [{"id": "p1"}]}, "clarity": {"trackingCode": "c1"},
                     "sms": {"provider": "x"}},
    "defaultShippingRates": [[400, 600.5], null, [null, 800]],
    "verifiedAt": "2024-03-01T00:00:00Z", "blockedAt": "2024-04-01T00:00:00Z",
    "configs": {"currencies": []},
    "shippingPriceId": "sp1", "templateId": "t9", "metaPixelIds": ["p1", "p2"],
    "members": {"u2": {"userId": "u2", "name": "Amina", "role": "confermer", "createdAt": "2024-01-01T00:00:00Z"}}
})";

constexpr std::string_view kStoreTemplate = R"({"id":"t9","storeId":"s0","userId":"u0","title":"Classic"})";

}  // namespace

TEST(StoreTest, FullStoreWritesEveryFieldInTableOrderAndReadsBackEqual)
{
    const Store store = parseModel<Store>(kFullStore);
    const Json out = store.toJson();
    EXPECT_EQ(keysOf(out), kStoreKeys);
    for (const auto& key : kStoreKeys) {
        if (key != "lor" && key != "template") {
            EXPECT_FALSE(out[key].isNull()) << key;
        }
    }
    EXPECT_EQ(out["defaultShippingRates"].dump(), R"([[400,600.5],null,[null,800]])");
    EXPECT_EQ(out["integrations"].dump(),
              R"({"metadata":{},"metaPixel":{"id":"default","pixels":[{"name":"إسم البكسل","id":"p1","key":null}],)"
              R"("objective":"purchase","draftObjective":"lead","active":true,"metadata":{},"oauth2":null,)"
              R"("mode":null,"statusRules":[]},"clarity":{"active":true,"trackingCode":"c1","apiKey":null,)"
              R"("metadata":{}},"sms":{"provider":"x"},"telegram":{}})");

    const Store again = modelFromJson<Store>(out);
    EXPECT_EQ(again, store);
    EXPECT_EQ(again.hash(), store.hash());
    EXPECT_EQ(store.members.at("u2").name, "Amina");
    EXPECT_EQ(store.toString().rfind("Store(id: s1, createdAt: ", 0), 0u);
}

TEST(StoreTest, AbsentValuesTakeTheirDefaults)
{
    const Store store = parseModel<Store>(kMinimalStore);
    EXPECT_TRUE(store.categories.empty());
    EXPECT_TRUE(store.addresses.empty());
    EXPECT_TRUE(store.contacts.empty());
    EXPECT_TRUE(store.defaultShippingRates.empty());
    EXPECT_FALSE(store.categoriesRelation.has_value());
    EXPECT_FALSE(store.metaPixelIds.has_value());
    EXPECT_TRUE(store.members.empty());
    EXPECT_TRUE(store.metadata.empty());
    EXPECT_EQ(store.integrations, StoreIntegrations{});
    EXPECT_FALSE(store.lor);
    EXPECT_FALSE(store.template_);

    const Json out = store.toJson();
    EXPECT_EQ(keysOf(out), kStoreKeys);
    EXPECT_EQ(out["integrations"].dump(), R"({"metadata":{},"sms":{},"telegram":{}})");
    EXPECT_EQ(out["categoriesRelation"].dump(), "null");
    EXPECT_EQ(out["metaPixelIds"].dump(), "null");
    EXPECT_EQ(out["members"].dump(), "{}");
    EXPECT_EQ(parseModel<Store>(minimalWith(R"({"integrations":null})")).integrations, StoreIntegrations{});
}

TEST(StoreTest, TemplateIdFallsBackToTheSnakeCaseKey)
{
    struct Case {
        const char* changes;
        std::optional<std::string> templateId;
    } cases[] = {
        {R"({"template_id":"t1"})", "t1"},
        {R"({"templateId":"t2","template_id":"t1"})", "t2"},
        {R"({"templateId":null,"template_id":"t1"})", "t1"},
        {R"({"templateId":null})", std::nullopt},
    };
    for (const auto& c : cases) {
        const Store store = parseModel<Store>(minimalWith(c.changes));
        EXPECT_EQ(store.templateId, c.templateId) << c.changes;
        EXPECT_FALSE(store.toJson().contains("template_id")) << c.changes;
    }
}

TEST(StoreTest, EmptyIntegrationObjectsReadAsNotConnected)
{
    const Store store = parseModel<Store>(minimalWith(R"({"integrations":{"metaPixel":{},"clarity":{},)"
                                                      R"("mdmExpress":{},"googleTags":{},"ai":{"apiKey":"k"}}})"));
    EXPECT_FALSE(store.integrations.metaPixel.has_value());
    EXPECT_FALSE(store.integrations.clarity.has_value());
    EXPECT_FALSE(store.integrations.mdmExpress.has_value());
    EXPECT_FALSE(store.integrations.googleTags.has_value());
    EXPECT_EQ(store.integrations.ai->apiKey, "k");
    EXPECT_EQ(keysOf(store.toJson()["integrations"]), (std::vector<std::string>{"metadata", "ai", "sms", "telegram"}));
}

TEST(StoreTest, AttachmentsAreLenientAndCompareByIdentity)
{
    for (const char* value : {R"("x")", "5", "[]", "true", "null"}) {
        const std::string text = minimalWith(std::string(R"({"lor":)") + value + R"(,"template":)" + value + "}");
        const Store store = parseModel<Store>(text);
        EXPECT_FALSE(store.lor) << value;
        EXPECT_FALSE(store.template_) << value;
        EXPECT_EQ(store, parseModel<Store>(text)) << value;
    }

    const std::string text =
        minimalWith(std::string(R"({"lor":{"totalOrders":"12","data":[[1,2,3]]},"template":)") + std::string(kStoreTemplate) + "}");
    const Store store = parseModel<Store>(text);
    EXPECT_EQ(store.lor->totalOrders, 12);
    EXPECT_EQ(store.template_->title, "Classic");
    EXPECT_NE(store, parseModel<Store>(text));
    EXPECT_EQ(store, Store(store));
    EXPECT_EQ(store.copyWith([](Store& s) { s.title = "T"; }).template_, store.template_);
    EXPECT_EQ(store.toJson()["lor"]["totalOrders"].dump(), "12");
    EXPECT_EQ(store.toJson()["template"]["id"].dump(), R"("t9")");

    EXPECT_THROW((void)parseModel<Store>(minimalWith(R"({"template":{}})")), JsonReadError);
}

TEST(StoreTest, MalformedStoresFailTheWholeRead)
{
    const std::string cases[] = {
        minimalWithout("id"),
        minimalWithout("slug"),
        minimalWithout("createdAt"),
        minimalWith(R"({"userId":null})"),
        minimalWith(R"({"name":7})"),
        minimalWith(R"({"updatedAt":"yesterday"})"),
        minimalWith(R"({"banner":"Sale"})"),
        minimalWith(R"({"configs":{}})"),
        minimalWith(R"({"categories":[{"description":"no name"}]})"),
        minimalWith(R"({"metaPixelIds":["p1",2]})"),
        minimalWith(R"({"defaultShippingRates":[[400,"600"]]})"),
        minimalWith(R"({"defaultShippingRates":[5]})"),
        minimalWith(R"({"members":{"u2":{"userId":"u2"}}})"),
        minimalWith(R"({"metadata":[]})"),
        minimalWith(R"({"integrations":[]})"),
        minimalWith(R"({"integrations":"x"})"),
        minimalWith(R"({"integrations":{"googleSheet":[]}})"),
        minimalWith(R"({"integrations":{"clarity":{"apiKey":"k"}}})"),
        minimalWith(R"({"verifiedAt":5})"),
    };
    for (const auto& text : cases)
        EXPECT_THROW((void)parseModel<Store>(text), JsonReadError) << text;
}

TEST(StoreTest, PublicUrlUsesTheCustomDomainWhenItHasAName)
{
    const std::string subdomain = "https://shop." + std::string(kStorefrontDomain);
    struct Case {
        const char* changes;
        bool ignoreDomain;
        const char* path;
        std::string url;
    } cases[] = {
        {R"({"domain":{"name":"shop.dz"}})", false, "", "https://shop.dz"},
        {R"({"domain":{"name":"shop.dz","verifiedAt":"2024-01-01T00:00:00Z"}})", false, "/p/mug", "https://shop.dz/p/mug"},
        {R"({"domain":{"name":"shop.dz"}})", true, "", subdomain},
        {R"({"domain":{"name":""}})", false, "", subdomain},
        {"{}", false, "", subdomain},
        {"{}", false, "plp/1/", subdomain + "plp/1/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseModel<Store>(minimalWith(c.changes)).getPublicUrl(c.ignoreDomain, c.path), c.url) << c.changes;
}

TEST(StoreTest, IconOrLogoSkipsEmptyTexts)
{
    struct Case {
        const char* changes;
        std::optional<std::string> image;
    } cases[] = {
        {R"({"iconUrl":"i","logoUrl":"l"})", "i"}, {R"({"iconUrl":"","logoUrl":"l"})", "l"},
        {R"({"logoUrl":"l"})", "l"},               {R"({"iconUrl":"","logoUrl":""})", std::nullopt},
        {"{}", std::nullopt},                      {R"({"iconUrl":" "})", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseModel<Store>(minimalWith(c.changes)).iconOrLogoONull(), c.image) << c.changes;
}

TEST(StoreTest, ApiKeyIsOneUrlSafeLineSizedByItsInput)
{
    struct Case {
        const char* changes;
        std::size_t inputBytes;  // "<id>|<host>"
    } cases[] = {
        {"{}", std::string("s1|shop.").size() + kStorefrontDomain.size()},
        {R"({"domain":{"name":"shop.dz"}})", std::string("s1|shop.dz").size()},
        {R"({"domain":{"name":""}})", std::string("s1|").size()},
        {R"({"id":"متجر","domain":{"name":"x.dz"}})", std::string("متجر|x.dz").size()},
    };
    std::vector<std::string> keys;
    for (const auto& c : cases) {
        const std::string key = parseModel<Store>(minimalWith(c.changes)).getApiKey();
        EXPECT_EQ(key.size(), (c.inputBytes + 2) / 3 * 4) << c.changes;
        for (char ch : key)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_' || ch == '=') << key;
        keys.push_back(key);
    }
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(keys[1], parseModel<Store>(minimalWith(R"({"domain":{"name":"shop.dz"}})")).getApiKey());
}

// Payloads ---------------------------------------------------------------------

TEST(StorePayloadsTest, CreateWritesEveryKeyWithIntegrationsWithoutNulls)
{
    const StoreCreate create{.name = "Shop", .slug = "shop"};
    const Json out = create.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"id", "name", "slug", "banner", "action", "domain", "decoration",
                                                       "logoUrl", "ondarkLogoUrl", "categories", "title",
                                                       "description", "addresses", "address", "metadata", "contacts",
                                                       "integrations", "defaultShippingRates", "shippingPriceId"}));
    EXPECT_EQ(out["categories"].dump(), "[]");
    EXPECT_EQ(out["addresses"].dump(), "[]");
    EXPECT_EQ(out["metadata"].dump(), "{}");
    EXPECT_EQ(out["integrations"].dump(), R"({"metadata":{},"sms":{},"telegram":{}})");
    EXPECT_TRUE(out["id"].isNull());

    const StoreCreate withPixel{.name = "Shop",
                                .slug = "shop",
                                .integrations = {.googleAnalytics = GoogleAnalyticsIntegration{.id = "G-1"}},
                                .defaultShippingRates = {List<std::optional<Number>>{Number(0), Number(0)}}};
    EXPECT_EQ(keysOf(withPixel.toJson()["integrations"]),
              (std::vector<std::string>{"metadata", "googleAnalytics", "sms", "telegram"}));
    EXPECT_EQ(withPixel.toJson()["defaultShippingRates"].dump(), "[[0,0]]");
}

TEST(StorePayloadsTest, UpdateBodyKeepsSetValuesAndListedNulls)
{
    struct Case {
        StoreUpdate update;
        const char* body;
    } cases[] = {
        {{.name = "New"}, R"({"name":"New"})"},
        {{.logoUrl = std::nullopt, .iconUrl = "i", .setToNull = {"iconUrl", "logoUrl"}}, R"({"logoUrl":null,"iconUrl":"i"})"},
        {{.setToNull = {"nothing"}}, "{}"},
        {{.metadata = JsonMap()}, R"({"metadata":{}})"},
        {{.integrations = StoreIntegrations{.tiktokPixel = TiktokPixelIntegration{}}},
         R"({"integrations":{"metadata":{},"tiktokPixel":{"id":"default","pixels":[],"objective":"purchase",)"
         R"("draftObjective":"purchase","active":true,"metadata":{},"mode":null,"statusRules":[]},"sms":{},)"
         R"("telegram":{}}})"},
        {{}, "{}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toUpdateJson(c.update).dump(), c.body) << c.update;
}

TEST(StorePayloadsTest, UpdateWritesEveryKeyButSetToNull)
{
    const StoreUpdate update{.name = "N", .setToNull = {"title"}, .templateId = "t"};
    EXPECT_EQ(keysOf(update.toJson()),
              (std::vector<std::string>{"name", "slug", "banner", "action", "domain", "decoration", "logoUrl",
                                        "iconUrl", "ondarkLogoUrl", "categories", "title", "description",
                                        "addresses", "address", "metadata", "contacts", "integrations",
                                        "defaultShippingRates", "configs", "shippingPriceId", "templateId"}));
    EXPECT_NE(update.toString().find("setToNull: [title]"), std::string::npos) << update;
    EXPECT_NE(update, (StoreUpdate{.name = "N", .templateId = "t"}));
}

TEST(StorePayloadsTest, AnnouncedChangesReadWithoutDefaults)
{
    const auto title = parseModel<StoreUpdate>(R"({"title":"T","setToNull":["name"]})");
    EXPECT_EQ(title, (StoreUpdate{.title = "T"}));
    EXPECT_FALSE(title.categories.has_value());
    EXPECT_FALSE(title.metadata.has_value());

    const auto ai = parseModel<StoreUpdate>(R"({"integrations":{"ai":{},"clarity":{},"yalidine":{"id":"a","token":"t"}}})");
    EXPECT_FALSE(ai.integrations->ai.has_value());
    EXPECT_FALSE(ai.integrations->clarity.has_value());
    EXPECT_TRUE(ai.integrations->yalidine.has_value());

    const auto full = parseModel<StoreUpdate>(
        R"({"name":"N","domain":{"name":"d.dz"},"categories":[{"name":"C"}],"defaultShippingRates":[null,[1,null]],)"
        R"("configs":{"currencies":[]},"metadata":{"a":1}})");
    EXPECT_EQ(modelFromJson<StoreUpdate>(full.toJson()), full);

    for (const char* json : {R"({"title":5})", R"({"categories":{}})", R"({"banner":{}})", R"({"integrations":[]})",
                             R"({"defaultShippingRates":[["1"]]})", R"({"integrations":{"clarity":{"active":true}}})"})
        EXPECT_THROW((void)parseModel<StoreUpdate>(json), JsonReadError) << json;
}

TEST(StorePayloadsTest, OverlaySetsFieldsButNeverClearsOne)
{
    const Store store = parseModel<Store>(kFullStore);

    const Store titled = overlayStoreUpdate(store, parseModel<StoreUpdate>(R"({"title":"T"})"));
    EXPECT_EQ(titled, store.copyWith([](Store& s) { s.title = "T"; }));

    EXPECT_EQ(overlayStoreUpdate(store, parseModel<StoreUpdate>(R"({"logoUrl":null})")), store);

    // The whole integrations object is replaced: members absent from the change go.
    const Store reconnected = overlayStoreUpdate(
        store, parseModel<StoreUpdate>(R"({"integrations":{"googleAnalytics":{"id":"G-2","active":true}}})"));
    EXPECT_FALSE(reconnected.integrations.metaPixel.has_value());
    EXPECT_EQ(reconnected.integrations.googleAnalytics->id, "G-2");
    EXPECT_TRUE(reconnected.integrations.sms.empty());

    const Store renamed = overlayStoreUpdate(store, StoreUpdate{.name = "Other", .slug = "other"});
    EXPECT_EQ(renamed.getPublicUrl(true), "https://other." + std::string(kStorefrontDomain));
    EXPECT_EQ(renamed.members, store.members);
}

}  // namespace selvo
