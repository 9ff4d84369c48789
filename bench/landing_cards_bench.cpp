// The landing pages grid's screenshots, offscreen, 1400 wide (4 columns) and tall
// enough for all N cards (40; --cards N) ask the stand-in's screenshot service (answering at
// once, or after --delay MS per shot) through the desktop image cache with a
// fresh disk cache folder; then the same grid again over the filled disk
// cache. Per card, from the cache's timeline: asked → answered → decoded →
// painted, and the main thread's longest stall (a 5 ms probe). Right to left
// as in Arabic; --ltr left to right.
#include "selvo_deroruda/src/catalogue/landing_pages/landing_pages_grid.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "testing/stand_in/stand_in_ai_images.h"
#include "testing/stand_in/stand_in_server.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace selvo;
using namespace selvo::ui;

struct Pass {
    std::vector<ImageTimes> cards;
    qint64 stallMs = 0;
    qint64 lastPaintedMs = 0;
    qint64 firstAsked = 0;
};

Pass runPass(QWidget& window, ImageCache& cache, const std::vector<ProductLandingPage>& pages, const QString& service)
{
    LandingPagesGrid::Callbacks callbacks;
    callbacks.pages = [&pages] { return &pages; };
    callbacks.previewAddress = [](const ProductLandingPage& page) -> std::optional<QString> {
        return QStringLiteral("https://nour.selvo.shop/plp/") + QString::fromStdString(page.id);
    };
    callbacks.screenshotService = service;
    auto* grid = new LandingPagesGrid(nullptr, {}, std::move(callbacks), nullptr, &window);
    grid->setGeometry(window.rect());

    QElapsedTimer probe;
    qint64 stall = 0;
    QTimer ticker;
    ticker.setInterval(5);
    probe.start();
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stall = std::max(stall, probe.restart());
    });
    ticker.start();
    grid->show();

    const auto urlOf = [&](const ProductLandingPage& page) {
        return landingPageScreenshotUrl(QStringLiteral("https://nour.selvo.shop/plp/") + QString::fromStdString(page.id),
                                        QString::fromStdString(page.updatedAt.toIso8601()), service);
    };
    QElapsedTimer limit;
    limit.start();
    const auto allPainted = [&] {
        return std::all_of(pages.begin(), pages.end(), [&](const ProductLandingPage& page) {
            const auto t = cache.times(urlOf(page));
            return (t && t->painted >= 0) || cache.hasFailed(urlOf(page));
        });
    };
    while (!allPainted() && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ticker.stop();

    Pass pass;
    pass.stallMs = stall;
    for (const ProductLandingPage& page : pages)
        pass.cards.push_back(cache.times(urlOf(page)).value_or(ImageTimes{}));
    qint64 first = -1;
    for (const ImageTimes& t : pass.cards)
        if (t.asked >= 0 && (first < 0 || t.asked < first))
            first = t.asked;
    pass.firstAsked = first;
    for (const ImageTimes& t : pass.cards)
        pass.lastPaintedMs = std::max(pass.lastPaintedMs, t.painted - first);
    delete grid;
    return pass;
}

long long filesIn(const QString& folder)
{
    long long files = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    return files;
}

qint64 percentile(std::vector<qint64> values, double q)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(q * double(values.size())))];
}

void report(const char* title, const Pass& pass, bool perCard)
{
    std::vector<qint64> answer, toPaint, decode;
    const qint64 start = pass.firstAsked;
    int failed = 0, fromDisk = 0, onWorker = 0;
    if (perCard)
        std::printf("  card  asked  answered  decoded  painted   (ms from the first ask; decode ms)\n");
    for (std::size_t i = 0; i < pass.cards.size(); ++i) {
        const ImageTimes& t = pass.cards[i];
        if (t.painted < 0) {
            ++failed;
            continue;
        }
        fromDisk += t.fromDisk;
        onWorker += t.decodedOnWorker;
        answer.push_back(t.answered - t.asked);
        toPaint.push_back(t.painted - t.answered);
        decode.push_back(t.decodeMs);
        if (perCard)
            std::printf("  %4zu  %5lld  %8lld  %7lld  %7lld   (%lld)\n", i, (long long)(t.asked - start),
                        (long long)(t.answered - start), (long long)(t.decoded - start), (long long)(t.painted - start),
                        (long long)t.decodeMs);
    }
    std::printf("%s: %zu cards, %d not painted, %d from disk, %d decoded on a worker\n", title, pass.cards.size(), failed,
                fromDisk, onWorker);
    std::printf("  asked→answered  median %lld ms, p95 %lld, worst %lld\n", (long long)percentile(answer, 0.5),
                (long long)percentile(answer, 0.95), (long long)percentile(answer, 1.0));
    std::printf("  answered→painted median %lld ms, p95 %lld, worst %lld\n", (long long)percentile(toPaint, 0.5),
                (long long)percentile(toPaint, 0.95), (long long)percentile(toPaint, 1.0));
    std::printf("  decode           median %lld ms, worst %lld\n", (long long)percentile(decode, 0.5),
                (long long)percentile(decode, 1.0));
    std::printf("  last card painted %lld ms after the first ask; main thread's longest stall %lld ms\n",
                (long long)pass.lastPaintedMs, (long long)pass.stallMs);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = QCoreApplication::arguments();
    const auto option = [&args](const char* name, int fallback) {
        const qsizetype at = args.indexOf(QString::fromLatin1(name));
        return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
    };
    const int count = option("--cards", 40);
    const int delay = option("--delay", 0);
    const bool perCard = args.contains(QStringLiteral("--per-card"));

    selvo::testing::StandInServer server;
    server.start();
    selvo::testing::setScreenshotDelay(server, std::chrono::milliseconds(delay));
    const QString service = QStringLiteral("http://127.0.0.1:%1").arg(server.port());

    std::vector<ProductLandingPage> pages;
    for (int i = 0; i < count; ++i) {
        ProductLandingPage page;
        page.id = "lpb" + std::to_string(i);
        page.name = "صفحة هبوط " + std::to_string(i);
        page.updatedAt = DateTime::parse("2026-12-14T08:30:00.000Z");
        pages.push_back(page);
    }

    QTemporaryDir folder;
    RootScope scope;
    QWidget window;
    // Tall enough that every card is on screen (4 columns): each one asks at the first frame.
    window.resize(1400, 16 + (count + 3) / 4 * 236);
    scope.install(&window);
    window.setLayoutDirection(args.contains(QStringLiteral("--ltr")) ? Qt::LeftToRight : Qt::RightToLeft);
    auto* cache = new NetworkImageDiskCache(folder.path());
    scope.addHolder<ImageCache>(cache);
    window.show();
    QCoreApplication::processEvents();

    std::printf("landing cards: %d cards, service delay %d ms, %s\n", count, delay,
                window.layoutDirection() == Qt::RightToLeft ? "right to left" : "left to right");
    report("cold (network)", runPass(window, *cache, pages, service), perCard);
    const auto shots = [&server] {
        const auto all = server.requests();
        return std::size_t(std::count_if(all.begin(), all.end(), [](const auto& r) { return r.path == "/v1/screenshot"; }));
    };
    const std::size_t asked = shots();
    cache->clearMemory();
    report("again (disk cache)", runPass(window, *cache, pages, service), perCard);
    std::printf("screenshot requests: %zu on the first pass, %zu on the second; %lld files in the disk cache\n", asked,
                shots() - asked, filesIn(folder.path()));
    return 0;
}
