// The self-updater's two heavy steps: hashing a 300 MB program folder of 200
// files, and streaming a 100 MB file to disk (resident memory sampled on every
// progress change). The test data is made in a temporary folder at run time.
#include "selvo_deroruda/src/shell/update/file_hashes.h"
#include "selvo_deroruda/src/shell/update/self_updater.h"
#include "testing/run_task.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

constexpr int kFiles = 200;
constexpr qint64 kFolderBytes = 300LL << 20;
constexpr qint64 kDownloadBytes = 100LL << 20;

QByteArray patternChunk(qint64 offset, qint64 size)
{
    QByteArray chunk(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        chunk[i] = char(((offset + i) * 2654435761u) >> 24);
    return chunk;
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void BM_HashProgramFolder(benchmark::State& state)
{
    QTemporaryDir folder;
    QStringList paths;
    const qint64 each = kFolderBytes / kFiles;
    const QByteArray bytes = patternChunk(0, each);
    for (int i = 0; i < kFiles; ++i) {
        const QString path = QStringLiteral("data/part-%1.bin").arg(i);
        if (i == 0)
            QDir().mkpath(folder.filePath(QStringLiteral("data")));
        QFile file(folder.filePath(path));
        file.open(QIODevice::WriteOnly);
        QByteArray own = bytes;
        own[0] = char(i);
        file.write(own);
        paths << path;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(selvo::ui::hashFilesBlocking(folder.path(), paths));
    state.SetBytesProcessed(state.iterations() * kFolderBytes);
}
BENCHMARK(BM_HashProgramFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Serves the manifest, its hash list and one large file generated on the fly,
// writing only as fast as the client reads.
class GeneratedStorage final : public QTcpServer {
public:
    QByteArray manifest, hashList;
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            const QByteArray request = socket->readAll();
            const QByteArray path = request.split(' ').value(1);
            if (path.endsWith("app-archive.json") || path.endsWith("hashes.json")) {
                const QByteArray body = path.endsWith("hashes.json") ? hashList : manifest;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                              + "\r\n\r\n" + body);
                return;
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                          + QByteArray::number(kDownloadBytes) + "\r\n\r\n");
            auto sent = std::make_shared<qint64>(0);
            auto more = [socket, sent] {
                while (*sent < kDownloadBytes && socket->bytesToWrite() < (1 << 20)) {
                    const qint64 size = std::min<qint64>(256 << 10, kDownloadBytes - *sent);
                    socket->write(patternChunk(*sent, size));
                    *sent += size;
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        });
    }
};

void BM_Download100MB(benchmark::State& state)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_512);
    for (qint64 at = 0; at < kDownloadBytes; at += 1 << 20)
        hash.addData(patternChunk(at, std::min<qint64>(1 << 20, kDownloadBytes - at)));
    GeneratedStorage server;
    server.listen(QHostAddress::LocalHost);
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    server.manifest = QStringLiteral(R"({"items": [{"shortVersion": 2, "platform": "bench", "url": "%1/build"}]})").arg(origin).toUtf8();
    server.hashList = QStringLiteral(R"([{"path": "big.bin", "calculatedHash": "%1", "length": %2}])")
                          .arg(QString::fromLatin1(hash.result().toBase64()))
                          .arg(kDownloadBytes)
                          .toUtf8();
    long peakGrowth = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        selvo::ui::SelfUpdater updater({QUrl(origin + QStringLiteral("/app-archive.json")), QUrl(origin), QStringLiteral("bench"), 1,
                                        folder.path(), [] {}});
        selvo::testing::runTask(updater.checkVersion());
        const long before = residentKb();
        QObject::connect(&updater, &selvo::ui::SelfUpdater::changed,
                         [&] { peakGrowth = std::max(peakGrowth, residentKb() - before); });
        selvo::testing::runTask(updater.downloadUpdate());
        if (!updater.downloadFinished())
            state.SkipWithError("download did not finish");
    }
    state.SetBytesProcessed(state.iterations() * kDownloadBytes);
    state.counters["peak_rss_growth_MB"] = double(peakGrowth) / 1024.0;
}
BENCHMARK(BM_Download100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
