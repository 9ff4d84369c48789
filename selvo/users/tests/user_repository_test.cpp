#include "selvo/users/user_repository.h"

#include "selvo/auth/selvo_storage.h"
#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/http_client.h"
#include "selvo/core/validation_exception.h"
#include "selvo/realtime/realtime.h"
#include "selvo/realtime/realtime_setup.h"
#include "transmit_client/transmit.h"

#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace selvo;
using selvo::testing::runTask;
using selvo::testing::sharedServer;
using selvo::testing::waitUntil;
using nlohmann::ordered_json;

namespace {

ordered_json userJson(const std::string& id, const std::string& name)
{
    return {{"id", id}, {"name", name}, {"email", id + "@b.c"}, {"createdAt", "2024-01-01T00:00:00.000Z"},
            {"updatedAt", "2024-01-01T00:00:00.000Z"}, {"wallet", {{"currency", "DZD"}, {"balance", 100}}}};
}

std::string authAnswer(const std::string& name, const char* bearer)
{
    ordered_json token = {{"type", "bearer"}, {"name", nullptr}, {"token", bearer ? ordered_json(bearer) : ordered_json()},
                          {"abilities", {"*"}}, {"lastUsedAt", nullptr}, {"expiresAt", nullptr}};
    return ordered_json{{"user", userJson("u1", name)}, {"token", token}}.dump();
}

class UserRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sharedServer().reset();
        sharedServer().seed("users", ordered_json::array({userJson("u1", "Amina")}));
        sharedServer().seed("__accounts", ordered_json::parse(R"([{"id":"a1","email":"a@b.c","password":"pw","userId":"u1"}])"));
    }

    void make(PushTokenSource push = {})
    {
        users = std::make_unique<UserRepository>(client, std::move(push), &realtime, storage);
    }

    std::optional<QString> header() const
    {
        const auto value = client.header("Authorization");
        return value ? std::optional<QString>(QString::fromUtf8(*value)) : std::nullopt;
    }

    void saveSession(const QString& token, const std::string& cachedName)
    {
        runTask(storage->set(kTokenKey, token));
        runTask(storage->set(kUserKey, QString::fromStdString(userJson("u1", cachedName).dump())));
        runTask(storage->set(kTokenDataKey,
                             QStringLiteral(R"({"type":"bearer","name":null,"token":")") + token
                                 + QStringLiteral(R"(","abilities":["*"],"lastUsedAt":null,"expiresAt":null})")));
    }

    QString api = QString::fromStdString(sharedServer().apiBase());
    HttpClient client{api};
    QString clientId = generateRealtimeClientId();
    transmit::Transmit hub{realtimeOptions(api, clientId, client)};
    Realtime realtime{hub};
    std::shared_ptr<InMemorySelvoStorage> storage = std::make_shared<InMemorySelvoStorage>();
    std::unique_ptr<UserRepository> users;
};

PushTokenSource pushToken(QString token)
{
    return [token]() -> QCoro::Task<std::optional<QString>> { co_return token; };
}

}  // namespace

TEST_F(UserRepositoryTest, SigninSetsTheHeaderSavesTheSessionAndOpensTheUserChannel)
{
    make();
    const AuthResponse auth = runTask(users->signin("a@b.c", "pw"));
    EXPECT_EQ(auth.user.id, "u1");
    const auto sent = sharedServer().requests("POST", "/users/auth/signin");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"email":"a@b.c","password":"pw","fcmToken":null})");
    ASSERT_TRUE(header());
    EXPECT_EQ(*header(), "Bearer " + QString::fromStdString(*auth.token.token));
    EXPECT_EQ(storage->values().count(kTokenKey), 1u);
    EXPECT_EQ(storage->values().count(kTokenDataKey), 1u);
    EXPECT_EQ(storage->values().count(kUserKey), 1u);
    EXPECT_EQ(parseModel<User>(storage->values().at(kUserKey).toStdString()), auth.user);
    EXPECT_TRUE(waitUntil([&] {
        const auto channels = sharedServer().channelsOf(clientId.toStdString());
        return std::find(channels.begin(), channels.end(), "users/u1") != channels.end();
    }));
    // The answer's token must never reach a text form.
    EXPECT_EQ(auth.toString().find(*auth.token.token), std::string::npos);
}

TEST_F(UserRepositoryTest, AccountCallsTurnClientErrorsIntoValidationErrors)
{
    make();
    EXPECT_THROW(runTask(users->signin("a@b.c", "wrong")), SelvoValidationException);
    sharedServer().script("POST", "/social/github/callback", {400, R"({"errors":[{"message":"Bad code"}]})"});
    EXPECT_THROW(runTask(users->signinWithGitHub("x")), SelvoValidationException);
    EXPECT_EQ(sharedServer().requests("POST", "/social/github/callback")[0].body, R"({"code":"x"})");
    EXPECT_FALSE(header());
    EXPECT_FALSE(users->auth());
    sharedServer().script("POST", "/users/auth/reset-password", {500, "{}"});
    EXPECT_THROW(runTask(users->sendResetPasswordEmail("a@b.c")), HttpException);
}

TEST_F(UserRepositoryTest, AnAnswerWithoutABearerTokenIsRefused)
{
    make();
    sharedServer().script("POST", "/users/auth/signin", {200, authAnswer("Amina", nullptr)});
    EXPECT_THROW(runTask(users->signin("a@b.c", "pw")), SelvoError);
    EXPECT_FALSE(users->auth());
    EXPECT_FALSE(header());
    EXPECT_TRUE(storage->values().empty());
}

TEST_F(UserRepositoryTest, RestorePublishesTheCacheFirstThenTheServerCopy)
{
    saveSession("T", "Cached");
    sharedServer().script("GET", "/users/auth", {200, authAnswer("Server", nullptr), "application/json", std::chrono::milliseconds(200)});
    make();
    std::vector<std::string> published;
    auto listening = users->authStream().listen([&](const std::optional<AuthResponse>& a) {
        published.push_back(a ? a->user.name.value_or("") : "null");
    });
    runTask(users->init());
    EXPECT_EQ(published, (std::vector<std::string>{"Cached", "Server"}));
    const auto checks = sharedServer().requests("GET", "/users/auth");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].header("Authorization"), "Bearer T");
    EXPECT_EQ(users->auth()->token.token, "T");  // the bearer in use fills the check's token
}

TEST_F(UserRepositoryTest, RestoreOfAnEmptyTokenSendsNoCheck)
{
    runTask(storage->set(kTokenKey, ""));
    make();
    runTask(users->init());
    EXPECT_TRUE(sharedServer().requests("GET", "/users/auth").empty());
    EXPECT_FALSE(header());
}

TEST_F(UserRepositoryTest, RefusedSessionIsClearedOtherFailuresKeepIt)
{
    struct Case {
        int status;
        bool kept;
    } cases[] = {{401, false}, {403, false}, {500, true}};
    for (const auto& c : cases) {
        SetUp();
        storage = std::make_shared<InMemorySelvoStorage>();
        saveSession("T", "Cached");
        sharedServer().script("GET", "/users/auth", {c.status, R"({"message":"x"})"});
        make();
        std::vector<bool> published;
        auto listening = users->authStream().listen([&](const std::optional<AuthResponse>& a) { published.push_back(a.has_value()); });
        runTask(users->init());
        const std::vector<bool> expected = c.kept ? std::vector<bool>{true} : std::vector<bool>{true, false};
        EXPECT_EQ(published, expected) << c.status;
        EXPECT_EQ(users->auth().has_value(), c.kept) << c.status;
        EXPECT_EQ(header().has_value(), c.kept) << c.status;
        EXPECT_EQ(storage->values().empty(), !c.kept) << c.status;
    }
}

TEST_F(UserRepositoryTest, SessionCheckWithoutAnAnswerRaisesNetworkException)
{
    HttpClient offline("http://127.0.0.1:1/api/v1");
    UserRepository repository(offline, {}, nullptr, storage);
    try {
        runTask(repository.me());
        FAIL();
    } catch (const NetworkException& error) {
        EXPECT_EQ(error.message(), "Network error during authentication verification");
    }
}

TEST_F(UserRepositoryTest, TokenSigninChecksWithTheTokenThenSendsThePushToken)
{
    sharedServer().script("GET", "/users/auth", {200, authAnswer("Amina", nullptr)}, 1);
    make(pushToken("P"));
    const AuthResponse auth = runTask(users->signinWithToken("T2"));
    EXPECT_EQ(auth.token.token, "T2");
    const auto all = sharedServer().requests();
    std::vector<std::string> calls;
    for (const auto& r : all)
        if (r.path.rfind("/api/v1/users", 0) == 0)
            calls.push_back(r.method + " " + r.path + " " + r.header("Authorization") + " " + r.body);
    EXPECT_EQ(calls, (std::vector<std::string>{"GET /api/v1/users/auth Bearer T2 ",
                                               R"(POST /api/v1/users/auth/fcm-token Bearer T2 {"fcmToken":"P"})"}));
}

TEST_F(UserRepositoryTest, FailedTokenSigninRestoresThePreviousHeader)
{
    make();
    runTask(users->signin("a@b.c", "pw"));
    const auto before = header();
    sharedServer().script("GET", "/users/auth", {401, R"({"errors":[{"message":"Invalid token"}]})"});
    EXPECT_THROW(runTask(users->signinWithToken("bad")), SelvoValidationException);
    EXPECT_EQ(header(), before);
    EXPECT_EQ(users->auth()->user.id, "u1");
}

TEST_F(UserRepositoryTest, SignoutRemovesKeysAndHeader)
{
    make();
    runTask(users->signin("a@b.c", "pw"));
    std::vector<bool> published;
    auto listening = users->authStream().listen([&](const std::optional<AuthResponse>& a) { published.push_back(a.has_value()); });
    runTask(users->signout());
    EXPECT_EQ(published, std::vector<bool>{false});
    EXPECT_FALSE(header());
    EXPECT_TRUE(waitUntil([&] { return storage->values().empty(); }));
}

TEST_F(UserRepositoryTest, UserChannelReplacesOnlyTheSignedInUser)
{
    make();
    runTask(users->signin("a@b.c", "pw"));
    ASSERT_TRUE(waitUntil([&] { return users->userSubscription() != nullptr; }));
    auto send = [&](const char* event, const ordered_json& data) {
        sharedServer().broadcast("users/u1", {{"event", event}, {"data", data}});
    };
    send("updated", userJson("u2", "Other"));
    send("deleted", userJson("u1", "Deleted"));
    send("updated", userJson("u1", "Renamed"));
    ASSERT_TRUE(waitUntil([&] { return users->auth()->user.name == "Renamed"; }));
    EXPECT_TRUE(waitUntil([&] {
        return storage->values().count(kUserKey) && storage->values().at(kUserKey).contains("Renamed");
    }));
}

// A deposit credited while the hub was away sends its event to no stream: once
// the hub holds the user's channel again the user is read again, so the
// session's wallet is the server's; after signout a return reads nothing.
TEST_F(UserRepositoryTest, TheUserIsReadAgainWhenTheHubIsBack)
{
    make();
    runTask(users->signin("a@b.c", "pw"));
    ASSERT_TRUE(waitUntil([&] { return users->userSubscription() != nullptr; }));
    auto dropHubWhile = [&](const std::function<void()>& meanwhile) {
        const int streamsBefore = sharedServer().streamRequests();
        sharedServer().setRefuseStreams(true);
        sharedServer().dropStreams();
        meanwhile();
        ASSERT_TRUE(waitUntil([&] { return sharedServer().streamRequests() > streamsBefore; }, 8000));
        sharedServer().setRefuseStreams(false);
    };
    const std::size_t checksBefore = sharedServer().requests("GET", "/users/auth").size();
    dropHubWhile([] {
        ordered_json credited = userJson("u1", "Amina");
        credited["wallet"]["balance"] = 2600;
        sharedServer().put("users", credited);
    });
    ASSERT_TRUE(waitUntil([&] { return users->auth()->user.wallet.balance == 2600.0; }, 15000));
    EXPECT_EQ(sharedServer().requests("GET", "/users/auth").size(), checksBefore + 1);

    runTask(users->signout());
    const std::size_t checksAtSignout = sharedServer().requests("GET", "/users/auth").size();
    dropHubWhile([] {});
    ASSERT_TRUE(waitUntil([&] { return hub.status() == transmit::TransmitStatus::connected; }, 15000));
    selvo::testing::spinEventLoop(300);
    EXPECT_EQ(sharedServer().requests("GET", "/users/auth").size(), checksAtSignout);
}

// A sign-out and a new sign-in while the hub is away: the first session's
// channel, opened once the hub is back, goes, and the new session gets its own.
TEST_F(UserRepositoryTest, ASessionStartedWhileTheChannelOpensGetsItsOwn)
{
    sharedServer().setRefuseStreams(true);
    make();
    runTask(users->signin("a@b.c", "pw"));
    runTask(users->signout());
    runTask(users->signin("a@b.c", "pw"));
    EXPECT_FALSE(users->userSubscription());
    sharedServer().setRefuseStreams(false);
    ASSERT_TRUE(waitUntil([&] { return users->userSubscription() != nullptr; }, 15000));
    EXPECT_TRUE(waitUntil([&] {
        const auto channels = sharedServer().channelsOf(clientId.toStdString());
        return std::count(channels.begin(), channels.end(), "users/u1") == 1;
    }));
}

// A sign-out and a sign-in again while the hub has not yet answered the
// leave of the first session's channel: the new session's channel is its own,
// held by the hub once both calls are through, and its changes arrive.
TEST_F(UserRepositoryTest, ASigninWhileTheLastChannelIsLeftGetsAChannelOfItsOwn)
{
    make();
    runTask(users->signin("a@b.c", "pw"));
    ASSERT_TRUE(waitUntil([&] { return users->userSubscription() != nullptr; }));
    const auto first = users->userSubscription();
    selvo::testing::AnswerGate leaving;
    selvo::testing::Answer late{.status = 204, .body = {}};
    late.held = leaving.held();
    sharedServer().script("POST", "/__transmit/unsubscribe", late, 1);
    runTask(users->signout());
    ASSERT_TRUE(waitUntil([&] { return !sharedServer().requests("POST", "/__transmit/unsubscribe").empty(); }));
    runTask(users->signin("a@b.c", "pw"));
    leaving.open();
    const auto holds = [&] {
        const auto channels = sharedServer().channelsOf(clientId.toStdString());
        return std::count(channels.begin(), channels.end(), "users/u1") == 1;
    };
    ASSERT_TRUE(waitUntil([&] { return users->userSubscription() && users->userSubscription() != first && holds(); }, 8000));
    ordered_json renamed = userJson("u1", "Amina B.");
    sharedServer().broadcast("users/u1", {{"event", "updated"}, {"data", renamed}});
    EXPECT_TRUE(waitUntil([&] { return users->auth()->user.name == "Amina B."; }));
}

// A sign-in as another user over a session (a token from the web app) moves
// the session to that user's channel: the channel before goes, and the new
// user's changes reach the session.
TEST_F(UserRepositoryTest, ASigninAsAnotherUserMovesToThatUsersChannel)
{
    sharedServer().seed("users", ordered_json::array({userJson("u2", "Karim")}));
    sharedServer().seed("__accounts", ordered_json::parse(R"([{"id":"a2","email":"k@b.c","password":"pw2","userId":"u2"}])"));
    make();
    runTask(users->signin("a@b.c", "pw"));
    ASSERT_TRUE(waitUntil([&] { return users->userSubscription() != nullptr; }));
    const auto first = users->userSubscription();
    runTask(users->signin("k@b.c", "pw2"));
    ASSERT_EQ(users->auth()->user.id, "u2");
    const auto channels = [&] { return sharedServer().channelsOf(clientId.toStdString()); };
    const auto holds = [&](const char* channel) {
        const auto held = channels();
        return std::count(held.begin(), held.end(), channel) == 1;
    };
    ASSERT_TRUE(waitUntil([&] { return holds("users/u2") && !holds("users/u1"); }, 8000));
    ASSERT_TRUE(waitUntil([&] { return users->userSubscription() && users->userSubscription() != first; }));
    ordered_json credited = userJson("u2", "Karim");
    credited["wallet"]["balance"] = 900;
    sharedServer().broadcast("users/u2", {{"event", "updated"}, {"data", credited}});
    EXPECT_TRUE(waitUntil([&] { return users->auth()->user.wallet.balance == 900.0; }));
}

// A session check still on its way when another user signs in: its answer,
// a refusal or the first user, was about the token before and leaves the new
// session as it is.
TEST_F(UserRepositoryTest, ACheckAnsweredAfterAnotherSigninLeavesTheNewSession)
{
    const struct {
        int status;
        std::string body;
    } answers[] = {{401, R"({"message":"Unauthorized access"})"}, {200, authAnswer("Amina", nullptr)}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.status);
        SetUp();
        sharedServer().seed("users", ordered_json::array({userJson("u2", "Karim")}));
        sharedServer().seed("__accounts", ordered_json::parse(R"([{"id":"a2","email":"k@b.c","password":"pw2","userId":"u2"}])"));
        make();
        runTask(users->signin("a@b.c", "pw"));
        selvo::testing::AnswerGate gate;
        selvo::testing::Answer late{.status = answer.status, .body = answer.body, .contentType = "application/json"};
        late.held = gate.held();
        sharedServer().script("GET", "/users/auth", late, 1);
        auto checking = users->me();
        ASSERT_TRUE(waitUntil([&] { return !sharedServer().requests("GET", "/users/auth").empty(); }));
        runTask(users->signin("k@b.c", "pw2"));
        const auto newHeader = header();
        gate.open();
        EXPECT_ANY_THROW(runTask(std::move(checking)));
        ASSERT_TRUE(users->auth().has_value());
        EXPECT_EQ(users->auth()->user.id, "u2");
        EXPECT_EQ(header(), newHeader);
        EXPECT_FALSE(storage->values().empty());
    }
}

TEST_F(UserRepositoryTest, TransferSendsOneRecipientAndUpdatesTheSenderWallet)
{
    make();
    runTask(users->signin("a@b.c", "pw"));
    ordered_json sender = userJson("u1", "Amina");
    sender["wallet"]["balance"] = 40;
    sharedServer().script("POST", "/users/auth/transfer", {200, ordered_json{{"sender", sender}, {"ok", true}}.dump()}, 1);
    runTask(users->transferMoney(60, std::nullopt, "u9", "x@y.z", std::nullopt));
    EXPECT_EQ(sharedServer().requests("POST", "/users/auth/transfer")[0].body, R"({"amount":60.0,"recipientId":"u9"})");
    EXPECT_EQ(users->auth()->user.wallet.balance, 40.0);

    sharedServer().script("POST", "/users/auth/transfer", {200, ordered_json{{"sender", userJson("u7", "X")}}.dump()}, 1);
    runTask(users->transferMoney(5, "n", std::nullopt, std::nullopt, "0550"));
    EXPECT_EQ(sharedServer().requests("POST", "/users/auth/transfer")[1].body, R"({"amount":5.0,"note":"n","recipientPhone":"0550"})");
    EXPECT_EQ(users->auth()->user.name, "Amina");
}

// A session check, a profile save or a transfer answered after the hub told
// of a later write of the user (a deposit credited meanwhile): the answer's
// older copy leaves the session's user, so the balance shown stays the
// server's. A copy written later than the one held is taken.
TEST_F(UserRepositoryTest, AnAnswerOlderThanTheUserHeldLeavesIt)
{
    const auto stamped = [](double balance, const char* updatedAt) {
        ordered_json user = userJson("u1", "Amina");
        user["wallet"]["balance"] = balance;
        user["updatedAt"] = updatedAt;
        return user;
    };
    const ordered_json token = {{"type", "bearer"}, {"name", nullptr}, {"token", nullptr},
                                {"abilities", {"*"}}, {"lastUsedAt", nullptr}, {"expiresAt", nullptr}};
    const struct {
        const char* name;
        const char* method;
        const char* path;
        std::function<ordered_json(const ordered_json&)> answerOf;
        std::function<QCoro::Task<>(UserRepository&)> call;
    } calls[] = {
        {"check", "GET", "/users/auth", [&](const ordered_json& user) { return ordered_json{{"user", user}, {"token", token}}; },
         [](UserRepository& u) -> QCoro::Task<> { co_await u.me(); }},
        {"profile save", "PUT", "/users/auth", [](const ordered_json& user) { return user; },
         [](UserRepository& u) -> QCoro::Task<> {
             UserUpdateMe update;
             update.name = "Amina";
             auto saving = u.updateMe(std::move(update));
             co_await std::move(saving);
         }},
        {"transfer", "POST", "/users/auth/transfer", [](const ordered_json& user) { return ordered_json{{"sender", user}}; },
         [](UserRepository& u) -> QCoro::Task<> { co_await u.transferMoney(60, std::nullopt, "u9", std::nullopt, std::nullopt); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        SetUp();
        make();
        runTask(users->signin("a@b.c", "pw"));
        ASSERT_TRUE(waitUntil([&] { return sharedServer().listened("users/u1"); }));
        selvo::testing::AnswerGate gate;
        selvo::testing::Answer late = selvo::testing::Answer::json(200, c.answerOf(stamped(40, "2024-01-01T00:00:01.000Z")));
        late.held = gate.held();
        sharedServer().script(c.method, c.path, late, 1);
        auto calling = c.call(*users);
        ASSERT_TRUE(waitUntil([&] { return !sharedServer().requests(c.method, c.path).empty(); }));
        sharedServer().broadcast("users/u1", {{"event", "updated"}, {"data", stamped(900, "2024-01-01T00:00:02.000Z")}});
        ASSERT_TRUE(waitUntil([&] { return users->auth()->user.wallet.balance == 900.0; }));
        gate.open();
        runTask(std::move(calling));
        EXPECT_EQ(users->auth()->user.wallet.balance, 900.0);

        sharedServer().script(c.method, c.path, selvo::testing::Answer::json(200, c.answerOf(stamped(75, "2024-01-01T00:00:03.000Z"))), 1);
        runTask(c.call(*users));
        EXPECT_EQ(users->auth()->user.wallet.balance, 75.0);
    }
}

TEST_F(UserRepositoryTest, SearchUserSendsOnePairAsTypedAndReadsTheUser)
{
    ordered_json nour = userJson("u2", "Nour");
    nour["email"] = "nour+2@shop.dz";
    sharedServer().seed("users", ordered_json::array({userJson("u1", "Amina"), nour}));
    make();
    runTask(users->signin("a@b.c", "pw"));

    const std::optional<User> found = runTask(users->searchUser("email", "nour+2@shop.dz"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "u2");
    const auto sent = sharedServer().requests("GET", "/actions/searchUser");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].target.ends_with("/actions/searchUser?email=nour%2B2%40shop.dz")) << sent[0].target;
    EXPECT_EQ(sent[0].queryValues("email"), std::vector<std::string>{"nour+2@shop.dz"});
    EXPECT_EQ(sent[0].header("authorization").rfind("Bearer ", 0), 0u);

    EXPECT_FALSE(runTask(users->searchUser("id", "u404")));
    sharedServer().script("GET", "/actions/searchUser", {404, R"({"message":"no"})"}, 1);
    EXPECT_THROW(runTask(users->searchUser("phone", "0771223344")), std::exception);
}

TEST_F(UserRepositoryTest, AHubThatIsDownNeverHoldsUpSigninOrRestore)
{
    sharedServer().setRefuseStreams(true);
    make();
    const AuthResponse auth = runTask(users->signin("a@b.c", "pw"));
    EXPECT_EQ(auth.user.id, "u1");
    EXPECT_FALSE(users->userSubscription());
    runTask(users->init());  // restores the saved session and checks it
    EXPECT_EQ(users->auth()->user.id, "u1");
}
