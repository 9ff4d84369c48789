// The rules editor's decisions: target lists, adding at the limit, the
// duplicate test, the card edits per platform and the list a save stores.
#include "selvo_deroruda/src/integrations/pixel_status_rules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo::ui::integrations {
namespace {

using P = PixelStatusRulesPlatform;
using D = PixelStatusDimension;

StoreConfigs customStatuses()
{
    StoreConfigs configs;
    configs.customStatusMappings = {
        CustomStatusMapping{.name = "Zeta"},
        CustomStatusMapping{.name = "alpha", .code = "a1"},
        CustomStatusMapping{.name = "Bloqué", .code = "BL", .enabled = false},
        CustomStatusMapping{.name = "Retour", .code = "RT"},
        CustomStatusMapping{.name = "appel"},
    };
    return configs;
}

PixelStatusRule statusRule(const char* id, D dimension, const char* equals)
{
    return PixelStatusRule{.id = id, .dimension = dimension, .equals = equals};
}

TEST(PixelStatusRules, TargetOptions)
{
    EXPECT_EQ(pixelStatusTargetOptions(std::nullopt, D::paymentStatus).join(','), "unpaid,paid,received");
    EXPECT_EQ(pixelStatusTargetOptions(std::nullopt, D::orderStatus).size(), 7);
    // Enabled names and codes, by character codes (capitals first); disabled ones left out.
    EXPECT_EQ(pixelStatusTargetOptions(customStatuses(), D::customStatus).join(','), "RT,Retour,Zeta,a1,alpha,appel");
    // A card always lists its own value, even an unknown one.
    EXPECT_TRUE(ruleTargetOptions(std::nullopt, statusRule("r", D::orderStatus, " shipped ")).contains("shipped"));
    // A custom tag without any custom status: one empty entry.
    const auto none = ruleTargetOptions(std::nullopt, statusRule("r", D::customStatus, ""));
    EXPECT_EQ(none, QStringList{QString()});
    EXPECT_EQ(shownTargetValue(ruleTargetOptions(std::nullopt, statusRule("r", D::deliveryStatus, "")),
                               statusRule("r", D::deliveryStatus, "")),
              "delivered");  // the first by character codes
}

TEST(PixelStatusRules, AddingStopsAtFiftyAndWhenOff)
{
    std::vector<PixelStatusRule> rules;
    for (int i = 0; i < 49; ++i)
        rules.push_back(statusRule("x", D::paymentStatus, "paid"));
    const auto added = withAddedRule(rules, P::tiktok, true, "new");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->size(), 50u);
    const PixelStatusRule& made = added->back();
    EXPECT_EQ(made.id, "new");
    EXPECT_EQ(made.dimension, D::orderStatus);
    EXPECT_EQ(made.equals, "pending");
    EXPECT_EQ(made.tiktokEvent, TiktokPixelEvent::purchase);
    EXPECT_FALSE(made.metaEvent);
    EXPECT_FALSE(withAddedRule(*added, P::tiktok, true, "more"));
    EXPECT_FALSE(withAddedRule({}, P::meta, false, "off"));
    EXPECT_EQ(withAddedRule({}, P::meta, true, "m")->front().metaEvent, MetaPixelEvent::purchase);
}

TEST(PixelStatusRules, DuplicatesCompareTrimmedValuesCaseSensitively)
{
    const std::vector<PixelStatusRule> rules{statusRule("a", D::deliveryStatus, "delivered"), statusRule("b", D::deliveryStatus, "pending")};
    const struct {
        PixelStatusRule edited;
        bool refused;
    } cases[] = {
        {statusRule("b", D::deliveryStatus, " delivered "), true},
        {statusRule("b", D::deliveryStatus, "Delivered"), false},
        {statusRule("b", D::orderStatus, "delivered"), false},
        {statusRule("a", D::deliveryStatus, "delivered"), false},  // itself
    };
    for (const auto& c : cases) {
        const std::size_t index = c.edited.id == "a" ? 0 : 1;
        EXPECT_EQ(!withEditedRule(rules, c.edited, index).has_value(), c.refused) << c.edited.equals;
    }
}

TEST(PixelStatusRules, CardEditsTouchOnlyTheirPlatformsPair)
{
    PixelStatusRule r = statusRule("r", D::orderStatus, " pending ");
    r.metaEvent = MetaPixelEvent::lead;
    r.tiktokEvent = TiktokPixelEvent::search;
    r.tiktokCustomEvent = "Keep";

    const PixelStatusRule custom = withCustomName(r, P::meta, "  Signup ");
    EXPECT_EQ(custom.metaCustomEvent, "Signup");
    EXPECT_FALSE(custom.metaEvent);
    EXPECT_EQ(custom.equals, "pending");
    EXPECT_EQ(custom.tiktokEvent, TiktokPixelEvent::search);
    EXPECT_EQ(custom.tiktokCustomEvent, "Keep");
    EXPECT_TRUE(usesCustomEvent(custom, P::meta));
    EXPECT_FALSE(withCustomName(r, P::meta, "   ").metaCustomEvent);

    const PixelStatusRule standard = withStandardMode(custom, P::meta);
    EXPECT_EQ(standard.metaEvent, MetaPixelEvent::purchase);  // it had none
    EXPECT_FALSE(standard.metaCustomEvent);
    EXPECT_EQ(withStandardMode(r, P::tiktok).tiktokEvent, TiktokPixelEvent::search);

    // A field change keeps a non-empty value, and takes the first entry for an empty one.
    EXPECT_EQ(withField(r, D::deliveryStatus, std::nullopt).equals, "pending");
    EXPECT_EQ(withField(statusRule("e", D::orderStatus, ""), D::paymentStatus, std::nullopt).equals, "paid");
    EXPECT_EQ(withTarget(r, " x ").equals, " x ");
}

TEST(PixelStatusRules, SaveTrimsDropsTheOtherPairAndNeverLeavesARuleWithoutEvent)
{
    PixelStatusRule r7 = statusRule("r7", D::deliveryStatus, " returned ");
    r7.metaEvent = MetaPixelEvent::lead;
    r7.metaCustomEvent = "  ";
    r7.tiktokEvent = TiktokPixelEvent::purchase;
    const auto meta = rulesForSave({r7}, P::meta);
    EXPECT_EQ(meta.front().toJson().value().dump(),
              R"({"id":"r7","dimension":"deliveryStatus","equals":"returned","metaEvent":"lead","tiktokEvent":null,"metaCustomEvent":null,"tiktokCustomEvent":null})");

    PixelStatusRule signup = statusRule("s", D::orderStatus, "pending");
    signup.tiktokCustomEvent = "  Signup ";
    signup.metaEvent = MetaPixelEvent::lead;
    const auto tiktok = rulesForSave({signup}, P::tiktok);
    EXPECT_EQ(tiktok.front().tiktokCustomEvent, "Signup");
    EXPECT_FALSE(tiktok.front().tiktokEvent);
    EXPECT_FALSE(tiktok.front().metaEvent);

    // A custom statusRule whose name was emptied is stored with the purchase event it shows.
    PixelStatusRule emptied = statusRule("e", D::orderStatus, "pending");
    emptied.tiktokCustomEvent = " ";
    EXPECT_EQ(rulesForSave({emptied}, P::tiktok).front().tiktokEvent, TiktokPixelEvent::purchase);
}

}  // namespace
}  // namespace selvo::ui::integrations
