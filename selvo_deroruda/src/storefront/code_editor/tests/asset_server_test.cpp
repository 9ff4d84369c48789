#include "selvo_deroruda/src/storefront/code_editor/monaco_asset_server.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QUrl>

#include <map>

namespace selvo::code_editor {
namespace {

using selvo::testing::runTask;
using selvo::testing::waitUntil;

const std::map<QString, QByteArray>& testAssets()
{
    static const std::map<QString, QByteArray> assets = {
        {"packages/code_editor/assets/bridge/monaco_host.html", "<html></html>"},
        {"packages/code_editor/a/engine.wasm", QByteArray("\0asm", 4)},
        {"packages/code_editor/a/icon.svg", "<svg/>"},
        {"packages/code_editor/a/data.json", "{}"},
        {"packages/code_editor/a/FONT.WOFF2", "wf2"},
        {"packages/code_editor/a/x.js.map", "{}"},
        {"packages/code_editor/a b/c.css", "p{}"},
        {"x", "outside"},
    };
    return assets;
}

std::optional<QByteArray> testLoader(const QString& key)
{
    if (key.endsWith(QLatin1String("/broken.js")))
        throw std::runtime_error("disk gone");
    const auto it = testAssets().find(key);
    if (it == testAssets().end())
        return std::nullopt;
    return it->second;
}

TEST(ContentType, BySuffixInAnyCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a/b.html", "text/html; charset=utf-8"}, {"a/b.js", "application/javascript"},
        {"a/b.css", "text/css"},                  {"a/b.json", "application/json; charset=utf-8"},
        {"a/b.svg", "image/svg+xml"},             {"a/b.wasm", "application/wasm"},
        {"a/B.WOFF2", "font/woff2"},              {"a/b.woff", "font/woff"},
        {"a/b.ttf", "font/ttf"},                  {"a/b.js.map", "application/octet-stream"},
        {"a/noext", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(contentTypeFor(QString::fromLatin1(path)), QByteArray(type)) << path;
}

TEST(AssetRequest, AnswersOnlySafeRequestsInsideThePackage)
{
    constexpr quint16 port = 4242;
    const QByteArray host = "127.0.0.1:4242";
    struct Case {
        const char* method;
        const char* target;
        QByteArray host;
        int status;
    };
    const Case cases[] = {
        {"GET", "/packages/code_editor/assets/bridge/monaco_host.html", host, 200},
        {"HEAD", "/packages/code_editor/a/icon.svg", host, 200},
        {"GET", "/packages/code_editor/a/data.json?v=3#top", host, 200},
        {"GET", "/packages/code_editor/a%20b/c.css", host, 200},  // decoded once
        {"GET", "/", host, 404},
        {"GET", "/x", host, 404},  // a key outside the package
        {"GET", "/packages/code_editor/missing.js", host, 404},
        {"GET", "/packages/code_editor/%2e%2e/%2e%2e/x", host, 404},
        {"GET", "/packages/code_editor/../../x", host, 404},
        {"GET", "/packages/code_editor/./a/icon.svg", host, 404},
        {"GET", "/packages/code_editor//a/icon.svg", host, 404},
        {"GET", "/packages/code_editor/a%5cicon.svg", host, 404},
        {"GET", "/packages/code_editor/a\\icon.svg", host, 404},
        {"GET", "/packages/code_editor/a/%252e%252e/x", host, 404},  // decoded only once: a literal "%2e%2e" key
        {"GET", "packages/code_editor/a/icon.svg", host, 404},
        {"GET", "/packages/code_editor/a/broken.js", host, 500},
        {"POST", "/packages/code_editor/a/icon.svg", host, 405},
        {"PUT", "/packages/code_editor/a/icon.svg", host, 405},
        {"GET", "/packages/code_editor/a/icon.svg", "evil.example:4242", 403},
        {"GET", "/packages/code_editor/a/icon.svg", "localhost:4242", 403},
        {"GET", "/packages/code_editor/a/icon.svg", "127.0.0.1:4243", 403},
        {"GET", "/packages/code_editor/a/icon.svg", "", 403},
    };
    for (const Case& c : cases) {
        const AssetAnswer answer = answerAssetRequest(c.method, c.target, c.host, port, &testLoader);
        EXPECT_EQ(answer.status, c.status) << c.method << ' ' << c.target << " host " << c.host.constData();
        if (answer.status != 200) {
            EXPECT_TRUE(answer.contentType.isEmpty() && answer.body.isEmpty()) << c.target;
        }
    }
}

TEST(PageRequests, OnlyThePackageDataAndBlobAddresses)
{
    const QString prefix = QStringLiteral("http://127.0.0.1:4242/packages/code_editor/");
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1:4242/packages/code_editor/monaco/vs/loader.js", true},
        {"data:text/javascript,1", true},
        {"blob:http://127.0.0.1:4242/0b4c-11", true},
        {"http://127.0.0.1:4242/favicon.ico", false},
        {"http://127.0.0.1:4243/packages/code_editor/a.js", false},
        {"http://127.0.0.1:4242/packages/code_editor/../secret", false},
        {"http://127.0.0.1:4242/packages/code_editorx/a.js", false},
        {"http://evil@127.0.0.1:4242/packages/code_editor/a.js", false},
        {"https://127.0.0.1:4242/packages/code_editor/a.js", false},
        {"http://198.51.100.7/packages/code_editor/a.js", false},
        {"file:///etc/passwd", false},
        {"ws://127.0.0.1:4242/packages/code_editor/", false},
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(pageMayRequest(QUrl(QString::fromLatin1(url)), prefix), allowed) << url;
    EXPECT_FALSE(pageMayRequest(QUrl(QStringLiteral("http://127.0.0.1:4242/packages/code_editor/a.js")), QString()));
}

struct RawAnswer {
    int status = 0;
    QByteArray head;
    QByteArray body;
    [[nodiscard]] QByteArray header(const QByteArray& name) const
    {
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }
};

RawAnswer request(quint16 port, const QByteArray& text)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(text);
    QByteArray all;
    waitUntil([&] {
        all += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    all += socket.readAll();
    RawAnswer answer;
    const qsizetype end = all.indexOf("\r\n\r\n");
    answer.head = all.left(end);
    answer.body = all.mid(end + 4);
    answer.status = answer.head.split(' ').value(1).toInt();
    return answer;
}

class AssetServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MonacoAssetServer::setAssetLoader(&testLoader);
        server = runTask(MonacoAssetServer::instance());
        host = "127.0.0.1:" + QByteArray::number(server->port());
    }
    void TearDown() override { MonacoAssetServer::setAssetLoader({}); }
    RawAnswer get(const QByteArray& path, const QByteArray& method = "GET")
    {
        return request(server->port(), method + ' ' + path + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
    }
    MonacoAssetServer* server = nullptr;
    QByteArray host;
};

TEST_F(AssetServerTest, ServesOnLoopbackWithTypesAndNoCache)
{
    EXPECT_EQ(server->baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(server->port()));
    EXPECT_EQ(server->hostPageUrl(), server->baseUrl() + "/packages/code_editor/assets/bridge/monaco_host.html");
    const std::tuple<const char*, const char*, QByteArray> cases[] = {
        {"/packages/code_editor/a/engine.wasm", "application/wasm", QByteArray("\0asm", 4)},
        {"/packages/code_editor/a/icon.svg", "image/svg+xml", "<svg/>"},
        {"/packages/code_editor/a/data.json", "application/json; charset=utf-8", "{}"},
        {"/packages/code_editor/a/FONT.WOFF2", "font/woff2", "wf2"},
        {"/packages/code_editor/a/x.js.map", "application/octet-stream", "{}"},
    };
    for (const auto& [path, type, body] : cases) {
        const RawAnswer answer = get(path);
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.header("Content-Type"), QByteArray(type)) << path;
        EXPECT_EQ(answer.header("Cache-Control"), "no-cache") << path;
        EXPECT_EQ(answer.body, body) << path;
    }
    const RawAnswer head = get("/packages/code_editor/a/icon.svg", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Length"), "6");
    EXPECT_TRUE(head.body.isEmpty());
}

TEST_F(AssetServerTest, RefusesOtherHostsMethodsAndEscapes)
{
    EXPECT_EQ(get("/packages/code_editor/missing.js").status, 404);
    EXPECT_EQ(get("/packages/code_editor/%2e%2e/%2e%2e/x").status, 404);
    EXPECT_EQ(get("/packages/code_editor/a%5Cicon.svg").status, 404);
    EXPECT_EQ(get("/packages/code_editor/a/icon.svg", "POST").status, 405);
    const RawAnswer rebound = request(server->port(), "GET /packages/code_editor/a/icon.svg HTTP/1.1\r\n"
                                                      "Host: attacker.example:" + QByteArray::number(server->port()) + "\r\n\r\n");
    EXPECT_EQ(rebound.status, 403);
    EXPECT_TRUE(rebound.body.isEmpty());
    EXPECT_EQ(request(server->port(), "nonsense\r\n\r\n").status, 400);
    // A head that never ends is cut off, and the server goes on answering.
    EXPECT_EQ(request(server->port(), "GET /" + QByteArray(20000, 'a')).status, 431);
    EXPECT_EQ(get("/packages/code_editor/a/icon.svg").status, 200);
}

TEST_F(AssetServerTest, AHeadThatNeverEndsTimesOutAndFreesItsConnection)
{
    const auto kept = MonacoAssetServer::headTimeout();
    MonacoAssetServer::setHeadTimeout(std::chrono::milliseconds(300));
    const int before = server->openConnections();
    QTcpSocket silent;  // opens and sends nothing
    silent.connectToHost(QHostAddress::LocalHost, server->port());
    // A partial head, then nothing more.
    const RawAnswer stalled = request(server->port(), "GET /packages/code_editor/a/icon.svg HTTP/1.1\r\nHost: ");
    EXPECT_EQ(stalled.status, 408);
    QByteArray told;
    EXPECT_TRUE(waitUntil([&] {
        told += silent.readAll();
        return silent.state() == QAbstractSocket::UnconnectedState;
    }));
    told += silent.readAll();
    EXPECT_TRUE(told.startsWith("HTTP/1.1 408 ")) << told.toStdString();
    EXPECT_TRUE(waitUntil([&] { return server->openConnections() == before; }));
    // A whole head in time is still answered.
    EXPECT_EQ(get("/packages/code_editor/a/icon.svg").status, 200);
    MonacoAssetServer::setHeadTimeout(kept);
}

TEST_F(AssetServerTest, OneServerPerProcess)
{
    auto first = MonacoAssetServer::instance();
    auto second = MonacoAssetServer::instance();
    EXPECT_EQ(runTask(std::move(first)), server);
    EXPECT_EQ(runTask(std::move(second)), server);
    EXPECT_EQ(MonacoAssetServer::startCount(), 1);
}

TEST(PackagedAssets, HoldTheHostPageAndNoSourceMaps)
{
    const std::optional<QByteArray> page =
        MonacoAssetServer::packagedAsset(QStringLiteral("packages/code_editor/assets/bridge/monaco_host.html"));
    ASSERT_TRUE(page.has_value());
    EXPECT_TRUE(page->contains("__vadDispatch"));
    if (!MonacoAssetServer::packagedAsset(QStringLiteral("packages/code_editor/monaco/vs/loader.js")))
        GTEST_SKIP() << "editor files were not fetched";
    EXPECT_FALSE(MonacoAssetServer::packagedAsset(QStringLiteral("packages/code_editor/monaco/vs/loader.js.map")));
    EXPECT_TRUE(MonacoAssetServer::packagedAsset(QStringLiteral("packages/code_editor/fonts/jetbrains-mono-latin-400-normal.woff2")));
}

}  // namespace
}  // namespace selvo::code_editor
