#include "selvo_deroruda/src/shell/stores/invite_acceptance_view.h"
#include "selvo_deroruda/src/shell/stores/invite_rules.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/shell/router/location.h"

#include "selvo/core/model/parse.h"
#include "testing/stand_in/answer_gate.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using Message = InviteDecision::Message;

ordered_json inviteJson(const std::string& status, const std::string& expiresAt, const std::string& email)
{
    return {{"id", "inv9"},       {"storeId", "s3"},        {"email", email},
            {"role", "editor"},   {"invitedBy", "u2"},      {"status", status},
            {"expiresAt", expiresAt}, {"createdAt", "2024-06-01T09:00:00.000Z"},
            {"updatedAt", "2024-06-01T09:00:00.000Z"}, {"token", "t"}};
}

TEST(InviteRulesTest, WhatALoadedInvitationAllows)
{
    const DateTime now = DateTime::utc(2025, 1, 1);
    const std::string future = "2030-01-01T00:00:00.000Z";
    const std::string past = "2020-01-01T00:00:00.000Z";
    const std::optional<QString> token = QStringLiteral("t");
    struct Case {
        const char* name;
        std::string status, expiresAt, email;
        QString signedIn;
        std::optional<QString> token;
        Message message;
        bool canAccept;
        bool hint;
    } cases[] = {
        {"pending", "pending", future, "demo@selvo.dz", "demo@selvo.dz", token, Message::none, true, false},
        {"same account in other case and spaces", "pending", future, " Demo@Selvo.DZ ", "demo@selvo.dz", token,
         Message::none, true, false},
        {"accepted beats expiry", "accepted", past, "demo@selvo.dz", "demo@selvo.dz", token, Message::alreadyAccepted,
         false, false},
        {"revoked", "revoked", future, "demo@selvo.dz", "demo@selvo.dz", token, Message::revoked, false, false},
        {"pending past its date", "pending", past, "demo@selvo.dz", "demo@selvo.dz", token, Message::expired, false, false},
        {"expired", "expired", future, "demo@selvo.dz", "demo@selvo.dz", token, Message::expired, false, false},
        {"other account", "pending", future, "other@selvo.dz", "demo@selvo.dz", token, Message::otherAccount, false, false},
        {"no session", "pending", future, "other@selvo.dz", "", token, Message::none, true, false},
        {"no token", "pending", future, "demo@selvo.dz", "demo@selvo.dz", std::nullopt, Message::none, false, true},
        {"empty token", "pending", future, "demo@selvo.dz", "demo@selvo.dz", QString(), Message::none, false, true},
        {"token of spaces", "pending", future, "demo@selvo.dz", "demo@selvo.dz", QStringLiteral("  "), Message::none,
         false, false},
    };
    for (const auto& c : cases) {
        const auto invite = parseModel<StoreInvite>(inviteJson(c.status, c.expiresAt, c.email).dump());
        const auto decision = decideInvite(invite, c.signedIn, c.token, now);
        EXPECT_EQ(decision.message, c.message) << c.name;
        EXPECT_EQ(decision.canAccept, c.canAccept) << c.name;
        EXPECT_EQ(decision.showLinkHint, c.hint) << c.name;
    }
}

class InviteViewTest : public StoresFixture {
public:
    InviteAcceptanceView* openInvite(const QString& inviteId, std::optional<QString> token,
                                     const QString& storeId = QStringLiteral("s3"))
    {
        auto* view = show(new InviteAcceptanceView(storeId, inviteId, std::move(token)));
        EXPECT_TRUE(waitFor([&] { return !view->isLoading(); }));
        settle();
        return view;
    }
    void seedInvite(const std::string& id, const std::string& status, const std::string& expiresAt,
                    const std::string& email)
    {
        auto invite = inviteJson(status, expiresAt, email);
        invite["id"] = id;
        StoresTestEnv::server().put("__store_invites", invite);
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(QString::fromLatin1(name)); }
    QString label(const char* name) const
    {
        auto* l = find<QLabel>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }
};

TEST_F(InviteViewTest, AcceptSendsTheTrimmedTokenFindsTheStoreAndGoesToIt)
{
    openInvite(QStringLiteral("inv1"), QStringLiteral("  demo-invite-token "));
    EXPECT_EQ(label("invitationHeading"), QStringLiteral("Invitation to join a store \"Sahara Crafts\""));
    EXPECT_EQ(label("invitationSentence"), QStringLiteral("You've been invited to join \"Sahara Crafts\" as viewer."));
    ASSERT_NE(button("invitationAccept"), nullptr);
    click(button("invitationAccept"));
    ASSERT_TRUE(waitFor([&] { return !navigation->gone.empty(); }));
    const auto accepted = StoresTestEnv::server().requests("POST", "/stores/s3/invites/inv1/accept");
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].body, R"({"token":"demo-invite-token"})");
    EXPECT_EQ(navigation->gone.back(), QStringLiteral("/stores/s3"));
    EXPECT_TRUE(waitFor([&] { return stores->state().store && stores->state().store->id == "s3"; }));
}

TEST_F(InviteViewTest, InvitationsThatCannotBeAccepted)
{
    seedInvite("inv-old", "pending", "2020-01-01T00:00:00.000Z", "demo@selvo.dz");
    openInvite(QStringLiteral("inv-old"), QStringLiteral("t"));
    EXPECT_EQ(label("invitationStatusMessage"), QStringLiteral("This invitation has expired."));
    EXPECT_EQ(button("invitationAccept"), nullptr);

    seedInvite("inv-other", "pending", "2030-01-01T00:00:00.000Z", "other@selvo.dz");
    openInvite(QStringLiteral("inv-other"), QStringLiteral("t"));
    EXPECT_EQ(label("invitationStatusMessage"),
              QStringLiteral("This invitation was sent to other@selvo.dz. You're signed in as demo@selvo.dz. "
                             "Please switch account to accept."));
    EXPECT_EQ(button("invitationAccept"), nullptr);

    openInvite(QStringLiteral("inv1"), std::nullopt);
    EXPECT_EQ(label("invitationLinkHint"), QStringLiteral("Use the link sent to your email to accept the invitation."));
    EXPECT_EQ(button("invitationAccept"), nullptr);
}

// An invitation link's id reaches the server as the id itself, whatever it
// holds: the link's query decoded once, the request's path encoding it again.
TEST_F(InviteViewTest, InvitationIdsOfEveryShapeLoadAndAccept)
{
    const struct {
        const char* link;  // the inviteId as the link writes it
        const char* id;    // the invitation's id
    } cases[] = {
        {"a_b-c_9", "a_b-c_9"}, {"inv%5F5", "inv_5"}, {"inv%206", "inv 6"},
        {"inv%2B7", "inv+7"},   {"inv%2F8", "inv/8"}, {"inv%25%2F9", "inv%/9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        seedInvite(c.id, "pending", "2030-01-01T00:00:00.000Z", "demo@selvo.dz");
        const RouterLocation link = RouterLocation::parse(QStringLiteral("/join?storeId=s3&inviteId=%1&token=t").arg(QLatin1String(c.link)));
        ASSERT_EQ(link.queryValue(QStringLiteral("inviteId")), QString::fromUtf8(c.id));
        auto* view = openInvite(*link.queryValue(QStringLiteral("inviteId")), link.queryValue(QStringLiteral("token")));
        EXPECT_EQ(label("invitationStatusMessage"), QString());
        ASSERT_NE(button("invitationAccept"), nullptr);
        click(button("invitationAccept"));
        ASSERT_TRUE(waitFor([&] { return !navigation->gone.empty(); }));
        EXPECT_EQ(StoresTestEnv::server().item("__store_invites", c.id).value("status", ""), "accepted");
        navigation->gone.clear();
        delete view;
    }
}

TEST_F(InviteViewTest, AMissingInvitationOffersRetryAndDeclineSendsNothing)
{
    openInvite(QStringLiteral("nope"), QStringLiteral("t"));
    EXPECT_EQ(label("invitationError"), QStringLiteral("Could not load the invitation. Please check your link and try again."));
    ASSERT_NE(button("invitationRetry"), nullptr);
    click(button("invitationBack"));
    EXPECT_EQ(navigation->gone.back(), QStringLiteral("/stores"));

    StoresTestEnv::server().clearLog();
    navigation->poppable = true;
    openInvite(QStringLiteral("inv1"), QStringLiteral("demo-invite-token"));
    click(button("invitationDecline"));
    EXPECT_EQ(navigation->pops, 1);
    // The realtime hub may resubscribe the user's channel meanwhile; that is not the invitation's.
    for (const auto& request : StoresTestEnv::server().requests())
        if (!request.path.starts_with("/__transmit/")) {
            EXPECT_NE(request.method, "POST") << request.path;
        }
}

// The failure to load reads as the language switched to while it shows (it
// was told apart from the server's words by the text of the old language).
TEST_F(InviteViewTest, AFailedLoadFollowsALanguageSwitch)
{
    openInvite(QStringLiteral("nope"), QStringLiteral("t"));
    EXPECT_EQ(label("invitationError"), QStringLiteral("Could not load the invitation. Please check your link and try again."));
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    EXPECT_TRUE(waitFor([&] {
        return label("invitationError") == QStringLiteral("Impossible de charger l'invitation. Vérifiez votre lien et réessayez.");
    })) << label("invitationError").toStdString();
    selvo::testing::runTask(scope->setLanguage(Language::en));
}

// Accepted from the keys and refused: the screen stays, and the focus is back
// on Accept, built anew with the screen.
TEST_F(InviteViewTest, ARefusedAcceptKeepsTheScreen)
{
    StoresTestEnv::server().script(
        "POST", "/stores/s3/invites/inv1/accept",
        selvo::testing::Answer::json(422, {{"errors", ordered_json::array({{{"message", "Token mismatch"}}})}}), 1);
    auto* view = openInvite(QStringLiteral("inv1"), QStringLiteral("demo-invite-token"));
    button("invitationAccept")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button("invitationAccept"), Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return !view->isAccepting(); }));
    settle();
    EXPECT_TRUE(navigation->gone.empty());
    EXPECT_TRUE(button("invitationAccept")->isEnabled());
    EXPECT_TRUE(snackText().contains(QStringLiteral("Token mismatch"))) << snackText().toStdString();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("invitationAccept"));
    EXPECT_TRUE(QApplication::focusWidget()->isVisible());
}

// The screen left while the acceptance is on its way: the window tells how it
// ended, and a store joined still reaches the stores list; the current store
// stays.
TEST_F(InviteViewTest, AnAcceptanceEndingAfterTheScreenWentIsTold)
{
    struct Case {
        const char* what;
        std::optional<selvo::testing::Answer> answer;  // none: the stand-in's own
        QString told;
        bool joined;
    } cases[] = {
        {"refused", selvo::testing::Answer::json(422, {{"errors", ordered_json::array({{{"message", "Token mismatch"}}})}}),
         QStringLiteral("Token mismatch"), false},
        {"accepted", std::nullopt, QStringLiteral("You joined the store"), true},
    };
    ASSERT_TRUE(setCurrentStore("s1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        advance(11000);  // the bar of the case before has gone
        QPointer<InviteAcceptanceView> view = openInvite(QStringLiteral("inv1"), QStringLiteral("demo-invite-token"));
        ASSERT_EQ(stores->state().storeById("s3"), nullptr);
        selvo::testing::AnswerGate gate;
        if (c.answer) {
            selvo::testing::Answer held = *c.answer;
            held.held = gate.held();
            StoresTestEnv::server().script("POST", "/stores/s3/invites/inv1/accept", held, 1);
        } else {
            StoresTestEnv::server().route("POST", "/stores/s3/invites/inv1/accept", gate.holdThenPass());
        }
        StoresTestEnv::server().clearLog();
        click(button("invitationAccept"));
        ASSERT_TRUE(waitFor([&] { return !StoresTestEnv::server().requests("POST", "/stores/s3/invites/inv1/accept").empty(); }));
        screen = nullptr;
        delete view.data();  // the merchant went elsewhere
        gate.open();
        EXPECT_TRUE(waitFor([&] { return snackText().contains(c.told); })) << snackText().toStdString();
        if (c.joined) {
            EXPECT_TRUE(waitFor([&] { return stores->state().storeById("s3") != nullptr; }));
        }
        ASSERT_TRUE(stores->state().store.has_value());
        EXPECT_EQ(stores->state().store->id, "s1");
        EXPECT_TRUE(navigation->gone.empty());
    }
}

TEST_F(InviteViewTest, GalleryInvitationPictures)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(900, 640, language);
        openInvite(QStringLiteral("inv1"), QStringLiteral("demo-invite-token"));
        const char* code = language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en";
        shot(QStringLiteral("stores_join_") + QString::fromLatin1(code));
    }
    seedInvite("inv-old", "pending", "2020-01-01T00:00:00.000Z", "demo@selvo.dz");
    openScreen(900, 640, Language::en);
    openInvite(QStringLiteral("inv-old"), QStringLiteral("t"));
    shot(QStringLiteral("stores_join_expired_en"));
}

}  // namespace
}  // namespace selvo::ui::testing
