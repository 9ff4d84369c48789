// The hub's pure decisions: columns by window width, count pills, content
// width, the measurement id's characters and the four members' states.
#include "selvo_deroruda/src/integrations/hub_rules.h"

#include <gtest/gtest.h>

namespace selvo::ui::integrations {
namespace {

TEST(HubRules, ColumnsFollowTheWindowWidth)
{
    const struct {
        int width;
        int columns;
    } cases[] = {{320, 1}, {480, 1}, {499, 1}, {500, 2}, {720, 2}, {959, 2},
                 {960, 3}, {1100, 3}, {1279, 3}, {1280, 4}, {1600, 4}, {2400, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(hubColumnsForWidth(c.width), c.columns) << c.width;
}

TEST(HubRules, CountsAndContentWidth)
{
    EXPECT_EQ(sectionCountText(1), "01");
    EXPECT_EQ(sectionCountText(9), "09");
    EXPECT_EQ(sectionCountText(12), "12");
    EXPECT_EQ(hubContentWidth(1239), 1199);
    EXPECT_EQ(hubContentWidth(1240), 1200);
    EXPECT_EQ(hubContentWidth(1900), 1200);
    EXPECT_EQ(hubContentWidth(10), 0);
}

TEST(HubRules, MeasurementIdCharacters)
{
    const struct {
        const char* id;
        bool safe;
    } cases[] = {{"G-TEST42", true},   {"  G-TEST42  ", true}, {"UA-1234_5", true}, {"G-7<x>", false},
                 {"G-7\"x", false},    {"G 7", false},         {"G-7;alert", false}, {"غ-1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isSafeMeasurementId(QString::fromUtf8(c.id)), c.safe) << c.id;
}

TEST(HubRules, PresenceAndActivity)
{
    StoreIntegrations none;
    EXPECT_EQ(aiState(none), (ServiceState{false, false}));
    StoreIntegrations record;
    record.ai = AiIntegration{.active = false};
    record.payment = PaymentIntegration{};
    record.customFields = CustomFieldsIntegration{};
    record.googleAnalytics = GoogleAnalyticsIntegration{.active = false};
    EXPECT_EQ(aiState(record), (ServiceState{true, false}));
    EXPECT_EQ(paymentState(record), (ServiceState{true, true}));
    EXPECT_EQ(customFieldsState(record), (ServiceState{true, true}));
    // Connected whatever its switch says, and never greyed.
    EXPECT_EQ(googleAnalyticsState(record), (ServiceState{true, true}));
}

}  // namespace
}  // namespace selvo::ui::integrations
