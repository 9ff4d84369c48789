#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_rules.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_scope_area_picker.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "testing/locale_texts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace selvo::ui::store_settings {
namespace {

TEST(MemberScopeLabels, SeventeenLabelsAndAnyOtherShowsItself)
{
    const std::pair<const char*, const char*> cases[] = {
        {"orders.read", "Orders (read)"}, {"store.members", "Team & invites"}, {"store", "Store (full)"},
        {"store.settings", "Store settings"}, {"pages", "Site pages (full)"},
        {"shipping_prices.read", "Shipping prices (read)"}, {"*", "*"}, {"shipping", "shipping"}, {"", ""},
    };
    for (const auto& [scope, label] : cases)
        EXPECT_EQ(memberScopeLabel(selvo::testing::textsIn(i18n::AppLocale::en), QString::fromLatin1(scope)), QString::fromLatin1(label)) << scope;
    int labelled = 0;
    for (const char* scope : {"store", "store.read", "store.settings", "store.integrations", "store.members", "orders",
                              "orders.read", "products", "products.read", "categories", "categories.read", "pages",
                              "pages.read", "product_landing_pages", "product_landing_pages.read", "shipping_prices",
                              "shipping_prices.read"})
        labelled += memberScopeLabel(selvo::testing::textsIn(i18n::AppLocale::en), QString::fromLatin1(scope)) != QString::fromLatin1(scope);
    EXPECT_EQ(labelled, 17);
}

TEST(MemberAreaPickerChanges, FreshCopiesWithTheFlagRules)
{
    const MemberAreaScopeState empty;
    // Tick orders, view only, untick, tick again: the flag is off.
    MemberAreaScopeState state = toggledArea(empty, "orders", true);
    state.readOnlyByArea = withReadOnly(state.readOnlyByArea, "orders", true);
    state = toggledArea(state, "orders", false);
    EXPECT_TRUE(state.selectedAreas.empty());
    EXPECT_TRUE(state.readOnlyByArea.empty());
    state = toggledArea(state, "orders", true);
    EXPECT_EQ(state.readOnlyByArea, (std::map<std::string, bool>{{"orders", false}}));
    // A kept flag survives a second tick; integrations and team carry none.
    state.readOnlyByArea["orders"] = true;
    state = toggledArea(state, "orders", true);
    EXPECT_EQ(state.readOnlyByArea.at("orders"), true);
    EXPECT_EQ(state.selectedAreas.size(), 1u);
    MemberAreaScopeState flagged;
    flagged.readOnlyByArea["integrations"] = true;
    EXPECT_FALSE(toggledArea(flagged, "integrations", true).readOnlyByArea.count("integrations"));
    // "Select all": nine areas, seven flags.
    const MemberAreaScopeState all = allAreasSelected();
    EXPECT_EQ(all.selectedAreas.size(), 9u);
    EXPECT_EQ(all.readOnlyByArea.size(), 7u);
    EXPECT_FALSE(all.readOnlyByArea.count("team"));
}

TEST(MemberInvites, StatusAndRevokeFollowTheExpiry)
{
    const DateTime now = DateTime::utc(2026, 12, 16, 12);
    struct Case {
        StoreInviteStatus status;
        DateTime expires;
        InviteStatusLabel label;
        bool revocable;
    };
    const Case cases[] = {
        {StoreInviteStatus::pending, DateTime::utc(2027, 1, 1), InviteStatusLabel::pending, true},
        {StoreInviteStatus::pending, DateTime::utc(2026, 12, 1), InviteStatusLabel::expired, false},
        {StoreInviteStatus::accepted, DateTime::utc(2026, 12, 1), InviteStatusLabel::accepted, false},
        {StoreInviteStatus::revoked, DateTime::utc(2027, 1, 1), InviteStatusLabel::revoked, false},
        {StoreInviteStatus::expired, DateTime::utc(2027, 1, 1), InviteStatusLabel::expired, false},
    };
    for (const Case& c : cases) {
        StoreInvite invite;
        invite.status = c.status;
        invite.expiresAt = c.expires;
        EXPECT_EQ(inviteStatusLabel(invite, now), c.label) << int(c.status);
        EXPECT_EQ(canRevokeInvite(invite, now), c.revocable) << int(c.status);
    }
}

class MemberPickerTest : public ui::testing::KitFixture {};

TEST_F(MemberPickerTest, ReportsCopiesAndNeverChangesWhatItWasGiven)
{
    open(800, 900);
    std::vector<std::vector<std::string>> selections;
    std::vector<std::map<std::string, bool>> flags;
    auto* picker = new MemberScopeAreaPicker(
        {}, {.onSelectedAreasChanged = [&](std::vector<std::string> s) { selections.push_back(std::move(s)); },
             .onReadOnlyChanged = [&](std::map<std::string, bool> f) { flags.push_back(std::move(f)); }},
        window.get());
    picker->show();
    settle();
    auto rowOf = [&](const char* area) { return picker->findChild<QWidget*>(QStringLiteral("areaRow-") + area); };
    QTest::mouseClick(rowOf("orders")->findChild<QCheckBox*>(), Qt::LeftButton);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0], std::vector<std::string>{"orders"});
    EXPECT_TRUE(picker->state().selectedAreas.empty());  // the owner decides
    // Integrations and team never offer view only; a ticked area that offers it does.
    MemberAreaScopeState shown;
    shown.selectedAreas = {"orders", "integrations", "team"};
    shown.readOnlyByArea = {{"orders", false}};
    picker->setState(shown);
    settle();
    EXPECT_NE(picker->findChild<QWidget*>(QStringLiteral("areaViewOnly-orders")), nullptr);
    EXPECT_EQ(picker->findChild<QWidget*>(QStringLiteral("areaViewOnly-integrations")), nullptr);
    EXPECT_EQ(picker->findChild<QWidget*>(QStringLiteral("areaViewOnly-team")), nullptr);
    const std::size_t before = selections.size();
    QTest::mouseClick(picker->findChild<QWidget*>(QStringLiteral("areaViewOnly-orders"))
                          ->findChild<QAbstractButton*>(QStringLiteral("areaViewOnlySwitch")),
                      Qt::LeftButton);
    EXPECT_EQ(selections.size(), before);  // only the flags
    EXPECT_EQ(flags.back(), (std::map<std::string, bool>{{"orders", true}}));
    EXPECT_EQ(picker->state(), shown);
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("areaClearAll")), Qt::LeftButton);
    EXPECT_TRUE(selections.back().empty());
    EXPECT_TRUE(flags.back().empty());
}

}  // namespace
}  // namespace selvo::ui::store_settings
