#include "selvo_deroruda/src/shell/auth/tests/auth_view_fixture.h"

#include "selvo_deroruda/src/shell/auth/browser_auth_session.h"
#include "selvo_deroruda/src/shell/auth/passkey_service.h"
#include "selvo_deroruda/src/shell/auth/social_buttons.h"

#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "selvo/users/user_repository.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QRegularExpression>
#include <QTcpSocket>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;

class SocialSignin : public AuthViewFixture {
public:
    void SetUp() override
    {
        AuthViewFixture::SetUp();
        openScope();
        showAuth(AuthForm::signin);
        waitFor([&] { return push->deletes >= 2; });
    }
    QUrl startGitHub()
    {
        launcher->launched.clear();
        click(find<QAbstractButton>(QStringLiteral("githubSigninButton")));
        EXPECT_EQ(launcher->launched.size(), 1u);
        return launcher->launched.empty() ? QUrl() : launcher->launched.back();
    }
    static QString stateOf(const QUrl& url) { return QUrlQuery(url).queryItemValue(QStringLiteral("state")); }
    void deliver(const QString& link)
    {
        links->deliver(QUrl(link));
        settle();
    }
    [[nodiscard]] std::vector<selvo::testing::LoggedRequest> callbacks() const
    {
        return authServer().requests("POST", "/social/github/callback");
    }
};

TEST_F(SocialSignin, OnlyTheCallbackWithThisStateSignsIn)
{
    const QUrl start = startGitHub();
    EXPECT_EQ(start.toString(QUrl::RemoveQuery), apiBase() + QStringLiteral("/social/github/redirect"));
    EXPECT_EQ(QUrlQuery(start).queryItemValue(QStringLiteral("callbackScheme")), QStringLiteral("selvo"));
    const QString state = stateOf(start);
    EXPECT_GE(state.size(), 40);

    deliver(QStringLiteral("selvo://auth?code=c7&state=someone-else"));
    deliver(QStringLiteral("selvo://auth?code=c7"));
    deliver(QStringLiteral("https://example.com/auth?code=c7&state=") + state);
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(callbacks().empty());

    deliver(QStringLiteral("selvo://auth?code=c7&state=") + state);
    ASSERT_TRUE(waitFor([&] { return !callbacks().empty(); }));
    EXPECT_EQ(callbacks()[0].json().value("code", ""), "c7");

    // The session is used up: the same link again signs nobody in.
    waitFor([&] { return !bloc->state()->isLoading(); });
    deliver(QStringLiteral("selvo://auth?code=c7&state=") + state);
    waitFor([] { return false; }, 200);
    EXPECT_EQ(callbacks().size(), 1u);
}

TEST_F(SocialSignin, TheStandInSendsTheBrowserBackWithTheState)
{
    // Read the page as a browser does: Qt's client drops the body of a
    // redirect that names no location on some versions.
    const QUrl start = startGitHub();
    QTcpSocket socket;
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    socket.connectToHost(start.host(), quint16(start.port()));
    socket.write("GET " + start.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\nHost: "
                 + start.host().toUtf8() + "\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    answer += socket.readAll();
    ASSERT_TRUE(answer.startsWith("HTTP/1.1 302")) << answer.toStdString();
    const std::string body = answer.mid(answer.indexOf("\r\n\r\n") + 4).toStdString();
    const QRegularExpression target(QStringLiteral(R"(url=(selvo://auth\?[^"]+))"));
    const auto match = target.match(QString::fromStdString(body));
    ASSERT_TRUE(match.hasMatch()) << body;
    deliver(match.captured(1));
    ASSERT_TRUE(waitFor([&] { return bloc->state()->signedIn(); }));
    EXPECT_EQ(bloc->currentUser()->id, "u1");
}

TEST_F(SocialSignin, ACallbackWithoutACodeIsReported)
{
    const QString state = stateOf(startGitHub());
    deliver(QStringLiteral("selvo://auth?error=access_denied&state=") + state);
    advance(300);
    EXPECT_TRUE(showsText(QStringLiteral("Could not get the authorization code from GitHub")));
    EXPECT_TRUE(callbacks().empty());
}

TEST_F(SocialSignin, ANewStartReplacesTheWaitingOneSilently)
{
    const QString first = stateOf(startGitHub());
    const QString second = stateOf(startGitHub());
    EXPECT_NE(first, second);
    advance(300);
    EXPECT_FALSE(showsText(QStringLiteral("Sign-in error: Sign-in was cancelled")));
    deliver(QStringLiteral("selvo://auth?code=c7&state=") + first);
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(callbacks().empty());
}

// A browser sign-in that ends without its callback is told in the merchant's
// language, read again on a language switch, never in the session's English.
TEST_F(SocialSignin, ASignInEndedWithoutItsCallbackIsToldInTheMerchantsLanguage)
{
    const struct {
        const char* what;
        bool browserOpens;
        QString english, french;
    } cases[] = {
        {"browser not opened", false, QStringLiteral("Sign-in error: Could not open the browser"),
         QStringLiteral("Erreur de connexion : Impossible d'ouvrir le navigateur")},
        {"timed out", true,
         QStringLiteral("Sign-in error: The browser did not send the sign-in back in time. Please try again"),
         QStringLiteral("Erreur de connexion : Le navigateur n'a pas renvoyé la connexion à temps. Veuillez réessayer")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selvo::testing::runTask(scope->setLanguage(Language::fr));
        launcher->answer = c.browserOpens;
        startGitHub();
        if (c.browserOpens)
            advance(BrowserAuthSession::kTimeoutMs);
        ASSERT_TRUE(waitFor([&] {
            advance(50);
            return showsText(c.french);
        })) << shownTexts().join(u'|').toStdString();
        selvo::testing::runTask(scope->setLanguage(Language::en));
        EXPECT_TRUE(waitFor([&] {
            advance(50);
            return showsText(c.english);
        })) << shownTexts().join(u'|').toStdString();
        advance(11000);  // the bar goes
    }
    launcher->answer = true;
}

TEST_F(SocialSignin, GoogleAndAppleStayInert)
{
    click(find<QAbstractButton>(QStringLiteral("googleSigninButton")));
    click(find<QAbstractButton>(QStringLiteral("appleSigninButton")));
    EXPECT_TRUE(launcher->launched.empty());
    EXPECT_EQ(bloc->state()->kind(), AuthState::Kind::initial);
}

TEST(SocialAccountButtonTest, TooltipFollowsTheLink)
{
    struct Case {
        i18n::AppLocale locale;
        const char* linked;
        const char* toLink;
        const char* account;
    } cases[] = {
        {i18n::AppLocale::en, "GitHub: linked", "Link GitHub", "GitHub: a@b.c"},
        {i18n::AppLocale::fr, "GitHub : associé", "Associer GitHub", "GitHub\u202f: a@b.c"},
        {i18n::AppLocale::ar, "GitHub: مرتبط", "ربط GitHub", "GitHub: a@b.c"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<i18n::Translations> texts =
            i18n::Translations::create(i18n::TranslationTable::parse(i18n::embeddedTable(c.locale), c.locale));
        EXPECT_EQ(SocialAccountIconButton::tooltipFor(*texts, "GitHub", true, QStringLiteral("a@b.c")), QString::fromUtf8(c.account));
        EXPECT_EQ(SocialAccountIconButton::tooltipFor(*texts, "GitHub", true, std::nullopt), QString::fromUtf8(c.linked));
        EXPECT_EQ(SocialAccountIconButton::tooltipFor(*texts, "GitHub", false, QStringLiteral("a@b.c")), QString::fromUtf8(c.toLink));
    }
}

class Passkeys : public AuthViewFixture {
public:
    void SetUp() override
    {
        AuthViewFixture::SetUp();
        openScope();
        authenticator = new FakeAuthenticator;
        useAuthenticator(authenticator);
        showAuth(AuthForm::signin);
    }
    // Runs a dialog function to its end, moving the clock for its routes.
    template <typename Start>
    std::optional<AuthResponse> runDialog(Start start)
    {
        std::optional<std::optional<AuthResponse>> out;
        auto task = [](Start s, std::optional<std::optional<AuthResponse>>& result) -> QCoro::Task<> {
            result = co_await s();
        }(start, out);
        EXPECT_TRUE(waitFor([&] {
            advance(50);
            return out.has_value();
        }));
        advance(300);
        return out ? *out : std::nullopt;
    }
    std::optional<AuthResponse> authenticate()
    {
        return runDialog([this] { return showPasskeyAuthenticationDialog(window.get()); });
    }
    std::optional<AuthResponse> registerPasskey()
    {
        return runDialog([this] { return showPasskeyRegistrationDialog(window.get()); });
    }
    FakeAuthenticator* authenticator = nullptr;
};

TEST_F(Passkeys, WithoutSupportNothingIsSent)
{
    authenticator->supported = false;
    EXPECT_FALSE(authenticate());
    EXPECT_TRUE(showsText(QStringLiteral("Passkeys are not supported on this platform")));
    EXPECT_FALSE(registerPasskey());
    EXPECT_TRUE(authServer().requests("POST", "/passkeys/authenticate/start").empty());
    EXPECT_TRUE(authServer().requests("POST", "/passkeys/register/start").empty());
    EXPECT_TRUE(authenticator->authentications.empty());
    // Where no authenticator is registered, the desktop one answers the same.
    DesktopPasskeyAuthenticator desktop;
    EXPECT_FALSE(runTask(desktop.canAuthenticate()));
}

TEST_F(Passkeys, SigningInTurnsTheAnswerIntoATokenSignin)
{
    click(find<QAbstractButton>(QStringLiteral("passkeyButton")));
    ASSERT_TRUE(waitFor([&] {
        advance(50);
        return bloc->state()->signedIn();
    }));
    advance(300);
    const auto starts = authServer().requests("POST", "/passkeys/authenticate/start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].json(), ordered_json({{"platform", nullptr}}));
    ASSERT_EQ(authenticator->authentications.size(), 1u);
    EXPECT_EQ(authenticator->authentications[0].challenge, QStringLiteral("Y2hhbGxlbmdlLWF1dGg"));
    EXPECT_EQ(authenticator->authentications[0].rpId, QStringLiteral("127.0.0.1"));
    const auto finish = authServer().requests("POST", "/passkeys/authenticate/finish");
    ASSERT_EQ(finish.size(), 1u);
    const ordered_json body = finish[0].json();
    EXPECT_EQ(body["response"]["type"], "public-key");
    EXPECT_EQ(body["response"]["response"]["signature"], "c2ln");
    EXPECT_TRUE(body.contains("platform") && body["platform"].is_null());
    EXPECT_FALSE(body.contains("deviceName"));
    // The token of the finish answer signed in; the success shows after it.
    const auto checks = authServer().requests("GET", "/users/auth");
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks.back().header("Authorization"), "Bearer " + *sv.users->auth()->token.token);
    EXPECT_TRUE(showsText(QStringLiteral("Signed in successfully")));
}

TEST_F(Passkeys, FailuresShowTheirTexts)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString shown;
    };
    const Case cases[] = {
        {"start 422", [] { authServer().script("POST", "/passkeys/authenticate/start", Answer::json(422, {{"error", "Expired challenge"}}), 1); },
         QStringLiteral("Sign-in failed: Expired challenge")},
        {"start 4xx without error", [] { authServer().script("POST", "/passkeys/authenticate/start", Answer::json(400, ordered_json::object()), 1); },
         QStringLiteral("Sign-in failed: Something went wrong, please try again.")},
        {"finish with a message only", [] { authServer().script("POST", "/passkeys/authenticate/finish", Answer::json(400, {{"message", "Nope"}}), 1); },
         QStringLiteral("Sign-in failed: Something went wrong, please try again.")},
        {"cancelled prompt", [this] { authenticator->failure = PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::cancelled, "The user cancelled"); },
         QStringLiteral("Sign-in failed: the passkey prompt was closed")},
        {"server down", [] { authServer().script("POST", "/passkeys/authenticate/start", Answer::json(500, ordered_json::object()), 1); },
         QStringLiteral("Sign-in failed: Something went wrong, please try again.")},
        {"no credential by kind", [this] { authenticator->failure = PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::noCredentials, "Nothing here"); },
         QStringLiteral("No passkeys registered. Please register a passkey first from the account settings.")},
        {"no credential by text", [this] { authenticator->failure = PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::other, "NoCredentialException: none"); },
         QStringLiteral("No passkeys registered. Please register a passkey first from the account settings.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        authenticator->failure.reset();
        c.arrange();
        EXPECT_FALSE(authenticate());
        EXPECT_TRUE(showsText(c.shown)) << shownTexts().join(" | ").toStdString();
        EXPECT_EQ(find<QWidget>(QStringLiteral("passkeyProgressRoute")), nullptr);
        EXPECT_FALSE(bloc->state()->signedIn());
        advance(11000);  // the error bar leaves
    }
}

TEST_F(Passkeys, RegistrationKeepsTheSessionToken)
{
    signInDemo();
    const auto token = sv.users->auth()->token.token;
    const auto response = registerPasskey();
    ASSERT_TRUE(response);
    EXPECT_EQ(sv.users->auth()->token.token, token);
    const auto starts = authServer().requests("POST", "/passkeys/register/start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].json(), ordered_json({{"deviceName", "Device"}, {"platform", nullptr}}));
    const auto finish = authServer().requests("POST", "/passkeys/register/finish");
    ASSERT_EQ(finish.size(), 1u);
    const ordered_json body = finish[0].json();
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"response", "deviceName", "platform"}));
    EXPECT_EQ(body["response"]["response"]["attestationObject"], "o2NmbXRkbm9uZQ");
    EXPECT_TRUE(showsText(QStringLiteral("Passkey registered successfully")));
    ASSERT_EQ(authenticator->registrations.size(), 1u);
    EXPECT_EQ(authenticator->registrations[0].userId, QStringLiteral("dTE"));
    ASSERT_TRUE(authenticator->registrations[0].pubKeyCredParams);
    EXPECT_EQ(authenticator->registrations[0].pubKeyCredParams->at(0).alg, -7);
}

TEST_F(Passkeys, RegistrationFailuresTellTheServersWordsOrTheTables)
{
    signInDemo();
    authenticator->failure = PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::cancelled, "The user cancelled");
    EXPECT_FALSE(registerPasskey());
    EXPECT_TRUE(showsText(QStringLiteral("Could not register the passkey: the passkey prompt was closed")));
    advance(11000);
    authenticator->failure.reset();
    authServer().script("POST", "/passkeys/register/finish", Answer::json(400, {{"message", "Already registered"}}), 1);
    EXPECT_FALSE(registerPasskey());
    EXPECT_TRUE(showsText(QStringLiteral("Could not register the passkey: Already registered")));
}

}  // namespace
}  // namespace selvo::ui::testing
