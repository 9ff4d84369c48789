#include "selvo/auth/auth_response.h"
#include "selvo/core/endpoints.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/shell/auth/social_buttons.h"
#include "selvo_deroruda/src/shell/profile/profile_edit_dialogs.h"
#include "selvo_deroruda/src/shell/profile/profile_parts.h"
#include "selvo_deroruda/src/shell/profile/profile_view.h"
#include "selvo_deroruda/src/shell/profile/tests/profile_fixture.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "testing/stand_in/answer_gate.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;

class ProfileViewTest : public ProfileFixture {
public:
    ProfileView* showProfile(ProfileViewOptions options = {})
    {
        if (!options.featureActive)
            options.featureActive = [](std::string_view name) { return name == "wallet"; };
        if (!options.wallet.calls)
            options.wallet.calls = sdkWalletCalls();
        auto* view = show(new ProfileView(std::move(options), window.get()));
        waitFor([&] { return !find<QWidget>(QStringLiteral("profilePasskeysLoading")); });
        settle();
        return view;
    }
    // Whether a label of the window shows `text` (snack bars, messages).
    bool shows(const QString& text) const
    {
        for (auto* label : window->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    }
    QString labelText(const QString& name) const
    {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QString();
    }
};

TEST(ProfileParts, PasskeyDatesAndTitles)
{
    struct Case {
        std::optional<QString> text;
        const char* shown;
    } cases[] = {
        {QStringLiteral("2023-11-05T00:10:00.000Z"), "2023/11/5"},
        {QStringLiteral("2024-03-07T23:30:00.000Z"), "2024/3/7"},
        {QStringLiteral("2024-03-07T23:30:00+05:00"), "2024/3/7"},
        {QStringLiteral("yesterday"), nullptr},
        {QStringLiteral("2024-13-40T00:00:00Z"), nullptr},
        {std::nullopt, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile_parts::formatPasskeyDate(c.text), c.shown ? std::optional<QString>(QString::fromUtf8(c.shown)) : std::nullopt);
    EXPECT_EQ(profile_parts::passkeyTitle(Json::object({{"id", "k"}}), 2), QStringLiteral("Passkey 3"));
    EXPECT_EQ(profile_parts::passkeyTitle(Json::object({{"deviceName", "Laptop"}}), 0), QStringLiteral("Laptop"));
    EXPECT_EQ(maximumLength(ProfileField::email), 255);
    EXPECT_EQ(maximumLength(ProfileField::phone), 10);
}

TEST_F(ProfileViewTest, ShowsWalletPasskeysAndLinkedAccounts)
{
    signIn(QStringLiteral("new@selvo.dz"));
    reopen(900, 1400, Language::en);
    showProfile();
    EXPECT_EQ(labelText(QStringLiteral("profileBalance")), QStringLiteral("Balance: 2,500 DA"));
    EXPECT_EQ(labelText(QStringLiteral("profileName")), QStringLiteral("Nadia Nouveau"));
    EXPECT_NE(find<QWidget>(QStringLiteral("profileVerified")), nullptr);
    auto* google = find<SocialAccountIconButton>(QStringLiteral("profileSocial_google"));
    ASSERT_NE(google, nullptr);
    EXPECT_TRUE(google->isLinked());
    EXPECT_EQ(google->toolTip(), QStringLiteral("google: nadia.nouveau@gmail.example"));
    EXPECT_FALSE(find<SocialAccountIconButton>(QStringLiteral("profileSocial_github"))->isLinked());
    auto* phone = find<QWidget>(QStringLiteral("profilePersonalInfo"))->findChild<Flag*>(QStringLiteral("textOrFlagBadge"));
    ASSERT_NE(phone, nullptr);  // no phone: the "Empty" badge
    EXPECT_EQ(phone->text(), QStringLiteral("Empty"));

    signIn(QStringLiteral("demo@selvo.dz"));
    reopen(900, 1400, Language::en);
    showProfile({.featureActive = [](std::string_view) { return false; }});
    EXPECT_EQ(find<QWidget>(QStringLiteral("profileWallet")), nullptr);
    QStringList titles;
    for (auto* title : window->findChildren<QLabel*>(QStringLiteral("profilePasskeyTitle")))
        titles.push_back(title->text());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Office laptop"), QStringLiteral("Passkey 2")}));
    EXPECT_TRUE(shows(QStringLiteral("Created: 2023/11/5")));
}

// A balance beyond 64-bit whole numbers in the signed-in user: the card shows it whole, grouped.
TEST_F(ProfileViewTest, AHugeBalanceShowsTheLargestWholeNumber)
{
    for (auto user : server().items("users"))
        if (user["email"] == "new@selvo.dz") {
            user["wallet"]["balance"] = 1e20;
            server().put("users", user);
        }
    signIn(QStringLiteral("new@selvo.dz"));
    reopen(900, 1400, Language::en);
    showProfile();
    EXPECT_EQ(labelText(QStringLiteral("profileBalance")), QStringLiteral("Balance: 100,000,000,000,000,000,000 DA"));
}

// The passkeys and social accounts cards' titles and a missing name read the window's language.
TEST_F(ProfileViewTest, ItsOwnTextsSpeakTheWindowsLanguage)
{
    struct Case {
        Language language;
        QString passkeys;
        QString guest;
        QString topUp;
        QString social;
    } cases[] = {
        {Language::ar, QStringLiteral("مفاتيح المرور"), QStringLiteral("زائر"), QStringLiteral("شحن رصيدي"),
         QStringLiteral("حسابات التواصل الاجتماعي")},
        {Language::fr, QStringLiteral("Clés d'accès"), QStringLiteral("Invité"), QStringLiteral("Recharger mon solde"),
         QStringLiteral("Comptes de réseaux sociaux")},
        {Language::en, QStringLiteral("Passkeys"), QStringLiteral("Guest"), QStringLiteral("Top up my balance"),
         QStringLiteral("Social accounts")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        signIn(QStringLiteral("demo@selvo.dz"));
        reopen(900, 1400, c.language);
        showProfile();
        EXPECT_EQ(labelText(QStringLiteral("profilePasskeysTitle")), c.passkeys);
        EXPECT_EQ(find<QPushButton>(QStringLiteral("profileTopUp"))->text(), c.topUp);
        EXPECT_EQ(labelText(QStringLiteral("profileSocialTitle")), c.social);
        selvo::testing::runTask(sv.users->signout());
        reopen(900, 1400, c.language);
        showProfile();
        EXPECT_EQ(labelText(QStringLiteral("profileName")), c.guest);
    }
}

TEST_F(ProfileViewTest, UnlinkAsksThenRefreshesTheUser)
{
    signIn(QStringLiteral("new@selvo.dz"));
    reopen(900, 1400, Language::en);
    showProfile();
    server().clearLog();
    click(find<QWidget>(QStringLiteral("profileSocial_google")));
    click(find<QPushButton>(QStringLiteral("profileConfirmNo")));
    EXPECT_TRUE(server().requests("POST", "/social/unlink").empty());

    click(find<QWidget>(QStringLiteral("profileSocial_google")));
    click(find<QPushButton>(QStringLiteral("profileConfirmYes")));
    ASSERT_TRUE(waitFor([&] { return shows(QStringLiteral("google account unlinked successfully")); }));
    // The order of the unlink and the user refresh; the hub's and the passkey
    // list's own loads (the body is built again as the user changes) come between.
    std::vector<std::string> calls;
    for (const auto& request : server().requests())
        if (request.path.find("/__transmit") == std::string::npos && request.path != "/api/v1/passkeys")
            calls.push_back(request.method + " " + request.path);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "POST /api/v1/social/unlink");
    EXPECT_EQ(server().requests("POST", "/social/unlink")[0].body, R"({"provider":"google"})");
    EXPECT_EQ(calls[1], "GET /api/v1/users/auth");
    ASSERT_TRUE(waitFor([&] {
        auto* google = find<SocialAccountIconButton>(QStringLiteral("profileSocial_google"));
        return google && !google->isLinked();
    }));
}

// The account's questions (unlink a social account, delete a passkey) from
// the keys: Tab walks Cancel then the answer in reading order, Escape closes
// with nothing sent and the focus back on the opener, Enter answers yes; a
// refusal says why in the merchant's words, never the status line.
TEST_F(ProfileViewTest, TheAccountsQuestionsTakeTheKeysAndWordTheirRefusal)
{
    struct Case {
        const char* name;
        QString user;
        QString opener;
        std::string method;
        std::string path;
        QString told;
    } cases[] = {
        {"unlink", QStringLiteral("new@selvo.dz"), QStringLiteral("profileSocial_google"), "POST", "/social/unlink",
         QStringLiteral("Could not unlink the account: Something went wrong")},
        {"passkey delete", QStringLiteral("demo@selvo.dz"), QStringLiteral("profileDeletePasskey_pk1"), "DELETE", "/passkeys/pk1",
         QStringLiteral("Could not delete the passkey: Something went wrong")},
    };
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    const auto press = [&](Qt::Key key) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : static_cast<QWidget*>(topRoute()), key);
    };
    for (const Case& c : cases)
        for (const Language language : {Language::en, Language::ar}) {
            SCOPED_TRACE(std::string(c.name) + (language == Language::ar ? " ar" : " en"));
            signIn(c.user);
            reopen(900, 1400, language);
            showProfile();
            server().clearLog();
            QWidget* opener = find<QWidget>(c.opener);
            ASSERT_NE(opener, nullptr);
            const auto ask = [&] {
                opener->setFocus(Qt::TabFocusReason);
                QTest::keyClick(opener, Qt::Key_Space);
                advance(400);
            };
            ask();
            ASSERT_NE(find<QWidget>(QStringLiteral("profileConfirm")), nullptr);
            QStringList walked;
            for (int i = 0; i < 4 && walked.size() < 2; ++i) {
                if (focused().startsWith(QStringLiteral("profileConfirm")) && !walked.contains(focused()))
                    walked << focused();
                press(Qt::Key_Tab);
            }
            EXPECT_EQ(walked, (QStringList{QStringLiteral("profileConfirmNo"), QStringLiteral("profileConfirmYes")}));
            auto* no = find<QWidget>(QStringLiteral("profileConfirmNo"));
            auto* yes = find<QWidget>(QStringLiteral("profileConfirmYes"));
            EXPECT_EQ(yes->mapToGlobal(QPoint()).x() < no->mapToGlobal(QPoint()).x(), language == Language::ar);
            press(Qt::Key_Escape);
            advance(400);
            EXPECT_EQ(topRoute(), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), opener);
            EXPECT_TRUE(server().requests(c.method, c.path).empty());

            if (language == Language::ar)
                continue;  // the refusal's wording, in English
            server().script(c.method, c.path, selvo::testing::Answer::json(500, ordered_json::object()), 1);
            ask();
            ASSERT_NE(topRoute(), nullptr);
            press(Qt::Key_Return);
            ASSERT_TRUE(waitFor([&] { return !server().requests(c.method, c.path).empty(); }));
            EXPECT_TRUE(waitFor([&] { return snackText().contains(c.told); })) << snackText().toStdString();
            EXPECT_FALSE(snackText().contains(QStringLiteral("HTTP")));
            advance(11000);  // the bar goes before the next case
        }
}

TEST_F(ProfileViewTest, PhotoAndNameSendOnlyTheChangedMember)
{
    ProfileViewOptions options;
    options.pickMedia = [](QWidget*, MediaPickRequest request) -> QCoro::Task<std::optional<std::vector<PickedStoredFile>>> {
        EXPECT_EQ(request.folder, QStringLiteral("avatars"));
        std::vector<PickedStoredFile> files{{QStringLiteral("p.png"), QStringLiteral("avatars/p.png")}};
        co_return files;
    };
    showProfile(std::move(options));
    click(find<QPushButton>(QStringLiteral("profilePhotoEdit")));
    ASSERT_TRUE(waitFor([&] { return !server().requests("PUT", "/users/auth").empty(); }));
    const std::string base(kStorageBaseUrl);
    EXPECT_EQ(server().requests("PUT", "/users/auth")[0].body, R"({"photoUrl":")" + base + R"(avatars/p.png"})");

    server().clearLog();
    selvo::testing::Answer slow = selvo::testing::Answer::json(200, {});
    click(find<QToolButton>(QStringLiteral("profileEditName")));
    auto* field = find<QLineEdit>(QStringLiteral("profileDialogField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Amina Demo"));
    field->setText(QStringLiteral("Amina B"));
    auto* save = find<QPushButton>(QStringLiteral("profileDialogSave"));
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("profileDialogSuccess")) != nullptr; }));
    const auto puts = server().requests("PUT", "/users/auth");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].body, R"({"name":"Amina B"})");
    ASSERT_TRUE(waitFor([&] { return labelText(QStringLiteral("profileName")) == QStringLiteral("Amina B"); }));
    snap(QStringLiteral("profile_edit_name_success_en"));
}

// Two saves from one dialog, then one from a new dialog: each is sent, kept
// by the user the session holds, and shown.
TEST_F(ProfileViewTest, EveryNameEditIsSavedAndShown)
{
    showProfile();
    server().clearLog();
    const auto saveName = [&](const QString& name, std::size_t puts) {
        auto* field = find<QLineEdit>(QStringLiteral("profileDialogField"));
        ASSERT_NE(field, nullptr);
        field->setText(name);
        click(find<QPushButton>(QStringLiteral("profileDialogSave")));
        ASSERT_TRUE(waitFor([&] { return server().requests("PUT", "/users/auth").size() == puts; }));
        EXPECT_EQ(server().requests("PUT", "/users/auth").back().body, R"({"name":")" + name.toStdString() + R"("})");
        ASSERT_TRUE(waitFor([&] { return labelText(QStringLiteral("profileName")) == name; })) << name.toStdString();
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("profileDialogSuccess")) != nullptr; }));
        settle();
        // The green card above takes room of its own, not the field's.
        EXPECT_GE(field->height(), 44);
        QWidget* card = find<QWidget>(QStringLiteral("profileDialogSuccess"));
        EXPECT_GE(field->mapToGlobal(QPoint(0, 0)).y(), card->mapToGlobal(QPoint(0, card->height())).y());
        ASSERT_TRUE(sv.users->auth());
        EXPECT_EQ(sv.users->auth()->user.name.value_or(""), name.toStdString());
    };
    click(find<QToolButton>(QStringLiteral("profileEditName")));
    advance(400);  // opened: its entrance no longer lays it out anew at every step
    {
        // While the first save is on its way the field takes no typing: nothing
        // typed then is dropped unsent.
        selvo::testing::AnswerGate gate;
        server().route("PUT", "/users/auth", [held = gate.held()](const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
            held.wait_for(std::chrono::seconds(60));
            return std::nullopt;
        });
        auto* field = find<QLineEdit>(QStringLiteral("profileDialogField"));
        field->setText(QStringLiteral("Amina B"));
        click(find<QPushButton>(QStringLiteral("profileDialogSave")));
        ASSERT_TRUE(waitFor([&] { return find<BusyButton>(QStringLiteral("profileDialogSave"))->isBusy(); }));
        EXPECT_TRUE(field->isReadOnly());
        QTest::keyClicks(field, QStringLiteral("xyz"));
        EXPECT_EQ(field->text(), QStringLiteral("Amina B"));
        gate.open();
        ASSERT_TRUE(waitFor([&] { return labelText(QStringLiteral("profileName")) == QStringLiteral("Amina B"); }));
        ASSERT_TRUE(waitFor([&] { return !field->isReadOnly(); }));
    }
    saveName(QStringLiteral("Amina C"), 2);
    if (Route* route = topRoute())
        route->dismiss();
    advance(400);
    click(find<QToolButton>(QStringLiteral("profileEditName")));
    advance(400);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("profileDialogField"))->text(), QStringLiteral("Amina C"));
    saveName(QStringLiteral("Amina D"), 3);
    settle();
    EXPECT_EQ(labelText(QStringLiteral("profileName")), QStringLiteral("Amina D"));
}

TEST_F(ProfileViewTest, DialogsShowChecksAndServerRejections)
{
    showProfile();
    click(find<QToolButton>(QStringLiteral("profileEditEmail")));
    auto* email = find<QLineEdit>(QStringLiteral("profileDialogField"));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->maxLength(), 255);
    server().script("PUT", "/users/auth",
                    selvo::testing::Answer::json(422, {{"errors", {{{"field", "email"}, {"message", "The email has already been taken"}}}}}),
                    1);
    email->setText(QStringLiteral("owner@selvo.dz"));
    click(find<QPushButton>(QStringLiteral("profileDialogSave")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("profileDialogError")) != nullptr; }));
    settle();
    int shown = 0;
    for (auto* label : window->findChildren<QLabel*>())
        shown += label->text() == QStringLiteral("The email has already been taken") ? 1 : 0;
    EXPECT_GE(shown, 3);  // under the field, in the red card and in the snack bar
    snap(QStringLiteral("profile_edit_email_error_en"));
    if (Route* route = topRoute())
        route->dismiss();
    advance(400);

    server().clearLog();
    click(find<QToolButton>(QStringLiteral("profileEditPassword")));
    auto* oldField = find<QLineEdit>(QStringLiteral("oldPasswordField"));
    auto* newField = find<QLineEdit>(QStringLiteral("newPasswordField"));
    ASSERT_NE(newField, nullptr);
    EXPECT_EQ(newField->echoMode(), QLineEdit::Password);
    oldField->setText(QStringLiteral("same-secret"));
    newField->setText(QStringLiteral("same-secret"));
    click(find<QPushButton>(QStringLiteral("profileDialogSave")));
    EXPECT_TRUE(shows(QStringLiteral("The new password must differ from the old one")));
    EXPECT_TRUE(server().requests("PUT", "/users/auth").empty());
    snap(QStringLiteral("profile_change_password_en"));
}

// A password the server refuses shows its message under the old password and
// keeps the dialog; the next save sends both passwords and says it is done.
TEST_F(ProfileViewTest, ChangePasswordShowsARefusalThenSavesBothPasswords)
{
    showProfile();
    server().script("PUT", "/users/auth",
                    selvo::testing::Answer::json(
                        422, {{"errors", {{{"field", "oldPassword"}, {"message", "The old password is incorrect"}}}}}),
                    1);
    click(find<QToolButton>(QStringLiteral("profileEditPassword")));
    auto* oldField = find<QLineEdit>(QStringLiteral("oldPasswordField"));
    auto* newField = find<QLineEdit>(QStringLiteral("newPasswordField"));
    ASSERT_NE(oldField, nullptr);
    ASSERT_NE(newField, nullptr);
    QTest::keyClicks(oldField, QStringLiteral("wrong-secret"));
    QTest::keyClicks(newField, QStringLiteral("new-secret-1"));
    click(find<QPushButton>(QStringLiteral("profileDialogSave")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("profileDialogError")) != nullptr; }));
    settle();
    EXPECT_TRUE(shows(QStringLiteral("The old password is incorrect")));
    EXPECT_NE(find<QWidget>(QStringLiteral("changePasswordDialog")), nullptr);

    oldField->selectAll();
    QTest::keyClicks(oldField, QStringLiteral("old-secret"));
    click(find<QPushButton>(QStringLiteral("profileDialogSave")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("profileDialogSuccess")) != nullptr; }));
    const auto puts = server().requests("PUT", "/users/auth");
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[0].json(), (ordered_json{{"oldPassword", "wrong-secret"}, {"newPassword", "new-secret-1"}}));
    EXPECT_EQ(puts[1].json(), (ordered_json{{"oldPassword", "old-secret"}, {"newPassword", "new-secret-1"}}));
    EXPECT_EQ(find<QWidget>(QStringLiteral("profileDialogError")), nullptr);
    EXPECT_TRUE(shows(QStringLiteral("Password changed")));
}

// A failed save tells the server's words where it gives some, and the card
// reads in the language switched to while it stays.
TEST_F(ProfileViewTest, ASaveFailureIsWordedAndFollowsTheLanguage)
{
    showProfile();
    server().script("PUT", "/users/auth", selvo::testing::Answer::json(503, {{"message", "Maintenance"}}), 1);
    click(find<QToolButton>(QStringLiteral("profileEditName")));
    advance(400);
    find<QLineEdit>(QStringLiteral("profileDialogField"))->setText(QStringLiteral("Amina C"));
    click(find<QPushButton>(QStringLiteral("profileDialogSave")));
    ASSERT_TRUE(waitFor([&] { return find<AlertCard>(QStringLiteral("profileDialogError")) != nullptr; }));
    EXPECT_EQ(find<AlertCard>(QStringLiteral("profileDialogError"))->title(), QStringLiteral("Maintenance"));

    server().script("PUT", "/users/auth", selvo::testing::Answer::json(500, ordered_json::object()), 1);
    click(find<QPushButton>(QStringLiteral("profileDialogSave")));
    ASSERT_TRUE(waitFor([&] {
        auto* card = find<AlertCard>(QStringLiteral("profileDialogError"));
        return card && card->title() != QStringLiteral("Maintenance");
    }));
    const QString english = find<AlertCard>(QStringLiteral("profileDialogError"))->title();
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    EXPECT_TRUE(waitFor([&] {
        auto* card = find<AlertCard>(QStringLiteral("profileDialogError"));
        return card && !card->title().isEmpty() && card->title() != english;
    })) << english.toStdString();
    selvo::testing::runTask(scope->setLanguage(Language::en));
}

// A dialog closed with Escape while its save is on its way still tells over
// the window how the save ended: a refusal is not lost with the dialog.
TEST_F(ProfileViewTest, ADialogClosedWhileItSavesTellsHowItEnded)
{
    struct Case {
        const char* what;
        const char* opener;
        QString typed;  // the password dialog's new password
        std::optional<selvo::testing::Answer> answer;  // none: the stand-in's own
        QString told;
    } cases[] = {
        {"refused name", "profileEditName", QStringLiteral("A"),
         selvo::testing::Answer::json(422, {{"errors", {{{"field", "name"}, {"message", "The name is too short"}}}}}),
         QStringLiteral("The name is too short")},
        {"failed phone", "profileEditPhone", QStringLiteral("0550123456"),
         selvo::testing::Answer::json(500, {{"message", "down"}}), QStringLiteral("down")},
        {"failed saying nothing", "profileEditPhone", QStringLiteral("0550123457"),
         selvo::testing::Answer::json(500, ordered_json::object()), QStringLiteral("Something went wrong")},
        {"refused password", "profileEditPassword", QStringLiteral("new-secret-1"),
         selvo::testing::Answer::json(
             422, {{"errors", {{{"field", "oldPassword"}, {"message", "The old password is incorrect"}}}}}),
         QStringLiteral("The old password is incorrect")},
        {"saved name", "profileEditName", QStringLiteral("Amina B"), std::nullopt,
         QStringLiteral("Name changed successfully")},
    };
    showProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        advance(11000);  // the bar of the case before has gone
        selvo::testing::AnswerGate gate;
        if (c.answer) {
            selvo::testing::Answer held = *c.answer;
            held.held = gate.held();
            server().script("PUT", "/users/auth", held, 1);
        } else {
            server().route("PUT", "/users/auth", gate.holdThenPass());
        }
        server().clearLog();
        click(find<QToolButton>(QString::fromLatin1(c.opener)));
        advance(400);
        if (auto* field = find<QLineEdit>(QStringLiteral("profileDialogField"))) {
            field->setText(c.typed);
        } else {
            find<QLineEdit>(QStringLiteral("oldPasswordField"))->setText(QStringLiteral("wrong-secret"));
            find<QLineEdit>(QStringLiteral("newPasswordField"))->setText(c.typed);
        }
        click(find<QPushButton>(QStringLiteral("profileDialogSave")));
        ASSERT_TRUE(waitFor([&] { return !server().requests("PUT", "/users/auth").empty(); }));
        EXPECT_TRUE(escapeWhileOnItsWay([&] { return topRoute() == nullptr; }, [&] { gate.open(); },
                                        [&] { return snackText().contains(c.told); }))
            << snackText().toStdString();
    }
}

// From the keys: Space on a row's edit button opens its dialog with the cursor
// in the field, Enter saves, Escape closes and the focus is back on the
// button, the one the page built anew from the saved user.
TEST_F(ProfileViewTest, TheEditDialogsTakeTheKeys)
{
    showProfile();
    server().clearLog();
    auto* edit = find<QToolButton>(QStringLiteral("profileEditName"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_Space);
    advance(400);
    auto* field = find<QLineEdit>(QStringLiteral("profileDialogField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Amina K"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("profileDialogSuccess")) != nullptr; }));
    EXPECT_EQ(server().requests("PUT", "/users/auth").size(), 1u);
    ASSERT_TRUE(waitFor([&] { return labelText(QStringLiteral("profileName")) == QStringLiteral("Amina K"); }));
    settle();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The green card and the page built anew behind leave the cursor where it is.
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
    EXPECT_EQ(topRoute(), nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("profileEditName"));

    // The password dialog: Tab walks the old password, the new one, Cancel, Save.
    auto* password = find<QToolButton>(QStringLiteral("profileEditPassword"));
    password->setFocus(Qt::TabFocusReason);
    QTest::keyClick(password, Qt::Key_Space);
    advance(400);
    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(walked, (QStringList{QStringLiteral("oldPasswordField"), QStringLiteral("newPasswordField"),
                                   QStringLiteral("profileDialogCancel"), QStringLiteral("profileDialogSave")}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), password);
}

TEST_F(ProfileViewTest, TopUpOpensTheWizardAndRefreshesTheUserWhenItCloses)
{
    showProfile();
    const int readsBefore = *sessionReads.count;
    click(find<QPushButton>(QStringLiteral("profileTopUp")));
    advance(400);
    ASSERT_NE(find<QWidget>(QStringLiteral("paymentMethodDialog")), nullptr);
    // The hub comes back while the wizard is open (its stream ended): the SDK
    // reads the session again on its own, which is not the profile's refresh.
    ASSERT_TRUE(CountedSessionReads::hubBackReadsTheSession(server()));
    EXPECT_EQ(*sessionReads.count, readsBefore);
    click(find<QPushButton>(QStringLiteral("wizardCancel")));
    advance(400);
    EXPECT_EQ(find<QWidget>(QStringLiteral("paymentMethodDialog")), nullptr);
    EXPECT_TRUE(waitFor([&] { return *sessionReads.count == readsBefore + 1; })) << *sessionReads.count;
}

TEST_F(ProfileViewTest, Screenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        signIn(QStringLiteral("new@selvo.dz"));
        reopen(900, 1500, language);
        showProfile();
        const QString suffix = language == Language::ar ? QStringLiteral("_ar")
                             : language == Language::fr ? QStringLiteral("_fr")
                                                        : QStringLiteral("_en");
        snap(QStringLiteral("profile_view") + suffix);
        click(find<QToolButton>(QStringLiteral("profileEditPhone")));
        snap(QStringLiteral("profile_edit_phone") + suffix);
        if (Route* route = topRoute())
            route->dismiss();
        advance(400);
        click(find<QToolButton>(QStringLiteral("profileEditPassword")));
        snap(QStringLiteral("profile_change_password") + suffix);
        if (Route* route = topRoute())
            route->dismiss();
        advance(400);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
