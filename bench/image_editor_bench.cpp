// The image editor: exporting a 4000 x 3000 picture with 30 layers as PNG,
// undo and redo with 1000 steps held (and what those steps cost in memory),
// and the feedback capture of a 1280 x 720 window at ratio 2 with its PNG.
#include "selvo_deroruda/src/shell/feedback/screenshot_feedback.h"
#include "selvo_deroruda/src/catalogue/image_editor/edit_model.h"
#include "selvo_deroruda/src/catalogue/image_editor/edit_render.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>

#include <fstream>

namespace {

using namespace selvo::ui;
using namespace selvo::ui::image_editor;

// A photograph-like picture: gradients, shapes and a little grain, so PNG has real work.
QImage photo(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor(40, 110, 190));
    sky.setColorAt(1, QColor(230, 170, 90));
    p.fillRect(image.rect(), sky);
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromHsv(random.bounded(360), 120, 200, 90));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(random.bounded(w), random.bounded(h)), random.bounded(40, 300), random.bounded(40, 300));
    }
    p.end();
    for (int y = 0; y < h; y += 3) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; x += 3)
            line[x] ^= 0x00030303u * (random.generate() & 3);
    }
    return image;
}

std::vector<Layer> thirtyLayers(QSize picture)
{
    std::vector<Layer> layers;
    QRandomGenerator random(11);
    auto at = [&] { return QPointF(random.bounded(picture.width()), random.bounded(picture.height())); };
    const QImage sticker = photo(400, 400);
    for (int i = 0; i < 30; ++i) {
        Layer layer{.transform = {.offset = at(), .scale = 1 + i % 3 * 0.5, .rotation = double(i * 12)}};
        switch (i % 6) {
        case 0: case 1: {
            Stroke s{.mode = i % 2 ? PaintMode::freehand : PaintMode::arrow, .color = Qt::red, .width = 18};
            for (int k = 0; k < 200; ++k)
                s.points << QPointF(k * 6, 120 * std::sin(k / 15.0));
            layer.content = s;
            break;
        }
        case 2: layer.content = TextContent{.text = QStringLiteral("Soldes d'été -30%"), .fontSize = 120,
                                            .background = TextBackground::translucent}; break;
        case 3: layer.content = EmojiContent{.emoji = QStringLiteral("🔥"), .fontSize = 160}; break;
        case 4: layer.content = PictureContent{.image = sticker, .size = {480, 480}, .cornerRadius = 40}; break;
        default: layer.content = Stroke{.mode = PaintMode::pixelate, .points = {{-200, -150}, {200, 150}}}; break;
        }
        layers.push_back(std::move(layer));
    }
    return layers;
}

void BM_Export4000x3000With30Layers(benchmark::State& state)
{
    EditModel model(photo(4000, 3000));
    for (Layer& layer : thirtyLayers(QSize(4000, 3000)))
        model.addLayer(std::move(layer));
    model.setAdjustments(Adjustments{.brightness = 0.1, .saturation = 0.2, .filter = QStringLiteral("Warm")});
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray png = exportPng(model.document());
        bytes = std::size_t(png.size());
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_kib"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_Export4000x3000With30Layers)->Unit(benchmark::kMillisecond)->Iterations(5);

long residentKib()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// 1000 steps of every kind; every hundredth is a background replacement.
void fillHistory(EditModel& model, bool replacements = true)
{
    const QImage other = photo(4000, 3000);
    for (int i = 0; i < 1000; ++i) {
        switch (i % 5) {
        case 0: model.addLayer(Layer{.content = EmojiContent{.emoji = QStringLiteral("⭐")}}); break;
        case 1: {
            const LayerPtr last = model.layers().back();
            Layer moved = *last;
            moved.transform.offset += QPointF(3, 2);
            model.replaceLayer(last->id, moved);
            break;
        }
        case 2: model.setAdjustments(Adjustments{.blur = (i % 50) / 10.0}); break;
        case 3: model.rotate(); break;
        default:
            if (replacements && i % 100 == 4)
                model.replaceBackground(i % 200 == 4 ? other : photo(4000, 3000));
            else
                model.addLayer(Layer{.content = Stroke{.points = {{0, 0}, {50, 50}, {90, 10}}}});
        }
    }
}

void BM_UndoRedoWith1000Steps(benchmark::State& state)
{
    const long before = residentKib();
    EditModel model(photo(4000, 3000));
    fillHistory(model);
    const long after = residentKib();
    for (auto _ : state) {
        model.undo();
        model.redo();
    }
    state.counters["steps"] = double(model.history().size());
    state.counters["history_rss_mib"] = double(after - before) / 1024.0;
}
BENCHMARK(BM_UndoRedoWith1000Steps)->Unit(benchmark::kMicrosecond);

// The same 1000 steps without replacements: steps hold operations, not pictures.
void BM_HistoryOf1000OperationSteps(benchmark::State& state)
{
    const long before = residentKib();
    EditModel model(photo(4000, 3000));
    const long withPicture = residentKib();
    fillHistory(model, false);
    const long after = residentKib();
    for (auto _ : state) {
        model.undo();
        model.redo();
    }
    state.counters["picture_rss_mib"] = double(withPicture - before) / 1024.0;
    state.counters["steps_rss_kib"] = double(after - withPicture);
}
BENCHMARK(BM_HistoryOf1000OperationSteps)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// Undo of the deepest step, the whole way back and forward again.
void BM_UndoAllThenRedoAll(benchmark::State& state)
{
    EditModel model(photo(1000, 800));
    fillHistory(model);
    for (auto _ : state) {
        while (model.undo()) {
        }
        while (model.redo()) {
        }
    }
    state.counters["per_step_us"] = benchmark::Counter(2000.0 * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoAllThenRedoAll)->Unit(benchmark::kMillisecond);

void BM_FeedbackCapture1280x720AtRatio2(benchmark::State& state)
{
    auto* screen = new QWidget;
    auto* grid = new QGridLayout(screen);
    for (int i = 0; i < 60; ++i)
        grid->addWidget(i % 3 ? static_cast<QWidget*>(new QLabel(QStringLiteral("Commande #%1 — 4 500 DA").arg(i)))
                              : new QPushButton(QStringLiteral("Confirmer")),
                        i / 6, i % 6);
    ScreenshotFeedbackWrapper wrapper(screen);
    wrapper.resize(1280, 720);
    wrapper.show();
    QApplication::processEvents();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto png = wrapper.captureNow();
        bytes = png ? std::size_t(png->size()) : 0;
    }
    state.counters["png_kib"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_FeedbackCapture1280x720AtRatio2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
