// The gallery grid on 1,000 loaded posts, offscreen at 1280 × 800 (6 columns):
// scrolled end to end in 120 px steps, twice (pictures still decoding on the
// worker during the first pass, all decoded in the second). Each step's frame
// is the viewport's synchronous repaint; prints the median, 95th percentile and
// worst frame of each pass, and the viewport's child count (painted tiles, no
// widget per tile).
#include "bench/paint_warm_up.h"
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_delegates.h"
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_model.h"
#include "testing/stand_in/stand_in_png.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace selvo::ui;

struct Figures {
    double median = 0;
    double p95 = 0;
    double worst = 0;
    int frames = 0;
};

Figures scrollEndToEnd(QListView& list)
{
    QScrollBar* bar = list.verticalScrollBar();
    std::vector<double> frames;
    for (int value = 0;; value += 120) {
        bar->setValue(std::min(value, bar->maximum()));
        QElapsedTimer timer;
        timer.start();
        list.viewport()->repaint();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Decoded pictures arrive between frames, as they would between vsyncs.
        QCoreApplication::processEvents();
        if (value >= bar->maximum())
            break;
    }
    std::sort(frames.begin(), frames.end());
    const auto at = [&frames](double q) { return frames[std::min(frames.size() - 1, std::size_t(q * double(frames.size())))]; };
    return {at(0.5), at(0.95), frames.back(), int(frames.size())};
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    selvo::bench::warmUpTextDrawing();

    // Eight stand-in pictures of 512 × 512, served at once; the decode and scale run on the worker.
    std::vector<QByteArray> pictures;
    for (int i = 0; i < 8; ++i) {
        const std::string png = selvo::testing::standInPng(40 + 25 * i, 180 - 15 * i, 90 + 10 * i, 512, 512);
        pictures.emplace_back(png.data(), qsizetype(png.size()));
    }
    GalleryThumbnails thumbnails([&pictures](QString url) -> QCoro::Task<std::optional<QByteArray>> {
        co_return pictures[std::size_t(url.section(QLatin1Char('/'), -1).toInt() % 8)];
    });
    GalleryModel model;
    QSet<QString> liked;
    model.setLiked(&liked);
    std::vector<GalleryItem> items;
    static const char* names[] = {"Lina Studio", "Omar Crafts", "", "Meriem Shop", "Karim Owner"};
    for (int i = 0; i < 1000; ++i) {
        items.push_back({.id = QStringLiteral("g%1").arg(i),
                         .imageUrl = QStringLiteral("https://cdn.example/pictures/%1").arg(i),
                         .prompt = QStringLiteral("Ceramic mug number %1 on a marble counter, soft morning light").arg(i),
                         .userName = QString::fromLatin1(names[i % 5])});
        if (i % 7 == 0)
            liked.insert(items.back().id);
    }
    model.setItems(std::move(items));

    QListView list;
    auto* delegate = new GalleryDelegate(GalleryDelegate::Kind::grid, &thumbnails, &list);
    list.setItemDelegate(delegate);
    list.setViewMode(QListView::IconMode);
    list.setMovement(QListView::Static);
    list.setResizeMode(QListView::Adjust);
    list.setWrapping(true);
    list.setUniformItemSizes(true);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list.setModel(&model);
    list.resize(1280, 800);
    list.show();
    QCoreApplication::processEvents();
    const int cell = (list.viewport()->width() - 1) / galleryColumnsFor(1280);
    delegate->setExtent(cell);
    list.setGridSize(QSize(cell, cell));
    list.doItemsLayout();
    QCoreApplication::processEvents();
    QObject::connect(&thumbnails, &GalleryThumbnails::ready, &model, &GalleryModel::pictureReady);

    const Figures cold = scrollEndToEnd(list);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    list.verticalScrollBar()->setValue(0);
    const Figures warm = scrollEndToEnd(list);
    std::printf("gallery grid, 1,000 posts, %d px tiles, content %d px\n", cell, list.verticalScrollBar()->maximum() + 800);
    std::printf("first pass (decoding on the worker): %d frames, median %.2f ms, p95 %.2f ms, worst %.2f ms\n",
                cold.frames, cold.median, cold.p95, cold.worst);
    std::printf("second pass (all decoded):           %d frames, median %.2f ms, p95 %.2f ms, worst %.2f ms\n",
                warm.frames, warm.median, warm.p95, warm.worst);
    std::printf("viewport children: %d\n", int(list.viewport()->children().size()));
    return 0;
}
