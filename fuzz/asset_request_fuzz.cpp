// The code editor asset server's request reading, over a real loopback
// connection: any head sent (the text "{port}" stands for the server's port,
// so a Host header can name it) gets one well-formed answer and a close, and
// the files asked of the package are only ever plain paths below its prefix.
#include "fuzz/fuzz_quiet.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_asset_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <QCoroTask>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using selvo::code_editor::MonacoAssetServer;

[[noreturn]] void fail(const char* what, const QByteArray& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.constData());
    std::abort();
}

bool plainPackagePath(const QString& key)
{
    if (!key.startsWith(QLatin1String(selvo::code_editor::kAssetPrefix)) || key.contains(u'\\'))
        return false;
    for (const QString& segment : key.split(u'/'))
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    return true;
}

MonacoAssetServer* g_server = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    selvo::fuzz::silenceLogs();
    new QCoreApplication(*argc, *argv);
    MonacoAssetServer::setAssetLoader([](const QString& key) -> std::optional<QByteArray> {
        if (!plainPackagePath(key))
            fail("a file outside the package was asked for", key.toUtf8());
        return key.endsWith(QLatin1String(".missing")) ? std::nullopt : std::optional<QByteArray>("body");
    });
    g_server = QCoro::waitFor(MonacoAssetServer::instance());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray request(reinterpret_cast<const char*>(data), qsizetype(size));
    request.replace("{port}", QByteArray::number(g_server->port()));
    // Every input ends its head, so each one reaches the request reading; a
    // head past the server's bound is refused before its end is seen.
    if (!request.contains("\r\n\r\n"))
        request += "\r\n\r\n";
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, g_server->port());
    if (!client.waitForConnected(5000))
        fail("no connection", client.errorString().toUtf8());
    // Two writes, cut where the first byte says, so a head may arrive in parts.
    const qsizetype cut = request.isEmpty() ? 0 : qsizetype(static_cast<unsigned char>(request[0])) % (request.size() + 1);
    client.write(request.left(cut));
    client.flush();
    QCoreApplication::processEvents();
    client.write(request.mid(cut));
    client.flush();
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    while (client.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        answer += client.readAll();
    }
    answer += client.readAll();
    if (client.state() == QAbstractSocket::ConnectedState)
        fail("a complete head was not answered and closed", request.left(200));
    // A head past the bound is answered before the rest arrives; what is sent
    // after the close may reset the connection and drop that answer.
    if (request.size() > 16 * 1024)
        return 0;
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    if (!answer.startsWith("HTTP/1.1 ") || headEnd < 0 || !answer.left(headEnd).contains("Connection: close"))
        fail("the answer is not one well-formed HTTP answer", answer.left(200));
    return 0;
}
