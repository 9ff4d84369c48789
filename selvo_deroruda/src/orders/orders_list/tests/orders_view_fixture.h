// The orders screen opened against the stand-in server, shared by the screen tests.
#pragma once

#include "selvo/core/model/parse.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/screenshot.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/state/orders_bloc.h"
#include "selvo_deroruda/src/orders/state/orders_filter_bar.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter_dialog.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/order_form_view.h"
#include "selvo_deroruda/src/orders/orders_list/order_form_pane.h"
#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_p.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"
#include "testing/stand_in/stand_in_server.h"
#include "selvo/realtime/realtime.h"
#include "transmit_client/transmit.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::testing {

using nlohmann::ordered_json;
using selvo::testing::Answer;

// The courier filter's choices of the screen tests (the app hands down its registry's).
inline CourierFilterChoices testCourierChoices()
{
    return {{.service = {.key = "yalidine"},
             .name = QStringLiteral("Yalidine"),
             .localName = [](const i18n::Translations& t) { return t.ordersView().filters().deliveryServiceNames().yalidine(); },
             .chip = QColor(0xF4, 0x43, 0x36)},
            {.service = {.key = "procolis"},
             .name = QStringLiteral("Procolis"),
             .localName = [](const i18n::Translations& t) { return t.ordersView().filters().deliveryServiceNames().procolis(); },
             .chip = QColor(0x60, 0x7D, 0x8B)},
            {.service = {.key = "orderdz", .ownMark = true}, .name = QStringLiteral("OrderDZ"), .chip = QColor(0x21, 0x96, 0xF3)}};
}
using selvo::testing::StandInServer;

inline ordered_json orderJson(const std::string& id, const std::string& status, int minutesAgo = 5,
                       const std::string& phone = "0550 12-34-56", const std::string& store = "s1")
{
    const QString at = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo).toString(Qt::ISODateWithMs);
    return ordered_json{{"id", id},
                        {"createdAt", at.toStdString()},
                        {"updatedAt", at.toStdString()},
                        {"metadata", ordered_json::object()},
                        {"customerName", "Client " + id},
                        {"customerPhone", phone},
                        {"shippingState", "31"},
                        {"shippingCity", "3"},
                        {"items", ordered_json::array({{{"productId", "p100"}, {"productName", "Robe kabyle"},
                                                        {"variantPath", "Rouge/M"}, {"quantity", 1},
                                                        {"price", 6500}, {"discount", 0}}})},
                        {"subtotal", 6500},
                        {"shippingPrice", 600},
                        {"total", 7100},
                        {"calculatedTotal", 7100},
                        {"storeId", store},
                        {"status", status}};
}
class OrdersViewTest : public StoresFixture {
public:
    StandInServer& server() { return StoresTestEnv::server(); }
    bool fakePhotos = false;

    OrdersView* openOrders(int width, int height, Language language = Language::en,
                           orders_list::RoutePresets presets = {}, const std::string& storeId = "s1")
    {
        openScreen(width, height, language);
        if (fakePhotos) {
            // The demo product pictures, drawn here instead of fetched.
            auto* images = new FakeImageCache;
            const QColor colours[] = {QColor(0xC6, 0x28, 0x28), QColor(0x15, 0x65, 0xC0), QColor(0x2E, 0x7D, 0x32)};
            for (int n = 1; n <= 3; ++n) {
                QImage picture(120, 120, QImage::Format_ARGB32);
                picture.fill(colours[n - 1]);
                QPainter p(&picture);
                p.fillRect(QRect(30, 20, 60, 90), QColor(255, 255, 255, 160));
                images->insertImage(QStringLiteral("http://127.0.0.1:3333/api/v1/__pictures/u/products/product-%1.png").arg(n),
                                    picture);
            }
            scope->addHolder<ImageCache>(images);
        }
        const auto json = server().find("stores", storeId);
        stores->add(reraviri_stores_event::Set{parseModel<Store>(json->dump())});
        waitFor([&] { return stores->state().store.has_value(); });
        // The set-up's reset drops the hub's stream: a view opened before it is back would reload
        // page 1 on its return, over what a test has sent it.
        waitFor([] { return !sv.realtime.isSet() || sv.realtime->hub().status() == transmit::TransmitStatus::connected; },
                15000);
        if (presets.couriers.empty())
            presets.couriers = testCourierChoices();
        auto* view = static_cast<OrdersView*>(
            createOrdersView(QString::fromStdString(storeId), std::move(presets), makeOrdersBloc(), {}, window.get()));
        show(view);
        waitFor([&] { return server().requests("GET", "/orders").size() >= 1; });
        waitFor([&] { return view->bloc().state().status == FetchStatus::loaded; });
        // A state that follows the last render within a frame renders at the frame's end (wall
        // clock): the rows must hold the list before the clock moves, or their entrance never runs.
        waitFor([&] { return view->visibleOrders().has_value(); });
        settle();
        advance(700);  // rows grow in and enter
        return view;
    }

    // Adds the orders to the stand-in's (or replaces those of the same id).
    void seedOrders(const std::vector<ordered_json>& orders)
    {
        for (const auto& o : orders)
            server().put("orders", o);
    }

    // GET /orders answers 25 orders o3000 to o3024 of that status as page 1 of
    // `total`, and later pages empty after `later`.
    void routeFirstPageOf(const std::string& status, int total, std::chrono::milliseconds later = {})
    {
        std::vector<ordered_json> page;
        for (int i = 0; i < 25; ++i)
            page.push_back(orderJson("o30" + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(), status, 10 + i));
        server().route("GET", "/orders", [page, total, later](const selvo::testing::LoggedRequest& request)
                                             -> std::optional<Answer> {
            const std::vector<std::string> pages = request.queryValues("page");
            const int number = pages.empty() ? 1 : std::stoi(pages[0]);
            ordered_json data = ordered_json::array();
            if (number == 1)
                for (const auto& o : page)
                    data.push_back(o);
            Answer a =
                Answer::json(200, {{"data", data}, {"meta", {{"total", total}, {"currentPage", number}, {"perPage", 25}}}});
            a.delay = number == 1 ? std::chrono::milliseconds(0) : later;
            return a;
        });
    }

    bool subscribed(const std::string& channel, const std::string& action = "subscribe")
    {
        return waitFor([&] {
            for (const auto& call : server().hubCalls())
                if (call.channel == channel && call.action == action)
                    return true;
            return false;
        });
    }

    // Broadcasts until `arrived` holds: a stream that reconnects meanwhile misses a first send.
    bool deliver(const std::string& channel, const ordered_json& payload, const std::function<bool()>& arrived)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            server().broadcast(channel, payload);
            if (waitFor(arrived, 250))
                return true;
        }
        return false;
    }

    static std::vector<std::string> keysOf(const OrderRowsView* rows)
    {
        std::vector<std::string> keys;
        for (const QString& k : rows->shownKeys())
            keys.push_back(k.toStdString());
        return keys;
    }


    void tap(OrdersView* view, const std::string& id)
    {
        const auto r = view->rows()->partRect(id, OrderCardTarget::card);
        ASSERT_TRUE(r);
        QTest::mouseClick(view->rows()->viewport(), Qt::LeftButton, {}, QPoint(r->center().x(), r->top() + 60));
        advance(400);
    }
    // Taps the order and types "Mme " before its customer's name in its form: the field typed in.
    QLineEdit* typeBeforeTheCustomerName(OrdersView* view, const std::string& id)
    {
        tap(view, id);
        CreateOrUpdateOrderForm* form = view->formPane()->form();
        if (!form || !form->state().order())
            return nullptr;
        form->setSectionOpen(QStringLiteral("customer"), true);
        auto* name = form->findChild<QLineEdit*>(QStringLiteral("customerName"));
        if (!name)
            return nullptr;
        name->setFocus(Qt::TabFocusReason);
        name->setCursorPosition(0);
        QTest::keyClicks(name, QStringLiteral("Mme "));
        return name;
    }
};


class OrdersScreensTest : public OrdersViewTest {
public:
    OrdersScreensTest() { fakePhotos = true; }
};

}  // namespace selvo::ui::testing
