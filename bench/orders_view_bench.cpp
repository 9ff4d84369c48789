// The orders list on 10,000 held orders, offscreen: a filter change, a search
// keystroke and a re-sort (separators and keys rebuilt), each with the
// visible rows painted; a realtime "updated" and "created" payload read,
// applied and drawn; a burst of 1,000 realtime events; the resident cost per held order; the viewport's child
// count while scrolling; a keystroke in the toolbar's search field and a
// choice in its status menu, each through the toolbar with the rows and the
// bar rebuilt and painted. Prints medians in milliseconds.
#include "selvo/core/json.h"
#include "selvo/core/model/parse.h"
#include "selvo/realtime/realtime_crud_event.h"
#include "selvo_deroruda/src/orders/state/orders_state.h"
#include "selvo_deroruda/src/orders/orders_list/order_columns.h"
#include "selvo_deroruda/src/orders/orders_list/order_rows_view.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_rules.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/kit/core/frame_coalescer.h"
#include "selvo_deroruda/src/orders/state/orders_filter_button.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/orders_toolbar.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace selvo;
using namespace selvo::ui;
using Clock = std::chrono::steady_clock;

nlohmann::ordered_json benchOrder(int n)
{
    static const char* statuses[] = {"pending", "review", "accepted", "processing", "completed", "cancelled", "draft"};
    static const char* names[] = {"Amina Haddad", "Yacine Benali", "Sara Meziane", "Karim Oukaci", "Lina Bouzid"};
    const QDateTime at = QDateTime(QDate(2026, 12, 15), QTime(23, 0), Qt::UTC).addSecs(-qint64(n) * 1700);
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int k = 0; k <= n % 3; ++k)
        items.push_back({{"productId", "p10" + std::to_string(k)}, {"productName", k ? "Burnous brodé" : "Robe kabyle"},
                         {"variantPath", "Rouge/M"}, {"quantity", 1 + k}, {"price", 6500}, {"discount", 0}});
    return {{"id", "o" + std::to_string(100000 + n)},
            {"createdAt", at.toString(Qt::ISODateWithMs).toStdString()},
            {"updatedAt", at.toString(Qt::ISODateWithMs).toStdString()},
            {"metadata", {{"note", n % 9 == 0 ? "appeler après 18h" : ""}}},
            {"customerName", names[n % 5]},
            {"customerPhone", "0550" + std::to_string(200000 + n)},
            {"shippingAddress", std::to_string(n % 90) + " boulevard Zighoud Youcef"},
            {"shippingState", std::to_string(1 + n % 58)},
            {"shippingCity", std::to_string(1 + n % 7)},
            {"shippingCountry", "DZ"},
            {"items", items},
            {"subtotal", 6500},
            {"shippingPrice", 500 + n % 4 * 100},
            {"total", 7000 + n % 13 * 250},
            {"calculatedTotal", 7000},
            {"storeId", "s1"},
            {"source", n % 2 ? "meta" : "tiktok"},
            {"confirmerId", n % 4 ? nlohmann::ordered_json("u1") : nlohmann::ordered_json()},
            {"status", statuses[n % 7]}};
}

double medianMs(int runs, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The same on the main thread's CPU clock: what the step itself costs, apart
// from waits in the offscreen platform's buffer flush.
double medianCpuMs(int runs, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        timespec a{}, b{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        step();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        times.push_back(double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const std::size_t heapBefore = mallinfo2().uordblks;
    OrderRefs held;
    held.reserve(10000);
    for (int i = 0; i < 10000; ++i)
        held.push_back(std::make_shared<const Order>(parseModel<Order>(benchOrder(i).dump())));

    OrderRowsView rows({});
    rows.resize(1280, 800);
    rows.show();
    auto env = std::make_shared<OrderColumnsEnv>();
    env->currencySymbol = QStringLiteral("دج");
    env->firstWidth = env->liveWidth = 1280;
    env->now = QDateTime(QDate(2026, 12, 16), QTime(9, 0));
    rows.setColumns(orderListColumns(orders_list::activeOrderColumns(1280), env), orderCellsHeight(*env));
    const i18n::Translations& texts = ordersTexts(&rows);
    const DateSeparatorTexts separators = DateSeparatorTexts::of(texts);
    const QDate today(2026, 12, 16);

    OrderListFilters filters;
    QString search;
    const auto show = [&](const OrderRefs& orders) {
        const OrderRefs visible = orders_list::visibleOrders(orders, filters, search, std::string("u1"), {});
        rows.setTarget(buildOrdersWithDateSeparators(visible, today, separators));
        rows.viewport()->repaint();
    };
    show(held);
    const std::size_t heapAfter = mallinfo2().uordblks;
    std::printf("resident per held order (order, rows, heights): %.0f bytes\n",
                double(heapAfter - heapBefore) / 10000.0);

    const int children = int(rows.viewport()->children().size());
    for (int i = 0; i < 20; ++i) {
        rows.verticalScrollBar()->setValue(rows.verticalScrollBar()->maximum() * i / 20);
        rows.viewport()->repaint();
    }
    std::printf("viewport children: %d before scrolling, %d after\n", children, int(rows.viewport()->children().size()));

    int flip = 0;
    std::printf("filter change (status), painted: %.2f ms\n", medianMs(21, [&] {
                    filters.status = (flip++ % 2) ? std::optional<OrderStatus>(OrderStatus::completed) : std::nullopt;
                    show(held);
                }));
    filters.status.reset();
    std::printf("search keystroke, painted: %.2f ms\n", medianMs(21, [&] {
                    search = (flip++ % 2) ? QStringLiteral("ben") : QStringLiteral("be");
                    show(held);
                }));
    search.clear();
    OrderRefs sorted = held;
    std::printf("re-sort of the rows, painted: %.2f ms\n", medianMs(21, [&] {
                    std::reverse(sorted.begin(), sorted.end());
                    show(sorted);
                }));

    std::optional<OrderRefs> state = held;
    int created = 0;
    const auto live = [&](const std::string& event, nlohmann::ordered_json data) {
        const std::string text = nlohmann::ordered_json{{"event", event}, {"data", std::move(data)}}.dump();
        const Json payload = Json(nlohmann::ordered_json::parse(text));
        const RealtimeCrudEvent e = RealtimeCrudEvent::fromJson(payload);
        state = upsertOrder(state, std::make_shared<const Order>(modelFromJson<Order>(e.data)));
        show(*state);
    };
    std::printf("realtime updated, read+applied+painted: %.2f ms\n", medianMs(21, [&] {
                    nlohmann::ordered_json o = benchOrder(5);
                    o["status"] = (flip++ % 2) ? "completed" : "review";
                    live("updated", std::move(o));
                }));
    std::printf("realtime created, read+applied+painted: %.2f ms\n",
                medianMs(21, [&] { live("created", benchOrder(20000 + created++)); }));

    // A burst of 1,000 realtime events (800 created, 200 updated), each queued
    // on the event loop as the stream delivers them, applied as it comes, with
    // the list rendered through the screen's once-a-frame coalescer.
    {
        std::vector<std::string> burst;
        for (int i = 0; i < 1000; ++i) {
            nlohmann::ordered_json o = i % 5 == 4 ? benchOrder(i) : benchOrder(30000 + i);
            if (i % 5 == 4)
                o["status"] = "completed";
            burst.push_back(nlohmann::ordered_json{{"event", i % 5 == 4 ? "updated" : "created"}, {"data", o}}.dump());
        }
        int renders = 0;
        FrameCoalescer frame([&] {
            ++renders;
            show(*state);
        }, nullptr);
        int applied = 0;
        timespec a{}, b{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
        for (const std::string& text : burst)
            QMetaObject::invokeMethod(
                &rows,
                [&, text] {
                    const RealtimeCrudEvent e = RealtimeCrudEvent::fromJson(Json(nlohmann::ordered_json::parse(text)));
                    state = upsertOrder(state, std::make_shared<const Order>(modelFromJson<Order>(e.data)));
                    ++applied;
                    frame.request();
                },
                Qt::QueuedConnection);
        while (applied < int(burst.size()) || frame.pending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
        const double total = double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6;
        std::printf("realtime burst of 1,000 events (applied as they come, rendered once a frame): %.3f ms of "
                    "UI-thread CPU per event, %d renders\n",
                    total / double(burst.size()), renders);
    }

    // The toolbar over the same rows, wired as the screen wires it.
    OrdersToolbar* toolbar = nullptr;
    const auto render = [&] {
        const OrderRefs visible = orders_list::visibleOrders(*state, filters, search, std::string("u1"), {});
        rows.setTarget(buildOrdersWithDateSeparators(visible, today, separators));
        OrdersToolbar::View view;
        view.filters = filters;
        view.visible = visible;
        toolbar->sync(view);
        rows.viewport()->repaint();
        toolbar->repaint();
    };
    OrdersToolbar::Hooks hooks;
    hooks.updateFilters = [&](OrderListFilters next) {
        filters = std::move(next);
        render();
    };
    hooks.onSearchChanged = [&](const QString& text) {
        search = text;
        render();
    };
    filters.status = OrderStatus::pending;  // the status control shows as its chip
    // Laid over the rows, as on the screen.
    toolbar = new OrdersToolbar(filters, std::move(hooks), &rows);
    toolbar->setGeometry(0, 0, 1280, 50);
    toolbar->show();
    render();
    QCoreApplication::processEvents();
    QLineEdit* field = toolbar->searchField();
    const auto keystroke = [&] {
        if (field->text().size() >= 3)
            field->clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QApplication::sendEvent(field, &press);
    };
    std::printf("toolbar search keystroke (narrowed, painted): %.2f ms wall, %.2f ms CPU\n", medianMs(21, keystroke),
                medianCpuMs(21, keystroke));
    field->clear();
    const auto choose = [&](const QString& text) {
        auto* button = toolbar->findChild<OrdersViewFilterButton*>(QStringLiteral("filterChip_status"));
        if (!button)
            return;
        for (QWidget* entry : button->menuContent()->findChildren<QWidget*>(QStringLiteral("quickFilterEntry")))
            if (entry->findChild<QLabel*>(QStringLiteral("entryText"))->text() == text) {
                const QPointF at(10, 10);
                QMouseEvent release(QEvent::MouseButtonRelease, at, entry->mapToGlobal(at), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(entry, &release);
                break;
            }
        QCoreApplication::processEvents();  // the choice is applied after the click
    };
    const QString done = orderStatusText(texts, OrderStatus::completed);
    const QString fresh = orderStatusText(texts, OrderStatus::pending);
    const auto choice = [&] { choose((flip++ % 2) ? done : fresh); };
    std::printf("toolbar status menu choice (filters, bar and rows rebuilt, painted): %.2f ms wall, %.2f ms CPU\n",
                medianMs(21, choice), medianCpuMs(21, choice));
    return 0;
}
