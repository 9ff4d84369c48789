#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_dialogs.h"
#include "selvo_deroruda/src/settings/store_settings/team/team_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "selvo_deroruda/src/shell/stores/leave_store_dialog.h"
#include "selvo/core/http_types.h"
#include "selvo/core/model/parse.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/lost_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;

ordered_json member(const std::string& id, const std::string& name, const std::string& role, ordered_json scopes)
{
    return {{"userId", id},           {"name", name},          {"role", role},
            {"acceptedAt", nullptr},  {"expiredAt", nullptr},  {"createdAt", "2026-10-01T09:00:00.000Z"},
            {"active", true},         {"metadata", ordered_json::object()}, {"scopes", std::move(scopes)}};
}

ordered_json invite(const std::string& id, const std::string& email, const std::string& expires)
{
    return {{"id", id},           {"storeId", "s1"},         {"email", email},
            {"role", "viewer"},   {"invitedBy", "u1"},       {"status", "pending"},
            {"acceptedAt", nullptr}, {"expiresAt", expires}, {"metadata", ordered_json::object()},
            {"createdAt", "2026-10-01T09:00:00.000Z"}, {"updatedAt", "2026-10-01T09:00:00.000Z"}};
}

class MembersSettingsTest : public ui::testing::StoreSettingsFixture {
protected:
    void SetUp() override
    {
        StoreSettingsFixture::SetUp();
        ordered_json s1 = seedStore("s1");
        s1["members"] = {{"u4", member("u4", "Sofia Merchant", "editor", {"orders.read", "store.members"})},
                         {"u20", member("u20", "Nadia Nouveau", "viewer", ordered_json::array())}};
        server().put("stores", s1);
        server().put("__store_invites", invite("inv2", "karim@example.dz", "2030-01-01T00:00:00.000Z"));
        server().put("__store_invites", invite("inv3", "old@example.dz", "2025-01-01T00:00:00.000Z"));
        server().clearLog();
    }
    static selvo::testing::StandInServer& server() { return ui::testing::StoresTestEnv::server(); }
    void openPage(const QString& storeId)
    {
        openStore(storeId);
        page = show(createMembersSettingsView(storeId, sdkStoreSettingsCalls(), nullptr));
    }
    [[nodiscard]] static std::size_t inviteLoads(const std::string& store = "s1")
    {
        return server().requests("GET", "/stores/" + store + "/invites").size();
    }
    QWidget* focused() const { return QApplication::focusWidget() ? QApplication::focusWidget() : window.get(); }
    QWidget* page = nullptr;
};

TEST_F(MembersSettingsTest, AManagerSeesTheInvitationsAndRevokesAPendingOne)
{
    openPage(QStringLiteral("s1"));
    ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("inviteRow-")).size() == 2; }));
    const auto loads = server().requests("GET", "/stores/s1/invites");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].query, (selvo::testing::Pairs{{"status", "pending"}}));
    auto* expired = find<QWidget>(QStringLiteral("inviteRow-inv3"));
    EXPECT_EQ(expired->findChild<QLabel*>(QStringLiteral("inviteStatus"))->text(), QStringLiteral("Expired"));
    EXPECT_EQ(expired->findChild<QPushButton*>(QStringLiteral("inviteRevoke")), nullptr);
    auto* pending = find<QWidget>(QStringLiteral("inviteRow-inv2"));
    EXPECT_EQ(pending->findChild<QLabel*>(QStringLiteral("inviteStatus"))->text(), QStringLiteral("Pending"));

    // Cancel sends nothing; confirming revokes and lists again.
    click(pending->findChild<QPushButton*>(QStringLiteral("inviteRevoke")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("revokeInviteMessage"))->text(),
              QStringLiteral("Revoke invitation sent to karim@example.dz?"));
    click(find<QPushButton>(QStringLiteral("revokeInviteCancel")));
    EXPECT_TRUE(server().requests("DELETE", "/stores/s1/invites/inv2").empty());
    click(find<QWidget>(QStringLiteral("inviteRow-inv2"))->findChild<QPushButton*>(QStringLiteral("inviteRevoke")));
    click(find<QPushButton>(QStringLiteral("revokeInviteConfirm")));
    ASSERT_TRUE(waitFor([&] { return inviteLoads() == 2 && rows(QStringLiteral("inviteRow-")).size() == 1; }));
    EXPECT_EQ(server().requests("DELETE", "/stores/s1/invites/inv2").size(), 1u);

    // A refused revoke says why in the server's words.
    server().put("__store_invites", invite("inv2", "karim@example.dz", "2030-01-01T00:00:00.000Z"));
    server().script("DELETE", "/stores/s1/invites/inv2", {500, R"({"message":"down"})"}, 1);
    page = show(createMembersSettingsView(QStringLiteral("s1"), sdkStoreSettingsCalls(), nullptr));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("inviteRow-inv2")) != nullptr; }));
    click(find<QWidget>(QStringLiteral("inviteRow-inv2"))->findChild<QPushButton*>(QStringLiteral("inviteRevoke")));
    click(find<QPushButton>(QStringLiteral("revokeInviteConfirm")));
    EXPECT_TRUE(waitFor([&] { return snackText().contains(QStringLiteral("down")); })) << snackText().toStdString();
}

// An invitation's status and the empty list read the window's language.
TEST_F(MembersSettingsTest, InvitationTextsSpeakTheWindowsLanguage)
{
    struct Case {
        Language language;
        QString pending;
        QString none;
    } cases[] = {
        {Language::ar, QStringLiteral("قيد الانتظار"), QStringLiteral("لا توجد دعوات")},
        {Language::fr, QStringLiteral("En attente"), QStringLiteral("Aucune invitation")},
        {Language::en, QStringLiteral("Pending"), QStringLiteral("No invites")},
    };
    const auto moveInvites = [](const std::string& store) {
        for (const char* id : {"inv2", "inv3"}) {
            auto item = server().item("__store_invites", id);
            item["storeId"] = store;
            server().put("__store_invites", item);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        selvo::testing::runTask(scope->setLanguage(c.language));
        moveInvites("s1");
        delete page;
        openPage(QStringLiteral("s1"));
        ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("inviteRow-")).size() == 2; }));
        EXPECT_EQ(find<QWidget>(QStringLiteral("inviteRow-inv2"))->findChild<QLabel*>(QStringLiteral("inviteStatus"))->text(),
                  c.pending);
        moveInvites("s9");
        delete page;
        page = show(createMembersSettingsView(QStringLiteral("s1"), sdkStoreSettingsCalls(), nullptr));
        ASSERT_TRUE(waitFor([&] { return find<QLabel>(QStringLiteral("invitesEmpty")) != nullptr; }));
        EXPECT_EQ(find<QLabel>(QStringLiteral("invitesEmpty"))->text(), c.none);
    }
}

TEST_F(MembersSettingsTest, AMemberWhoIsNoManagerMayOnlyLeave)
{
    openPage(QStringLiteral("s2"));
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("membersAdd"))->isVisible());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("invitesCard"))->isVisible());
    advance(200);
    EXPECT_EQ(inviteLoads("s2"), 0u);
    auto* own = find<QWidget>(QStringLiteral("memberRow-u1"));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->findChild<QPushButton*>(QStringLiteral("memberLeave")), nullptr);
    EXPECT_EQ(own->findChild<QToolButton*>(QStringLiteral("memberEdit")), nullptr);
}

TEST_F(MembersSettingsTest, InvitingAnEditorSendsTheChosenAreas)
{
    openPage(QStringLiteral("s1"));
    ASSERT_TRUE(waitFor([&] { return inviteLoads() == 1; }));
    click(find<QPushButton>(QStringLiteral("membersAdd")));
    auto* email = find<QLineEdit>(QStringLiteral("memberEmailField"));
    email->setFocus();
    QTest::keyClicks(email, QStringLiteral("  new@example.dz "));
    find<QComboBox>(QStringLiteral("memberRoleField"))->setCurrentIndex(0);  // editor
    settle();
    auto* picker = find<QWidget>(QStringLiteral("memberScopeAreaPicker"));
    ASSERT_TRUE(picker->isVisible());
    click(picker->findChild<QWidget*>(QStringLiteral("areaRow-orders"))->findChild<QCheckBox*>());
    click(picker->findChild<QWidget*>(QStringLiteral("areaViewOnly-orders"))->findChild<QAbstractButton*>(QStringLiteral("areaViewOnlySwitch")));
    click(picker->findChild<QWidget*>(QStringLiteral("areaRow-team"))->findChild<QCheckBox*>());
    const auto membersBefore = stores->state().store->members;
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("addMemberDialog")) == nullptr; }));
    const auto sent = server().requests("POST", "/stores/s1/invites");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json().dump(), R"({"email":"new@example.dz","role":"editor","scopes":["orders.read","store.members"]})");
    EXPECT_EQ(stores->state().store->members, membersBefore);
    ASSERT_TRUE(waitFor([&] { return inviteLoads() == 2; }));  // the list again
}

// An invite whose answer was lost may have been sent: the next Save looks for
// it among the pending invitations, so the invitee gets one; one that did not
// go is sent again.
TEST_F(MembersSettingsTest, ASaveAfterALostInviteAnswerInvitesOnce)
{
    openStore(QStringLiteral("s1"));
    for (const bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "landed" : "not landed");
        const StoreSettingsCallsRef inner = sdkStoreSettingsCalls();
        auto calls = std::make_shared<StoreSettingsCalls>(*inner);
        auto tries = std::make_shared<int>(0);
        calls->inviteMember = [inner, tries, lands](QString storeId, QString email, StoreMemberRole role,
                                                    std::optional<std::vector<QString>> scopes) {
            return selvo::testing::answerLostIf<StoreInvite>(
                (*tries)++ == 0, lands,
                [inner](QString id, QString to, StoreMemberRole as, std::optional<std::vector<QString>> within) {
                    return inner->inviteMember(std::move(id), std::move(to), as, std::move(within));
                },
                std::move(storeId), std::move(email), role, std::move(scopes));
        };
        page = show(createMembersSettingsView(QStringLiteral("s1"), calls, nullptr));
        ASSERT_TRUE(waitFor([&] { return find<QPushButton>(QStringLiteral("membersAdd")) != nullptr; }));
        click(find<QPushButton>(QStringLiteral("membersAdd")));
        const std::string address = lands ? "lost@example.dz" : "never@example.dz";
        auto* email = find<QLineEdit>(QStringLiteral("memberEmailField"));
        email->setFocus();
        QTest::keyClicks(email, QString::fromStdString(address));
        auto* submit = find<QPushButton>(QStringLiteral("formDialogSubmit"));
        click(submit);
        ASSERT_TRUE(waitFor([&] {
            auto* failed = find<QWidget>(QStringLiteral("formErrorCard"));
            return failed && failed->isVisible() && submit->isEnabled();
        }));
        ASSERT_NE(find<QWidget>(QStringLiteral("addMemberDialog")), nullptr);
        click(submit);
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("addMemberDialog")) == nullptr; }));
        int held = 0;
        for (const auto& invitation : server().items("__store_invites"))
            held += invitation.value("email", "") == address ? 1 : 0;
        EXPECT_EQ(held, 1);
        EXPECT_EQ(*tries, lands ? 1 : 2);
    }
}

TEST_F(MembersSettingsTest, DeletingAMemberDropsTheRowWithoutReloadingTheStores)
{
    openPage(QStringLiteral("s1"));
    click(find<QWidget>(QStringLiteral("memberRow-u20"))->findChild<QToolButton*>(QStringLiteral("memberDelete")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("deleteMemberDialogText"))->text(),
              QStringLiteral("Do you want to remove Nadia Nouveau from members?"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("memberRow-u20")) == nullptr; }));
    EXPECT_EQ(server().requests("DELETE", "/stores/s1/members/u20").size(), 1u);
    EXPECT_TRUE(server().requests("GET", "/stores").empty());
}

// The edit call takes a name only when one is given, so an emptied name would
// save nothing: the field refuses it and nothing is sent. A member who never
// had a name still saves without one.
TEST_F(MembersSettingsTest, AnEmptiedNameIsAFieldErrorAndNothingIsSent)
{
    ordered_json s1 = server().item("stores", "s1");
    s1["members"]["u20"]["name"] = "";
    server().put("stores", s1);
    openPage(QStringLiteral("s1"));
    const QString required = fieldRules().requiredText.in(RootScope::translationsOf(window.get()));
    click(find<QWidget>(QStringLiteral("memberRow-u4"))->findChild<QToolButton*>(QStringLiteral("memberEdit")));
    auto* name = find<QLineEdit>(QStringLiteral("memberNameField"));
    ASSERT_NE(name, nullptr);
    for (const QString& typed : {QString(), QStringLiteral("   ")}) {
        name->setText(typed);
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(waitFor([&] {
            auto* message = find<QLabel>(QStringLiteral("memberNameFieldMessage"));
            return message && message->isVisible() && message->text() == required;
        })) << typed.size();
        ASSERT_NE(find<QWidget>(QStringLiteral("editMemberDialog")), nullptr);
    }
    settle();
    EXPECT_TRUE(server().requests("PUT", "/stores/s1/members/u4").empty());
    name->setText(QStringLiteral("Sofia M."));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("editMemberDialog")) == nullptr; }));
    ASSERT_EQ(server().requests("PUT", "/stores/s1/members/u4").size(), 1u);
    EXPECT_EQ(server().item("stores", "s1")["members"]["u4"]["name"], "Sofia M.");

    click(find<QWidget>(QStringLiteral("memberRow-u20"))->findChild<QToolButton*>(QStringLiteral("memberEdit")));
    ASSERT_EQ(find<QLineEdit>(QStringLiteral("memberNameField"))->text(), QString());
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("editMemberDialog")) == nullptr; }));
    EXPECT_EQ(server().requests("PUT", "/stores/s1/members/u20").size(), 1u);
}

TEST_F(MembersSettingsTest, AnEditAfterAStoreSwitchLeavesTheOtherStoreAlone)
{
    openPage(QStringLiteral("s1"));
    click(find<QWidget>(QStringLiteral("memberRow-u4"))->findChild<QToolButton*>(QStringLiteral("memberEdit")));
    auto* picker = find<QWidget>(QStringLiteral("memberScopeAreaPicker"));
    ASSERT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->findChild<QWidget*>(QStringLiteral("areaRow-team"))->findChild<QCheckBox*>()->isChecked());
    selvo::testing::runTask(stores->run(reraviri_stores_event::Find{QStringLiteral("s6")}));
    const auto s6Members = stores->state().store->members;
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("editMemberDialog")) == nullptr; }));
    const auto sent = server().requests("PUT", "/stores/s1/members/u4");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json().dump(),
              R"({"role":"editor","scopes":["orders.read","store.members"]})");
    EXPECT_EQ(stores->state().store->id, "s6");
    EXPECT_EQ(stores->state().store->members, s6Members);
}

// A teammate narrows the editor's scopes while the edit dialog is open, and
// the member carries metadata: renaming here sends the name alone with the
// teammate's scopes, and the member keeps its metadata on the server; also
// before the holder has heard of the teammate's change (its hub event still
// on its way).
TEST_F(MembersSettingsTest, AnEditSendsWhatItChangedOverATeammatesChangeAndKeepsTheMetadata)
{
    const ordered_json seeded = server().item("stores", "s1");
    for (const bool heard : {true, false}) {
        SCOPED_TRACE(heard ? "the holder heard of it" : "the holder has not heard of it");
        ordered_json s1 = seeded;
        s1["members"]["u4"]["metadata"] = {{"note", "vip"}};
        s1 = server().put("stores", s1);
        selvo::testing::runTask(stores->run(reraviri_stores_event::Set{selvo::modelFromJson<Store>(Json(s1))}));
        openPage(QStringLiteral("s1"));
        click(find<QWidget>(QStringLiteral("memberRow-u4"))->findChild<QToolButton*>(QStringLiteral("memberEdit")));
        ASSERT_TRUE(find<QWidget>(QStringLiteral("editMemberDialog")));
        s1["members"]["u4"]["scopes"] = {"orders.read"};
        s1 = server().put("stores", s1);
        if (heard) {
            selvo::testing::runTask(stores->run(reraviri_stores_event::Set{selvo::modelFromJson<Store>(Json(s1))}));
            ASSERT_EQ(stores->state().store->members.find("u4")->scopes.size(), 1u);
        }
        server().clearLog();
        find<QLineEdit>(QStringLiteral("memberNameField"))->setText(QStringLiteral("Sofia M."));
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("editMemberDialog")) == nullptr; }));
        const auto sent = server().requests("PUT", "/stores/s1/members/u4");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].json().dump(), R"({"name":"Sofia M.","role":"editor","scopes":["orders.read"]})");
        const ordered_json stored = server().item("stores", "s1")["members"]["u4"];
        EXPECT_EQ(stored["metadata"], ordered_json({{"note", "vip"}}));
        EXPECT_EQ(stored["scopes"], ordered_json({"orders.read"}));
        EXPECT_TRUE(waitFor([&] { return stores->state().store->members.find("u4")->scopes.size() == 1; }));
    }
}

// A role, name or scopes changed in the edit dialog while a teammate changed
// that same field to another value: the save tells it with the value there
// and sends nothing, the dialog keeps what was typed, and saving again sends it.
TEST_F(MembersSettingsTest, AFieldChangedHereAndByATeammateIsToldBeforeItGoes)
{
    const ordered_json seeded = server().item("stores", "s1");
    struct Case {
        const char* field;
        std::function<void()> type;
        std::function<void(ordered_json& u4)> teammate;
        const char* told;
        const char* sent;
    };
    const auto areaBox = [this](const char* area) {
        return find<QWidget>(QStringLiteral("memberScopeAreaPicker"))
            ->findChild<QWidget*>(QLatin1String(area))
            ->findChild<QCheckBox*>();
    };
    const Case cases[] = {
        {"name", [this] { find<QLineEdit>(QStringLiteral("memberNameField"))->setText(QStringLiteral("Sofia Mine")); },
         [](ordered_json& u4) { u4["name"] = "Sofia Teammate"; }, "Name (Sofia Teammate)",
         R"({"name":"Sofia Mine","role":"editor","scopes":["orders.read","store.members"]})"},
        {"role", [this] { find<QComboBox>(QStringLiteral("memberRoleField"))->setCurrentIndex(1); },
         [](ordered_json& u4) { u4["role"] = "confermer"; }, "Role (confermer)", R"({"role":"viewer"})"},
        {"scopes", [&] { click(areaBox("areaRow-team")); },
         [](ordered_json& u4) { u4["scopes"] = {"orders.read", "products.read"}; }, "Access permissions",
         R"({"role":"editor","scopes":["orders.read"]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        server().put("stores", seeded);
        selvo::testing::runTask(stores->run(reraviri_stores_event::Set{selvo::modelFromJson<Store>(Json(seeded))}));
        openPage(QStringLiteral("s1"));
        click(find<QWidget>(QStringLiteral("memberRow-u4"))->findChild<QToolButton*>(QStringLiteral("memberEdit")));
        ASSERT_TRUE(find<QWidget>(QStringLiteral("editMemberDialog")));
        c.type();
        ordered_json s1 = seeded;
        c.teammate(s1["members"]["u4"]);
        server().put("stores", s1);
        server().clearLog();
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(waitFor([&] {
            auto* dialog = window->findChild<FormDialog*>();
            return dialog && dialog->error().has_value();
        }));
        EXPECT_EQ(messagesOf(*window->findChild<FormDialog*>()->error()),
                  QStringList{QStringLiteral("Changed elsewhere while you were editing: %1. Nothing was saved; the form "
                                             "keeps your values, and saving again puts them in place of those.")
                                  .arg(QLatin1String(c.told))});
        EXPECT_TRUE(server().requests("PUT", "/stores/s1/members/u4").empty());

        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("editMemberDialog")) == nullptr; }));
        const auto sent = server().requests("PUT", "/stores/s1/members/u4");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].json().dump(), c.sent);
        advance(400);
    }
}

TEST_F(MembersSettingsTest, LeavingAnotherStoreReloadsTheStoresAndKeepsTheCurrentOne)
{
    openPage(QStringLiteral("s1"));
    StoreMember me;
    me.userId = "u1";
    me.name = "Amina Demo";
    showLeaveStoreDialog(page, me, QStringLiteral("s2"));
    settle();
    // Pressed as soon as it can take the press: a mouse click during the dialog's entrance can miss it.
    QPushButton* leave = nullptr;
    ASSERT_TRUE(waitFor([&] { return (leave = find<QPushButton>(QStringLiteral("formDialogSubmit"))) && leave->isEnabled(); }));
    leave->click();
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("leaveStoreDialog")) == nullptr; }));
    EXPECT_EQ(server().requests("DELETE", "/stores/s2/members/u1").size(), 1u);
    ASSERT_TRUE(waitFor([&] { return !server().requests("GET", "/stores").empty(); }));
    EXPECT_EQ(stores->state().store->id, "s1");
}

// Each member dialog from its row or button: the first field has the cursor,
// Enter sends, and Escape while the answer is held closes it and gives the
// focus back. The answer then arrives with the dialog and the page gone: the
// stores holder still takes what the server saved.
TEST_F(MembersSettingsTest, ADialogClosedWhileItsSaveIsOnItsWayStillKeepsTheSave)
{
    struct Case {
        const char* name;
        const char* row;     // empty: the page's add button
        const char* opener;
        const char* field;   // the field with the cursor, if any
        const char* method;
        const char* path;
        const char* typed;   // replaces the field's text
        enum { unchanged, renamed, removed } members;  // what the holder takes of the save
    };
    const Case cases[] = {
        {"add", "", "membersAdd", "memberEmailField", "POST", "/stores/s1/invites", "late@example.dz", Case::unchanged},
        {"edit", "memberRow-u4", "memberEdit", "memberNameField", "PUT", "/stores/s1/members/u4", "Late Name",
         Case::renamed},
        {"delete", "memberRow-u20", "memberDelete", "", "DELETE", "/stores/s1/members/u20", "", Case::removed},
    };  // the removal last: the seed stays for the others
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPage(QStringLiteral("s1"));
        ASSERT_TRUE(waitFor([&] { return inviteLoads() >= 1; }));
        selvo::testing::AnswerGate gate;
        auto arrived = std::make_shared<std::atomic<bool>>(false);
        auto answered = std::make_shared<std::atomic<bool>>(false);
        server().route(c.method, c.path,
                       [held = gate.held(), arrived, answered](const selvo::testing::LoggedRequest&)
                           -> std::optional<selvo::testing::Answer> {
                           *arrived = true;
                           held.wait_for(std::chrono::seconds(60));
                           *answered = true;
                           return std::nullopt;
                       });
        QWidget* holder = *c.row ? find<QWidget>(QLatin1String(c.row)) : window.get();
        ASSERT_NE(holder, nullptr);
        auto* opener = holder->findChild<QAbstractButton*>(QLatin1String(c.opener));
        ASSERT_NE(opener, nullptr);
        opener->setFocus();
        QTest::keyClick(opener, Qt::Key_Space);
        advance(200);
        Route* route = topRoute();
        ASSERT_NE(route, nullptr);
        if (*c.field) {
            auto* field = find<QLineEdit>(QLatin1String(c.field));
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(field->hasFocus());
            field->selectAll();
            QTest::keyClicks(field, QString::fromUtf8(c.typed));
        }
        QTest::keyClick(focused(), Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return arrived->load(); }));
        QTest::keyClick(focused(), Qt::Key_Escape);
        advance(200);
        EXPECT_EQ(topRoute(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), opener);
        const auto membersBefore = stores->state().store->members;
        delete screen.data();
        settle();
        gate.open();
        ASSERT_TRUE(waitFor([&] { return answered->load(); }));
        // One more round trip: the held answer has been read by then.
        selvo::testing::runTask(stores->run(reraviri_stores_event::Load{}));
        settle();
        EXPECT_EQ(server().requests(c.method, c.path).size(), 1u);
        switch (c.members) {
        case Case::removed:
            ASSERT_TRUE(waitFor([&] { return !stores->state().store->members.contains("u20"); }));
            break;
        case Case::renamed:
            // Saved on the server: the holder's copy may not keep the old name.
            ASSERT_TRUE(waitFor([&] {
                const auto* member = stores->state().store->members.find("u4");
                return member && member->name == "Late Name";
            }));
            break;
        case Case::unchanged:
            EXPECT_EQ(stores->state().store->members, membersBefore);
            break;
        }
    }
}

// A member edit or removal answers after the hub told of a teammate's later
// change of that member (renamed again, or back in the team): the holder keeps
// the later copy, read from the server, where the late answer laid over it
// would show the earlier write again.
TEST_F(MembersSettingsTest, ALateTeamAnswerLeavesATeammatesLaterChangeOfTheMember)
{
    const struct Case {
        const char* name;
        const char* row;
        const char* opener;
        const char* dialog;
        const char* method;
        const char* path;
        std::function<bool(const ordered_json& member)> saved;  // the member as the answered write left it
        std::function<void(ordered_json& members)> later;       // the teammate's change after it
        std::function<bool(const Store&)> keepsLater;
    } cases[] = {
        {"edit", "memberRow-u4", "memberEdit", "editMemberDialog", "PUT", "/stores/s1/members/u4",
         [](const ordered_json& m) { return m.is_object() && m["name"] == "Sofia M."; },
         [](ordered_json& members) { members["u4"]["name"] = "Sofia Teammate"; },
         [](const Store& s) { return s.members.find("u4") && s.members.find("u4")->name == "Sofia Teammate"; }},
        {"removal", "memberRow-u20", "memberDelete", "deleteMemberDialog", "DELETE", "/stores/s1/members/u20",
         [](const ordered_json& m) { return m.is_null(); },
         [](ordered_json& members) { members["u20"] = member("u20", "Nadia Nouveau", "viewer", ordered_json::array()); },
         [](const Store& s) { return s.members.contains("u20"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPage(QStringLiteral("s1"));
        selvo::testing::AnswerGate gate;
        server().holdAnswers(c.method, c.path, gate.held());
        click(find<QWidget>(QLatin1String(c.row))->findChild<QToolButton*>(QLatin1String(c.opener)));
        ASSERT_NE(find<QWidget>(QLatin1String(c.dialog)), nullptr);
        if (auto* name = find<QWidget>(QLatin1String(c.dialog))->findChild<QLineEdit*>(QStringLiteral("memberNameField")))
            name->setText(QStringLiteral("Sofia M."));
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        const std::string userId = std::string(c.path).substr(std::string(c.path).rfind('/') + 1);
        ASSERT_TRUE(waitFor([&] { return c.saved(server().item("stores", "s1")["members"].value(userId, ordered_json())); }));
        const auto written = server().writeStamped("stores", "s1", [&](ordered_json& store) {
            c.later(store["members"]);
            return true;
        });
        ASSERT_TRUE(written);
        // As the hub tells it.
        selvo::testing::runTask(stores->run(reraviri_stores_event::Set{selvo::modelFromJson<Store>(Json(*written))}));
        ASSERT_TRUE(c.keepsLater(*stores->state().store));
        gate.open();
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QLatin1String(c.dialog)) == nullptr && stores->runningHandlers() == 0; }));
        settle();
        EXPECT_TRUE(c.keepsLater(*stores->state().store));
    }
}

// In Arabic Tab walks the add dialog in reading order: rows from the top,
// each from the right; the walk comes back to the field it began at.
TEST_F(MembersSettingsTest, TabWalksTheAddDialogRightToLeftInArabic)
{
    openScreen(1000, 760, Language::ar);
    openPage(QStringLiteral("s1"));
    auto* add = find<QPushButton>(QStringLiteral("membersAdd"));
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Space);
    advance(200);
    auto* email = find<QLineEdit>(QStringLiteral("memberEmailField"));
    ASSERT_TRUE(email && email->hasFocus());
    std::vector<QWidget*> walked{email};
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        if (QApplication::focusWidget() == email)
            break;
        walked.push_back(QApplication::focusWidget());
    }
    ASSERT_EQ(QApplication::focusWidget(), email);
    ASSERT_GE(walked.size(), 3u);
    const auto place = [](QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    // The walk starts at the field with the cursor: it wraps once, from the
    // last control back to the first (the header's close above the fields).
    const auto wrap = std::find_if(walked.begin() + 1, walked.end(), [&](QWidget* w) {
        return place(w).bottom() < place(email).top();
    });
    std::rotate(walked.begin(), wrap, walked.end());
    for (std::size_t i = 1; i < walked.size(); ++i) {
        const QRect before = place(walked[i - 1]);
        const QRect now = place(walked[i]);
        const bool sameRow = now.top() < before.bottom() && before.top() < now.bottom();
        if (sameRow)
            EXPECT_LT(now.center().x(), before.center().x()) << walked[i]->objectName().toStdString();
        else
            EXPECT_GE(now.top(), before.bottom() - 1) << walked[i]->objectName().toStdString();
    }
    QTest::keyClick(focused(), Qt::Key_Escape);
    advance(200);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), add);
}

TEST_F(MembersSettingsTest, Pictures)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        const QString suffix = suffixOf(language);
        openScreen(1000, 760, language);
        openPage(QStringLiteral("s1"));
        ASSERT_TRUE(waitFor([&] { return rows(QStringLiteral("inviteRow-")).size() == 2; }));
        shot(QStringLiteral("members_manager_") + suffix);
        click(find<QPushButton>(QStringLiteral("membersAdd")));
        find<QComboBox>(QStringLiteral("memberRoleField"))->setCurrentIndex(0);
        settle();
        auto* picker = find<QWidget>(QStringLiteral("memberScopeAreaPicker"));
        click(picker->findChild<QWidget*>(QStringLiteral("areaRow-orders"))->findChild<QCheckBox*>());
        shot(QStringLiteral("member_add_dialog_") + suffix);
        topRoute()->dismiss();
        settle();
        click(find<QWidget>(QStringLiteral("memberRow-u4"))->findChild<QToolButton*>(QStringLiteral("memberEdit")));
        shot(QStringLiteral("member_edit_dialog_") + suffix);
        topRoute()->dismiss();
        settle();
        click(find<QWidget>(QStringLiteral("memberRow-u20"))->findChild<QToolButton*>(QStringLiteral("memberDelete")));
        shot(QStringLiteral("member_delete_dialog_") + suffix);
        topRoute()->dismiss();
        settle();
        openPage(QStringLiteral("s2"));
        shot(QStringLiteral("members_member_") + suffix);
        click(find<QPushButton>(QStringLiteral("memberLeave")));
        shot(QStringLiteral("member_leave_dialog_") + suffix);
        topRoute()->dismiss();
        settle();
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
