#include "selvo_deroruda/src/shell/update/self_updater.h"

#include "selvo_deroruda/src/shell/update/file_hashes.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#include <algorithm>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcSelfUpdater, "selvo.update")

namespace {

constexpr qint64 kSmallDocumentLimit = 16 << 20;  // manifest and hash list
constexpr qint64 kChunk = 256 << 10;

QString g_relaunchProgram;
QStringList g_relaunchArguments;

// Runs once the application object is gone, so the single-instance socket of
// this process is closed and the new one starts as the first instance.
void startAfterExit()
{
    if (!g_relaunchProgram.isEmpty())
        QProcess::startDetached(g_relaunchProgram, g_relaunchArguments);
}

void relaunchHostProgram()
{
    g_relaunchProgram = QCoreApplication::applicationFilePath();
    g_relaunchArguments = QCoreApplication::arguments().mid(1);
    qAddPostRoutine(startAfterExit);
    QCoreApplication::quit();
}

QString replyFailure(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    return QStringLiteral("HTTP status %1").arg(status);
}

QNetworkRequest updateRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    // A redirect could lead off the storage host: refused like any other answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(60000);
    return request;
}

bool answeredOk(QNetworkReply* reply)
{
    return reply->error() == QNetworkReply::NoError
           && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

}  // namespace

QString runningUpdatePlatform()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

SelfUpdater::SelfUpdater(SelfUpdaterOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_network(new QNetworkAccessManager(this))
{
    if (!m_options.relaunch)
        m_options.relaunch = relaunchHostProgram;
}

SelfUpdater::~SelfUpdater()
{
    // What awaits a reply resumes when it finishes, never if the reply goes
    // with the manager: each reply on its way stops writing to this updater
    // and is aborted once the updater has gone, its request ending without
    // it; the manager, which its replies read to their end, goes after them.
    const QList<QNetworkReply*> replies = m_network->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    if (replies.isEmpty())
        return;
    QNetworkAccessManager* network = m_network;
    network->setParent(nullptr);
    auto left = std::make_shared<qsizetype>(replies.size());
    for (QNetworkReply* reply : replies) {
        QObject::disconnect(reply, &QNetworkReply::readyRead, nullptr, nullptr);
        connect(reply, &QObject::destroyed, network, [network, left] {
            if (--*left == 0)
                network->deleteLater();
        });
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
}

double SelfUpdater::progress() const
{
    if (m_finished)
        return 1.0;
    return m_downloadSize > 0 ? std::clamp(double(m_received) / double(m_downloadSize), 0.0, 1.0) : 0.0;
}

QString SelfUpdater::stagingFolder() const
{
    return m_options.programFolder + QLatin1Char('/') + QLatin1String(kUpdateWorkFolder) + QStringLiteral("/staging");
}

QString SelfUpdater::backupFolder() const
{
    return m_options.programFolder + QLatin1Char('/') + QLatin1String(kUpdateWorkFolder) + QStringLiteral("/previous");
}

QCoro::Task<QByteArray> SelfUpdater::fetchSmall(const QUrl& url, QString what)
{
    if (!isOnOrigin(url, m_options.allowedOrigin))
        throw UpdateError(what + QStringLiteral(" is not on the storage host: ") + url.toString());
    QNetworkReply* reply = m_network->get(updateRequest(url));
    co_await reply;
    reply->deleteLater();
    if (!answeredOk(reply))
        throw UpdateError(QStringLiteral("Could not download ") + what + QStringLiteral(": ") + replyFailure(reply));
    if (reply->bytesAvailable() > kSmallDocumentLimit)
        throw UpdateError(what + QStringLiteral(" is too large"));
    co_return reply->readAll();
}

QCoro::Task<> SelfUpdater::checkVersion()
{
    QPointer<SelfUpdater> guard(this);
    m_updateNeeded = false;
    m_finished = false;
    m_changed.clear();
    m_downloadSize = 0;
    m_received = 0;
    // What a finished update left behind (the previous files) goes now.
    QDir(backupFolder()).removeRecursively();

    const QString manifestName = QStringLiteral("the update manifest");
    const QByteArray manifest = co_await fetchSmall(m_options.manifestUrl, manifestName);
    if (!guard)
        co_return;
    const auto latest = latestEntry(readManifest(manifest), m_options.platform);
    if (!latest || latest->shortVersion <= m_options.installedBuild) {
        emit changed();
        co_return;
    }
    const QUrl hashListUrl(latest->url + QStringLiteral("/hashes.json"));
    const QString hashListName = QStringLiteral("hashes.json");
    const QByteArray hashList = co_await fetchSmall(hashListUrl, hashListName);
    if (!guard)
        co_return;
    const std::vector<UpdateFile> files = readHashList(hashList);
    QStringList paths;
    for (const UpdateFile& file : files)
        paths << file.path;
    const std::vector<QByteArray> installed = co_await hashFiles(m_options.programFolder, paths);
    if (!guard)
        co_return;
    std::vector<UpdateFile> changedFiles;
    qint64 size = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (installed[i] == files[i].hash)
            continue;
        changedFiles.push_back(files[i]);
        size += files[i].length;
    }
    m_folderUrl = latest->url;
    m_latestVersion = latest->version;
    m_changed = std::move(changedFiles);
    m_downloadSize = size;
    m_updateNeeded = true;
    qCInfo(lcSelfUpdater) << "build" << latest->shortVersion << "changes" << m_changed.size() << "files," << size << "bytes";
    emit changed();
}

QUrl SelfUpdater::fileUrl(const UpdateFile& file) const
{
    QStringList segments;
    for (const QString& segment : file.path.split(QLatin1Char('/')))
        segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return QUrl(m_folderUrl + QLatin1Char('/') + segments.join(QLatin1Char('/')), QUrl::StrictMode);
}

QCoro::Task<> SelfUpdater::downloadUpdate()
{
    QPointer<SelfUpdater> guard(this);
    if (!m_updateNeeded)
        co_return;
    m_finished = false;
    m_received = 0;
    m_cancelReason.clear();
    QDir(stagingFolder()).removeRecursively();
    if (!QDir().mkpath(stagingFolder()))
        throw UpdateError(QStringLiteral("Cannot create the folder ") + stagingFolder());
    emit changed();
    std::optional<UpdateError> failure;
    try {
        for (const UpdateFile& file : std::vector<UpdateFile>(m_changed)) {
            co_await downloadFile(file);
            if (!guard)
                co_return;
        }
    } catch (const UpdateError& error) {
        failure = error;
    }
    if (!guard)
        co_return;
    if (failure) {
        // Nothing half-downloaded stays: the installed files were never touched.
        QDir(stagingFolder()).removeRecursively();
        m_received = 0;
        emit changed();
        throw *failure;
    }
    m_finished = true;
    emit changed();
}

QCoro::Task<> SelfUpdater::downloadFile(UpdateFile file)
{
    QPointer<SelfUpdater> guard(this);
    const QUrl url = fileUrl(file);
    if (!isOnOrigin(url, m_options.allowedOrigin))
        throw UpdateError(QStringLiteral("The update file is not on the storage host: ") + url.toString());
    const QString target = stagingFolder() + QLatin1Char('/') + file.path;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UpdateError(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + out.errorString());

    QCryptographicHash hash(QCryptographicHash::Blake2b_512);
    qint64 got = 0;
    bool writeFailed = false;
    QNetworkReply* reply = m_network->get(updateRequest(url));
    reply->setReadBufferSize(4 * kChunk);
    m_current = reply;
    auto drain = [&, reply] {
        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(kChunk);
            got += chunk.size();
            if (got > file.length) {
                m_cancelReason = QStringLiteral("The file %1 is longer than its listed %2 bytes").arg(file.path).arg(file.length);
                reply->abort();
                return;
            }
            writeFailed = writeFailed || out.write(chunk) != chunk.size();
            hash.addData(chunk);
            m_received += chunk.size();
        }
        emit changed();
    };
    connect(reply, &QNetworkReply::readyRead, reply, drain);
    co_await reply;
    reply->deleteLater();
    if (!guard)
        co_return;
    if (m_cancelReason.isEmpty() && answeredOk(reply))
        drain();
    m_current = nullptr;
    out.close();
    if (!m_cancelReason.isEmpty())
        throw UpdateError(m_cancelReason);
    if (!answeredOk(reply))
        throw UpdateError(QStringLiteral("Could not download ") + file.path + QStringLiteral(": ") + replyFailure(reply));
    if (writeFailed || out.error() != QFileDevice::NoError)
        throw UpdateError(QStringLiteral("Cannot write ") + target);
    if (got != file.length)
        throw UpdateError(QStringLiteral("The file %1 has %2 bytes, %3 expected").arg(file.path).arg(got).arg(file.length));
    if (hash.result().toBase64() != file.hash)
        throw UpdateError(QStringLiteral("The file %1 does not match its hash").arg(file.path));
}

void SelfUpdater::cancelDownload(const QString& reason)
{
    if (!m_current)
        return;
    m_cancelReason = reason;
    m_current->abort();
}

QCoro::Task<> SelfUpdater::restart()
{
    QPointer<SelfUpdater> guard(this);
    if (!m_finished)
        throw UpdateError(QStringLiteral("No downloaded update to install"));
    QStringList paths;
    for (const UpdateFile& file : m_changed)
        paths << file.path;
    const std::vector<QByteArray> staged = co_await hashFiles(stagingFolder(), paths);
    if (!guard)
        co_return;
    for (std::size_t i = 0; i < m_changed.size(); ++i) {
        const QFileInfo info(stagingFolder() + QLatin1Char('/') + m_changed[i].path);
        if (staged[i] != m_changed[i].hash || info.size() != m_changed[i].length) {
            QDir(stagingFolder()).removeRecursively();
            m_finished = false;
            emit changed();
            throw UpdateError(QStringLiteral("The downloaded file %1 changed before it was installed").arg(m_changed[i].path));
        }
    }
    swapIn();
    m_options.relaunch();
}

void SelfUpdater::swapIn()
{
    const QString program = m_options.programFolder + QLatin1Char('/');
    const QString staging = stagingFolder() + QLatin1Char('/');
    const QString previous = backupFolder() + QLatin1Char('/');
    QDir(backupFolder()).removeRecursively();
    struct Step {
        QString path;
        bool hadOld = false;
        bool placed = false;
    };
    std::vector<Step> steps;
    // The placed files go back to the staging folder, so the next restart
    // installs them without downloading them again.
    auto rollBack = [&] {
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
            if (it->placed && !QFile::rename(program + it->path, staging + it->path))
                QFile::remove(program + it->path);
            if (it->hadOld)
                QFile::rename(previous + it->path, program + it->path);
        }
        QDir(backupFolder()).removeRecursively();
    };
    for (const UpdateFile& file : m_changed) {
        Step& step = steps.emplace_back(Step{file.path});
        const QString installed = program + file.path;
        // A running program cannot be overwritten but can be renamed aside.
        if (QFileInfo::exists(installed)) {
            QDir().mkpath(QFileInfo(previous + file.path).absolutePath());
            if (!QFile::rename(installed, previous + file.path)) {
                rollBack();
                throw UpdateError(QStringLiteral("Cannot replace ") + installed);
            }
            step.hadOld = true;
        }
        QDir().mkpath(QFileInfo(installed).absolutePath());
        if (!QFile::rename(staging + file.path, installed)) {
            rollBack();
            throw UpdateError(QStringLiteral("Cannot install ") + installed);
        }
        step.placed = true;
    }
    QDir(stagingFolder()).removeRecursively();
    qCInfo(lcSelfUpdater) << "installed" << m_changed.size() << "files of" << m_latestVersion;
}

}  // namespace selvo::ui
