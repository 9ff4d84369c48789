#include "selvo_deroruda/src/storefront/code_editor/monaco_asset_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QPointer>
#include <QResource>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace selvo::code_editor {

namespace {

Q_LOGGING_CATEGORY(lcAssets, "selvo.codeEditor.assets")

// A request head longer than this is not one of the page's.
constexpr qsizetype kMaxHead = 16 * 1024;

MonacoAssetServer* g_server = nullptr;
int g_starts = 0;
std::chrono::milliseconds g_headTimeout{10000};

AssetLoader& loaderSlot()
{
    static AssetLoader loader;
    return loader;
}

bool mountPackagedResource()
{
    static const bool mounted = [] {
        const QString name = QStringLiteral("code_editor.rcc");
        QStringList paths;
        if (QCoreApplication::instance()) {
            const QString dir = QCoreApplication::applicationDirPath();
            paths << dir + QLatin1Char('/') + name << dir + QStringLiteral("/data/") + name;
        }
#ifdef SELVO_CODE_EDITOR_RCC
        paths << QStringLiteral(SELVO_CODE_EDITOR_RCC);
#endif
        for (const QString& path : paths)
            if (QFileInfo(path).isFile() && QResource::registerResource(path))
                return true;
        qCWarning(lcAssets) << "code editor assets not found; the editor page cannot load";
        return false;
    }();
    return mounted;
}

QByteArray reasonFor(int status)
{
    switch (status) {
    case 200: return "OK";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 431: return "Request Header Fields Too Large";
    case 400: return "Bad Request";
    default: return "Internal Server Error";
    }
}

void writeAnswer(QTcpSocket* socket, const AssetAnswer& answer, bool head)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonFor(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty())
        out += "Content-Type: " + answer.contentType + "\r\nCache-Control: no-cache\r\n";
    if (answer.status == 405)
        out += "Allow: GET, HEAD\r\n";
    out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (!head)
        out += answer.body;
    socket->write(out);
    socket->disconnectFromHost();
}

QByteArray headerValue(const QList<QByteArray>& lines, const QByteArray& name)
{
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0 && lines[i].left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return lines[i].mid(colon + 1).trimmed();
    }
    return {};
}

}  // namespace

QByteArray contentTypeFor(const QString& path)
{
    static const std::pair<const char*, const char*> table[] = {
        {".html", "text/html; charset=utf-8"}, {".js", "application/javascript"},
        {".css", "text/css"},                  {".json", "application/json; charset=utf-8"},
        {".svg", "image/svg+xml"},             {".wasm", "application/wasm"},
        {".woff2", "font/woff2"},              {".woff", "font/woff"},
        {".ttf", "font/ttf"},
    };
    const QString lower = path.toLower();
    for (const auto& [suffix, type] : table)
        if (lower.endsWith(QLatin1String(suffix)))
            return type;
    return "application/octet-stream";
}

AssetAnswer answerAssetRequest(const QByteArray& method, const QByteArray& target, const QByteArray& host,
                               quint16 port, const AssetLoader& loader)
{
    if (method != "GET" && method != "HEAD")
        return {.status = 405};
    // Only our own origin: a page of another name that resolves here (DNS
    // rebinding) sends its own name.
    if (host.compare("127.0.0.1:" + QByteArray::number(port), Qt::CaseInsensitive) != 0)
        return {.status = 403};
    if (!target.startsWith('/'))
        return {};
    QByteArray raw = target.mid(1);
    if (const qsizetype cut = raw.indexOf('?'); cut >= 0)
        raw.truncate(cut);
    if (const qsizetype cut = raw.indexOf('#'); cut >= 0)
        raw.truncate(cut);
    const QString key = QString::fromUtf8(QByteArray::fromPercentEncoding(raw));  // decoded once
    if (key.contains(QLatin1Char('\\')) || key.contains(QChar(0)) || !key.startsWith(QLatin1String(kAssetPrefix)))
        return {};
    for (const QStringView segment : QStringView(key).split(QLatin1Char('/')))
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return {};
    try {
        std::optional<QByteArray> bytes = loader(key);
        if (!bytes)
            return {};
        return {.status = 200, .contentType = contentTypeFor(key), .body = std::move(*bytes)};
    } catch (const std::exception& e) {
        qCWarning(lcAssets) << "asset" << key << "failed:" << e.what();
        return {.status = 500};
    }
}

bool pageMayRequest(const QUrl& url, const QString& packagePrefix)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
        return true;
    if (packagePrefix.isEmpty() || !url.userInfo().isEmpty())
        return false;
    return url.adjusted(QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded).startsWith(packagePrefix);
}

std::optional<QByteArray> MonacoAssetServer::packagedAsset(const QString& key)
{
    if (!mountPackagedResource())
        return std::nullopt;
    QFile file(QStringLiteral(":/") + key);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void MonacoAssetServer::setAssetLoader(AssetLoader loader) { loaderSlot() = std::move(loader); }

int MonacoAssetServer::startCount() { return g_starts; }

void MonacoAssetServer::setHeadTimeout(std::chrono::milliseconds timeout) { g_headTimeout = timeout; }

std::chrono::milliseconds MonacoAssetServer::headTimeout() { return g_headTimeout; }

int MonacoAssetServer::openConnections() const { return int(m_server->findChildren<QTcpSocket*>().size()); }

QCoro::Task<MonacoAssetServer*> MonacoAssetServer::instance()
{
    // The start does not suspend, so two callers in the same turn already
    // see one server.
    if (!g_server) {
        auto* server = new MonacoAssetServer();
        if (!server->m_server->listen(QHostAddress::LocalHost, 0)) {
            const QString why = server->m_server->errorString();
            delete server;
            throw std::runtime_error("code editor asset server: " + why.toStdString());
        }
        server->m_port = server->m_server->serverPort();
        ++g_starts;
        g_server = server;  // kept for the life of the process
    }
    co_return g_server;
}

MonacoAssetServer::MonacoAssetServer() : QObject(QCoreApplication::instance()), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &MonacoAssetServer::onConnection);
}

QString MonacoAssetServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

QString MonacoAssetServer::hostPageUrl() const
{
    return baseUrl() + QLatin1Char('/') + QLatin1String(kAssetPrefix) + QStringLiteral("assets/bridge/monaco_host.html");
}

void MonacoAssetServer::onConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        // A peer that opens a connection and never finishes its head does not
        // keep it, nor its buffer, for the life of the process.
        QTimer::singleShot(g_headTimeout, socket, [socket] {
            if (socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            socket->setProperty("head", QVariant());
            writeAnswer(socket, {.status = 408}, false);
        });
    }
}

void MonacoAssetServer::onReadable(QTcpSocket* socket)
{
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray buffer = socket->property("head").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (buffer.size() > kMaxHead) {
            socket->setProperty("answered", true);
            writeAnswer(socket, {.status = 431}, false);
        } else {
            socket->setProperty("head", buffer);
        }
        return;
    }
    socket->setProperty("answered", true);
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    if (request.size() != 3 || !request[2].startsWith("HTTP/1.")) {
        writeAnswer(socket, {.status = 400}, false);
        return;
    }
    const AssetLoader& custom = loaderSlot();
    const AssetAnswer answer = answerAssetRequest(request[0], request[1], headerValue(lines, "host"), m_port,
                                                  custom ? custom : AssetLoader(&MonacoAssetServer::packagedAsset));
    writeAnswer(socket, answer, request[0] == "HEAD");
}

}  // namespace selvo::code_editor
