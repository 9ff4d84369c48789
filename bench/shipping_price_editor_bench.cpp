// The shipping price editor on a price of 4 countries with 58 states each
// (696 rate fields), offscreen: the time to the first frame once the price has
// loaded, to open every country (its state rows made and painted), and to
// paint again after one field changes.

#include "bench/stand_in_bench.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_price_create_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    selvo::testing::StandInServer server;
    selvo::bench::startSignedIn(server);
    nlohmann::ordered_json prices = nlohmann::ordered_json::object();
    for (const char* country : {"DZ", "FR", "TN", "MA"})
        for (int state = 1; state <= 58; ++state)
            prices[country][std::to_string(state)] = {{"home", 400 + state}, {"desk", 250.5}, {"pickup", nullptr}};
    server.put("shipping_prices", {{"id", "sp-bench"}, {"createdAt", "2026-11-01T09:00:00.000Z"},
                                   {"updatedAt", "2026-11-01T09:00:00.000Z"}, {"metadata", nlohmann::ordered_json::object()},
                                   {"name", "Bench"}, {"storeId", "s1"}, {"status", "published"}, {"prices", prices}});
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        QWidget* view = selvo::ui::shipping_prices::createShippingPriceCreateView(
            QStringLiteral("s1"), QStringLiteral("sp-bench"), selvo::ui::sdkShippingPricesCalls(), nullptr);
        view->resize(1000, 800);
        view->show();
        selvo::bench::waitUntil([&] { return view->findChildren<QToolButton*>(QStringLiteral("countryToggle")).size() == 4; }, 10000);
        QApplication::processEvents();
        view->grab();
        const double firstFrame = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        for (QToolButton* toggle : view->findChildren<QToolButton*>(QStringLiteral("countryToggle")))
            toggle->click();
        QApplication::processEvents();
        view->grab();
        const double opened = double(clock.nsecsElapsed()) / 1e6;
        const auto fields = view->findChildren<QLineEdit*>(QStringLiteral("rate-home"));
        clock.restart();
        QTest::keyClick(fields.front(), Qt::Key_5);
        QApplication::processEvents();
        view->grab();
        const double rebuild = double(clock.nsecsElapsed()) / 1e6;
        std::printf("run %d: first frame %.1f ms (load included, countries closed), all 4 opened %.1f ms (%lld rate fields), "
                    "one field changed and painted %.2f ms\n",
                    run, firstFrame, opened, static_cast<long long>(fields.size()) * 3, rebuild);
        delete view;
        QApplication::processEvents();
    }
    return 0;
}
