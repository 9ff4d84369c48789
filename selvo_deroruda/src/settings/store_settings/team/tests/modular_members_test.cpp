#include "selvo_deroruda/src/shell/dashboard/onboarding_steps.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"
#include "selvo_deroruda/src/settings/store_settings/team/team_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;

class ModularMembersTest : public ui::testing::StoreSettingsFixture {
protected:
    void SetUp() override
    {
        StoreSettingsFixture::SetUp();
        ordered_json s1 = seedStore("s1");
        ordered_json u4 = s1["members"]["u14"];
        u4["userId"] = "u4";
        u4["name"] = "Sofia Merchant";
        u4["role"] = "editor";
        u4["scopes"] = {"orders.read", "store.members"};
        s1["members"] = {{"u4", u4}};
        server().put("stores", s1);
        for (const auto& [id, store, email] : {std::tuple{"inv2", "s1", "karim@example.dz"},
                                               std::tuple{"inv9", "s6", "other@example.dz"}})
            server().put("__store_invites", {{"id", id}, {"storeId", store}, {"email", email}, {"role", "viewer"},
                                             {"invitedBy", "u1"}, {"status", "pending"}, {"acceptedAt", nullptr},
                                             {"expiresAt", "2030-01-01T00:00:00.000Z"}, {"metadata", ordered_json::object()},
                                             {"createdAt", "2026-10-01T09:00:00.000Z"},
                                             {"updatedAt", "2026-10-01T09:00:00.000Z"}});
        ordered_json s6 = seedStore("s6");
        s6["members"] = {{"u4", u4}};
        server().put("stores", s6);
        server().clearLog();
    }
    static selvo::testing::StandInServer& server() { return ui::testing::StoresTestEnv::server(); }
    [[nodiscard]] std::vector<QString> chips() const
    {
        std::vector<QString> out;
        for (auto* chip : window->findChildren<QLabel*>(QStringLiteral("modularScopeChip")))
            if (chip->isVisible())
                out.push_back(chip->text());
        return out;
    }
};

// The onboarding's steps embed the editors the application installs; without
// them they keep their named boxes.
TEST_F(ModularMembersTest, TheOnboardingStepsEmbedTheInstalledEditors)
{
    openStore(QStringLiteral("s1"));
    const Store store = *stores->state().store;
    const std::pair<OnboardingStep, const char*> steps[] = {{OnboardingStep::language, "modularLanguages"},
                                                            {OnboardingStep::currency, "modularCurrencies"},
                                                            {OnboardingStep::country, "modularCountries"},
                                                            {OnboardingStep::members, "modularMembersWidget"}};
    for (const auto& [step, name] : steps)
        EXPECT_EQ(show(createStepContent(step, store, {}, window.get()))->findChild<QWidget*>(QLatin1String(name)), nullptr);
    scope->addHolder(new OnboardingStepEditors(&onboardingStepEditor));
    for (const auto& [step, name] : steps) {
        QWidget* content = show(createStepContent(step, store, {}, window.get()));
        EXPECT_NE(content->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    }
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("modularInviteRow-inv2")) != nullptr; }));
}

TEST_F(ModularMembersTest, ShowsChipsAndLoadsTheInvitationsOfEachCurrentStoreOnce)
{
    openStore(QStringLiteral("s1"));
    show(createModularMembersWidget(sdkStoreSettingsCalls(), nullptr));
    // A rebuilt card shows on a later turn of the event loop, its rows and chips with it.
    ASSERT_TRUE(waitFor([&] {
        auto* row = find<QWidget>(QStringLiteral("modularInviteRow-inv2"));
        return row && row->isVisible();
    }));
    EXPECT_EQ(chips(), (std::vector<QString>{"Orders (read)", "Team & invites"}));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("modularInviteRevoke"))->text(), QStringLiteral("Revoke invite"));
    EXPECT_EQ(server().requests("GET", "/stores/s1/invites").size(), 1u);
}

TEST_F(ModularMembersTest, AStoreSwitchDropsTheLateAnswerOfThePreviousStore)
{
    openStore(QStringLiteral("s1"));
    // s1's invitations answer late, after the switch to s6.
    const ordered_json late = ordered_json::array({server().item("__store_invites", "inv2")});
    server().script("GET", "/stores/s1/invites", {.status = 200, .body = late.dump(), .delay = std::chrono::milliseconds(400)},
                    1);
    show(createModularMembersWidget(sdkStoreSettingsCalls(), nullptr));
    ASSERT_TRUE(waitFor([&] { return !server().requests("GET", "/stores/s1/invites").empty(); }));
    selvo::testing::runTask(stores->run(reraviri_stores_event::Find{QStringLiteral("s6")}));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("modularInviteRow-inv9")) != nullptr; }));
    selvo::testing::spinEventLoop(700);
    settle();
    EXPECT_EQ(server().requests("GET", "/stores/s6/invites").size(), 1u);
    EXPECT_NE(find<QWidget>(QStringLiteral("modularInviteRow-inv9")), nullptr);
    EXPECT_EQ(find<QWidget>(QStringLiteral("modularInviteRow-inv2")), nullptr);

    // A revoke names the invitation's own store.
    click(find<QPushButton>(QStringLiteral("modularInviteRevoke")));
    click(find<QPushButton>(QStringLiteral("revokeInviteConfirm")));
    ASSERT_TRUE(waitFor([&] { return !server().requests("DELETE", "/stores/s6/invites/inv9").empty(); }));
    EXPECT_TRUE(server().requests("DELETE", "/stores/s1/invites/inv9").empty());
}

TEST_F(ModularMembersTest, WithoutMembersOnlyTheEmptyState)
{
    ordered_json s1 = seedStore("s1");
    s1["members"] = ordered_json::object();
    server().put("stores", s1);
    openStore(QStringLiteral("s1"));
    show(createModularMembersWidget(sdkStoreSettingsCalls(), nullptr));
    ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("settingsEmptyMessage")) != nullptr; }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("settingsEmptyMessage"))->text(), QStringLiteral("No team members added yet"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("modularInviteRow-inv2")), nullptr);
}

// A member's menu from the keys, in each language: Space opens it under its
// button from the start edge and gives the key back at once (a tool button's
// own menu held it in a nested loop till the menu closed), Escape gives the
// focus back to the button, Enter on Edit opens that member's editor.
TEST_F(ModularMembersTest, AMemberMenuOpensFromTheKeys)
{
    const std::tuple<Language, const char*, const char*, const char*> cases[] = {
        {Language::en, "More", "Edit Member", "Delete Member"},
        {Language::fr, "Plus", "Modifier le membre", "Supprimer le membre"},
        {Language::ar, "المزيد", "تعديل العضو", "حذف العضو"},
    };
    for (const auto& [language, more, edit, remove] : cases) {
        SCOPED_TRACE(edit);
        openScreen(800, 600, language);
        window->layout()->setContentsMargins(200, 0, 200, 0);  // room for the menu on either side of its button
        openStore(QStringLiteral("s1"));
        show(createModularMembersWidget(sdkStoreSettingsCalls(), nullptr));
        ASSERT_TRUE(waitFor([&] {
            auto* row = find<QWidget>(QStringLiteral("modularMemberRow-u4"));
            return row && row->isVisible();
        }));
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
        auto* button = find<QWidget>(QStringLiteral("modularMemberRow-u4"))->findChild<QToolButton*>(QStringLiteral("modularMemberMore"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(more));
        QPointer<QMenu> menu(button->findChild<QMenu*>());
        ASSERT_TRUE(menu);
        QTimer::singleShot(4000, menu, [menu] { menu->close(); });  // a nested loop would hold the key till then
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(menu && menu->isVisible());
        const QRect under(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (language == Language::ar)
            EXPECT_EQ(menu->geometry().right(), under.right());
        else
            EXPECT_EQ(menu->geometry().left(), under.left());
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        EXPECT_EQ(texts, (QStringList{QString::fromUtf8(edit), QString::fromUtf8(remove)}));
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), button);

        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_FALSE(menu->isVisible());
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("editMemberDialog")) != nullptr; }));
        auto* name = find<QWidget>(QStringLiteral("editMemberDialog"))->findChild<QLineEdit*>();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("Sofia Merchant"));
        for (Route* route : window->findChildren<Route*>())
            route->dismiss();
        advance(400);
    }
}

TEST_F(ModularMembersTest, Pictures)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(700, 600, language);
        openStore(QStringLiteral("s1"));
        show(createModularMembersWidget(sdkStoreSettingsCalls(), nullptr));
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("modularInviteRow-inv2")) != nullptr; }));
        shot(QStringLiteral("modular_members_") + suffixOf(language));
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
