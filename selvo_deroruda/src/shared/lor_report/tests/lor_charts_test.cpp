#include "selvo_deroruda/src/shared/lor_report/lor_report_rules.h"
#include "selvo_deroruda/src/shared/lor_report/lor_chart.h"
#include "selvo_deroruda/src/shared/lor_report/lor_panel.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "testing/stand_in/answer_gate.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <atomic>
#include <functional>
#include <future>
#include <memory>

namespace selvo::ui {
namespace {

using testing::StoresFixture;
using testing::StoresTestEnv;
using selvo::testing::Answer;

const std::string kLp1Lor = "/stores/s1/product_landing_pages/lp1/analytics/lor";

LiteOrdersReport embeddedReport()
{
    LiteOrdersReport report;
    report.totalOrders = 5;
    report.lastItemDate = "2025-03-10";
    report.data = List<LiteOrdersReportRow>(std::vector<LiteOrdersReportRow>{{}, {}, {}, {}, {}, {}, {}, {4, 1, 0}});
    return report;
}

class LorChartsTest : public StoresFixture {
public:
    LorChart* chartOf(std::optional<LiteOrdersReport> lor)
    {
        auto* chart = makeLandingPageLorChart(QStringLiteral("s1"), QStringLiteral("lp1"), std::move(lor),
                                              QStringLiteral("Summer page"), nullptr);
        chart->setFixedSize(50, 28);
        return show(chart);
    }
    [[nodiscard]] static std::size_t lorRequests() { return server().requests("GET", kLp1Lor).size(); }
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    [[nodiscard]] LorAnalyticsPanelBody* body() const
    {
        return find<LorAnalyticsPanelBody>(QStringLiteral("lorAnalyticsPanelBody"));
    }
    void tap(LorChart* chart)
    {
        QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(10, 10));
        advance(600);
    }
};

TEST_F(LorChartsTest, EmbeddedReportMakesNoRequestAndAMissingOneExactlyOne)
{
    LorChart* embedded = chartOf(embeddedReport());
    embedded->repaint();
    EXPECT_EQ(embedded->shown().report->totalOrders, 5);
    EXPECT_EQ(lorRequests(), 0u);

    LorChart* lazy = chartOf(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return lazy->shown().report != nullptr; }));
    lazy->repaint();
    lazy->update();
    settle();
    EXPECT_EQ(lorRequests(), 1u);
    EXPECT_FALSE(lazy->shown().unavailable);
}

TEST_F(LorChartsTest, FailedRequestDrawsTheUnavailableLookAndStaysTappable)
{
    server().script("GET", kLp1Lor, Answer::json(500, {{"message", "down"}}), 1);
    LorChart* chart = chartOf(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return chart->shown().unavailable; }));
    EXPECT_EQ(chart->shown().report, nullptr);
    tap(chart);
    ASSERT_NE(body(), nullptr);
    // The panel loads by itself: a second request, which succeeds.
    ASSERT_TRUE(waitFor([&] { return body()->report().has_value(); }));
    EXPECT_EQ(lorRequests(), 2u);
}

TEST_F(LorChartsTest, PanelShowsTheChartReportAtOnceThenReloadsOnce)
{
    // The first read is held until the checks of the loading panel are done.
    selvo::testing::AnswerGate gate;
    server().route("GET", kLp1Lor, [opened = gate.held(), first = std::make_shared<std::atomic<bool>>(true)](
                                       const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
        if (!first->exchange(false))
            return std::nullopt;
        opened.wait_for(std::chrono::seconds(60));
        return Answer{.status = 200, .body = R"({"lor":{"totalOrders":9,"data":[[9,0,0]]}})"};
    });
    LorChart* chart = chartOf(embeddedReport());
    tap(chart);
    ASSERT_NE(body(), nullptr);
    EXPECT_EQ(body()->shown(), LorAnalyticsPanelBody::Shown::report);
    EXPECT_EQ(body()->report()->totalOrders, 5);
    EXPECT_TRUE(body()->isLoading());
    ASSERT_NE(find<QWidget>(QStringLiteral("lorPanelSpinner")), nullptr);
    EXPECT_TRUE(find<QWidget>(QStringLiteral("lorPanelSpinner"))->isVisible());
    body()->refresh();  // a second press while loading does nothing
    gate.open();
    ASSERT_TRUE(waitFor([&] { return !body()->isLoading(); }));
    EXPECT_EQ(body()->report()->totalOrders, 9);
    EXPECT_EQ(lorRequests(), 1u);
    shot(QStringLiteral("lor_panel_en"));

    // A failed reload keeps the figures and says so.
    server().script("GET", kLp1Lor, Answer::json(503, {{"message", "busy"}}), 1);
    click(find<QToolButton>(QStringLiteral("lorPanelRefresh")));
    ASSERT_TRUE(waitFor([&] { return !body()->isLoading(); }));
    EXPECT_EQ(body()->report()->totalOrders, 9);
    EXPECT_TRUE(body()->showsCachedLine());
    auto* cached = find<QLabel>(QStringLiteral("lorCachedLine"));
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->text(), QStringLiteral("Showing cached data; refresh failed."));
}

// From the keys: Space on the chart opens the panel, Escape closes it with the
// focus back on the chart, Enter opens it again; its refresh keeps the focus
// through the reload.
TEST_F(LorChartsTest, PanelFromTheKeys)
{
    const auto press = [](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    };
    // The panel's own reload after it opened has ended.
    const auto loaded = [&](std::size_t requests) {
        return waitFor([&] { return body() && lorRequests() == requests && !body()->isLoading(); });
    };
    LorChart* chart = chartOf(embeddedReport());
    window->activateWindow();
    chart->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&] { return chart->hasFocus(); }));
    press(Qt::Key_Space);
    ASSERT_TRUE(loaded(1));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return topRoute() == nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), chart);

    press(Qt::Key_Return);
    ASSERT_TRUE(loaded(2));
    advance(400);
    const auto refresh = [&] { return find<QToolButton>(QStringLiteral("lorPanelRefresh")); };
    ASSERT_NE(refresh(), nullptr);
    for (int i = 0; i < 8 && QApplication::focusWidget() != refresh(); ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), refresh());
    press(Qt::Key_Space);
    ASSERT_TRUE(loaded(3));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), refresh()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

TEST_F(LorChartsTest, FailedFirstLoadOffersRetry)
{
    server().script("GET", kLp1Lor, Answer::json(500, {{"message", "down"}}), 2);
    LorChart* chart = chartOf(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return chart->shown().unavailable; }));
    tap(chart);
    ASSERT_TRUE(waitFor([&] { return body() && body()->shown() == LorAnalyticsPanelBody::Shown::error; }));
    settle();
    auto* card = find<QWidget>(QStringLiteral("lorErrorCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->findChild<QLabel*>()->text().indexOf(QStringLiteral("Could not load the latest data.")), -1);
    click(find<QPushButton>(QStringLiteral("lorRetryButton")));
    ASSERT_TRUE(waitFor([&] { return body()->shown() != LorAnalyticsPanelBody::Shown::error && !body()->isLoading(); }));
    EXPECT_TRUE(body()->report().has_value());
    EXPECT_FALSE(body()->showsCachedLine());
}

// The mix bar over counts the platform sent out of the ordinary: done fills the
// start side and stops short of the end (cancelled there for two equal halves).
TEST_F(LorChartsTest, MixBarSharesOddCounts)
{
    struct Case {
        const char* row;
        bool cancelledAtEnd;
    } cases[] = {{"[9000000000000000000,9000000000000000000,0]", true}, {"[4,-3,1]", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        server().script("GET", kLp1Lor,
                        {.status = 200, .body = std::string(R"({"lor":{"totalOrders":5,"data":[)") + c.row + "]}}"}, 2);
        LorChart* chart = chartOf(std::nullopt);
        ASSERT_TRUE(waitFor([&] { return chart->shown().report != nullptr; }));
        tap(chart);
        ASSERT_TRUE(waitFor([&] { return body() && !body()->isLoading() && body()->report(); }));
        settle();
        auto* mix = find<QWidget>(QStringLiteral("lorMixBar"));
        ASSERT_NE(mix, nullptr);
        const QImage image = mix->grab().toImage();
        EXPECT_EQ(image.pixelColor(5, image.height() / 2).rgb(), lorStatusColor(0).rgb());
        const QRgb end = image.pixelColor(image.width() - 6, image.height() / 2).rgb();
        EXPECT_NE(end, lorStatusColor(0).rgb());
        if (c.cancelledAtEnd) {
            EXPECT_EQ(end, lorStatusColor(1).rgb());
        }
        topRoute()->dismiss();
        ASSERT_TRUE(waitFor([&] { return topRoute() == nullptr; }));
    }
}

TEST_F(LorChartsTest, PanelScreenshotsInEachLanguage)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        openScreen(1100, 760, language);
        server().script("GET", kLp1Lor, {.status = 200, .body = R"({"lor":{"totalOrders":31,"lastSync":"2025-03-10T08:00:00Z","lastItemDate":"2025-03-10","data":[[3,0,1],[5,1,2],[0,0,0],[7,2,1],[2,0,0],[4,3,1],[6,1,0],[1,0,2]]}})"}, 2);
        LorChart* chart = chartOf(std::nullopt);
        ASSERT_TRUE(waitFor([&] { return chart->shown().report != nullptr; }));
        tap(chart);
        ASSERT_TRUE(waitFor([&] { return body() && !body()->isLoading() && body()->report(); }));
        advance(400);
        // The mix bar starts with "done" on the start side, as its tiles do.
        auto* mix = find<QWidget>(QStringLiteral("lorMixBar"));
        ASSERT_NE(mix, nullptr);
        const QImage mixImage = mix->grab().toImage();
        const int startX = language == Language::ar ? mixImage.width() - 6 : 5;
        const int endX = language == Language::ar ? 5 : mixImage.width() - 6;
        EXPECT_EQ(mixImage.pixelColor(startX, mixImage.height() / 2).rgb(), lorStatusColor(0).rgb());
        EXPECT_NE(mixImage.pixelColor(endX, mixImage.height() / 2).rgb(), lorStatusColor(0).rgb());
        auto* bars = find<QWidget>(QStringLiteral("lorStackedBars"));
        ASSERT_NE(bars, nullptr);
        QTest::mouseMove(bars, QPoint(bars->width() * 7 / 16 + 11, bars->height() - 60));
        settle();
        shot(QStringLiteral("lor_panel_%1").arg(codeOf(language)));
        topRoute()->dismiss();
        advance(600);
    }
}

}  // namespace
}  // namespace selvo::ui
