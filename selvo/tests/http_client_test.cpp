#include "selvo/core/http_client.h"
#include "selvo/core/answer_lost.h"
#include "selvo/core/errors.h"
#include "selvo/core/validation_exception.h"
#include "selvo/core/transport_texts.h"

#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTest>
#include <QTimer>

using namespace selvo;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }
    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
};

}  // namespace

TEST_F(HttpClientTest, DefaultHeadersAreReplacedNotDuplicated)
{
    client.setHeader("Accept", "text/plain");
    client.setHeader("accept", "application/json");
    client.setHeader("X-Requested-With", "XMLHttpRequest");
    runTask(client.get("/things"));
    const auto logged = sharedServer().requests("GET", "/things");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].headerCount("Accept"), 1u);
    EXPECT_EQ(logged[0].header("Accept"), "application/json");
    EXPECT_EQ(logged[0].headerCount("Authorization"), 0u);
}

TEST_F(HttpClientTest, ListValuesRepeatTheirKeyAndSetReplacesInPlace)
{
    QueryPairs query;
    setQueryValue(query, "page", 2);
    setQueryValue(query, "limit", 10);
    appendQuery(query, Json::parse(R"({"status":["pending","review"],"page":5,"skip":null,"flag":true})"));
    runTask(client.get("/orders", query));
    const auto logged = sharedServer().requests("GET", "/orders");
    ASSERT_EQ(logged.size(), 1u);
    const selvo::testing::Pairs expected{{"page", "5"}, {"limit", "10"}, {"status", "pending"}, {"status", "review"}, {"flag", "true"}};
    EXPECT_EQ(logged[0].query, expected);
}

TEST_F(HttpClientTest, PathSegmentsCannotChangeThePath)
{
    for (const QString& id : {QStringLiteral("a/b"), QStringLiteral("x?y=1"), QStringLiteral("h#t")}) {
        sharedServer().clearLog();
        EXPECT_THROW(runTask(client.get("/orders/" + pathSegment(id))), HttpException);
        const auto all = sharedServer().requests();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].query.size(), 0u) << id.toStdString();
        EXPECT_EQ(all[0].path, "/api/v1/orders/" + QUrl::toPercentEncoding(id).toStdString()) << id.toStdString();
    }
}

// A write carried out whose answer was cut on its way is a lost answer, as is
// one that cannot be read; an answer of any status tells what happened.
TEST_F(HttpClientTest, OnlyAnAnswerThatNeverReadsIsLost)
{
    sharedServer().loseAnswers("POST", "/things");
    std::exception_ptr cut;
    try {
        runTask(client.post("/things", Json::parse(R"({"name":"kept"})")));
    } catch (...) {
        cut = std::current_exception();
    }
    ASSERT_TRUE(cut) << "the cut answer read as a success";
    EXPECT_EQ(sharedServer().items("things").size(), 1u) << "the write was not carried out";
    const struct {
        const char* name;
        std::exception_ptr failure;
        bool lost;
    } cases[] = {
        {"the connection cut after the write", cut, true},
        {"a time-out", std::make_exception_ptr(HttpException(HttpException::Kind::Timeout, "Timed out")), true},
        {"an answer that cannot be read", std::make_exception_ptr(JsonReadError("not JSON")), true},
        {"the server's failure", std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HTTP 500",
                                                                       HttpResponse{.statusCode = 500})), false},
        {"a refusal", std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HTTP 404",
                                                            HttpResponse{.statusCode = 404})), false},
        {"a validation", std::make_exception_ptr(SelvoValidationException({})), false},
        {"none", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answerLost(c.failure), c.lost) << c.name;
}

TEST_F(HttpClientTest, ErrorsCarryStatusAndDecodedBody)
{
    sharedServer().script("GET", "/missing", {404, R"({"message":"gone"})"});
    try {
        runTask(client.get("/missing"));
        FAIL() << "no error";
    } catch (const HttpException& error) {
        EXPECT_EQ(error.kind(), HttpException::Kind::BadResponse);
        EXPECT_EQ(error.statusCode(), 404);
        EXPECT_EQ(error.body(), Json::parse(R"({"message":"gone"})"));
    }

    // A refused connection is told by its kind, in the texts the application
    // gave (its language), never as the transport's own "Connection refused".
    setTransportTexts({.noConnection = "Pas de connexion internet",
                       .unreachable = "La plateforme est injoignable",
                       .timedOut = "Délai dépassé"});
    HttpClient closed("http://127.0.0.1:1/api/v1");
    try {
        runTask(closed.get("/x"));
        FAIL() << "no error";
    } catch (const HttpException& error) {
        EXPECT_EQ(error.kind(), HttpException::Kind::Transport);
        EXPECT_FALSE(error.statusCode().has_value());
        EXPECT_STREQ(error.what(), "La plateforme est injoignable");
    }
    setTransportTexts({});
}

TEST_F(HttpClientTest, CancellingGivesACancellationNotAnHttpError)
{
    sharedServer().script("GET", "/slow", {200, "{}", "application/json", std::chrono::milliseconds(2000)});
    CancelToken token;
    QTimer::singleShot(50, [token] { token.cancel(); });
    EXPECT_THROW(runTask(client.get("/slow", {}, token)), RequestCancelled);
    // A cancelled token refuses new requests at once.
    EXPECT_THROW(runTask(client.get("/slow", {}, token)), RequestCancelled);
}

TEST_F(HttpClientTest, TimeoutIsATransportFailureWithoutStatus)
{
    sharedServer().script("GET", "/slow", {200, "{}", "application/json", std::chrono::milliseconds(1500)});
    HttpRequest request;
    request.path = "/slow";
    request.timeout = std::chrono::milliseconds(100);
    try {
        runTask(client.send(request));
        FAIL() << "no error";
    } catch (const HttpException& error) {
        EXPECT_EQ(error.kind(), HttpException::Kind::Timeout);
        EXPECT_FALSE(error.statusCode().has_value());
    }
}

TEST_F(HttpClientTest, DestroyingTheClientFailsTheRequestsInFlight)
{
    sharedServer().script("GET", "/slow", {200, "{}", "application/json", std::chrono::milliseconds(1500)});
    auto doomed = std::make_unique<HttpClient>(QString::fromStdString(sharedServer().apiBase()));
    std::optional<HttpException::Kind> failure;
    auto request = [](HttpClient& http, std::optional<HttpException::Kind>& out) -> QCoro::Task<> {
        try {
            co_await http.get("/slow");
        } catch (const HttpException& error) {
            out = error.kind();
        }
    };
    auto running = request(*doomed, failure);
    ASSERT_TRUE(QTest::qWaitFor([] { return !sharedServer().requests("GET", "/slow").empty(); }, 2000));
    const QPointer<QNetworkAccessManager> network = doomed->network();
    doomed.reset();
    // The aborted reply reads its manager as its end is delivered: the manager waits for it.
    EXPECT_TRUE(network);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failure.has_value(); }, 2000));
    EXPECT_EQ(failure, HttpException::Kind::Transport);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !network; }, 2000));
}

TEST_F(HttpClientTest, AnAnswerThatCameBeforeTheClientWentStillReachesItsRequest)
{
    auto doomed = std::make_unique<HttpClient>(QString::fromStdString(sharedServer().apiBase()));
    std::optional<int> status;
    auto request = [](HttpClient& http, std::optional<int>& out) -> QCoro::Task<> {
        try {
            out = (co_await http.get("/things")).statusCode;
        } catch (const HttpException&) {
            out = -1;
        }
    };
    // The request resumes from a call queued on its reply: the client goes
    // once the reply has finished, before that call has run.
    QEventLoop untilFinished;
    QObject::connect(doomed->network(), &QNetworkAccessManager::finished, &untilFinished, &QEventLoop::quit);
    QTimer::singleShot(5000, &untilFinished, &QEventLoop::quit);
    auto running = request(*doomed, status);
    untilFinished.exec();
    ASSERT_FALSE(status.has_value());
    const QPointer<QNetworkAccessManager> network = doomed->network();
    doomed.reset();
    EXPECT_TRUE(network);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status.has_value(); }, 2000));
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !network; }, 2000));
}

// Counted from the send until its caller has the answer or the failure: a
// caller that resumes finds its own request no longer counted.
TEST_F(HttpClientTest, ARequestCountsAsInFlightUntilItsCallerResumes)
{
    // Another test's request may still be out.
    const int before = HttpClient::inFlight();
    selvo::testing::AnswerGate gate;
    sharedServer().route("GET", "/held", gate.holdThenAnswer(std::optional(selvo::testing::Answer::json(200, {}))));
    std::vector<int> seenOnResume;
    auto request = [](HttpClient& http, QString path, int before, std::vector<int>& seen) -> QCoro::Task<> {
        try {
            co_await http.get(path);
        } catch (const HttpException&) {
        }
        seen.push_back(HttpClient::inFlight() - before);
    };
    auto held = request(client, QStringLiteral("/held"), before, seenOnResume);
    auto refused = request(client, QStringLiteral("/held/none"), before, seenOnResume);
    ASSERT_TRUE(QTest::qWaitFor([] { return !sharedServer().requests("GET", "/held").empty(); }, 5000));
    // The other one is answered at once: counted no more, the held one still is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seenOnResume.size() == 1; }, 5000));
    EXPECT_EQ(seenOnResume, std::vector<int>{1});
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seenOnResume.size() == 2; }, 5000));
    EXPECT_EQ(seenOnResume, (std::vector<int>{1, 0}));
    EXPECT_EQ(HttpClient::inFlight() - before, 0);
}

TEST_F(HttpClientTest, MultipartBodyReportsSendProgress)
{
    HttpRequest request;
    request.method = "POST";
    request.path = "/upload";
    request.multipart = {{"file", QByteArray(100000, 'x'), "a b.png", "image/png"}, {"path", "media/", {}, {}}};
    qint64 lastSent = 0;
    qint64 lastTotal = 0;
    request.onSendProgress = [&](qint64 sent, qint64 total) {
        lastSent = sent;
        lastTotal = total;
    };
    sharedServer().script("POST", "/upload", {200, "{}"});
    runTask(client.send(request));
    EXPECT_GT(lastTotal, 100000);
    EXPECT_EQ(lastSent, lastTotal);
    const auto logged = sharedServer().requests("POST", "/upload");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].header("Content-Type").find("multipart/form-data"), std::string::npos);
    EXPECT_NE(logged[0].body.find("filename=\"a b.png\""), std::string::npos);
}
