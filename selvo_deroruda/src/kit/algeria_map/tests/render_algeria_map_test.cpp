#include "selvo_deroruda/src/kit/algeria_map/render_algeria_map.h"
#include "selvo_deroruda/src/kit/algeria_map/tests/map_fixture.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

using testing::KitFixture;

class RenderAlgeriaMapTest : public KitFixture {
public:
    void SetUp() override { open(400, 300); }

    RenderAlgeriaMap* makeMap(RenderAlgeriaMap::Options options = {}, QByteArray data = testing::twoSquaresMap())
    {
        service = std::make_unique<AlgeriaStatesService>([data] { return data; });
        options.service = service.get();
        if (!options.onStateSelected)
            options.onStateSelected = [this](const AlgeriaStateModel& state) { selected.push_back(*state.properties.ref); };
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        map = new RenderAlgeriaMap(options, window.get());
        map->setObjectName(QStringLiteral("map"));
        layout->addWidget(map);
        settle();
        return map;
    }

    // A tap at a map-box point, reported once the double-tap interval has passed.
    void tapAt(QPointF mapPoint)
    {
        QTest::mouseClick(map, Qt::LeftButton, {}, map->toView(mapPoint).toPoint());
        advance(QApplication::doubleClickInterval());
    }

    std::unique_ptr<AlgeriaStatesService> service;
    RenderAlgeriaMap* map = nullptr;
    std::vector<std::string> selected;
};

TEST_F(RenderAlgeriaMapTest, LoadsAndFitsTheMapBox)
{
    makeMap();
    ASSERT_TRUE(map->states());
    EXPECT_EQ(map->mapSize(), QSizeF(400, 200));
    EXPECT_TRUE(map->viewTransform().isIdentity());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("mapLoading"))->isVisible());
    for (const char* name : {"zoomInButton", "zoomOutButton", "resetViewButton"})
        EXPECT_TRUE(find<QAbstractButton>(QString::fromLatin1(name))->isVisible()) << name;
    EXPECT_EQ(find<QAbstractButton>(QStringLiteral("zoomInButton"))->toolTip(), QStringLiteral("Zoom In"));
    ASSERT_TRUE(map->findStateByCode(QStringLiteral("2")));
    EXPECT_EQ(*map->findStateByCode(QStringLiteral("East"))->properties.ref, "02");
}

// The zoom column stands at the foot of the drawn map: beside it where the
// area is wider than the map, at the area's end edge where the map fills it.
TEST_F(RenderAlgeriaMapTest, ZoomButtonsStandBesideTheMap)
{
    struct Case {
        int width;
        int buttonsLeft;
    } cases[] = {{400, 400 - 16 - 36}, {900, 600 + 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        open(c.width, 300);
        makeMap();
        for (const char* name : {"zoomInButton", "zoomOutButton", "resetViewButton"}) {
            auto* button = find<QAbstractButton>(QString::fromLatin1(name));
            EXPECT_EQ(button->x(), c.buttonsLeft) << name;
            EXPECT_LE(button->geometry().right(), c.width - 16) << name;
        }
        EXPECT_EQ(find<QAbstractButton>(QStringLiteral("resetViewButton"))->geometry().bottom(), 300 - 16 - 1);
    }
}

TEST_F(RenderAlgeriaMapTest, AFailedLoadKeepsTheLogo)
{
    service = std::make_unique<AlgeriaStatesService>([]() -> QByteArray { throw std::runtime_error("gone"); });
    auto* view = new RenderAlgeriaMap({.service = service.get()}, window.get());
    view->resize(400, 300);
    view->show();
    settle();
    EXPECT_FALSE(view->states());
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("mapLoading"))->isVisible());
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("zoomInButton"))->isVisible());
}

TEST_F(RenderAlgeriaMapTest, TapSelectsThenZoomsFiftyMillisecondsLater)
{
    makeMap();
    tapAt({100, 100});
    EXPECT_EQ(selected, std::vector<std::string>{"01"});
    ASSERT_TRUE(map->selectedState());
    EXPECT_EQ(*map->selectedState()->properties.ref, "01");
    advance(40);
    EXPECT_TRUE(map->viewTransform().isIdentity());
    advance(20);
    advance(400);
    // 180 × 180 in a 400 × 200 box with 40 of margin: (200 − 40) / 180 on the
    // map's axes; the depth axis keeps 1, so the current scale reads 1.
    EXPECT_NEAR(map->viewTransform().m.m11(), 160.0 / 180.0, 1e-9);
    EXPECT_NEAR(map->currentScale(), 1, 1e-9);
    EXPECT_NEAR(map->toView({110, 100}).x(), 200, 1e-6);

    // A second tap on the selected wilaya zooms at once.
    map->setViewTransform({});
    tapAt({110, 100});
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_TRUE(map->isAnimating());

    // A tap outside every wilaya clears the selection and calls nothing.
    map->setViewTransform({});
    tapAt({5, 5});
    EXPECT_FALSE(map->selectedState());
    EXPECT_EQ(selected.size(), 2u);
}

TEST_F(RenderAlgeriaMapTest, DoubleTapZoomsInOnceAndCapsAtTheLargestScale)
{
    makeMap();
    map->setViewTransform(MapTransform::scaling(7));
    const QPoint at = map->toView({100, 100}).toPoint();
    QTest::mouseDClick(map, Qt::LeftButton, {}, at);
    advance(300);
    EXPECT_NEAR(map->currentScale(), 10, 1e-9);
    EXPECT_NEAR((map->toView({100, 100}) - QPointF(at)).manhattanLength(), 0, 1.5);
    advance(QApplication::doubleClickInterval());
    EXPECT_TRUE(selected.empty());  // a double tap is no tap
    QTest::mouseDClick(map, Qt::LeftButton, {}, at);
    advance(300);
    EXPECT_NEAR(map->currentScale(), 10, 1e-9);
}

TEST_F(RenderAlgeriaMapTest, ZoomButtonsStepAndBounce)
{
    makeMap();
    map->setViewTransform(MapTransform::scaling(8.5));
    click(find<QAbstractButton>(QStringLiteral("zoomInButton")));
    advance(300);
    EXPECT_NEAR(map->currentScale(), 9.35, 1e-9);

    map->setViewTransform(MapTransform::scaling(10));
    click(find<QAbstractButton>(QStringLiteral("zoomInButton")));
    advance(100);
    EXPECT_NEAR(map->currentScale(), 10.2, 1e-9);
    advance(120);
    advance(100);
    EXPECT_NEAR(map->currentScale(), 10, 1e-9);

    map->setViewTransform(MapTransform::scaling(0.56));
    click(find<QAbstractButton>(QStringLiteral("zoomOutButton")));
    advance(300);
    EXPECT_NEAR(map->currentScale(), 0.509, 1e-3);

    click(find<QAbstractButton>(QStringLiteral("resetViewButton")));
    advance(500);
    EXPECT_TRUE(map->viewTransform().isIdentity());
}

TEST_F(RenderAlgeriaMapTest, ZoomButtonsKeepTheViewCentre)
{
    makeMap();
    map->setViewTransform(MapTransform::translation({-150, -40}) * MapTransform::scaling(2));
    const QPointF centre(200, 150);
    const QPointF under = map->toMap(centre);
    click(find<QAbstractButton>(QStringLiteral("zoomInButton")));
    advance(300);
    EXPECT_NEAR((map->toView(under) - centre).manhattanLength(), 0, 1e-6);
}

TEST_F(RenderAlgeriaMapTest, HoverFollowsThePointer)
{
    makeMap();
    QTest::mouseMove(map, map->toView({300, 100}).toPoint());
    settle();
    ASSERT_TRUE(map->hoveredState());
    EXPECT_EQ(*map->hoveredState()->properties.ref, "02");
    QTest::mouseMove(map, map->toView({5, 5}).toPoint());
    settle();
    EXPECT_FALSE(map->hoveredState());
}

TEST_F(RenderAlgeriaMapTest, AnimateToStateSelectsWithoutCallingBack)
{
    makeMap();
    const auto east = map->findStateByCode(QStringLiteral("02"));
    ASSERT_TRUE(east);
    map->animateToState(*east);
    advance(400);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(map->selectedState(), east);
    EXPECT_NEAR(map->toView({290, 100}).x(), 200, 1e-6);
}

TEST_F(RenderAlgeriaMapTest, LabelsOnlyFromTheirScale)
{
    makeMap({.showLabels = true, .labelMinScale = 2});
    map->setViewTransform(MapTransform::scaling(1.99));
    map->repaint();
    EXPECT_EQ(map->labelsDrawn(), 0);
    map->setViewTransform(MapTransform::scaling(2));
    map->repaint();
    EXPECT_EQ(map->labelsDrawn(), 2);
}

TEST_F(RenderAlgeriaMapTest, DegenerateBoundsAndNoRoom)
{
    makeMap({}, testing::featureCollection({testing::squareFeature(QStringLiteral("01"), QStringLiteral("A"), 3, 3, 0)}));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("mapLoading"))->isVisible());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("zoomInButton"))->isVisible());
    tapAt({100, 100});
    EXPECT_TRUE(selected.empty());
}

}  // namespace
}  // namespace selvo::ui

namespace selvo::ui {
namespace {

// The shipped map: plain, hovered, selected and labelled, in the three
// languages (only when screenshots are asked for).
TEST_F(RenderAlgeriaMapTest, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP();
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        const QString suffix = language == Language::ar ? QStringLiteral("_ar")
                               : language == Language::fr ? QStringLiteral("_fr")
                                                          : QStringLiteral("_en");
        for (const bool labelled : {false, true}) {
            open(1280, 720, language);
            auto* layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            map = new RenderAlgeriaMap({.showLabels = labelled, .labelMinScale = 2}, window.get());
            layout->addWidget(map);
            settle();
            const auto oran = map->findStateByCode(QStringLiteral("31"));
            const auto algiers = map->findStateByCode(QStringLiteral("16"));
            ASSERT_TRUE(oran && algiers);
            if (labelled) {
                map->setViewTransform(MapTransform::translation({-700, -60}) * MapTransform::scaling(2.6));
                shot(QStringLiteral("map_labelled") + suffix);
                continue;
            }
            shot(QStringLiteral("map_plain") + suffix);
            const QPointF inOran = map->toView(projectState(*oran, map->mapSize(), boundsOf(*map->states())).bounds.center());
            QTest::mouseMove(map, inOran.toPoint());
            shot(QStringLiteral("map_hovered") + suffix);
            map->animateToState(*algiers);
            advance(450);
            shot(QStringLiteral("map_selected") + suffix);
        }
    }
}

}  // namespace
}  // namespace selvo::ui
