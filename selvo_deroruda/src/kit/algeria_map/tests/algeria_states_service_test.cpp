#include "selvo_deroruda/src/kit/algeria_map/algeria_states_service.h"
#include "selvo_deroruda/src/kit/algeria_map/map_geometry.h"
#include "selvo_deroruda/src/kit/algeria_map/tests/map_fixture.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QPolygonF>
#include <QStringList>

#include <set>

namespace selvo::ui {
namespace {

using selvo::testing::runTask;

QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log << message;
}

AlgeriaStateModel featureWith(const QString& geometry, const QString& properties = QStringLiteral(R"({"ref":"01"})"))
{
    const QByteArray text =
        testing::featureCollection({QStringLiteral(R"({"type":"Feature","properties":%1,"geometry":%2})")
                                        .arg(properties, geometry)});
    return decodeAlgeriaStates(text).at(0);
}

TEST(AlgeriaStatesReadingTest, CoordinatesShapesAndPositions)
{
    const auto polygon = featureWith(
        QStringLiteral(R"({"type":"Polygon","coordinates":[[[2,35,7],[3.1,36.2,120],[4,35]],[[2.5,35.2],[5],null]]})"));
    ASSERT_EQ(polygon.geometry.coordinates.size(), 1u);
    const auto& rings = polygon.geometry.coordinates[0];
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0][0], (Point{2.0, 35.0}));
    EXPECT_EQ(rings[0][1], (Point{3.1, 36.2}));
    EXPECT_EQ(rings[1][1], (Point{0, 0}));  // [5]
    EXPECT_EQ(rings[1][2], (Point{0, 0}));  // null

    const auto multi = featureWith(QStringLiteral(
        R"({"type":"MultiPolygon","coordinates":[[[[1,1],[2,2]]],[[[3,3]]],[[[4,4]],[[5,5]]],"not a polygon"]})"));
    ASSERT_EQ(multi.geometry.coordinates.size(), 4u);
    EXPECT_EQ(multi.geometry.coordinates[2].size(), 2u);
    EXPECT_TRUE(multi.geometry.coordinates[3].empty());
    // The nesting decides, not the type text.
    EXPECT_EQ(featureWith(QStringLiteral(R"({"type":"MultiPolygon","coordinates":[[[1,1],[2,2]]]})"))
                  .geometry.coordinates.size(),
              1u);
    EXPECT_TRUE(featureWith(QStringLiteral(R"({"type":"Polygon","coordinates":[]})")).geometry.coordinates.empty());
}

TEST(AlgeriaStatesReadingTest, QuotedPairEmptiesThatWilayaAndLogs)
{
    g_log.clear();
    const auto previous = qInstallMessageHandler(captureLog);
    const QByteArray text = testing::featureCollection(
        {QStringLiteral(R"({"type":"Feature","properties":{"ref":"01"},)"
                        R"("geometry":{"type":"Polygon","coordinates":[[[3,36],["4","37"]]]}})"),
         testing::squareFeature(QStringLiteral("02"), QStringLiteral("B"), 0, 0, 1)});
    const auto states = decodeAlgeriaStates(text);
    qInstallMessageHandler(previous);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].geometry.coordinates.empty());
    EXPECT_EQ(states[1].geometry.coordinates.size(), 1u);
    ASSERT_EQ(g_log.size(), 1);
    EXPECT_TRUE(g_log[0].startsWith(QStringLiteral("Error parsing coordinates: "))) << g_log[0].toStdString();
}

TEST(AlgeriaStatesServiceTest, FailuresNameTheLoadAndKeepNothing)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"numeric population", testing::featureCollection({QStringLiteral(
                                   R"({"type":"Feature","properties":{"population":12345},"geometry":{"type":"Polygon","coordinates":[]}})")})},
        {"not JSON", "{features"},
        {"top level not an object", "[]"},
        {"features missing", "{}"},
        {"feature not an object", "{\"features\":[1]}"},
        {"geometry without coordinates",
         testing::featureCollection({QStringLiteral(R"({"type":"Feature","properties":{},"geometry":{"type":"Polygon"}})")})},
        {"numeric id", testing::featureCollection({QStringLiteral(
                           R"({"type":"Feature","id":7,"properties":{},"geometry":{"type":"Polygon","coordinates":[]}})")})},
        {"feature without type", testing::featureCollection({QStringLiteral(
                                     R"({"properties":{},"geometry":{"type":"Polygon","coordinates":[]}})")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AlgeriaStatesService service([&c] { return c.bytes; });
        try {
            runTask(service.loadStates());
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("Failed to load states data: ")))
                << error.what();
        }
        EXPECT_EQ(service.cached(), nullptr);
    }
}

TEST(AlgeriaStatesServiceTest, LoadsOnceAndRetriesAfterFailure)
{
    bool broken = true;
    AlgeriaStatesService service([&broken]() -> QByteArray {
        if (broken)
            throw std::runtime_error("Unable to load asset");
        return testing::twoSquaresMap();
    });
    EXPECT_THROW(runTask(service.loadStates()), std::runtime_error);
    broken = false;
    const AlgeriaStates first = runTask(service.loadStates());
    const AlgeriaStates second = runTask(service.loadStates());
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->size(), 2u);
    EXPECT_EQ(service.reads(), 2);

    AlgeriaStatesService empty([] { return QByteArray(R"({"features":[]})"); });
    EXPECT_TRUE(runTask(empty.loadStates())->empty());
    EXPECT_TRUE(runTask(empty.loadStates())->empty());
    EXPECT_EQ(empty.reads(), 1);
}

TEST(AlgeriaStatesModelTest, TextFormEqualityAndWrittenKeys)
{
    const Point point{3.05, 36.7};
    EXPECT_EQ(point.toString(), "Point(longitude: 3.05, latitude: 36.7)");
    const auto a = featureWith(QStringLiteral(R"({"type":"Polygon","coordinates":[[[1,2],[3,4]]]})"));
    const auto b = featureWith(QStringLiteral(R"({"type":"Polygon","coordinates":[[[1,2],[3,4]]]})"));
    const auto c = featureWith(QStringLiteral(R"({"type":"Polygon","coordinates":[[[3,4],[1,2]]]})"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.geometry.toJson().dump(), R"({"type":"Polygon","coordinates":[[[{"longitude":1.0,"latitude":2.0},{"longitude":3.0,"latitude":4.0}]]]})");
}

// The shipped asset: 58 wilayas in code order, text properties, cells that
// hold their seats and do not overlap.
TEST(AlgeriaMapAssetTest, ShipsTheFiftyEightWilayas)
{
    const auto states = decodeAlgeriaStates(readAppAsset(QString::fromLatin1(kAlgeriaMapAsset)));
    ASSERT_EQ(states.size(), 58u);
    std::set<std::string> refs;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const Properties& p = states[i].properties;
        ASSERT_TRUE(p.ref && p.name && p.nameAr && p.nameEn && p.nameFr && p.iso31662);
        EXPECT_EQ(*p.iso31662, "DZ-" + *p.ref);
        EXPECT_FALSE(states[i].geometry.coordinates.empty());
        refs.insert(*p.ref);
    }
    EXPECT_EQ(refs.size(), 58u);
    EXPECT_EQ(*refs.begin(), "01");
    EXPECT_EQ(*refs.rbegin(), "58");
    const AlgeriaStateModel* algiers = findStateByCode(states, QStringLiteral("16"));
    ASSERT_NE(algiers, nullptr);
    EXPECT_EQ(*algiers->properties.nameAr, "الجزائر");
    EXPECT_EQ(*algiers->properties.nameEn, "Alger");

    auto cellsHolding = [&states](QPointF p) {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < states.size(); ++i)
            for (const auto& polygon : states[i].geometry.coordinates) {
                bool inside = false;
                for (const auto& ring : polygon) {
                    QPolygonF points;
                    for (const auto& point : ring)
                        points << QPointF(point.longitude, point.latitude);
                    inside = inside != isPointInPolygon(p, points);
                }
                if (inside)
                    found.push_back(i);
            }
        return found;
    };
    const struct {
        const char* ref;
        QPointF seat;
    } seats[] = {{"16", {3.059, 36.72}}, {"31", {-0.633, 35.68}}, {"11", {5.523, 22.785}}, {"25", {6.615, 36.365}},
                 {"37", {-8.147, 27.674}}, {"09", {2.828, 36.47}}};
    for (const auto& seat : seats) {
        const auto found = cellsHolding(seat.seat);
        ASSERT_EQ(found.size(), 1u) << seat.ref;
        EXPECT_EQ(*states[found[0]].properties.ref, seat.ref);
    }
    int covered = 0;
    for (double lng = -8.5; lng < 12; lng += 0.37)
        for (double lat = 19; lat < 37.2; lat += 0.41) {
            const auto found = cellsHolding({lng, lat});
            EXPECT_LE(found.size(), 1u) << lng << " " << lat;
            covered += found.empty() ? 0 : 1;
        }
    EXPECT_GT(covered, 1000);
}

}  // namespace
}  // namespace selvo::ui
