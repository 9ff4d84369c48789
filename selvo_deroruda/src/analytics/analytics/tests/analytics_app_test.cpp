// The analytics screens in the running application against the stand-in
// server: what they ask, what they show from scripted and computed answers,
// where their taps lead; screenshots in three languages with SCREENSHOT_DIR.
#include "selvo/core/change_notices.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/src/kit/algeria_map/render_algeria_map.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_cards.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_view.h"
#include "selvo_deroruda/src/analytics/analytics/leaderboard_view.h"
#include "selvo_deroruda/src/analytics/analytics/orders_map.h"
#include "selvo_deroruda/src/analytics/analytics/overview_chart.h"
#include "selvo_deroruda/src/analytics/analytics/product_report_view.h"
#include "selvo_deroruda/src/analytics/analytics/statistics_view.h"
#include "selvo_deroruda/src/analytics/analytics/status_pie.h"
#include "selvo_deroruda/src/analytics/analytics/store_overview.h"
#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/charts/line_chart.h"
#include "selvo_deroruda/src/kit/charts/pie_chart.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/shell/settings/settings_bloc.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_picker_content.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_time_button.h"
#include "testing/painted_texts.h"
#include "testing/pointer.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/screenshot.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace selvo::ui::testing {
namespace {

using selvo::testing::runTask;
using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

void pause(int ms)
{
    spinEventLoop(ms);
}

RootScope* scope()
{
    return AppFixture::application->scope();
}

ReraviriStoresBloc& stores()
{
    return *scope()->holder<ReraviriStoresBloc>();
}

void useLanguage(const char* code)
{
    auto* settings = scope()->holder<SettingsBloc>();
    settings->add(settings_event::SetLocale{QString::fromLatin1(code)});
    ASSERT_TRUE(waitUntil([&] { return scope()->language() == *i18n::localeFromCode(QString::fromLatin1(code)); }));
    pause(100);
}

void signInDemo()
{
    auto& auth = *scope()->holder<AuthBloc>();
    if (auth.state()->signedIn())
        return;
    auth.add(AuthSignin{"demo@selvo.dz", "demo1234"});
    ASSERT_TRUE(waitUntil([&] { return auth.state()->signedIn(); }));
}

void dismissPanels()
{
    for (auto* route : AppFixture::window->findChildren<Route*>())
        if (!route->isCompleted())
            route->dismiss();
    pause(300);
}

// Opens a location of store s1 through the router and waits for its screen.
template <typename T>
T* open(const QString& location, int width = 1280, int height = 800)
{
    signInDemo();
    AppFixture::window->resize(width, height);
    auto& router = *AppFixture::application->router();
    router.go(location);
    EXPECT_TRUE(AppFixture::landsOn(location, 8000)) << location.toStdString();
    T* view = nullptr;
    waitUntil([&] {
        for (auto* candidate : AppFixture::window->findChildren<T*>())
            if (candidate->isVisible())
                view = candidate;
        return view != nullptr;
    }, 8000);
    pause(600);
    dismissPanels();
    waitUntil([&] { return stores().state().store.has_value(); }, 5000);
    return view;
}

const DateTime kNow = DateTime::local(2025, 3, 15, 10, 30);
analytics::WallClock fixedNow()
{
    return [] { return kNow; };
}

// A widget of the test placed in the window, under the root scope.
template <typename T>
T* place(T* widget, int width = 1100, int height = 780)
{
    widget->setParent(AppFixture::window.get());
    widget->setGeometry(0, 0, width, height);
    widget->setAutoFillBackground(true);
    widget->show();
    widget->raise();
    return widget;
}

std::vector<selvo::testing::LoggedRequest> posts(const char* action)
{
    return AppFixture::server->requests("POST", std::string("/actions/analytics/") + action);
}

ordered_json timeline(int total, ordered_json counts)
{
    return {{"timeline", ordered_json::object()}, {"statusCounts", counts}, {"totalOrders", total},
            {"from", "a"}, {"to", "b"}, {"storeId", "s1"}, {"groupBy", "status"}, {"step", 86400}};
}

class AnalyticsApp : public AppFixture {
protected:
    void SetUp() override
    {
        server->clearLog();
        useLanguage("en");
    }
    void TearDown() override
    {
        for (auto* widget : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (widget->inherits("selvo::ui::analytics::StoreOverview") || widget->inherits("selvo::ui::analytics::AnalyticsView")
                || widget->inherits("selvo::ui::analytics::ProductReportView") || widget->inherits("selvo::ui::analytics::StatisticsView")
                || widget->inherits("selvo::ui::analytics::LeaderboardView"))
                delete widget;
        pause(50);
    }
};

TEST_F(AnalyticsApp, OverviewLoadsTheSummaryIntoTheHolderAndPeriodsSendPlainDates)
{
    auto* routed = open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    ASSERT_TRUE(routed);
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("GET", "/stores/s1/summary").empty(); }));
    const auto first = server->requests("GET", "/stores/s1/summary").front();
    EXPECT_TRUE(first.query.empty());  // the first request carries no period
    ASSERT_TRUE(waitUntil([] { return stores().state().summary.has_value(); }));
    // The pie shows what the holder holds: the store's orders, all time.
    EXPECT_EQ(stores().state().summary->orders.total, 82);
    EXPECT_FALSE(routed->pie()->showsNoData());

    server->clearLog();
    auto* overview = place(new analytics::StoreOverview(QStringLiteral("s1"), analytics::sdkAnalyticsCalls(), fixedNow()));
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("GET", "/stores/s1/summary").empty(); }));
    server->clearLog();
    overview->choosePeriod(analytics::OverviewPeriod::yesterday);
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("GET", "/stores/s1/summary").empty(); }));
    const auto request = server->requests("GET", "/stores/s1/summary").front();
    EXPECT_EQ(request.queryValues("from"), std::vector<std::string>{"2025-03-14 00:00:00.000"});
    EXPECT_EQ(request.queryValues("to"), std::vector<std::string>{"2025-03-15 00:00:00.000"});
    // A custom range ends at the last moment of its last day.
    server->clearLog();
    overview->applyPickedDays(QDate(2025, 3, 4), QDate(2025, 3, 18));
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("GET", "/stores/s1/summary").empty(); }));
    EXPECT_EQ(server->requests("GET", "/stores/s1/summary").front().queryValues("to"),
              std::vector<std::string>{"2025-03-18 23:59:59.999"});
}

// At a narrow window the overview's column fits the window in every language:
// nothing, the period button among them, stands past its edge.
TEST_F(AnalyticsApp, TheOverviewFitsANarrowWindowInEveryLanguage)
{
    for (const char* code : {"fr", "en", "ar"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        auto* overview = open<analytics::StoreOverview>(QStringLiteral("/stores/s1"), 460, 800);
        ASSERT_TRUE(overview);
        auto* scroll = overview->findChild<QScrollArea*>(QStringLiteral("overviewScroll"));
        ASSERT_TRUE(scroll && scroll->widget());
        auto* period = overview->findChild<QPushButton*>(QStringLiteral("periodButton"));
        ASSERT_TRUE(period);
        const auto wider = [&] {
            QStringList found;
            for (QWidget* w : scroll->widget()->findChildren<QWidget*>())
                if (w->isVisible() && w->minimumSizeHint().width() > scroll->viewport()->width())
                    found << w->objectName() + QStringLiteral("(") + QString::fromLatin1(w->metaObject()->className())
                                 + QStringLiteral(") ") + QString::number(w->minimumSizeHint().width());
            return found.join(u' ');
        };
        EXPECT_TRUE(waitUntil([&] {
            const QRect at(period->mapTo(scroll->viewport(), QPoint()), period->size());
            return scroll->widget()->width() <= scroll->viewport()->width() && scroll->viewport()->rect().contains(at);
        })) << scroll->widget()->width() << " in " << scroll->viewport()->width() << ": " << wider().toStdString();
        selvo::testing::saveScreenshot(AppFixture::window.get(), QStringLiteral("overview_narrow_") + QLatin1String(code));
    }
}

TEST_F(AnalyticsApp, OverviewPieSharesNoDataAndTaps)
{
    auto* overview = open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    ASSERT_TRUE(overview);
    ASSERT_TRUE(waitUntil([] { return stores().state().summary.has_value(); }));
    struct Case {
        ordered_json orders;
        bool noData;
        const char* pendingBadge;  // empty: none
    } cases[] = {
        {{{"total", 0}, {"draft", 0}, {"pending", 0}, {"review", 0}, {"processing", 0}, {"accepted", 0}, {"completed", 0}, {"cancelled", 0}},
         true, ""},
        {{{"total", 100}, {"draft", 1}, {"pending", 29}, {"review", 10}, {"processing", 20}, {"accepted", 20}, {"completed", 15}, {"cancelled", 5}},
         false, "(29) 29% pending"},
    };
    for (const auto& c : cases) {
        server->script("GET", "/stores/s1/summary", Answer::json(200, {{"orders", c.orders}}), 1);
        overview->choosePeriod(analytics::OverviewPeriod::today);
        ASSERT_TRUE(waitUntil([&] { return stores().state().summary->orders.total == c.orders["total"].get<int>(); }));
        pause(50);
        EXPECT_EQ(overview->pie()->showsNoData(), c.noData);
        const auto& sections = overview->pie()->pie()->sections();
        ASSERT_EQ(sections.size(), 7u);
        EXPECT_EQ(sections[1].badge.value_or(QString()), QString::fromUtf8(c.pendingBadge));
        EXPECT_TRUE(sections[0].badge.has_value());  // draft starts highlighted
        EXPECT_EQ(sections[0].radius, 50);
        if (c.noData) {
            EXPECT_EQ(overview->pie()->findChild<QLabel*>(QStringLiteral("messageText"))->text(), QStringLiteral("No data"));
        }
    }
    QTest::mouseClick(overview->pie()->tile(1), Qt::LeftButton);
    EXPECT_TRUE(AppFixture::landsOn(QStringLiteral("/stores/s1/orders?status=pending")));
    overview = open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    auto* carts = overview->findChild<QPushButton*>(QStringLiteral("linkAbandonedCarts"));
    ASSERT_TRUE(carts);
    carts->click();
    EXPECT_TRUE(AppFixture::landsOn(QStringLiteral("/stores/s1/orders?status=draft")));
}

// The overview's import tools card and its quick links, made once with the
// cards, follow a language switch while the overview stays shown.
TEST_F(AnalyticsApp, TheOverviewsImportCardAndQuickLinksFollowALanguageSwitch)
{
    useLanguage("en");
    auto* overview = open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    ASSERT_TRUE(overview);
    useLanguage("fr");
    const i18n::Translations& fr = RootScope::translationsOf(overview);
    const auto& import = fr.app().general().import();
    const auto& links = fr.app().dashboard().sections().overview().quickLinks();
    // A label inside `holder`, or beside it (a section's header) when `beside`.
    const auto labelsShow = [&](const char* holder, const QString& text, bool beside = false) {
        auto* box = overview->findChild<QWidget*>(QString::fromLatin1(holder));
        if (!box)
            return false;
        const QList<QLabel*> labels = (beside ? box->parentWidget() : box)->findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) { return label->text() == text; });
    };
    const auto buttonShows = [&](const char* name, const QString& text) {
        auto* button = overview->findChild<QPushButton*>(QString::fromLatin1(name));
        return button && button->text() == text;
    };
    EXPECT_TRUE(waitUntil([&] { return labelsShow("importToolsCard", import.importProducts()); }));
    EXPECT_TRUE(labelsShow("importToolsCard", import.selectPlatformDescription()));
    EXPECT_TRUE(labelsShow("quickLinksCard", links.quickLinks(), true));
    EXPECT_TRUE(buttonShows("linkAddProduct", links.addProduct()));
    EXPECT_TRUE(buttonShows("linkAbandonedCarts", links.abandonedCarts()));
    EXPECT_TRUE(buttonShows("linkChangeTheme", links.changeTheme()));
    EXPECT_TRUE(buttonShows("linkStoreSettings", links.storeSettings()));
    useLanguage("en");
}

// The status strip is one Tab stop whose arrows walk its tiles in reading
// order, the one reached scrolled into view; Enter opens that status as a
// click does. Each tile was a pointing hand that no key reached.
TEST_F(AnalyticsApp, TheStatusStripIsOneStopTheArrowsWalk)
{
    const struct {
        const char* language;
        Qt::Key onward;
        Qt::Key backward;
    } cases[] = {{"en", Qt::Key_Right, Qt::Key_Left}, {"ar", Qt::Key_Left, Qt::Key_Right}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        useLanguage(c.language);
        auto* overview = open<analytics::StoreOverview>(QStringLiteral("/stores/s1"), 460, 800);
        ASSERT_TRUE(overview);
        analytics::StatusPieView* pie = overview->pie();
        ASSERT_TRUE(waitUntil([&] { return pie->isVisible() && pie->tile(0)->isVisible(); }));
        const auto stops = [&] {
            QStringList names;
            for (int i = 0; i < 7; ++i)
                if (pie->tile(i)->focusPolicy() & Qt::TabFocus)
                    names << pie->tile(i)->objectName();
            return names;
        };
        EXPECT_EQ(stops(), QStringList{QStringLiteral("statusTile_draft")});
        pie->tile(0)->setFocus(Qt::TabFocusReason);
        auto* strip = pie->findChild<QWidget*>(QStringLiteral("statusStrip"));
        const auto seen = [&](const QWidget* tile) {
            const QRect box(tile->mapTo(strip, QPoint(0, 0)), tile->size());
            return strip->rect().contains(box);
        };
        for (int i = 1; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), c.onward);
            ASSERT_EQ(QApplication::focusWidget(), pie->tile(i)) << i;
            EXPECT_EQ(stops(), QStringList{pie->tile(i)->objectName()});
            EXPECT_TRUE(waitUntil([&] { return seen(pie->tile(i)); })) << i;
        }
        QTest::keyClick(QApplication::focusWidget(), c.onward);  // the row's end
        EXPECT_EQ(QApplication::focusWidget(), pie->tile(6));
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), c.backward);
        ASSERT_EQ(QApplication::focusWidget(), pie->tile(1));
        EXPECT_TRUE(waitUntil([&] { return seen(pie->tile(1)); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(AppFixture::landsOn(QStringLiteral("/stores/s1/orders?status=pending")));
    }
    useLanguage("en");
}

// The wide overview stands in two columns of cards: Tab reads the start one
// (the summary, the courier's card) to its end before the map, the pixel card
// and the links beside it, and Shift+Tab walks the same way back, in both
// directions of writing. Read row by row across both, Tab jumped from the
// summary to the map and back to the courier's card.
TEST_F(AnalyticsApp, TabReadsTheOverviewsColumnsEachToItsEnd)
{
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        auto* overview = open<analytics::StoreOverview>(QStringLiteral("/stores/s1"), 1400, 900);
        ASSERT_TRUE(overview);
        QWidget* cards = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            cards = overview->findChild<QWidget*>(QStringLiteral("overviewWide"));
            auto* courier = cards ? cards->findChild<QWidget*>(QStringLiteral("ecotrackSummaryOpen")) : nullptr;
            auto* links = cards ? cards->findChild<QWidget*>(QStringLiteral("linkStoreSettings")) : nullptr;
            return courier && courier->isVisible() && links && links->isVisible();
        }, 8000));
        pause(300);
        // The column a control stands in: 0 at the start side, 1 beside it.
        const bool rtl = QString::fromLatin1(language) == QLatin1String("ar");
        const auto columnOf = [&](const QWidget* w) {
            const bool left = w->mapTo(cards, w->rect().center()).x() < cards->width() / 2;
            return left != rtl ? 0 : 1;
        };
        QWidget* first = nullptr;
        for (QWidget* w : controlsInReadingOrder(overview))
            if (!first && cards->isAncestorOf(w))
                first = w;
        ASSERT_TRUE(first);
        ASSERT_EQ(columnOf(first), 0);
        // Walks while the focus stays in the cards; answers the last control reached.
        const auto walk = [&](Qt::Key key) {
            QStringList walked;
            std::vector<int> columns;
            QPointer<QWidget> reached;
            for (int i = 0; i < 40; ++i) {
                QWidget* focus = QApplication::focusWidget();
                if (!focus || !cards->isAncestorOf(focus))
                    break;
                reached = focus;
                walked << focus->objectName();
                columns.push_back(columnOf(focus));
                QTest::keyClick(focus, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            }
            // One change of column at most: each read to its end.
            int changes = 0;
            for (size_t i = 1; i < columns.size(); ++i)
                changes += columns[i] != columns[i - 1];
            EXPECT_EQ(changes, 1) << walked.join(QLatin1Char(' ')).toStdString();
            return reached;
        };
        first->setFocus(Qt::TabFocusReason);
        const QPointer<QWidget> last = walk(Qt::Key_Tab);
        ASSERT_TRUE(last);
        last->setFocus(Qt::TabFocusReason);
        walk(Qt::Key_Backtab);
    }
    useLanguage("en");
}

// The period menu's "Custom" opens the date sheet: Escape closes it asking
// nothing, a range applied asks for the summary of its days, to the last
// moment of its last day.
TEST_F(AnalyticsApp, OverviewCustomPeriodFromTheDateSheet)
{
    auto* overview = open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    ASSERT_TRUE(overview);
    ASSERT_TRUE(waitUntil([] { return stores().state().summary.has_value(); }));
    const auto sheet = [] {
        for (auto* content : AppFixture::window->findChildren<DateRangePickerContent*>())
            if (content->isVisible())
                return content;
        return static_cast<DateRangePickerContent*>(nullptr);
    };
    const auto chooseCustom = [&] {
        auto* button = overview->findChild<QPushButton*>(QStringLiteral("periodButton"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            menu = overview->findChild<QMenu*>(QStringLiteral("periodMenu"));
            return menu && menu->isVisible();
        }));
        QAction* custom = menu->actions().value(4);
        ASSERT_NE(custom, nullptr);
        EXPECT_EQ(custom->text(), QStringLiteral("Custom"));
        menu->close();
        custom->trigger();
        ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
        pause(400);
    };
    server->clearLog();
    chooseCustom();
    if (HasFatalFailure())
        return;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
    pause(300);
    EXPECT_TRUE(server->requests("GET", "/stores/s1/summary").empty());

    chooseCustom();
    if (HasFatalFailure())
        return;
    QTest::mouseClick(sheet()->findChild<QWidget*>(QStringLiteral("presetButton4")), Qt::LeftButton);
    QTest::mouseClick(sheet()->findChild<QPushButton*>(QStringLiteral("applyRangeButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("GET", "/stores/s1/summary").empty(); }));
    const auto request = server->requests("GET", "/stores/s1/summary").front();
    ASSERT_EQ(request.queryValues("to").size(), 1u);
    EXPECT_TRUE(request.queryValues("to")[0].ends_with("23:59:59.999")) << request.queryValues("to")[0];
    EXPECT_EQ(request.queryValues("from").size(), 1u);
    EXPECT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
}

// The analytics screen's custom range as the merchant reaches it: Add filter,
// the period, "Custom". The sheet starts on the last 30 days; Escape closes it
// asking nothing, the focus back on Add filter; Apply puts the one date chip
// of its days in place, and a load of it that fails says so and keeps the
// chip; opened again, the sheet starts on the days picked.
TEST_F(AnalyticsApp, AnalyticsCustomRangeFromAddFilter)
{
    auto* view = open<analytics::AnalyticsView>(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 8000));
    auto* add = view->findChild<QPushButton*>(QStringLiteral("addFilter"));
    ASSERT_TRUE(add);
    const auto sheet = [] {
        for (auto* content : AppFixture::window->findChildren<DateRangePickerContent*>())
            if (content->isVisible())
                return content;
        return static_cast<DateRangePickerContent*>(nullptr);
    };
    const auto dayShown = [&](const char* button) {
        auto* shown = sheet()->findChild<DateTimeButton*>(QString::fromLatin1(button));
        return shown ? shown->value() : QStringLiteral("<none>");
    };
    const auto openCustom = [&] {
        QTest::mouseClick(add, Qt::LeftButton);
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            menu = view->findChild<QMenu*>(QStringLiteral("addFilterMenu"));
            return menu && menu->isVisible();
        }));
        QAction* period = menu->findChild<QAction*>(QStringLiteral("addFilter_period"));
        ASSERT_TRUE(period);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(period).center());
        QWidget* custom = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (custom = window->findChild<QWidget*>(QStringLiteral("choice4"))) && custom->isVisible(); }));
        // The offscreen menu's pop-up leaves the window inactive: active again, as a desktop has it.
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
        pause(300);
        QTest::mouseClick(custom, Qt::LeftButton, {}, QPoint(custom->width() / 2, custom->height() / 2));
        ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
        pause(400);
    };
    const QDate today = QDate::currentDate();
    server->clearLog();
    openCustom();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(dayShown("startDateButton"), today.addDays(-30).toString(QStringLiteral("yyyy/MM/dd")));
    EXPECT_EQ(dayShown("endDateButton"), today.toString(QStringLiteral("yyyy/MM/dd")));
    // Its days: the last 365 up to today, the end no later than the present.
    QTest::mouseClick(sheet()->findChild<DateTimeButton*>(QStringLiteral("startDateButton")), Qt::LeftButton);
    QCalendarWidget* calendar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (calendar = window->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"))) && calendar->isVisible(); }));
    EXPECT_EQ(calendar->minimumDate(), today.addDays(-365));
    EXPECT_EQ(calendar->maximumDate(), today);
    QTest::keyClick(calendar, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !window->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar")); }));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr && QApplication::focusWidget() == add; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
    pause(300);
    EXPECT_TRUE(posts("getOrdersTimeline").empty());
    EXPECT_EQ(view->chips().size(), 1u);

    server->script("POST", "/actions/analytics/getOrdersTimeline", Answer::json(500, {{"message", "Timeline down"}}), 1);
    openCustom();
    if (HasFatalFailure())
        return;
    QTest::mouseClick(sheet()->findChild<QPushButton*>(QStringLiteral("applyRangeButton")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr && !view->isLoading() && !posts("getOrdersTimeline").empty(); }));
    ASSERT_EQ(view->chips().size(), 1u);
    EXPECT_EQ(view->chips().front().key, QStringLiteral("date_custom"));
    const QLocale english(QLocale::English);
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("chip_date_custom"))->findChild<QLabel*>(QStringLiteral("chipLabel"))->text(),
              english.toString(today.addDays(-30), QStringLiteral("MMM dd")) + QStringLiteral(" - ")
                  + english.toString(today, QStringLiteral("MMM dd")));
    const ordered_json body = posts("getOrdersTimeline").back().json();
    EXPECT_TRUE(body["from"].get<std::string>().starts_with(today.addDays(-30).toString(Qt::ISODate).toStdString() + "T00:00:00"));
    EXPECT_EQ(body["to"], today.toString(Qt::ISODate).toStdString() + "T23:59:59.999");
    ASSERT_TRUE(view->error());
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("analyticsError"))->isVisible());
    EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("analyticsErrorText"))->text().contains(QStringLiteral("Timeline down")))
        << view->findChild<QLabel*>(QStringLiteral("analyticsErrorText"))->text().toStdString();

    // A preset of the sheet reports at once: its days become the chip's.
    openCustom();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(dayShown("startDateButton"), today.addDays(-30).toString(QStringLiteral("yyyy/MM/dd")));
    QTest::mouseClick(sheet()->findChild<QWidget*>(QStringLiteral("presetButton0")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr && !view->isLoading(); }));
    ASSERT_EQ(view->chips().size(), 1u);
    EXPECT_EQ(view->chips().front().label,
              english.toString(today, QStringLiteral("MMM dd")) + QStringLiteral(" - ") + english.toString(today, QStringLiteral("MMM dd")));
    EXPECT_FALSE(view->error());
}

// The summary of the store switched to answers before the switch has ended
// (its shipping methods are slow): the card shows it once the store is current.
TEST_F(AnalyticsApp, ASummaryAnsweredBeforeTheSwitchEndsShowsOnceTheStoreIsCurrent)
{
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    ASSERT_TRUE(waitUntil([] { return stores().state().summary.has_value(); }));
    selvo::testing::AnswerGate gate;
    server->route("GET", "/shipping_methods", [held = gate.held()](const auto&) -> std::optional<Answer> {
        held.wait_for(std::chrono::seconds(30));
        return std::nullopt;
    });
    server->script("GET", "/stores/s2/summary",
                   Answer::json(200, {{"orders", {{"total", 9}, {"draft", 0}, {"pending", 9}, {"review", 0}, {"processing", 0},
                                                  {"accepted", 0}, {"completed", 0}, {"cancelled", 0}}}}),
                   1);
    AppFixture::application->router()->go(QStringLiteral("/stores/s2"));
    analytics::StoreOverview* overview = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto* candidate : AppFixture::window->findChildren<analytics::StoreOverview*>())
            if (candidate->storeId() == QStringLiteral("s2") && candidate->holdsWaitingSummary())
                overview = candidate;
        return overview != nullptr;
    }, 8000));
    EXPECT_NE(stores().state().store->id, "s2");
    gate.open();
    ASSERT_TRUE(waitUntil([] {
        const auto& state = stores().state();
        return state.store && state.store->id == "s2" && state.summary && state.summary->orders.total == 9;
    }, 8000));
    EXPECT_TRUE(waitUntil([&] { return overview->pie()->isVisible() && !overview->pie()->showsNoData(); }));
    EXPECT_FALSE(overview->holdsWaitingSummary());
}

// An order written elsewhere (another screen, a realtime event) loads the summary again.
TEST_F(AnalyticsApp, AnOrderWrittenElsewhereLoadsTheSummaryAgain)
{
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    // s1 current with its summary: the switch from the store an earlier test
    // left current may still be on its way, and s2's orders would then be its.
    // And this overview's own first read sent: the holder may still hold the
    // summary an earlier test read, and a first read reaching the server after
    // the log is cleared would count as the one the changes ask for.
    ASSERT_TRUE(waitUntil([] {
        const auto& state = stores().state();
        return state.store && state.store->id == "s1" && state.summary.has_value()
            && !AppFixture::server->requests("GET", "/stores/s1/summary").empty();
    }, 8000));
    server->clearLog();
    markChange(QStringLiteral("orders"), QStringLiteral("s2"), QStringLiteral("o1"), ChangeKind::updated);
    markChange(QStringLiteral("orders"), QStringLiteral("s1"), QStringLiteral("o1"), ChangeKind::updated);
    markChange(QStringLiteral("orders"), QStringLiteral("s1"), QStringLiteral("o2"), ChangeKind::created);
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("GET", "/stores/s1/summary").empty(); }));
    pause(300);
    EXPECT_EQ(server->requests("GET", "/stores/s1/summary").size(), 1u);
    EXPECT_TRUE(server->requests("GET", "/stores/s2/summary").empty());
}

TEST_F(AnalyticsApp, AnotherStoreNeverShowsTheHeldSummary)
{
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    ASSERT_TRUE(waitUntil([] { return stores().state().summary.has_value(); }));
    server->script("GET", "/stores/s2/summary", Answer{.status = 200, .body = "{\"orders\":{}}", .delay = std::chrono::milliseconds(800)});
    auto& router = *AppFixture::application->router();
    router.go(QStringLiteral("/stores/s2"));
    ASSERT_TRUE(waitUntil([] { return stores().state().store && stores().state().store->id == "s2"; }, 8000));
    EXPECT_FALSE(stores().state().summary.has_value());
    pause(1000);  // the malformed answer leaves the holder empty
    EXPECT_FALSE(stores().state().summary.has_value());
    // s2 names no country: the wide layout has no map (s1, in Algeria, has one).
    analytics::StoreOverview* overview = nullptr;
    waitUntil([&] {
        for (auto* candidate : AppFixture::window->findChildren<analytics::StoreOverview*>())
            if (candidate->isVisible() && candidate->isWide() && candidate->storeId() == QStringLiteral("s2"))
                overview = candidate;
        return overview != nullptr;
    });
    ASSERT_TRUE(overview);
    EXPECT_FALSE(overview->map());
    auto* back = open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    ASSERT_TRUE(waitUntil([&] { return back->map() != nullptr; }));
}

TEST_F(AnalyticsApp, OrdersLineNeedsTwoDates)
{
    signInDemo();
    struct Case {
        const char* body;
        bool notEnough;
    } cases[] = {
        {R"({"orders":{"2025-03-01":3}})", true},
        {R"({"orders":{"2025-03-02":"7","2025-03-01":2}})", false},
        {R"({"orders":{"2025-03-02":7.5,"2025-03-01":2}})", true},
    };
    for (const auto& c : cases) {
        server->script("GET", "/stores/s1/chart", Answer{.status = 200, .body = c.body}, 1);
        auto* chart = place(new analytics::StoreOrdersCountLineChart(QStringLiteral("s1"), analytics::sdkAnalyticsCalls()), 600, 250);
        ASSERT_TRUE(waitUntil([&] { return chart->answered(); })) << c.body;
        EXPECT_EQ(chart->showsNotEnoughData(), c.notEnough) << c.body;
        if (!c.notEnough) {
            ASSERT_EQ(chart->series().size(), 2u);
            EXPECT_EQ(chart->series().front().second, 2);  // date order
            EXPECT_EQ(chart->series().back().second, 7);
        }
        delete chart;
    }
}

TEST_F(AnalyticsApp, MapAsksForThirtyDaysShadesByCodeAndKeepsItsAnswer)
{
    signInDemo();
    server->script("POST", "/actions/analytics/getOrdersCountByField",
                   Answer::json(200, {{"counts", {{"5", 4}, {"16", 9}}}, {"total", 13}, {"field", "shipping_state"},
                                      {"storeId", "s1"}, {"limit", 60}, {"truncated", false}}), 1);
    auto* map = place(new analytics::OrdersDistributionMap({.storeId = QStringLiteral("s1")}, analytics::sdkAnalyticsCalls(), fixedNow()), 900, 320);
    ASSERT_TRUE(waitUntil([&] { return map->hasAnswer(); }));
    const ordered_json body = posts("getOrdersCountByField").back().json();
    EXPECT_EQ(body["from"], "2025-02-13T10:30:00.000");
    EXPECT_EQ(body["to"], "2025-03-15T10:30:00.000");
    EXPECT_EQ(body["field"], "shipping_state");
    EXPECT_FALSE(body.contains("status"));
    ASSERT_TRUE(map->list());
    EXPECT_EQ(map->list()->entries().front().key, "16");
    ASSERT_TRUE(waitUntil([&] { return map->map()->states() && !map->map()->states()->empty(); }, 5000));
    map->animateToState(QStringLiteral("5"));
    ASSERT_TRUE(map->map()->selectedState());
    EXPECT_EQ(map->map()->selectedState()->properties.ref, std::optional<std::string>("05"));
    // Tapping a list entry flies there too.
    const auto tiles = map->list()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(tiles.size(), 2u);
    QTest::mouseClick(tiles.front(), Qt::LeftButton);
    ASSERT_TRUE(map->map()->selectedState());
    EXPECT_EQ(map->map()->selectedState()->properties.ref, std::optional<std::string>("16"));

    // A failure keeps the last answer and says so; a new filter asks again.
    QStringList snacks;
    auto* queue = scope()->snackBars();
    const auto watch = QObject::connect(queue, &SnackBarQueue::currentChanged, [&] {
        if (QWidget* bar = queue->current())
            for (auto* label : bar->findChildren<QLabel*>())
                snacks << label->text();
    });
    server->script("POST", "/actions/analytics/getOrdersCountByField", Answer::json(500, {{"message", "boom"}}), 1);
    map->setInput({.storeId = QStringLiteral("s1"), .filter = analytics::OrderAnalyticsFilter{.status = QStringLiteral("pending")}});
    ASSERT_TRUE(waitUntil([&] { return !map->isLoading(); }));
    EXPECT_EQ(map->counts().at(QStringLiteral("16")), 9);
    EXPECT_EQ(posts("getOrdersCountByField").back().json()["status"], "pending");
    // Snack bars queue one at a time: earlier ones are sent off.
    ASSERT_TRUE(waitUntil([&] {
        if (!snacks.filter(QStringLiteral("Failed to load states data: ")).isEmpty())
            return true;
        if (AnimatedSnackBar* bar = queue->current())
            bar->startExit();
        return false;
    }, 6000));
    QObject::disconnect(watch);
    delete map;
}

// The painted tiles fill their chips and bars plain: the status tiles' share
// chip and the map list's bars were outlined in the pen of the text before them.
TEST_F(AnalyticsApp, PaintedChipsAndBarsCarryNoTextOutline)
{
    server->script("GET", "/stores/s1/summary",
                   Answer::json(200, {{"orders", {{"total", 100}, {"draft", 1}, {"pending", 29}, {"review", 10}, {"processing", 20},
                                                  {"accepted", 20}, {"completed", 15}, {"cancelled", 5}}}}), 1);
    auto* overview = open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    ASSERT_TRUE(overview);
    ASSERT_TRUE(waitUntil([&] { return overview->pie()->tile(1)->isVisible() && !overview->pie()->showsNoData(); }));
    server->script("POST", "/actions/analytics/getOrdersCountByField",
                   Answer::json(200, {{"counts", {{"5", 4}, {"16", 9}}}, {"total", 13}, {"field", "shipping_state"},
                                      {"storeId", "s1"}, {"limit", 60}, {"truncated", false}}), 1);
    auto* map = place(new analytics::OrdersDistributionMap({.storeId = QStringLiteral("s1")}, analytics::sdkAnalyticsCalls(), fixedNow()), 900, 320);
    ASSERT_TRUE(waitUntil([&] { return map->hasAnswer() && map->list(); }));
    for (QWidget* under : {static_cast<QWidget*>(overview->pie()), static_cast<QWidget*>(map->list())}) {
        bool seen = false;
        for (QWidget* widget : under->findChildren<QWidget*>()) {
            if (!widget->isVisible() || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget))
                continue;
            const std::vector<QRectF> outlined = selvo::testing::filledWithTextPenOf(widget);
            seen = seen || !selvo::testing::paintedTextsOf(widget).isEmpty();
            EXPECT_TRUE(outlined.empty()) << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " "
                                          << outlined.size() << " shapes";
        }
        EXPECT_TRUE(seen) << under->metaObject()->className();
    }
    delete map;
}

TEST_F(AnalyticsApp, AnalyticsOpensWithTheDefaultChipAndThreeRequests)
{
    auto* view = open<analytics::AnalyticsView>(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 8000));
    ASSERT_EQ(view->chips().size(), 1u);
    auto* chip = view->findChild<QWidget*>(QStringLiteral("chip_default_date"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->findChild<QLabel*>(QStringLiteral("chipLabel"))->text(), QStringLiteral("Last month"));
    EXPECT_FALSE(chip->findChild<QToolButton*>(QStringLiteral("chipDelete")));
    for (const char* action : {"getFinancialTimeline", "getOrdersTimeline", "getOrdersCountByField"}) {
        ASSERT_FALSE(posts(action).empty()) << action;
        const auto body = posts(action).front().json();
        const auto from = DateTime::parse(body["from"].get<std::string>());
        const auto to = DateTime::parse(body["to"].get<std::string>());
        EXPECT_EQ(to.microsecondsSinceEpoch() - from.microsecondsSinceEpoch(), 2'592'000LL * 1'000'000) << action;
    }
    EXPECT_FALSE(view->error());
}

// The screen's texts, those its charts paint among them (the pie's centre, the
// financial chart's tooltip), read in the window's language and follow a switch.
TEST_F(AnalyticsApp, AnalyticsTextsAndPaintedTextsFollowALanguageSwitch)
{
    signInDemo();
    useLanguage("fr");
    const ordered_json financial{{"revenues", {{"2025-03-04", 1500.0}}}, {"costs", {{"2025-03-04", 0}}},
                                 {"profits", ordered_json::object()}, {"orders", {{"2025-03-04", 3}}},
                                 {"totals", {{"revenues", 1500}, {"costs", 0}, {"profits", 1500}, {"orders", 3}}},
                                 {"from", "a"}, {"to", "b"}, {"storeId", "s1"}, {"step", 86400}};
    ASSERT_TRUE(open<analytics::StoreOverview>(QStringLiteral("/stores/s1")));  // a fresh analytics screen
    server->script("POST", "/actions/analytics/getFinancialTimeline", Answer::json(200, financial), 1);
    auto* view = open<analytics::AnalyticsView>(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(view);
    auto* pie = view->findChild<analytics::AnalyticsSummaryPie*>();
    auto* money = view->findChild<analytics::FinancialAnalyticsCard*>();
    ASSERT_TRUE(pie && money);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && pie->answer() && money->answer(); }, 8000));
    ASSERT_EQ(money->answer()->totals.revenues, 1500);
    const struct {
        const char* code;
        QString title;
        QString chip;
        QString centre;
        QString tip;
        QString revenue;
    } cases[] = {
        {"fr", "Analyses de la boutique", "Le mois dernier", "Tout", "Revenus\u202f: 1,500 DA\n2025-03-04", "1,500 DA"},
        {"en", "Store analytics", "Last month", "All", "Revenue: 1,500 DA\n2025-03-04", "1,500 DA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        useLanguage(c.code);
        EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("analyticsTitle"))->text(), c.title);
        EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("chip_default_date"))->findChild<QLabel*>(QStringLiteral("chipLabel"))->text(),
                  c.chip);
        EXPECT_EQ(pie->pie()->centreText(), c.centre);
        ASSERT_TRUE(money->chart()->data().tooltip);
        EXPECT_EQ(money->chart()->data().tooltip(0, 0).text, c.tip);
        EXPECT_EQ(money->findChild<QWidget*>(QStringLiteral("totalTile0"))->findChild<QLabel*>(QStringLiteral("totalValue"))->text(),
                  c.revenue);
    }
}

// The period and add-filter menus: a click opens one with its rows, a second
// click on the button closes it rather than showing another, and the next
// opening shows the same rows, not twice as many.
TEST_F(AnalyticsApp, AButtonsMenuClosesOnASecondClick)
{
    auto* view = open<analytics::AnalyticsView>(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(view);
    auto* overview = place(new analytics::StoreOverview(QStringLiteral("s1"), analytics::sdkAnalyticsCalls(), fixedNow()));
    const struct {
        QWidget* screen;
        const char* button;
        const char* menu;
        int rows;
    } cases[] = {{overview, "periodButton", "periodMenu", 5}, {view, "addFilter", "addFilterMenu", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* button = c.screen->findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_TRUE(button);
        const auto shownMenus = [&] {
            QList<QMenu*> out;
            for (QMenu* menu : c.screen->findChildren<QMenu*>(QString::fromLatin1(c.menu)))
                if (menu->isVisible())
                    out << menu;
            return out;
        };
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return shownMenus().size() == 1; }));
            EXPECT_EQ(shownMenus().front()->actions().size(), c.rows);
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_TRUE(waitUntil([&] { return shownMenus().isEmpty(); })) << shownMenus().size();
        }
    }
}

// Opened, the screen and its cards ask for each timeline and the counts once:
// the cards show the screen's answers, the map asks for its own counts.
TEST_F(AnalyticsApp, AnalyticsOpensWithOneRequestOfEach)
{
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    server->clearLog();
    auto* view = open<analytics::AnalyticsView>(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(view);
    auto* pie = view->findChild<analytics::AnalyticsSummaryPie*>();
    auto* financial = view->findChild<analytics::FinancialAnalyticsCard*>();
    auto* map = view->findChild<analytics::OrdersDistributionMap*>();
    ASSERT_TRUE(pie && financial && map);
    // Every fetcher has its answer: whatever it sent has reached the stand-in.
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && pie->answer() && financial->answer() && map->hasAnswer(); }, 8000));
    for (const char* action : {"getFinancialTimeline", "getOrdersTimeline", "getOrdersCountByField"})
        EXPECT_EQ(posts(action).size(), 1u) << action;
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("tileTotal"))->findChild<QLabel*>(QStringLiteral("summaryValue"))->text(),
              QString::number(pie->answer()->totalOrders));
    // The refresh asks for each timeline once more (the map again only if its
    // range moved with the clock).
    server->clearLog();
    QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("analyticsRefresh")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && !map->isLoading() && posts("getOrdersTimeline").size() == 1; }, 8000));
    EXPECT_EQ(posts("getFinancialTimeline").size(), 1u);
    EXPECT_LE(posts("getOrdersCountByField").size(), 1u);
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
}

TEST_F(AnalyticsApp, AnalyticsOfAnotherStoreWaitsForItToBeCurrent)
{
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    server->clearLog();
    auto* view = open<analytics::AnalyticsView>(QStringLiteral("/stores/s2/analytics"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && !posts("getOrdersTimeline").empty(); }, 8000));
    pause(300);
    for (const char* action : {"getFinancialTimeline", "getOrdersTimeline", "getOrdersCountByField"})
        for (const auto& request : posts(action))
            EXPECT_EQ(request.json()["storeId"], "s2") << action;
    EXPECT_FALSE(view->error());
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
}

TEST_F(AnalyticsApp, AnalyticsChipsSummaryAndFailures)
{
    signInDemo();
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    server->script("POST", "/actions/analytics/getOrdersTimeline",
                   Answer::json(200, timeline(8, {{"completed", 3}, {"cancelled", 1}, {"pending", 4}})), 1);
    auto* view = place(new analytics::AnalyticsView(QStringLiteral("s1"), analytics::sdkAnalyticsCalls(), fixedNow()));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 8000));
    const auto value = [&](const char* tile) {
        return view->findChild<QWidget*>(QString::fromLatin1(tile))->findChild<QLabel*>(QStringLiteral("summaryValue"))->text();
    };
    EXPECT_EQ(value("tileTotal"), "8");
    EXPECT_EQ(value("tileRate"), "37.5%");
    EXPECT_EQ(value("tileCompleted"), "3");
    EXPECT_EQ(value("tileCancelled"), "1");

    server->clearLog();
    view->applyCustomRange(QDate(2025, 3, 4), QDate(2025, 3, 18));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && !posts("getOrdersTimeline").empty(); }));
    ASSERT_EQ(view->chips().size(), 1u);
    EXPECT_EQ(view->chips().front().label, "Mar 04 - Mar 18");
    EXPECT_EQ(posts("getOrdersTimeline").back().json()["to"], "2025-03-18T23:59:59.999");

    // One chip per kind: the new status replaces the old; the same again asks nothing.
    view->applyStatusFilter(QStringLiteral("pending"));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    pause(300);
    server->clearLog();
    view->applyStatusFilter(QStringLiteral("pending"));
    pause(200);
    EXPECT_TRUE(posts("getOrdersTimeline").empty());
    view->applyStatusFilter(QStringLiteral("completed"));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    EXPECT_EQ(view->chips().size(), 2u);
    EXPECT_EQ(view->currentFilter().status, QStringLiteral("completed"));
    for (const auto& request : posts("getOrdersTimeline"))
        EXPECT_EQ(request.json()["status"], "completed");

    // A refresh with an unchanged day range does not refetch the cards.
    view->applyDateFilter(analytics::AnalyticsDateFilter::today);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    server->clearLog();
    runTask(view->loadData());
    EXPECT_EQ(posts("getOrdersTimeline").size(), 1u);  // the screen's, which the card shows
    EXPECT_TRUE(posts("getOrdersCountByField").empty());  // the map's own, unchanged: not asked again

    // A timeline failing shows the error card.
    server->script("POST", "/actions/analytics/getFinancialTimeline", Answer::json(500, {{"message", "down"}}), 1);
    runTask(view->loadData());
    ASSERT_TRUE(view->error());
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("analyticsError"))->isVisible());
    delete view;
}

// The add-filter choices are Tab stops: Enter on one applies it, as a click does.
TEST_F(AnalyticsApp, FilterChoicesAreReachedByTheKeyboard)
{
    signInDemo();
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    auto* view = place(new analytics::AnalyticsView(QStringLiteral("s1"), analytics::sdkAnalyticsCalls(), fixedNow()));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 8000));
    auto adding = view->addFilter(analytics::FilterType::status);
    QWidget* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        card = window->findChild<QWidget*>(QStringLiteral("choiceDialog"));
        return card && card->isVisible();
    }));
    QStringList walked;
    for (int i = 0; i < 12 && !(window->focusWidget() && window->focusWidget()->objectName() == QStringLiteral("choice2")); ++i) {
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window.get();
        QTest::keyClick(focus, Qt::Key_Tab);
        walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("-"));
    }
    ASSERT_TRUE(window->focusWidget() && window->focusWidget()->objectName() == QStringLiteral("choice2"))
        << walked.join(QLatin1Char(' ')).toStdString();
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return adding.isReady() && !view->isLoading(); }));
    EXPECT_EQ(view->currentFilter().status, QStringLiteral("review"));
    ASSERT_EQ(view->chips().size(), 2u);  // the default date chip and the status
    delete view;
}

// A choice dialog opened in French and left open while the merchant picks
// English reads as the same dialog opened in English: its title, its rows'
// titles and lines, its Cancel (they kept the language they opened in).
TEST_F(AnalyticsApp, ChoiceDialogsFollowALanguageSwitchWhileTheyShow)
{
    server->put("products", {{"id", "p1"}, {"createdAt", "2026-01-01T10:00:00.000Z"}, {"updatedAt", "2026-01-01T10:00:00.000Z"},
                             {"name", "Shoe"}, {"slug", "shoe"}, {"media", ordered_json::array()}, {"storeId", "s1"},
                             {"price", 900}, {"status", "published"}, {"type", "physical"}});
    signInDemo();
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    auto* view = place(new analytics::AnalyticsView(QStringLiteral("s1"), analytics::sdkAnalyticsCalls(), fixedNow()));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 8000));
    const auto shownDialog = [] {
        for (QWidget* card : window->findChildren<QWidget*>(QStringLiteral("choiceDialog")))
            if (card->isVisible())
                return card;
        return static_cast<QWidget*>(nullptr);
    };
    const auto textsOf = [](QWidget* card) {
        QStringList texts;
        for (const QLabel* label : card->findChildren<QLabel*>())
            texts << label->text();
        for (const QAbstractButton* button : card->findChildren<QAbstractButton*>())
            texts << button->text();
        return texts;
    };
    const auto opened = [&](analytics::FilterType kind, QStringList& texts) {
        useLanguage("fr");
        auto task = view->addFilter(kind);
        QWidget* card = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (card = shownDialog()) != nullptr; }));
        const QStringList french = textsOf(card);
        useLanguage("en");
        texts = textsOf(card);
        EXPECT_NE(texts.join(u'|'), french.join(u'|'));
        dismissPanels();
        ASSERT_TRUE(waitUntil([&] { return task.isReady() && !shownDialog(); }));
    };
    for (const analytics::FilterType kind :
         {analytics::FilterType::dateRange, analytics::FilterType::status, analytics::FilterType::confirmer,
          analytics::FilterType::product}) {
        SCOPED_TRACE(int(kind));
        QStringList switched;
        opened(kind, switched);
        auto task = view->addFilter(kind);
        QWidget* card = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (card = shownDialog()) != nullptr; }));
        EXPECT_EQ(switched.join(u'|'), textsOf(card).join(u'|'));
        dismissPanels();
        ASSERT_TRUE(waitUntil([&] { return task.isReady() && !shownDialog(); }));
    }
    delete view;
}

// Opened for s2 while s1 is still the current store (a switch on its way): the
// product filter lists s2's products, and s1's team is not offered as s2's.
TEST_F(AnalyticsApp, FiltersOfferTheScreensStoreWhileAnotherIsStillCurrent)
{
    signInDemo();
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    ASSERT_FALSE(stores().state().store->members.empty());
    auto* view = place(new analytics::AnalyticsView(QStringLiteral("s2"), analytics::sdkAnalyticsCalls(), fixedNow()));
    server->clearLog();
    auto products = view->addFilter(analytics::FilterType::product);
    ASSERT_TRUE(waitUntil([&] { return !server->requests("GET", "/products").empty(); }));
    EXPECT_EQ(server->requests("GET", "/products")[0].queryValues("store_id"), std::vector<std::string>{"s2"});
    ASSERT_TRUE(waitUntil([&] { return products.isReady() || window->findChild<QWidget*>(QStringLiteral("choiceDialog")); }));
    dismissPanels();
    ASSERT_TRUE(waitUntil([&] { return products.isReady(); }));

    auto team = view->addFilter(analytics::FilterType::confirmer);
    const bool offered = !waitUntil([&] { return team.isReady(); });
    dismissPanels();
    EXPECT_FALSE(offered) << "a choice of the other store's members opened";
    ASSERT_TRUE(waitUntil([&] { return team.isReady(); }));
    delete view;
}

// The product filter through its menu: picked again while the first list is
// on its way, one choice dialog opens, from the later list; Escape closes it
// adding nothing, Enter on a product adds its chip.
TEST_F(AnalyticsApp, TheProductFilterPickedTwiceOpensOneChoice)
{
    server->put("products", {{"id", "p1"}, {"createdAt", "2026-01-01T10:00:00.000Z"}, {"updatedAt", "2026-01-01T10:00:00.000Z"},
                             {"name", "Shoe"}, {"slug", "shoe"}, {"media", ordered_json::array()}, {"storeId", "s1"},
                             {"price", 900}, {"status", "published"}, {"type", "physical"}});
    auto* view = open<analytics::AnalyticsView>(QStringLiteral("/stores/s1/analytics"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 8000));
    const std::size_t chipsBefore = view->chips().size();
    auto* add = view->findChild<QPushButton*>(QStringLiteral("addFilter"));
    ASSERT_TRUE(add);
    selvo::testing::AnswerGate gate;
    server->route("GET", "/products", gate.holdThenPass());
    server->clearLog();
    const auto pickProduct = [&] {
        selvo::testing::clickAt(add, add->rect().center());
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            menu = view->findChild<QMenu*>(QStringLiteral("addFilterMenu"));
            return menu && menu->isVisible() && menu->actions().size() == 5;
        }));
        QAction* product = menu->actions().at(2);
        selvo::testing::clickAt(menu, menu->actionGeometry(product).center());
        ASSERT_TRUE(waitUntil([&] { return !menu->isVisible(); }));
    };
    pickProduct();
    ASSERT_TRUE(waitUntil([&] { return server->requests("GET", "/products").size() == 1; }));
    pickProduct();
    ASSERT_TRUE(waitUntil([&] { return server->requests("GET", "/products").size() == 2; }));
    gate.open();
    const auto shownChoices = [&] {
        int shown = 0;
        for (auto* card : window->findChildren<QWidget*>(QStringLiteral("choiceDialog")))
            if (card->isVisible())
                ++shown;
        return shown;
    };
    ASSERT_TRUE(waitUntil([&] { return shownChoices() > 0; }));
    spinEventLoop(400);  // the other list's answer has come meanwhile
    EXPECT_EQ(shownChoices(), 1);

    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shownChoices() == 0; }));
    EXPECT_EQ(view->chips().size(), chipsBefore);
    EXPECT_TRUE(waitUntil([&] { return window->focusWidget() == add; }))
        << (window->focusWidget() ? window->focusWidget()->objectName().toStdString() : "-");

    pickProduct();
    ASSERT_TRUE(waitUntil([&] { return shownChoices() == 1; }));
    auto* first = window->findChild<QWidget*>(QStringLiteral("choice0"));
    ASSERT_TRUE(first);
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return view->chips().size() == chipsBefore + 1 && shownChoices() == 0; }));
    EXPECT_EQ(view->currentFilter().productId, QStringLiteral("p1"));
}

TEST_F(AnalyticsApp, AnalyticsOvertakenAnswerIsDropped)
{
    signInDemo();
    open<analytics::StoreOverview>(QStringLiteral("/stores/s1"));
    server->script("POST", "/actions/analytics/getOrdersTimeline",
                   Answer{.status = 200, .body = timeline(99, {{"completed", 99}}).dump(), .delay = std::chrono::milliseconds(700)}, 1);
    auto* view = place(new analytics::AnalyticsView(QStringLiteral("s1"), analytics::sdkAnalyticsCalls(), fixedNow()));
    pause(100);
    server->script("POST", "/actions/analytics/getOrdersTimeline", Answer::json(200, timeline(2, {{"completed", 1}})));
    view->applyDateFilter(analytics::AnalyticsDateFilter::lastWeek);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, 8000));
    pause(900);  // the slow first answers arrive now
    auto* total = view->findChild<QWidget*>(QStringLiteral("tileTotal"));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->findChild<QLabel*>(QStringLiteral("summaryValue"))->text(), "2");
    delete view;
}

TEST_F(AnalyticsApp, FinancialCardLabelsAmountsAndEmptyRevenues)
{
    signInDemo();
    ordered_json revenues = ordered_json::object(), zero = ordered_json::object();
    for (int day = 4; day <= 13; ++day) {
        const std::string key = QStringLiteral("2025-03-%1").arg(day, 2, 10, QLatin1Char('0')).toStdString();
        revenues[key] = day == 4 ? 1500.0 : 100.0;
        zero[key] = 0;
    }
    const auto answer = [&](const ordered_json& r) {
        return ordered_json{{"revenues", r}, {"costs", zero}, {"profits", ordered_json::object()}, {"orders", zero},
                            {"totals", {{"revenues", 1500}, {"costs", 0}, {"profits", 1500}, {"orders", 1500}}},
                            {"from", "a"}, {"to", "b"}, {"storeId", "s1"}, {"step", 86400}};
    };
    server->script("POST", "/actions/analytics/getFinancialTimeline", Answer::json(200, answer(revenues)), 1);
    auto* card = place(new analytics::FinancialAnalyticsCard({.storeId = QStringLiteral("s1")}, analytics::sdkAnalyticsCalls(), fixedNow()), 900, 600);
    ASSERT_TRUE(waitUntil([&] { return card->answer().has_value(); }));
    // No dates in the filter: the last 7 days.
    const auto body = posts("getFinancialTimeline").back().json();
    EXPECT_EQ(body["from"], "2025-03-08T10:30:00.000");
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("totalTile0"))->findChild<QLabel*>(QStringLiteral("totalValue"))->text(),
              QStringLiteral("1,500 DA"));
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("totalTile3"))->findChild<QLabel*>(QStringLiteral("totalValue"))->text(), "1.5K");
    EXPECT_TRUE(card->totalsInRow());
    std::vector<QString> labels;
    auto bottom = card->chart()->data().bottomLabels();
    for (int i = 0; i < 10; ++i)
        if (const auto label = bottom(i))
            labels.push_back(*label);
    EXPECT_EQ(labels, (std::vector<QString>{"04/03", "06/03", "08/03", "10/03", "12/03"}));
    card->chart()->touchAt(QPointF(card->chart()->width() / 2.0, card->chart()->height() / 2.0));
    EXPECT_EQ(card->chart()->tooltipLines().size(), 3u);
    const auto tip = card->chart()->data().tooltip(0, 0);
    EXPECT_EQ(tip.text, QStringLiteral("Revenue: 1,500 DA\n2025-03-04"));
    card->resize(499, 600);
    pause(50);
    EXPECT_FALSE(card->totalsInRow());

    server->script("POST", "/actions/analytics/getFinancialTimeline", Answer::json(200, answer(ordered_json::object())), 1);
    runTask(card->fetch());
    EXPECT_TRUE(card->findChild<QWidget*>(QStringLiteral("financialNoData"))->isVisible());
    delete card;
}

// Large totals whose tiles do not fit side by side at 500 px: in a row the
// card could no longer narrow with its page (at 460 the analytics page ran
// past the window, its "Add filter" button cut off).
TEST_F(AnalyticsApp, FinancialTotalsTooWideForARowStackAndLetTheCardNarrow)
{
    signInDemo();
    const ordered_json totals{{"revenues", 1234567890}, {"costs", 987654321}, {"profits", 246913569}, {"orders", 1500}};
    server->script("POST", "/actions/analytics/getFinancialTimeline",
                   Answer::json(200, {{"revenues", ordered_json::object()}, {"costs", ordered_json::object()},
                                      {"profits", ordered_json::object()}, {"orders", ordered_json::object()},
                                      {"totals", totals}, {"from", "a"}, {"to", "b"}, {"storeId", "s1"}, {"step", 86400}}),
                   1);
    auto* card = place(new analytics::FinancialAnalyticsCard({.storeId = QStringLiteral("s1")}, analytics::sdkAnalyticsCalls(), fixedNow()), 1200, 600);
    ASSERT_TRUE(waitUntil([&] { return card->answer().has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return card->totalsInRow(); }));
    EXPECT_LE(card->minimumSizeHint().width(), 460);
    card->resize(520, 600);
    EXPECT_TRUE(waitUntil([&] { return !card->totalsInRow(); }));
    const auto tilesWhole = [card] {
        for (int i = 0; i < 4; ++i)
            if (const auto* tile = card->findChild<QWidget*>(QStringLiteral("totalTile%1").arg(i));
                tile->width() < tile->minimumSizeHint().width())
                return false;
        return true;
    };
    EXPECT_TRUE(waitUntil(tilesWhole));
    delete card;
}

TEST_F(AnalyticsApp, LeaderboardPodiumErrorsAndEmpty)
{
    auto* view = open<analytics::LeaderboardView>(QStringLiteral("/stores/s1/leaderboard"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    const auto first = server->requests("GET", "/stores/s1/leaderboard").front();
    EXPECT_EQ(first.queryValues("period"), std::vector<std::string>{"all"});
    // The seeded confirmers: three or more, so a podium of second, first, third.
    ASSERT_GE(view->items().size(), 3u);
    auto* podium = view->findChild<QWidget*>(QStringLiteral("podium"));
    ASSERT_TRUE(podium);
    // A name too wide for its spot is cut, whole in its tip (the fonts decide which).
    std::vector<QString> names;
    for (const char* spot : {"podium2", "podium1", "podium3"}) {
        auto* name = podium->findChild<QWidget*>(QString::fromLatin1(spot))->findChild<QLabel*>(QStringLiteral("podiumName"));
        if (!name->toolTip().isEmpty()) {
            EXPECT_TRUE(name->text().contains(QChar(0x2026))) << name->text().toStdString();
        }
        names.push_back(name->toolTip().isEmpty() ? name->text() : name->toolTip());
    }
    EXPECT_EQ(names, (std::vector<QString>{view->items()[1].name, view->items()[0].name, view->items()[2].name}));

    struct Case {
        const char* body;
        const char* shown;
    } cases[] = {// unreadable over the rows shown: the rows stay under the failure's line
                 {R"({"data":[]})", "leaderboardRefreshFailed"}, {R"([{"id":"u1","name":"A","xp":"10"}])", "leaderboardRefreshFailed"},
                 {"[]", "leaderboardEmpty"},
                 // with no rows to keep, the error takes their place
                 {R"({"data":[]})", "leaderboardError"}};
    for (const auto& c : cases) {
        server->script("GET", "/stores/s1/leaderboard", Answer{.status = 200, .body = c.body}, 1);
        runTask(view->load());
        pause(50);
        EXPECT_TRUE(view->findChild<QWidget*>(QString::fromLatin1(c.shown))) << c.body;
    }
    server->clearLog();
    view->choosePeriod(analytics::LeaderboardPeriod::all);  // the selected chip again
    pause(100);
    EXPECT_TRUE(server->requests("GET", "/stores/s1/leaderboard").empty());
    view->choosePeriod(analytics::LeaderboardPeriod::today);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    EXPECT_EQ(server->requests("GET", "/stores/s1/leaderboard").back().queryValues("period"), std::vector<std::string>{"today"});
}

// A refresh that fails keeps the period's ranking under a line saying why;
// a period whose first read fails shows no other period's ranking.
TEST_F(AnalyticsApp, ALeaderboardRefreshThatFailsKeepsThePeriodsRows)
{
    auto* view = open<analytics::LeaderboardView>(QStringLiteral("/stores/s1/leaderboard"));
    ASSERT_TRUE(view);
    view->choosePeriod(analytics::LeaderboardPeriod::all);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && !view->items().empty(); }));
    const QString firstCard = QStringLiteral("rankCard_") + view->items().front().id;

    server->script("GET", "/stores/s1/leaderboard", Answer::json(500, {{"message", "Ranking is being rebuilt"}}), 1);
    QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("leaderboardRefresh")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && view->error(); }));
    auto* failed = view->findChild<RefreshFailedLine*>(QStringLiteral("leaderboardRefreshFailed"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->why(), QStringLiteral("Ranking is being rebuilt"));
    EXPECT_TRUE(view->findChild<QWidget*>(firstCard));
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("leaderboardError")));

    // Retry on the line reads again and drops it.
    QTest::mouseClick(failed->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && !view->error(); }));
    EXPECT_FALSE(view->findChild<RefreshFailedLine*>(QStringLiteral("leaderboardRefreshFailed")));
    EXPECT_TRUE(view->findChild<QWidget*>(firstCard));

    server->script("GET", "/stores/s1/leaderboard", Answer::json(500, {{"message", "Ranking is being rebuilt"}}), 1);
    view->choosePeriod(analytics::LeaderboardPeriod::today);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading() && view->error(); }));
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("leaderboardError")));
    EXPECT_FALSE(view->findChild<QWidget*>(firstCard));
    EXPECT_FALSE(view->findChild<RefreshFailedLine*>(QStringLiteral("leaderboardRefreshFailed")));
}

// A report that fails to load says so, with its title and Retry, in the window's language.
TEST_F(AnalyticsApp, ProductReportFailureSpeaksTheWindowsLanguage)
{
    struct Case {
        const char* code;
        QString title;
        QString error;
        QString retry;
    } cases[] = {
        {"ar", QStringLiteral("تقرير المنتج"), QStringLiteral("فشل تحميل التقرير: "), QStringLiteral("إعادة المحاولة")},
        {"fr", QStringLiteral("Rapport produit"), QStringLiteral("Échec du chargement du rapport : "), QStringLiteral("Réessayer")},
        {"en", QStringLiteral("Product Report"), QStringLiteral("Failed to load report: "), QStringLiteral("Retry")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        useLanguage(c.code);
        ASSERT_TRUE(open<analytics::StoreOverview>(QStringLiteral("/stores/s1")));  // a fresh report each time
        server->script("GET", "/stores/s1/products/p1/report", Answer{.status = 200, .body = R"({"today":{}})"}, 1);
        auto* view = open<analytics::ProductReportView>(QStringLiteral("/stores/s1/products/p1/report"));
        ASSERT_TRUE(view);
        ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
        ASSERT_TRUE(view->error());
        EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("reportTitle"))->text(), c.title);
        auto* error = view->findChild<QLabel*>(QStringLiteral("reportError"));
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->text().startsWith(c.error)) << error->text().toStdString();
        EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("reportRetry"))->text(), c.retry);
    }
    useLanguage("en");
    ASSERT_TRUE(open<analytics::StoreOverview>(QStringLiteral("/stores/s1")));
}

TEST_F(AnalyticsApp, ProductReportLoadsFailsAndPlaysOnTheScopeClock)
{
    auto* view = open<analytics::ProductReportView>(QStringLiteral("/stores/s1/products/p1/report"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    EXPECT_TRUE(view->hasReport());
    EXPECT_FALSE(view->error());
    EXPECT_FALSE(server->requests("GET", "/stores/s1/products/p1/report").empty());
    // "alltime" says the report has none rather than adding windows up.
    view->selectRange(QStringLiteral("alltime"));
    pause(50);
    EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("noAllTime")));

    server->script("GET", "/stores/s1/products/p1/report", Answer{.status = 200, .body = R"({"today":{}})"}, 1);
    runTask(view->fetchReport());
    ASSERT_TRUE(view->error());
    EXPECT_TRUE(view->error()->startsWith(QStringLiteral("Failed to load report: ")));

    ManualClock clock;
    scope()->setClock(&clock);
    auto* played = place(new analytics::ProductReportView(QStringLiteral("s1"), QStringLiteral("p1"), analytics::sdkAnalyticsCalls()));
    ASSERT_TRUE(waitUntil([&] { return played->hasReport() && !played->isLoading(); }));
    played->startPlayback();
    played->startPlayback();  // no second timer
    const std::vector<std::pair<int, const char*>> steps{{2, "yesterday"}, {4, "week"}, {6, "month"}, {8, "alltime"}, {10, "today"}};
    int at = 0;
    for (const auto& [second, range] : steps) {
        clock.advance(milliseconds((second - at) * 1000));
        at = second;
        EXPECT_EQ(played->selectedRange(), QString::fromLatin1(range)) << second;
    }
    EXPECT_FALSE(played->isPlaying());
    clock.advance(milliseconds(4000));
    EXPECT_EQ(played->selectedRange(), "today");
    pause(50);
    EXPECT_EQ(played->findChildren<QWidget*>(QStringLiteral("statCard")).size(), 4u);
    // A range chosen while playing: the next tick steps on from it.
    played->startPlayback();
    clock.advance(milliseconds(2000));
    EXPECT_EQ(played->selectedRange(), "yesterday");
    played->selectRange(QStringLiteral("week"));
    clock.advance(milliseconds(2000));
    EXPECT_EQ(played->selectedRange(), "month");
    // Closed while playing: its timer goes with it.
    delete played;
    clock.advance(milliseconds(4000));
    EXPECT_EQ(clock.pendingTimers(), 0u);
    scope()->setClock(nullptr);
}

// The timeline's slider, dragged across and stepped with the keys, as a user
// moves it: the report follows to where it ends, the slider keeps the focus.
TEST_F(AnalyticsApp, ProductReportTimelineFollowsTheSliderDraggedOrKeyed)
{
    auto* view = place(new analytics::ProductReportView(QStringLiteral("s1"), QStringLiteral("p1"), analytics::sdkAnalyticsCalls()));
    ASSERT_TRUE(waitUntil([&] { return view->hasReport() && !view->isLoading(); }));
    const auto slider = [&] {
        for (auto* candidate : view->findChildren<QSlider*>(QStringLiteral("rangeSlider")))
            if (candidate->isVisible())
                return candidate;
        return static_cast<QSlider*>(nullptr);
    };
    ASSERT_TRUE(waitUntil([&] { return slider() != nullptr; }));
    ASSERT_EQ(view->selectedRange(), "today");
    QStyleOptionSlider option;
    option.initFrom(slider());
    option.orientation = Qt::Horizontal;
    option.minimum = slider()->minimum();
    option.maximum = slider()->maximum();
    option.sliderPosition = option.sliderValue = slider()->value();
    const QRect handle = slider()->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider());
    // Through the window, as the system delivers a hand's drag, the event
    // loop running between the moves.
    QSlider* dragged = slider();
    QWindow* surface = window->windowHandle();
    ASSERT_TRUE(surface);
    const QPoint origin = dragged->mapTo(window.get(), QPoint(0, 0));
    const QPoint from = origin + handle.center();
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
    pause(5);
    const int end = origin.x() + dragged->width() - 2;
    for (int x = from.x(); x <= end; x += 8) {
        QTest::mouseMove(surface, QPoint(x, from.y()));
        pause(5);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, QPoint(end, from.y()));
    EXPECT_TRUE(waitUntil([&] { return view->selectedRange() == QStringLiteral("alltime"); }, 2000)) << view->selectedRange().toStdString();
    EXPECT_TRUE(view->findChild<QLabel*>(QStringLiteral("noAllTime")));
    ASSERT_TRUE(waitUntil([&] { return slider() != nullptr; }));
    EXPECT_EQ(slider()->value(), 4);

    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
    slider()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == slider(); }));
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Left);
        pause(5);
    }
    EXPECT_TRUE(waitUntil([&] { return view->selectedRange() == QStringLiteral("yesterday"); }, 2000)) << view->selectedRange().toStdString();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == slider(); }, 2000));
    EXPECT_EQ(slider()->value(), 1);
    EXPECT_EQ(view->findChildren<QWidget*>(QStringLiteral("statCard")).size(), 4u);
}

// The screens' side-by-side rows read from the start side: in Arabic their
// first part (the revenue tile, the map) stands on the right. They were set
// right to left by hand, which Qt mirrors once more into left to right.
TEST_F(AnalyticsApp, WideRowsStartOnTheReadingSide)
{
    signInDemo();
    const auto centreX = [](const QWidget* widget) {
        return widget->mapTo(widget->window(), widget->rect().center()).x();
    };
    for (const char* code : {"ar", "en"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        const bool rtl = std::string(code) == "ar";
        // first before second in reading order
        const auto readsFirst = [&](const QWidget* first, const QWidget* second) {
            return rtl ? centreX(first) > centreX(second) : centreX(first) < centreX(second);
        };

        auto* card = place(new analytics::FinancialAnalyticsCard({.storeId = QStringLiteral("s1")}, analytics::sdkAnalyticsCalls(), fixedNow()), 900, 600);
        ASSERT_TRUE(waitUntil([&] { return card->answer().has_value() && card->totalsInRow(); }));
        EXPECT_TRUE(readsFirst(card->findChild<QWidget*>(QStringLiteral("totalTile0")),
                               card->findChild<QWidget*>(QStringLiteral("totalTile1"))));
        delete card;

        server->script("POST", "/actions/analytics/getOrdersCountByField",
                       Answer::json(200, {{"counts", {{"5", 4}, {"16", 9}}}, {"total", 13}, {"field", "shipping_state"},
                                          {"storeId", "s1"}, {"limit", 60}, {"truncated", false}}), 1);
        auto* map = place(new analytics::OrdersDistributionMap({.storeId = QStringLiteral("s1")}, analytics::sdkAnalyticsCalls(), fixedNow()), 900, 320);
        ASSERT_TRUE(waitUntil([&] { return map->hasAnswer() && map->list() && map->list()->isVisible(); }));
        EXPECT_TRUE(readsFirst(map->map(), map->list()));
        delete map;

        auto* statistics = open<analytics::StatisticsView>(QStringLiteral("/stores/s1/statistics"), 1280);
        ASSERT_TRUE(statistics);
        ASSERT_TRUE(waitUntil([&] { return statistics->isSideBySide(); }));
        EXPECT_TRUE(readsFirst(statistics->findChild<QWidget*>(QStringLiteral("statisticsMap")),
                               statistics->findChild<QWidget*>(QStringLiteral("metricsColumn"))));
    }
    useLanguage("en");
}

TEST_F(AnalyticsApp, StatisticsAsksNothingLaysOutByWindowAndSaysNoData)
{
    server->clearLog();
    auto* view = open<analytics::StatisticsView>(QStringLiteral("/stores/s1/statistics"), 1199);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->isSideBySide());
    AppFixture::window->resize(1200, 800);
    pause(100);
    EXPECT_TRUE(view->isSideBySide());
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("selectStatePrompt")));
    view->selectState(QStringLiteral("Oran"));
    pause(50);
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("selectedState"))->text(), "Selected State: Oran");
    EXPECT_EQ(view->findChildren<QLabel*>(QStringLiteral("noStatistics")).size(), 3u);  // insights collapsed
    view->toggleInsights();
    view->selectState(QStringLiteral("Alger"));
    pause(50);
    EXPECT_TRUE(view->insightsExpanded());
    EXPECT_EQ(view->findChildren<QLabel*>(QStringLiteral("noStatistics")).size(), 4u);
    for (const auto& request : server->requests())
        EXPECT_EQ(request.path.find("statistic"), std::string::npos) << request.path;
}

// Screenshots of every screen in the three languages (SCREENSHOT_DIR).
TEST_F(AnalyticsApp, GalleryScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        const QString suffix = QStringLiteral("_") + QLatin1String(language);
        const auto shoot = [&](const QString& name) { selvo::testing::saveScreenshot(AppFixture::window.get(), name + suffix); };
        open<analytics::StoreOverview>(QStringLiteral("/stores/s1"), 1280, 900);
        pause(1500);
        shoot(QStringLiteral("overview_wide"));
        AppFixture::window->resize(460, 900);
        pause(1500);
        shoot(QStringLiteral("overview_narrow"));
        auto* view = open<analytics::AnalyticsView>(QStringLiteral("/stores/s1/analytics"), 1280, 1400);
        waitUntil([&] { return view && !view->isLoading(); }, 8000);
        pause(1500);
        shoot(QStringLiteral("analytics"));
        // The wilaya ranking beside the map, at its start and scrolled to its end.
        if (auto* map = view->findChild<analytics::OrdersDistributionMap*>()) {
            selvo::testing::saveScreenshot(map, QStringLiteral("analytics_map") + suffix);
            if (auto* ranking = map->findChild<ScrollableArea*>()) {
                for (int i = 0; i < 10 && ranking->arrowVisible(ArrowDirection::bottom); ++i) {
                    ranking->press(ArrowDirection::bottom);
                    pause(300);
                }
                selvo::testing::saveScreenshot(map, QStringLiteral("analytics_map_end") + suffix);
            }
        }
        for (const auto& [kind, name] : {std::pair{analytics::FilterType::dateRange, "analytics_period_dialog"},
                                         std::pair{analytics::FilterType::status, "analytics_status_dialog"},
                                         std::pair{analytics::FilterType::confirmer, "analytics_confirmer_dialog"}}) {
            view->addFilter(kind);  // completes when the dialog closes
            pause(600);
            shoot(QString::fromLatin1(name));
            dismissPanels();
        }
        open<analytics::LeaderboardView>(QStringLiteral("/stores/s1/leaderboard"), 1280, 900);
        pause(800);
        shoot(QStringLiteral("leaderboard"));
        open<analytics::ProductReportView>(QStringLiteral("/stores/s1/products/p1/report"), 1280, 1100);
        pause(1200);
        shoot(QStringLiteral("product_report"));
        auto* statistics = open<analytics::StatisticsView>(QStringLiteral("/stores/s1/statistics"), 1280, 900);
        statistics->selectState(QStringLiteral("Oran"));
        pause(800);
        shoot(QStringLiteral("statistics"));
    }
    useLanguage("en");
}

}  // namespace
}  // namespace selvo::ui::testing
