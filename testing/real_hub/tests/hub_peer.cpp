#include "testing/real_hub/tests/hub_peer.h"

#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <chrono>
#include <filesystem>

namespace selvo::testing {

namespace {

QNetworkAccessManager& network()
{
    static auto* manager = new QNetworkAccessManager();
    return *manager;
}

RawAnswer answerOf(QNetworkReply* reply, QByteArray body)
{
    RawAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto& pair : reply->rawHeaderPairs())
        answer.headers.append(pair);
    answer.body = std::move(body);
    return answer;
}

// Runs a program to its end; its standard output and error, or nothing when it
// could not run or did not end within `seconds`.
std::optional<QByteArray> runProgram(const QString& program, const QStringList& arguments, const QString& folder,
                                     int seconds, int* exitCode = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return std::nullopt;
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished(5000);
        return std::nullopt;
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAll();
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces `to` in one step (another test program may be reading it).
bool copyIfChanged(const QString& from, const QString& to)
{
    const QByteArray wanted = contentsOf(from);
    if (wanted.isEmpty())
        return false;
    if (contentsOf(to) == wanted)
        return true;
    const QString part = to + QStringLiteral(".part-%1").arg(QCoreApplication::applicationPid());
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly) || out.write(wanted) != wanted.size())
        return false;
    out.close();
    std::error_code error;
    std::filesystem::rename(part.toStdString(), to.toStdString(), error);
    return !error;
}

class StandInPeer final : public HubPeer {
public:
    [[nodiscard]] std::string name() const override { return "stand_in"; }
    [[nodiscard]] QString unavailable() override { return {}; }
    bool start() override
    {
        m_server = std::make_unique<StandInServer>();
        m_server->start(m_port);
        m_port = m_server->port();
        m_server->setPingInterval(std::chrono::milliseconds(0));
        return true;
    }
    void stop() override { m_server.reset(); }
    [[nodiscard]] int port() const override { return m_port; }
    bool broadcast(const std::string& channel, const nlohmann::ordered_json& payload) override
    {
        m_server->broadcast(channel, payload);
        return true;
    }

private:
    std::unique_ptr<StandInServer> m_server;
    int m_port = 0;
};

class NodePeer final : public HubPeer {
public:
    ~NodePeer() override { stop(); }
    [[nodiscard]] std::string name() const override { return "real"; }
    [[nodiscard]] QString unavailable() override
    {
        static const QString reason = prepare();
        return reason;
    }
    bool start() override
    {
        m_process = std::make_unique<QProcess>();
        m_process->setWorkingDirectory(QStringLiteral(SELVO_REAL_HUB_WORK));
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(QStandardPaths::findExecutable(QStringLiteral("node")),
                         {QStringLiteral("server.mjs"), QStringLiteral("--port"), QString::number(m_port)});
        QByteArray said;
        const bool up = waitUntil(
            [&] {
                said += m_process->readAllStandardOutput();
                return said.contains('\n') || m_process->state() == QProcess::NotRunning;
            },
            30000);
        const QByteArray line = said.left(said.indexOf('\n')).trimmed();
        if (!up || !line.startsWith("listening "))
            return false;
        m_port = line.mid(10).toInt();
        return m_port > 0;
    }
    void stop() override
    {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
        m_process.reset();
    }
    [[nodiscard]] int port() const override { return m_port; }
    bool broadcast(const std::string& channel, const nlohmann::ordered_json& payload) override
    {
        const auto body = nlohmann::ordered_json{{"channel", channel}, {"payload", payload}}.dump();
        return rawPost(origin() + QStringLiteral("/__test/broadcast"), QByteArray::fromStdString(body)).status == 204;
    }

private:
    // Node 20 or newer and the packages of the lock file in the build tree.
    static QString prepare()
    {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            return QStringLiteral("Node is not installed");
        const auto version = runProgram(node, {QStringLiteral("--version")}, QDir::currentPath(), 30);
        const QByteArray text = version ? version->trimmed() : QByteArray();
        if (!text.startsWith('v') || text.mid(1, text.indexOf('.') - 1).toInt() < 20)
            return QStringLiteral("Node 20 or newer is needed, found %1").arg(QString::fromUtf8(text));
        const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
        if (npm.isEmpty())
            return QStringLiteral("npm is not installed");

        const QDir source(QStringLiteral(SELVO_REAL_HUB_SOURCE));
        const QDir work(QStringLiteral(SELVO_REAL_HUB_WORK));
        QDir().mkpath(work.path());
        for (const char* name : {"package.json", "package-lock.json", "server.mjs"})
            if (!copyIfChanged(source.filePath(name), work.filePath(name)))
                return QStringLiteral("Cannot copy %1 into %2").arg(name, work.path());
        const QByteArray wanted = contentsOf(work.filePath(QStringLiteral("package-lock.json")));
        const QString stamp = work.filePath(QStringLiteral("node_modules/.installed-lock"));
        if (contentsOf(stamp) == wanted)
            return {};
        int exitCode = -1;
        const auto said = runProgram(npm,
                                     {QStringLiteral("ci"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
                                      QStringLiteral("--loglevel=error")},
                                     work.path(), 300, &exitCode);
        if (!said || exitCode != 0) {
            QByteArray why = said ? said->trimmed().split('\n').value(0) : QByteArray("it did not end");
            if (said)
                for (const QByteArray& line : said->split('\n'))
                    if (line.startsWith("npm error") && !line.contains("A complete log")) {
                        why = line;
                        break;
                    }
            return QStringLiteral("npm ci failed (is the npm registry out of reach?): %1").arg(QString::fromUtf8(why));
        }
        QFile written(stamp);
        if (written.open(QIODevice::WriteOnly))
            written.write(wanted);
        return {};
    }

    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

}  // namespace

QByteArray RawAnswer::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

std::unique_ptr<HubPeer> standInPeer() { return std::make_unique<StandInPeer>(); }
std::unique_ptr<HubPeer> realPeer() { return std::make_unique<NodePeer>(); }

RawAnswer rawPost(const QString& url, const QByteArray& body)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QPointer<QNetworkReply> reply = network().post(request, body);
    waitUntil([&] { return !reply || reply->isFinished(); }, 10000);
    if (!reply)
        return {};
    RawAnswer answer = answerOf(reply, reply->readAll());
    reply->deleteLater();
    return answer;
}

RawAnswer rawGet(const QString& url, int firstBytes)
{
    QPointer<QNetworkReply> reply = network().get(QNetworkRequest{QUrl(url)});
    QByteArray body;
    waitUntil(
        [&] {
            if (!reply)
                return true;
            body += reply->readAll();
            return reply->isFinished() || body.size() >= firstBytes;
        },
        10000);
    if (!reply)
        return {};
    RawAnswer answer = answerOf(reply, body);
    reply->abort();
    reply->deleteLater();
    return answer;
}

}  // namespace selvo::testing
