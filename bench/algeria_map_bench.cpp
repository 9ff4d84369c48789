// The wilaya map: decoding the shipped asset, one hover hit test and one
// painted frame of 1280 × 720 during a zoom.
#include "selvo_deroruda/src/kit/algeria_map/algeria_states_service.h"
#include "selvo_deroruda/src/kit/algeria_map/map_geometry.h"
#include "selvo_deroruda/src/kit/algeria_map/map_painter.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

using namespace selvo::ui;

struct MapSetup {
    std::vector<AlgeriaStateModel> states;
    LatLngBounds bounds;
    QSizeF box;
    std::vector<ProjectedState> projected;

    MapSetup()
        : states(decodeAlgeriaStates(readAppAsset(QString::fromLatin1(kAlgeriaMapAsset)))), bounds(boundsOf(states)),
          box(fitMapBox({1280, 720}, bounds.ratio()))
    {
        for (const auto& state : states)
            projected.push_back(projectState(state, box, bounds));
    }
};

const MapSetup& setup()
{
    static const MapSetup s;
    return s;
}

void BM_LoadAndDecodeAsset(benchmark::State& state)
{
    for (auto _ : state) {
        AlgeriaStatesService service([] { return readAppAsset(QString::fromLatin1(kAlgeriaMapAsset)); });
        AlgeriaStates states;
        auto task = service.loadStates();
        benchmark::DoNotOptimize(task);
    }
}
BENCHMARK(BM_LoadAndDecodeAsset)->Unit(benchmark::kMillisecond);

void BM_HoverHitTest(benchmark::State& state)
{
    const MapSetup& s = setup();
    // Points spread over the box, most of them in the large southern wilayas.
    std::vector<QPointF> points;
    for (int i = 0; i < 64; ++i)
        points.emplace_back(s.box.width() * ((i * 37) % 64) / 64.0, s.box.height() * ((i * 11) % 64) / 64.0);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(findStateAt(s.projected, points[next]));
        next = (next + 1) % points.size();
    }
}
BENCHMARK(BM_HoverHitTest)->Unit(benchmark::kMicrosecond);

void BM_PaintFrameDuringZoom(benchmark::State& state)
{
    const MapSetup& s = setup();
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    const bool labels = state.range(0) != 0;
    for (auto _ : state) {
        MapScene scene;
        scene.states = &s.states;
        scene.projected = &s.projected;
        scene.mapSize = s.box;
        scene.bounds = s.bounds;
        scene.transform = MapTransform::lerp(MapTransform{}, MapTransform::scalingAbout({640, 200}, 3), t);
        scene.hovered = &s.states[15];
        scene.selected = &s.states[30];
        t = t >= 1 ? 0 : t + 0.05;
        frame.fill(Qt::white);
        QPainter painter(&frame);
        paintMapStates(painter, scene, [](const AlgeriaStateModel&, bool hovered, bool selected) {
            return StateStyle{.fillColor = selected ? QColor(24, 172, 24) : hovered ? QColor(24, 172, 24, 77) : QColor(220, 220, 220),
                              .borderColor = Qt::white, .borderWidth = 1.2, .shadow = std::nullopt};
        });
        if (labels)
            paintMapLabels(painter, scene, 1.5);
    }
}
BENCHMARK(BM_PaintFrameDuringZoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
