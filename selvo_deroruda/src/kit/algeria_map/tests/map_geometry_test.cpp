#include "selvo_deroruda/src/kit/algeria_map/algeria_states_service.h"
#include "selvo_deroruda/src/kit/algeria_map/map_geometry.h"
#include "selvo_deroruda/src/kit/algeria_map/tests/map_fixture.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

LatLngBounds boundsOfSpan(double lng, double lat)
{
    LatLngBounds b;
    b.include({0, 0});
    b.include({lng, lat});
    return b;
}

TEST(MapProjectionTest, FitsTheBoxAndKeepsTheMargin)
{
    const struct {
        double lng, lat;
        QSizeF area, box;
        double left, right, top, bottom;
    } cases[] = {
        {20, 10, {400, 300}, {400, 200}, 20, 380, 10, 190},
        {30, 20, {300, 300}, {300, 200}, 20, 280, 13.333, 186.667},
        {10, 20, {400, 300}, {150, 300}, 20, 130, 40, 260},  // equal ratios take the width branch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lng);
        const LatLngBounds b = boundsOfSpan(c.lng, c.lat);
        const QSizeF box = fitMapBox(c.area, b.ratio());
        EXPECT_NEAR(box.width(), c.box.width(), 1e-9);
        EXPECT_NEAR(box.height(), c.box.height(), 1e-9);
        const QPointF topLeft = projectPoint(c.lat, 0, box, b);
        const QPointF bottomRight = projectPoint(0, c.lng, box, b);
        EXPECT_NEAR(topLeft.x(), c.left, 1e-3);
        EXPECT_NEAR(topLeft.y(), c.top, 1e-3);
        EXPECT_NEAR(bottomRight.x(), c.right, 1e-3);
        EXPECT_NEAR(bottomRight.y(), c.bottom, 1e-3);
    }
    EXPECT_EQ(projectPoint(1, 1, {}, boundsOfSpan(1, 1)), QPointF(0, 0));
    EXPECT_FALSE(LatLngBounds{}.isUsable());
    EXPECT_FALSE(boundsOfSpan(0, 0).isUsable());
}

TEST(MapZoomStepsTest, ButtonsDoubleTapAndClamps)
{
    const ScaleLimits limits;
    const struct {
        double s;
        std::optional<double> zoomIn, zoomOut, doubleTap;  // resulting scales; none: bounce / nothing
    } cases[] = {
        {8.5, 9.35, 8.5 / 1.2, 10},
        {7, 8.4, 7 / 1.2, 10},
        {9, 9.9, 7.5, 10},
        {9.5, 10, 9.5 / 1.2, 10},
        {10, std::nullopt, 10 / 1.2, std::nullopt},
        {6, 7.2, 5, 10},
        {0.58, 0.696, 0.58 / 1.1, 1.16},
        {0.56, 0.672, 0.509, 1.12},
        {0.55, 0.66, 0.5, 1.1},
        {0.5, 0.6, std::nullopt, 1},
    };
    auto applied = [&limits](double s, std::optional<double> factor) -> std::optional<double> {
        if (!factor)
            return std::nullopt;
        return s * clampedFactor(s, *factor, limits);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        const auto in = applied(c.s, zoomInFactor(c.s, limits));
        const auto out = applied(c.s, zoomOutFactor(c.s, limits));
        const auto tap = applied(c.s, doubleTapFactor(c.s, limits));
        ASSERT_EQ(in.has_value(), c.zoomIn.has_value());
        ASSERT_EQ(out.has_value(), c.zoomOut.has_value());
        ASSERT_EQ(tap.has_value(), c.doubleTap.has_value());
        if (in) {
            EXPECT_NEAR(*in, *c.zoomIn, 1e-3);
        }
        if (out) {
            EXPECT_NEAR(*out, *c.zoomOut, 1e-3);
        }
        if (tap) {
            EXPECT_NEAR(*tap, *c.doubleTap, 1e-3);
        }
    }
}

TEST(MapZoomStepsTest, ZoomOntoBoundsCentresAndRefusesEmptyBounds)
{
    const ScaleLimits limits;
    const auto target = zoomToBounds({400, 200}, QRectF(100, 50, 40, 20), limits);
    ASSERT_TRUE(target);
    // (400 − 40) / 40 = 9 and (200 − 40) / 20 = 8: the smaller wins.
    EXPECT_DOUBLE_EQ(target->m.m11(), 8);
    EXPECT_EQ(target->map(QPointF(120, 60)), QPointF(200, 100));
    EXPECT_EQ(target->z, 1);
    EXPECT_DOUBLE_EQ(zoomToBounds({400, 200}, QRectF(0, 0, 1, 1), limits)->m.m11(), 10);
    EXPECT_DOUBLE_EQ(zoomToBounds({400, 200}, QRectF(0, 0, 4000, 4000), limits)->m.m11(), 0.5);
    EXPECT_FALSE(zoomToBounds({400, 200}, QRectF(10, 10, 0, 0), limits));
    EXPECT_FALSE(zoomToBounds({400, 200}, QRectF(10, 10, 30, 0), limits));
    EXPECT_FALSE(zoomToBounds({400, 200}, QRectF(), limits));
    EXPECT_FALSE(zoomToBounds({}, QRectF(0, 0, 5, 5), limits));
}

TEST(MapTransformTest, ScaleIsTheLargestAxisFactor)
{
    EXPECT_DOUBLE_EQ(MapTransform{}.scale(), 1);
    EXPECT_DOUBLE_EQ(MapTransform::scaling(3).scale(), 3);
    EXPECT_DOUBLE_EQ(MapTransform::scaling(0.7, 0.7, 1).scale(), 1);  // the depth axis stays at 1
    const MapTransform about = MapTransform::scalingAbout({10, 10}, 2);
    EXPECT_EQ(about.map({10, 10}), QPointF(10, 10));
    EXPECT_EQ(about.map({20, 10}), QPointF(30, 10));
    // Products apply the right-hand side first.
    const MapTransform tThenS = MapTransform::scaling(2) * MapTransform::translation({5, 0});
    EXPECT_EQ(tThenS.map({0, 0}), QPointF(10, 0));
    EXPECT_EQ(MapTransform::lerp(MapTransform{}, MapTransform::scaling(3), 0.5).scale(), 2);
}

TEST(MapLookupTest, FindsByCodeAndNameInFileOrder)
{
    const auto states = decodeAlgeriaStates(testing::featureCollection(
        {testing::squareFeature(QStringLiteral("09"), QStringLiteral("Blida"), 0, 0, 1),
         testing::squareFeature(QStringLiteral("7"), QStringLiteral("31"), 1, 0, 1),
         testing::squareFeature(QStringLiteral("31"), QStringLiteral("Oran"), 2, 0, 1)}));
    auto refOf = [&states](const char* code) -> std::string {
        const AlgeriaStateModel* found = findStateByCode(states, QString::fromUtf8(code));
        return found ? *found->properties.ref : "none";
    };
    EXPECT_EQ(refOf("9"), "09");
    EXPECT_EQ(refOf("09"), "09");
    EXPECT_EQ(refOf("Oran"), "31");
    EXPECT_EQ(refOf("31"), "7");  // an earlier wilaya named "31" wins over the later ref
    EXPECT_EQ(refOf("7"), "7");
    EXPECT_EQ(refOf("Blid"), "none");
}

TEST(MapLabelsTest, TextFallbacksAndFit)
{
    Properties p;
    EXPECT_EQ(labelTextOf(p), QString());
    p.ref = "05";
    EXPECT_EQ(labelTextOf(p), QStringLiteral("05"));
    p.nameEn = "Batna";
    EXPECT_EQ(labelTextOf(p), QStringLiteral("Batna"));
    p.name = "Unknown";
    EXPECT_EQ(labelTextOf(p), QString());
    p.nameAr = "باتنة";
    EXPECT_EQ(labelTextOf(p), QStringLiteral("باتنة"));
    p.nameAr = "";
    EXPECT_EQ(labelTextOf(p), QString());

    const QRectF view(0, 0, 120, 40);
    EXPECT_TRUE(labelFitsIn(view, QString(12, QLatin1Char('a'))));   // 78 + 16 ≤ 120
    EXPECT_FALSE(labelFitsIn(view, QString(17, QLatin1Char('a'))));  // 110.5 + 16 > 120
    EXPECT_TRUE(labelFitsIn(QRectF(0, 0, 100, 40), QString(9, QLatin1Char('a'))));
    EXPECT_FALSE(labelFitsIn(QRectF(0, 0, 100, 27), QString(2, QLatin1Char('a'))));
}

TEST(MapHitTestTest, RingsAndHoles)
{
    const QPolygonF square({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)});
    EXPECT_TRUE(isPointInPolygon({5, 5}, square));
    EXPECT_FALSE(isPointInPolygon({15, 5}, square));
    EXPECT_FALSE(isPointInPolygon({5, 5}, QPolygonF()));

    const auto states = decodeAlgeriaStates(testing::twoSquaresMap());
    const LatLngBounds bounds = boundsOf(states);
    std::vector<ProjectedState> projected;
    for (const auto& state : states)
        projected.push_back(projectState(state, {400, 200}, bounds));
    EXPECT_EQ(findStateAt(projected, {100, 100}), std::optional<std::size_t>(0));
    EXPECT_EQ(findStateAt(projected, {300, 100}), std::optional<std::size_t>(1));
    EXPECT_EQ(findStateAt(projected, {10, 100}), std::nullopt);
    EXPECT_EQ(projected[0].bounds, QRectF(20, 10, 180, 180));
    EXPECT_EQ(stateCentroid(states[0], {400, 200}, bounds), QPointF(92, 118));  // five points, (0, 20) counted twice
}

}  // namespace
}  // namespace selvo::ui
