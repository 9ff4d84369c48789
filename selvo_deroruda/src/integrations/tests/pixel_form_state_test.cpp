// The pixel forms' values and the records their Save builds: the defaults of a
// store without record, the pixels kept, the grant, and the rules carried over.
#include "selvo_deroruda/src/integrations/dialogs/pixel_form_state.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo::ui::integrations {
namespace {

Store storeWith(const char* id, std::optional<MetaPixelIntegration> meta, std::optional<TiktokPixelIntegration> tiktok)
{
    Store store;
    store.id = id;
    store.integrations.metaPixel = std::move(meta);
    store.integrations.tiktokPixel = std::move(tiktok);
    return store;
}

PixelStatusRule rule(const char* id, const char* equals)
{
    return PixelStatusRule{.id = id, .dimension = PixelStatusDimension::deliveryStatus, .equals = equals};
}

TEST(PixelFormState, AStoreWithoutRecordOpensWithTheDefaultsAndSavesThem)
{
    const PixelFormValues meta = pixelFormValues(std::optional<MetaPixelIntegration>());
    EXPECT_TRUE(meta.pixels.empty());
    EXPECT_TRUE(meta.active);
    EXPECT_EQ(MetaPixelEvent(meta.objective), MetaPixelEvent::purchase);
    EXPECT_EQ(MetaPixelEvent(meta.draftObjective), MetaPixelEvent::lead);
    EXPECT_FALSE(meta.mode);
    EXPECT_EQ(metaPixelRecord(std::nullopt, meta, std::nullopt, {}).toJson().value().dump(),
              R"({"id":"default","pixels":[],"objective":"purchase","draftObjective":"lead","active":true,)"
              R"("metadata":{},"oauth2":null,"mode":null,"statusRules":[]})");

    const PixelFormValues tiktok = pixelFormValues(std::optional<TiktokPixelIntegration>());
    EXPECT_EQ(TiktokPixelEvent(tiktok.draftObjective), TiktokPixelEvent::purchase);
    EXPECT_EQ(tiktokPixelRecord(std::nullopt, tiktok, {}).toJson().value().dump(),
              R"({"id":"default","pixels":[],"objective":"purchase","draftObjective":"purchase","active":true,)"
              R"("metadata":{},"mode":null,"statusRules":[]})");
}

TEST(PixelFormState, PixelsWithoutIdAreLeftOutAndTheRestKeptAsTyped)
{
    PixelFormValues values;
    values.pixels = {{.name = "", .id = "555"},
                     {.name = "Main", .id = ""},
                     {.name = " Shop ", .id = " 7 ", .key = ""},
                     {.name = "Dup", .id = "555", .key = "k"}};
    const auto meta = metaPixelRecord(std::nullopt, values, std::nullopt, {});
    ASSERT_EQ(meta.pixels.size(), 3u);
    EXPECT_EQ(meta.pixels[0].id, "555");
    EXPECT_EQ(meta.pixels[1].toJson().value().dump(), R"({"name":" Shop ","id":" 7 ","key":""})");
    EXPECT_EQ(meta.pixels[2].key, "k");
    const auto tiktok = tiktokPixelRecord(std::nullopt, values, {});
    EXPECT_EQ(tiktok.pixels[1].toJson().value().dump(), R"({"name":" Shop ","id":" 7 ","accessToken":""})");
    EXPECT_FALSE(tiktok.pixels[0].accessToken);  // never opened in the panel: still none

    EXPECT_EQ(pixelDeleteLabel(values.pixels[0]), "555");
    EXPECT_EQ(pixelDeleteLabel({.name = "  ", .id = "9"}), "9");
    EXPECT_EQ(pixelDeleteLabel(values.pixels[2]), " Shop ");
}

TEST(PixelFormState, TheOpenedIdMetadataAndGrantAreKept)
{
    MetaPixelIntegration opened;
    opened.id = "mp";
    opened.metadata = JsonMap{{"k", Json(1)}};
    opened.oauth2 = FacebookMarketingOAuth{.accessToken = "old"};
    PixelFormValues values = pixelFormValues(std::optional(opened));
    values.mode = PixelReportMode::server;
    values.objective = int(MetaPixelEvent::addToCart);
    const auto kept = metaPixelRecord(opened, values, std::nullopt, {});
    EXPECT_EQ(kept.id, "mp");
    EXPECT_EQ(kept.metadata, opened.metadata);
    EXPECT_EQ(kept.oauth2->accessToken, "old");
    EXPECT_EQ(kept.toJson()["mode"].value(), "server");
    EXPECT_EQ(kept.toJson()["objective"].value(), "addToCart");
    const auto renewed = metaPixelRecord(opened, values, FacebookMarketingOAuth{.accessToken = "new"}, {});
    EXPECT_EQ(renewed.oauth2->accessToken, "new");
}

TEST(PixelFormState, RulesComeFromTheCurrentStoreOnlyWhenItIsTheFormsStore)
{
    MetaPixelIntegration opened;
    opened.statusRules = {rule("opened", "x")};
    MetaPixelIntegration fresh;
    fresh.statusRules = {rule("fresh", "y")};
    const auto ids = [](const std::vector<PixelStatusRule>& rules) {
        std::string out;
        for (const auto& r : rules)
            out += r.id + ";";
        return out;
    };
    const struct {
        std::optional<Store> current;
        std::optional<MetaPixelIntegration> opened;
        const char* expected;
    } cases[] = {
        {storeWith("s1", fresh, std::nullopt), opened, "fresh;"},
        {storeWith("s2", fresh, std::nullopt), opened, "opened;"},         // another store: never its rules
        {storeWith("s1", std::nullopt, std::nullopt), opened, "opened;"},  // the member is gone there
        {std::nullopt, opened, "opened;"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(preservedMetaStatusRules(c.current, "s1", c.opened)), c.expected);

    TiktokPixelIntegration tiktok;
    tiktok.statusRules = {rule("t", "z")};
    EXPECT_EQ(ids(preservedTiktokStatusRules(storeWith("s1", fresh, tiktok), "s1", std::nullopt)), "t;");
}

TEST(PixelFormState, SavedRulesAreRebuiltForTheirPlatform)
{
    PixelStatusRule r7 = rule("r7", " returned ");
    r7.metaEvent = MetaPixelEvent::lead;
    r7.metaCustomEvent = "  ";
    r7.tiktokEvent = TiktokPixelEvent::purchase;
    const auto meta = metaPixelRecord(std::nullopt, {}, std::nullopt, {r7});
    EXPECT_EQ(meta.statusRules.front().toJson().value().dump(),
              R"({"id":"r7","dimension":"deliveryStatus","equals":"returned","metaEvent":"lead","tiktokEvent":null,)"
              R"("metaCustomEvent":null,"tiktokCustomEvent":null})");
    r7.tiktokCustomEvent = " Signup ";
    const auto tiktok = tiktokPixelRecord(std::nullopt, {}, {r7});
    EXPECT_EQ(tiktok.statusRules.front().toJson().value().dump(),
              R"({"id":"r7","dimension":"deliveryStatus","equals":"returned","metaEvent":null,"tiktokEvent":"purchase",)"
              R"("metaCustomEvent":null,"tiktokCustomEvent":"Signup"})");
}

}  // namespace
}  // namespace selvo::ui::integrations
