#include "selvo_deroruda/src/shell/auth/auth_bloc.h"

#include "selvo_deroruda/src/shell/auth/auth_messages.h"
#include "selvo_deroruda/src/shell/auth/tests/auth_test_env.h"
#include "selvo_deroruda/src/shell/auth/tests/counted_session_reads.h"
#include "selvo_deroruda/src/kit/core/platform/push_messaging.h"

#include "selvo/core/http_client.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "testing/locale_texts.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QStringList>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::runTask;
using selvo::testing::waitUntil;
using namespace selvo::ui::testing;

class CountingPush final : public PushMessaging {
public:
    QCoro::Task<std::optional<QString>> getToken() override { co_return std::nullopt; }
    QCoro::Task<> deleteToken() override
    {
        ++deletes;
        co_return;
    }
    int deletes = 0;
};

class AuthBlocTest : public ::testing::Test {
protected:
    void SetUp() override { resetSession(); }
    void TearDown() override
    {
        bloc.reset();
        resetSession();
    }

    AuthBloc& make(AuthCallsRef calls = sdkAuthCalls())
    {
        bloc = std::make_unique<AuthBloc>(std::move(calls), &push);
        QObject::connect(bloc.get(), &AuthBloc::stateChanged, [this](const AuthStatePtr& s) { states.push_back(s); });
        QObject::connect(bloc.get(), &AuthBloc::currentUserChanged, [this] { ++userChanges; });
        return *bloc;
    }
    AuthStatePtr run(AuthEvent event)
    {
        auto state = runTask(bloc->run(std::move(event)));
        settle();
        return state;
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    [[nodiscard]] QStringList described() const
    {
        QStringList out;
        for (const auto& s : states)
            out << s->describe();
        return out;
    }
    [[nodiscard]] QString userId() const
    {
        return bloc->currentUser() ? QString::fromStdString(bloc->currentUser()->id) : QStringLiteral("none");
    }
    static void goOffline() { sv.client.setBaseUrl(QStringLiteral("http://127.0.0.1:1/api/v1")); }

    CountingPush push;
    std::unique_ptr<AuthBloc> bloc;
    std::vector<AuthStatePtr> states;
    int userChanges = 0;
};

TEST_F(AuthBlocTest, SigninEmitsBusyThenTheSessionAndSetsTheCurrentUser)
{
    make();
    EXPECT_EQ(bloc->state()->kind(), AuthState::Kind::initial);
    EXPECT_EQ(push.deletes, 1);  // no session at start: the push token is renewed

    const auto result = run(AuthSignin{QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234")});
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0], AuthState::loading(true));
    EXPECT_EQ(states[1], AuthState::loading(false));
    EXPECT_EQ(states[2], result);
    EXPECT_EQ(result->kind(), AuthState::Kind::session);
    ASSERT_TRUE(result->signedIn());
    EXPECT_EQ(result->response()->user.id, "u1");
    EXPECT_EQ(userId(), "u1");
    EXPECT_EQ(userChanges, 1);
    // The mirror answers later with the same session and no second user change.
    EXPECT_TRUE(bloc->state()->signedIn());
    EXPECT_EQ(userChanges, 1);
}

// A holder made with other calls signs in through them and shows the session
// they hold; the SDK's session is not touched.
TEST_F(AuthBlocTest, SigninGoesThroughTheCallsTheHolderWasGiven)
{
    std::optional<AuthResponse> held;
    Broadcast<std::optional<AuthResponse>> changes;
    QStringList asked;
    auto calls = std::make_shared<AuthCalls>(*sdkAuthCalls());
    calls->session = [&] { return held; };
    calls->followSession = [&](std::function<void(const std::optional<AuthResponse>&)> changed) {
        return changes.listen(std::move(changed));
    };
    calls->signin = [&](QString email, QString) -> QCoro::Task<> {
        asked << email;
        AuthResponse session;
        session.user.id = "u7";
        held = session;
        changes.publish(held);
        co_return;
    };
    bloc = std::make_unique<AuthBloc>(calls, &push);
    const auto result = run(AuthSignin{QStringLiteral("a@b.dz"), QStringLiteral("secret12")});
    EXPECT_EQ(asked, QStringList{QStringLiteral("a@b.dz")});
    ASSERT_TRUE(result->signedIn());
    EXPECT_EQ(result->response()->user.id, "u7");
    EXPECT_EQ(userId(), "u7");
    EXPECT_FALSE(sv.users->auth().has_value());
}

TEST_F(AuthBlocTest, ServerRejectionsBecomeValidationErrorsAndLeaveTheSession)
{
    signInDemo();
    const auto header = sv.client.header("Authorization");
    make();
    authServer().script("POST", "/users/auth/signin",
                        Answer::json(422, {{"errors", ordered_json::array({{{"message", "Password too weak"},
                                                                            {"field", "password"}}})}}));
    const auto result = run(AuthSignin{QStringLiteral("demo@selvo.dz"), QStringLiteral("short")});
    ASSERT_EQ(result->kind(), AuthState::Kind::validationError);
    EXPECT_EQ(result->exception()->getFieldMessage("password"), "Password too weak");
    EXPECT_FALSE(result->signedIn());
    ASSERT_TRUE(sv.users->auth());
    EXPECT_EQ(sv.client.header("Authorization"), header);
    EXPECT_EQ(userId(), "u1");
}

// A sign-up whose answer was lost may have made the account: the holder signs
// in with it (at once, else before the next try), so the retry never meets
// "already taken" nor makes a second account; a refusal made nothing, and its
// retry is a sign-up again.
TEST_F(AuthBlocTest, ASignupWhoseAnswerWasLostEndsInTheAccountItMade)
{
    struct Case {
        const char* name;
        QString email;
        bool lost;            // the first sign-up's answer does not come
        bool reaches;         // ... after the server made the account
        bool lookFails;       // the sign-in that looks for it at once gets no answer either
        bool signedInAtOnce;  // the first try ends signed in
        int signups;          // sign-ups sent once the retry (if any) ended
    };
    const Case cases[] = {
        {"made, found at once", QStringLiteral("n1@selvo.dz"), true, true, false, true, 1},
        {"made, found on the retry", QStringLiteral("n2@selvo.dz"), true, true, true, false, 1},
        {"never reached", QStringLiteral("n3@selvo.dz"), true, false, false, false, 2},
        {"refused", QStringLiteral("demo@selvo.dz"), false, false, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetSession();
        auto signups = std::make_shared<int>(0);
        auto signins = std::make_shared<int>(0);
        const AuthCallsRef sdk = sdkAuthCalls();
        auto calls = std::make_shared<AuthCalls>(*sdk);
        calls->signup = [sdk, signups, c](AuthSignup form) -> QCoro::Task<> {
            const bool lost = c.lost && *signups == 0;
            ++*signups;
            if (lost && !c.reaches)
                throw HttpException(HttpException::Kind::Transport, "Connection closed");
            auto sending = sdk->signup(std::move(form));
            co_await std::move(sending);
            if (lost)
                throw HttpException(HttpException::Kind::Transport, "Connection closed");
        };
        calls->signin = [sdk, signins, c](QString email, QString password) -> QCoro::Task<> {
            if (c.lookFails && (*signins)++ == 0)
                throw HttpException(HttpException::Kind::Transport, "Connection closed");
            auto signing = sdk->signin(std::move(email), std::move(password));
            co_await std::move(signing);
        };
        make(calls);
        const AuthSignup form{QString(), QStringLiteral("New Merchant"), c.email, std::nullopt, QStringLiteral("secret123")};
        const auto first = run(form);
        EXPECT_EQ(first->signedIn(), c.signedInAtOnce);
        if (!c.signedInAtOnce) {
            const auto retry = run(form);
            if (c.email == QStringLiteral("demo@selvo.dz")) {
                EXPECT_EQ(retry->kind(), AuthState::Kind::validationError);
                EXPECT_TRUE(authServer().requests("POST", "/users/auth/signin").empty());
            } else {
                EXPECT_TRUE(retry->signedIn()) << retry->describe().toStdString();
            }
        }
        EXPECT_EQ(*signups, c.signups);
        int accounts = 0;
        for (const auto& account : authServer().items("__accounts"))
            accounts += account.value("email", "") == c.email.toStdString();
        EXPECT_EQ(accounts, 1);
        if (bloc->currentUser()) {
            EXPECT_EQ(bloc->currentUser()->email, c.email.toStdString());
        }
        bloc.reset();
    }
}

TEST_F(AuthBlocTest, ARestoredSessionIsTheFirstStateAndTheCurrentUser)
{
    signInDemo();
    make();
    EXPECT_EQ(bloc->state()->kind(), AuthState::Kind::session);
    EXPECT_TRUE(bloc->state()->signedIn());
    EXPECT_FALSE(bloc->state()->offline());
    EXPECT_EQ(userId(), "u1");
    EXPECT_EQ(push.deletes, 0);
}

TEST_F(AuthBlocTest, AuthCodeIsExchangedWithoutCredentialsOnce)
{
    make();
    auto result = run(AuthSigninWithAuthCode{QStringLiteral("code-1")});
    ASSERT_TRUE(result->signedIn()) << result->describe().toStdString();
    EXPECT_EQ(userId(), "u1");
    const auto consumed = authServer().requests("POST", "/users/auth/code/consume");
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_EQ(consumed[0].json(), ordered_json({{"authCode", "code-1"}}));
    EXPECT_EQ(consumed[0].headerCount("Authorization"), 0u);
    EXPECT_EQ(consumed[0].header("Accept"), "application/json");

    // Used once: a second exchange while signed in keeps the session and its header.
    const auto header = sv.client.header("Authorization");
    states.clear();
    result = run(AuthSigninWithAuthCode{QStringLiteral("code-1")});
    EXPECT_EQ(result->kind(), AuthState::Kind::error);
    EXPECT_EQ(result->message(), "Auth code not found or expired");
    const auto again = authServer().requests("POST", "/users/auth/code/consume");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].headerCount("Authorization"), 0u);
    ASSERT_TRUE(sv.users->auth());
    EXPECT_EQ(sv.client.header("Authorization"), header);
    EXPECT_EQ(userId(), "u1");
}

TEST_F(AuthBlocTest, AuthCodeFailuresByAnswer)
{
    struct Case {
        int status;
        ordered_json body;
        AuthState::Kind kind;
        QString message;
    };
    const Case cases[] = {
        {403, {{"message", "Forbidden"}}, AuthState::Kind::error, QStringLiteral("Access denied. Please try again.")},
        {429, {{"message", "Slow down"}}, AuthState::Kind::error, QStringLiteral("Too many attempts. Please try again later.")},
        {503, ordered_json::object(), AuthState::Kind::error, QStringLiteral("Server error. Please try again later.")},
        {200, {{"user", demoUser()}, {"token", {{"type", "bearer"}}}}, AuthState::Kind::error,
         QStringLiteral("Exception: Missing token in auth code response")},
        {200, {{"user", demoUser()}, {"token", {{"token", ""}}}}, AuthState::Kind::error,
         QStringLiteral("Exception: Missing token in auth code response")},
        {401, {{"message", "Unauthorized"}}, AuthState::Kind::unauthenticated, {}},
    };
    make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        authServer().script("POST", "/users/auth/code/consume", Answer::json(c.status, c.body), 1);
        states.clear();
        const auto result = run(AuthSigninWithAuthCode{QStringLiteral("code-1")});
        EXPECT_EQ(result->kind(), c.kind) << result->describe().toStdString();
        EXPECT_EQ(result->message(), c.message);
        EXPECT_FALSE(sv.users->auth());
        EXPECT_EQ(authServer().requests("GET", "/users/auth").size(), 0u);
    }
}

TEST_F(AuthBlocTest, ARefusedAuthCodeWhileSignedInKeepsTheSession)
{
    signInDemo();
    const auto header = sv.client.header("Authorization");
    make();
    for (const int status : {401, 403}) {
        SCOPED_TRACE(status);
        authServer().script("POST", "/users/auth/code/consume", Answer::json(status, {{"message", "Refused"}}), 1);
        const auto result = run(AuthSigninWithAuthCode{QStringLiteral("other")});
        EXPECT_EQ(result->kind(), AuthState::Kind::error);
        ASSERT_TRUE(sv.users->auth());
        EXPECT_EQ(sv.client.header("Authorization"), header);
        EXPECT_EQ(userId(), "u1");
    }
}

TEST_F(AuthBlocTest, CheckWithTheServerUnreachable)
{
    // No cached session: one network error and nothing after it.
    make();
    goOffline();
    auto result = run(AuthCheck{});
    EXPECT_EQ(described(), QStringList({"AuthLoading(true)", "AuthLoading(false)",
                                        "AuthError(Network error. Please check your connection and try again.)"}));
    EXPECT_EQ(result->kind(), AuthState::Kind::error);
    resetSession();

    // A cached session stays, marked offline; the retry clears the mark at once.
    signInDemo();
    bloc.reset();
    states.clear();
    make();
    goOffline();
    result = run(AuthCheck{});
    EXPECT_TRUE(result->signedIn());
    EXPECT_TRUE(result->offline());
    EXPECT_EQ(userId(), "u1");
    states.clear();
    result = run(AuthRetry{});
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[0]->kind(), AuthState::Kind::session);
    EXPECT_FALSE(states[0]->offline());
    EXPECT_TRUE(states[0]->signedIn());
    EXPECT_TRUE(result->offline());
    EXPECT_TRUE(bloc->state()->offline());
}

TEST_F(AuthBlocTest, CheckRefusedByTheServer)
{
    // The check's own read is refused, through the holder's calls: the SDK's
    // read of its own, once the hub is back, takes no refusal meant for it.
    const CountedSessionReads reads;
    signInDemo();
    make(reads.calls());
    // 401: signed out without an error.
    reads.refuseNext(401);
    auto result = run(AuthCheck{});
    EXPECT_EQ(*reads.count, 1);
    EXPECT_EQ(result, AuthState::unauthenticated());
    QStringList seen = described();
    EXPECT_FALSE(seen.join(',').contains("AuthError")) << seen.join(", ").toStdString();
    EXPECT_EQ(userId(), "none");
    EXPECT_FALSE(sv.users->auth());
    EXPECT_TRUE(bloc->sessionEnded());

    // 403: the error, then signed out; the current user follows the dropped
    // session. The hub comes back first (its stream ended) and the SDK reads
    // the session again on its own, answered as the server answers it.
    signInDemo();
    settle();
    EXPECT_EQ(userId(), "u1");
    reads.refuseNext(403);
    ASSERT_TRUE(CountedSessionReads::hubBackReadsTheSession(authServer()));
    settle();
    EXPECT_EQ(userId(), "u1");
    EXPECT_FALSE(bloc->sessionEnded());
    states.clear();
    result = run(AuthCheck{});
    EXPECT_EQ(*reads.count, 2);
    seen = described();
    ASSERT_GE(seen.size(), 4);
    EXPECT_EQ(seen.mid(0, 4), QStringList({"AuthLoading(true)", "AuthLoading(false)",
                                           "AuthError(Session verification failed)", "AuthUnauthenticated"}));
    EXPECT_EQ(userId(), "none");
    EXPECT_FALSE(bloc->state()->signedIn());
    EXPECT_TRUE(bloc->sessionEnded());
}

TEST_F(AuthBlocTest, SignoutDropsTheSessionAndItsHeader)
{
    signInDemo();
    make();
    run(AuthSignout{});
    const QStringList seen = described();
    ASSERT_GE(seen.size(), 3);
    EXPECT_EQ(seen.mid(0, 3), QStringList({"AuthLoading(true)", "AuthLoading(false)", "AuthUnauthenticated"}));
    EXPECT_EQ(bloc->state()->kind(), AuthState::Kind::session);  // the mirror's empty session comes last
    EXPECT_FALSE(bloc->state()->signedIn());
    EXPECT_EQ(userId(), "none");
    EXPECT_FALSE(bloc->sessionEnded());  // the merchant's own, the mirror's empty session too
    EXPECT_FALSE(sv.client.header("Authorization"));

    // Clear puts a fresh initial state.
    run(AuthClear{});
    EXPECT_EQ(bloc->state()->kind(), AuthState::Kind::initial);
}

TEST_F(AuthBlocTest, SharedConstantsAreEmittedOnce)
{
    make();
    authServer().script("POST", "/users/auth/signin", Answer{400, R"({"errors":[{"message":"no"}]})", "application/json",
                                                           std::chrono::milliseconds(100)});
    bloc->add(AuthSignin{QStringLiteral("demo@selvo.dz"), QStringLiteral("x")});
    bloc->add(AuthSignin{QStringLiteral("demo@selvo.dz"), QStringLiteral("y")});
    ASSERT_TRUE(waitUntil([&] { return states.size() >= 4; }));
    settle();
    EXPECT_EQ(states[0], AuthState::loading(true));
    EXPECT_NE(states[1], AuthState::loading(true));
}

TEST_F(AuthBlocTest, TokenSigninKeepsThePreviousHeaderOnRefusal)
{
    make();
    auto result = run(AuthSigninWithToken{QStringLiteral("nonsense")});
    EXPECT_EQ(result->kind(), AuthState::Kind::error);
    EXPECT_FALSE(sv.client.header("Authorization"));

    signInDemo();
    const QString token = QString::fromStdString(*sv.users->auth()->token.token);
    result = run(AuthSigninWithToken{token});
    EXPECT_TRUE(result->signedIn());
    EXPECT_EQ(result->response()->token.token, token.toStdString());
}

TEST(AuthMessagesTest, FailureTexts)
{
    auto http = [](int status) {
        selvo::HttpResponse response;
        response.statusCode = status;
        response.body = "{}";
        return std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HTTP", response));
    };
    const auto timeout = std::make_exception_ptr(HttpException(HttpException::Kind::Timeout, "Request timed out"));
    const auto refused = std::make_exception_ptr(HttpException(HttpException::Kind::Transport, "Connection refused"));
    const auto tls = std::make_exception_ptr(HttpException(HttpException::Kind::Transport, "SSL handshake failed"));
    const auto cancelled = std::make_exception_ptr(RequestCancelled());
    const auto other = std::make_exception_ptr(std::runtime_error("boom"));
    const QString tokenCatchAll = QStringLiteral("An unexpected error occurred while signing in with the token. Please try again.");
    struct Case {
        std::exception_ptr failure;
        AuthMessageTable table;
        QString message;
    };
    const Case cases[] = {
        {timeout, AuthMessageTable::auth, "Connection timeout. Please check your internet connection."},
        {http(403), AuthMessageTable::auth, "Access denied. Please try again."},
        {http(429), AuthMessageTable::token, "Too many attempts. Please try again later."},
        {http(500), AuthMessageTable::auth, "Server error. Please try again later."},
        {http(404), AuthMessageTable::auth, "An error occurred during authentication"},
        {cancelled, AuthMessageTable::auth, "Authentication request was cancelled"},
        {refused, AuthMessageTable::auth, "Network error. Please check your connection."},
        {tls, AuthMessageTable::auth, "Authentication failed. Please try again."},
        {other, AuthMessageTable::auth, "boom"},
        {other, AuthMessageTable::token, tokenCatchAll},
        {timeout, AuthMessageTable::signup, "Connection timeout. Please check your internet connection."},
        {http(502), AuthMessageTable::signup, "Server error. Please try again later."},
        {http(409), AuthMessageTable::signup, "Registration failed"},
        {refused, AuthMessageTable::signup, "Network error. Please check your connection."},
        {other, AuthMessageTable::signup, "An unexpected error occurred. Please try again."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(authFailureMessage(c.failure, c.table), c.message);

    // What the merchant reads: the tables' text in the language shown, never the
    // program's own line, which the log keeps.
    const auto own = std::make_exception_ptr(AuthFlowError("Missing token in auth code response"));
    const struct {
        std::exception_ptr failure;
        AuthMessageTable table;
        const char* english;
        const char* french;
    } shown[] = {
        {other, AuthMessageTable::auth, "An unexpected error occurred", "Une erreur inattendue s'est produite"},
        {own, AuthMessageTable::auth, "An error occurred during authentication",
         "Une erreur s'est produite lors de l'authentification"},
        {http(500), AuthMessageTable::auth, "Server error. Please try again later.", "Erreur du serveur. Veuillez réessayer plus tard."},
        {other, AuthMessageTable::token, "An unexpected error occurred while signing in with the token. Please try again.",
         "Une erreur inattendue s'est produite lors de la connexion avec le jeton. Veuillez réessayer."},
    };
    for (const auto& c : shown) {
        const AuthFailureText text = authFailureText(c.failure, c.table);
        EXPECT_EQ(text.shown.in(selvo::testing::textsIn(i18n::AppLocale::en)), QString::fromUtf8(c.english));
        EXPECT_EQ(text.shown.in(selvo::testing::textsIn(i18n::AppLocale::fr)), QString::fromUtf8(c.french));
    }
    EXPECT_EQ(authFailureMessage(own, AuthMessageTable::auth), "Exception: Missing token in auth code response");
}

}  // namespace
}  // namespace selvo::ui
