#pragma once

// The delivery menus against the stand-in server: a current store with the
// couriers a test connects, a selection and a list the test sets, recorded
// courier dialogs, snack bars and launches.

#include "selvo/core/model/parse.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_send.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menus.h"
#include "selvo_deroruda/src/orders/delivery_send/known/known_couriers.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "testing/courier_book.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QMenu>

namespace selvo::ui::testing {

using nlohmann::ordered_json;

// The courier dialogs, recorded: the dialog's name and the order ids it got.
class RecordingDialogs final : public CourierDialogs {
public:
    struct Call {
        std::string dialog;
        std::vector<std::string> ids;
    };
    std::vector<Call> calls;

    // Named as the courier's dialogs are: "sendToNoest", "bulkSendToZrexpress".
    QCoro::Task<> sendOne(QWidget*, std::string_view key, Order o, Store) override
    {
        co_return note("sendTo" + dialogName(key), {o});
    }
    QCoro::Task<> sendMany(QWidget*, std::string_view key, std::vector<Order> o, Store,
                           std::function<void()> afterSend) override
    {
        note("bulkSendTo" + dialogName(key), o);
        if (afterSend)
            afterSend();
        co_return;
    }

    [[nodiscard]] std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.dialog);
        return out;
    }

private:
    static std::string dialogName(std::string_view key)
    {
        static const std::map<std::string_view, std::string> names = {
            {"yalidine", "Yalidine"},     {"ecotrack", "Ecotrack"},     {"procolis", "Procolis"},
            {"noest", "Noest"},           {"orderdz", "Orderdz"},       {"zimou", "Zimou"},
            {"ecomanager", "Ecomanager"}, {"zrexpress", "Zrexpress"},   {"mdmExpress", "MdmExpress"},
            {"maystroDelivery", "Maystro"}};
        return names.at(key);
    }

    void note(const std::string& dialog, const std::vector<Order>& orders)
    {
        Call call{dialog, {}};
        for (const Order& o : orders)
            call.ids.push_back(o.id);
        calls.push_back(std::move(call));
    }
};

inline ordered_json menuOrderJson(const std::string& id, const ordered_json& changes = {})
{
    ordered_json order = {{"id", id},
                          {"createdAt", "2026-05-01T10:00:00.000Z"},
                          {"updatedAt", "2026-05-01T10:00:00.000Z"},
                          {"metadata", ordered_json::object()},
                          {"customerName", "Amina Benali"},
                          {"customerPhone", "0555123456"},
                          {"shippingAddress", "12 rue des Oliviers"},
                          {"shippingState", "16"},
                          {"shippingCity", "1"},
                          {"items", {{{"productId", "p1"}, {"productName", "Robe kabyle"}, {"quantity", 1}, {"price", 2000}}}},
                          {"subtotal", 2000},
                          {"shippingPrice", 400},
                          {"total", 2400},
                          {"calculatedTotal", 2400},
                          {"storeId", "s1"},
                          {"status", "accepted"},
                          {"deliveryStatus", "pending"},
                          {"paymentStatus", "unpaid"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        order[it.key()] = it.value();
    return order;
}

// metadata.delivery of a courier link.
inline ordered_json linked(const std::string& service, const ordered_json& payload)
{
    return {{"metadata", {{"delivery", {{"status", "pending"}, {"service", service}, {"payload", payload}}}}}};
}

// A courier's integration record with its required members, changed by `changes`.
inline ordered_json courier(const std::string& key, const ordered_json& changes = {})
{
    static const std::map<std::string, ordered_json> records = {
        {"yalidine", {{"id", "y-1"}, {"token", "y-token"}}},
        {"ecotrack", {{"baseUrl", "https://eco.example"}, {"token", "e-token"}}},
        {"procolis", {{"key", "p-key"}, {"token", "p-token"}}},
        {"noest", {{"guid", "n-guid"}, {"token", "NOEST-TOKEN-SENTINEL"}}},
        {"orderdz", {{"token", "o-token"}}},
        {"zimou", {{"id", "zm-1"}, {"apiKey", "z-key"}}},
        {"ecomanager", {{"baseUrl", "https://ecom.example"}, {"token", "m-token"}}},
        {"zrexpress", {{"id", "zr-1"}, {"apiKey", "zr-key"}, {"tenantId", "zr-tenant"}}},
        {"mdmExpress", {{"id", "mdm-1"}, {"mdmStoreId", "mdm-store"}}},
        {"maystroDelivery", {{"token", "ms-token"}}},
    };
    ordered_json record = records.at(key);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record[it.key()] = it.value();
    return record;
}

inline Store storeWith(const ordered_json& integrations)
{
    const ordered_json store = {{"id", "s1"},
                                {"createdAt", "2026-01-01T00:00:00.000Z"},
                                {"updatedAt", "2026-01-01T00:00:00.000Z"},
                                {"slug", "boutique"},
                                {"name", "Boutique"},
                                {"userId", "u1"},
                                {"integrations", integrations}};
    return parseModel<Store>(store.dump());
}

inline OrderRef makeOrder(const std::string& id, const ordered_json& changes = {})
{
    return std::make_shared<const Order>(parseModel<Order>(menuOrderJson(id, changes).dump()));
}

class DeliveryMenusTest : public StoresFixture {
public:
    void SetUp() override
    {
        StoresFixture::SetUp();
        selvo::testing::courierBook().reset();
        deliveryTimeouts() = DeliveryTimeouts{std::chrono::milliseconds(2000), std::chrono::milliseconds(2000),
                                              std::chrono::milliseconds(0)};
        installHandoverGuard(std::make_shared<HandoverGuard>(std::make_shared<InMemoryHandoverJournalStorage>()));
        noestDialogBaseUrl() = QStringLiteral("https://noest.example");
        openMenus(Language::en);
    }

    void openMenus(Language language, int width = 1280, int height = 800)
    {
        openScreen(width, height, language);
        installCourierRegistry(*scope);
        snacks.clear();
        QObject::connect(scope->snackBars(), &SnackBarQueue::currentChanged, window.get(), [this] {
            if (auto* bar = scope->snackBars()->current()) {
                QStringList texts;
                for (QLabel* label : bar->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        texts << label->text();
                snacks << texts.join(QLatin1Char('\n'));
            }
        });
        host = show(new QWidget);
        host->setObjectName(QStringLiteral("ordersHost"));
        dialogs = std::make_shared<RecordingDialogs>();
        DeliveryMenusEnv env;
        env.selected = [this] { return selected; };
        env.visible = [this] { return visible; };
        env.clearSelection = [this] {
            ++cleared;
            selected.clear();
        };
        env.reload = [this] { ++reloads; };
        env.platform.dialogs = dialogs;
        env.storeId = QStringLiteral("s1");
        bulk = makeBulkDeliveryMenus(env);
        row = makeRowDeliveryEntries(env);
    }

    // Store s1 of the seed (or `id`) with exactly these integrations, made current.
    void setStore(const ordered_json& integrations, const std::string& id = "s1")
    {
        ordered_json store = StoresTestEnv::server().find("stores", id).value();
        store["integrations"] = integrations;
        const Store parsed = parseModel<Store>(store.dump());
        stores->add(reraviri_stores_event::Set{parsed});
        settle();
        ASSERT_TRUE(stores->state().store.has_value());
    }
    // An order put on the server as well, so the services can read it back.
    static OrderRef serverOrder(const std::string& id, const ordered_json& changes = {})
    {
        StoresTestEnv::server().put("orders", menuOrderJson(id, changes));
        return makeOrder(id, changes);
    }

    std::vector<std::string> texts(const QMenu& menu) const
    {
        std::vector<std::string> out;
        for (QAction* a : menu.actions())
            out.push_back(a->text().toStdString());
        return out;
    }
    void fillSend(QMenu& menu) { bulk.sendToDelivery(menu, selected, host); }
    void fillPrint(QMenu& menu) { bulk.printLabels(menu, selected, host); }
    void fillRow(QMenu& menu, const OrderRef& order) { row(menu, order, host); }
    void trigger(QMenu& menu, const QString& objectName)
    {
        QAction* action = menu.findChild<QAction*>(objectName);
        if (!action)
            for (QAction* a : menu.actions())
                if (a->objectName() == objectName)
                    action = a;
        ASSERT_NE(action, nullptr) << objectName.toStdString();
        action->trigger();
        settle();
    }

    // The row cancel's confirmation of the server order `id` linked by `link` to
    // `courierKey`, opened from `menu` (kept by the caller) and left open.
    FormDialog* openRowCancel(QMenu& menu, const std::string& courierKey, const char* action, const std::string& id,
                              const ordered_json& link)
    {
        setStore({{courierKey, courier(courierKey)}});
        fillRow(menu, serverOrder(id, {{"metadata", link}}));
        trigger(menu, QString::fromLatin1(action));
        return find<FormDialog>(QStringLiteral("rowUnlinkDialog"));
    }
    // A teammate's write to the order on the stand-in while a screen is open; the
    // request log starts again after it.
    static void teammateWrites(const std::string& id, const std::function<void(ordered_json&)>& change)
    {
        ordered_json order = StoresTestEnv::server().item("orders", id);
        change(order);
        StoresTestEnv::server().put("orders", order);
        StoresTestEnv::server().clearLog();
    }

    // Every snack bar shown so far (the queue is run to its end).
    QStringList shownSnacks()
    {
        for (int i = 0; i < 8; ++i)
            advance(11000);
        return snacks;
    }
    // Waits for a snack bar with `text` while requests answer on the server's thread.
    bool snackEventually(const QString& text)
    {
        return waitFor([&] {
            advance(11000);
            return snacks.contains(text);
        }, 5000);
    }
    // A menu filled by `fill`, shown over the host and saved as `name`.
    void shotMenu(const QString& name, const std::function<void(QMenu&)>& fill)
    {
        QMenu menu(host);
        menu.setLayoutDirection(host->layoutDirection());
        fill(menu);
        menu.popup(host->mapToGlobal(QPoint(20, 20)));
        settle();
        selvo::testing::saveScreenshot(&menu, name);
        menu.close();
    }
    [[nodiscard]] RecordingUrlLauncher* urls() const { return launcher; }

    static std::vector<selvo::testing::LoggedRequest> requests(const std::string& method, const std::string& path)
    {
        return StoresTestEnv::server().requests(method, path);
    }

    QWidget* host = nullptr;
    std::shared_ptr<RecordingDialogs> dialogs;
    BulkDeliveryMenus bulk;
    RowDeliveryEntries row;
    OrderRefs selected;
    std::optional<OrderRefs> visible;
    int cleared = 0;
    int reloads = 0;
    QStringList snacks;
};

}  // namespace selvo::ui::testing
