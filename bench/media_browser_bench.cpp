// The media browser's grid: 5,000 entries at 1280 x 720 with every thumbnail
// cached, one scrolled frame painted; and decoding a thumbnail at tile size.
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/media/media_browser_view.h"
#include "selvo_deroruda/src/shared/media/media_entries_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

using namespace selvo;
using namespace selvo::ui;

QByteArray photoBytes(int side, int seed)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed % 360, 150, 220));
    QPainter(&image).fillRect(side / 4, side / 4, side / 2, side / 2, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

std::vector<FileObject> entries(int count)
{
    std::vector<FileObject> files;
    for (int i = 0; i < count; ++i) {
        FileObject file;
        file.name = file.path = "photos/p" + std::to_string(i) + (i % 5 == 4 ? ".pdf" : ".jpg");
        file.size = 1000 + i;
        files.push_back(file);
    }
    return files;
}

void BM_ScrolledGridFrame(benchmark::State& state)
{
    const Theme theme = getTheme(Brightness::light);
    FakeImageCache images;
    const auto files = entries(5000);
    const int columns = 6;
    const int side = 1280 / columns;
    const QByteArray bytes = photoBytes(1200, 7);
    for (const auto& file : files)
        if (file.isImage())
            images.insertBytes(QString::fromStdString(file.url()), bytes);
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    // Warm the decoded tiles of the rows the frames show.
    int firstRow = 400;
    auto paintFrame = [&](int scroll) {
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(frame.rect(), theme.colors.surface);
        const int top = firstRow * side + scroll;
        for (int row = top / side; row * side < top + 720; ++row)
            for (int col = 0; col < columns; ++col) {
                const std::size_t index = std::size_t(row * columns + col);
                if (index >= files.size())
                    continue;
                const QRect cell(col * side, row * side - top, side - 2, side - 2);
                MediaCellLook look;
                look.selectionPosition = index % 7 == 0 ? 1 : 0;
                paintMediaCell(p, cell, MediaCellKind::entry, &files[index], look, theme, &images);
            }
    };
    for (int s = 0; s < side * 2; s += 8)
        paintFrame(s);
    int scroll = 0;
    for (auto _ : state) {
        paintFrame(scroll);
        scroll = (scroll + 8) % (side * 2);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ScrolledGridFrame)->Unit(benchmark::kMillisecond);

void BM_DecodeThumbnailAtTileSize(benchmark::State& state)
{
    const QByteArray bytes = photoBytes(1600, 3);
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeImageAtSize(bytes, side > 0 ? QSize(side, side) : QSize()));
}
BENCHMARK(BM_DecodeThumbnailAtTileSize)->Arg(213)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
