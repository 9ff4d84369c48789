#pragma once

// The loopback HTTP server that hands the code editor's page and its files to
// the web views: one per process, bound to 127.0.0.1 on a port the system
// picks, answering on the UI loop from the packaged assets below
// "packages/code_editor/".

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QTcpServer;
class QUrl;
class QTcpSocket;

namespace selvo::code_editor {

inline constexpr char kAssetPrefix[] = "packages/code_editor/";

// An asset by its key ("packages/code_editor/…"); none when there is none.
using AssetLoader = std::function<std::optional<QByteArray>(const QString& key)>;

struct AssetAnswer final {
    int status = 404;
    QByteArray contentType;  // empty: no Content-Type and no Cache-Control
    QByteArray body;
};

// "text/html; charset=utf-8", "font/woff2", … by the key's suffix (any case).
[[nodiscard]] QByteArray contentTypeFor(const QString& path);

// The answer to one request. Only GET and HEAD from 127.0.0.1:<port> are
// served; the target's path is decoded once and a "..", ".", empty or
// backslash segment is refused, as is anything outside the package prefix.
[[nodiscard]] AssetAnswer answerAssetRequest(const QByteArray& method, const QByteArray& target, const QByteArray& host,
                                             quint16 port, const AssetLoader& loader);

// Whether the editor's page may load `url`: data: and blob: addresses, and
// what lies below `packagePrefix` ("http://127.0.0.1:<port>/packages/code_editor/").
[[nodiscard]] bool pageMayRequest(const QUrl& url, const QString& packagePrefix);

class MonacoAssetServer final : public QObject {
    Q_OBJECT
public:
    // The process-wide server, started by the first call; concurrent first
    // callers get the same one. Throws when it cannot bind.
    static QCoro::Task<MonacoAssetServer*> instance();
    // How many servers this process started (one, once running).
    [[nodiscard]] static int startCount();

    // The packaged resources: the binary resource file beside the program,
    // in its data/ folder or in the build tree, mounted once.
    static std::optional<QByteArray> packagedAsset(const QString& key);
    // Tests serve their own files.
    static void setAssetLoader(AssetLoader loader);
    // A connection whose request head is not complete this long after it
    // opened is answered 408 and closed (10 s; tests shorten it).
    static void setHeadTimeout(std::chrono::milliseconds timeout);
    [[nodiscard]] static std::chrono::milliseconds headTimeout();
    // Connections open now, answered or not.
    [[nodiscard]] int openConnections() const;

    [[nodiscard]] quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>", no trailing slash.
    [[nodiscard]] QString baseUrl() const;
    // The page every bridge loads.
    [[nodiscard]] QString hostPageUrl() const;

private:
    MonacoAssetServer();
    void onConnection();
    void onReadable(QTcpSocket* socket);

    QTcpServer* m_server;
    quint16 m_port = 0;
};

}  // namespace selvo::code_editor
