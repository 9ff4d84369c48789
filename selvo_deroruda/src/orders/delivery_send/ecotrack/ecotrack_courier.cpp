#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_courier.h"

#include "selvo/core/errors.h"
#include "selvo/core/json_number.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/ecotrack/ecotrack_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_bulk_send_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_send_dialog.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

// The orders as they stand now whose link is still the one the selection showed;
// `changed` counts the others (removed, made again or gone meanwhile).
struct LinksNow {
    std::vector<Order> orders;
    std::int64_t changed = 0;
};

QCoro::Task<LinksNow> linksAsRead(DeliveryCallsRef calls, std::vector<Order> orders)
{
    LinksNow now;
    for (const Order& order : orders) {
        std::optional<Order> fresh;
        try {
            auto finding = calls->findOrder(QString::fromStdString(order.id));
            fresh = co_await std::move(finding);
            requireLinkAsRead(order, *fresh, "delivery");
        } catch (const std::exception&) {
            fresh.reset();
        }
        if (fresh)
            now.orders.push_back(std::move(*fresh));
        else
            ++now.changed;
    }
    co_return now;
}

// How many of `asked` read again have lost their Ecotrack link; one that cannot be read counts as kept.
QCoro::Task<std::int64_t> linksGone(DeliveryCallsRef calls, std::vector<Order> asked)
{
    std::int64_t gone = 0;
    for (const Order& order : asked) {
        try {
            auto finding = calls->findOrder(QString::fromStdString(order.id));
            const Order fresh = co_await std::move(finding);
            if (!delivery_detail::hasText(ecotrackTrackingId(fresh)))
                ++gone;
        } catch (const std::exception&) {
        }
    }
    co_return gone;
}

}  // namespace

CourierDescriptor ecotrackCourier(DeliveryCallsRef calls)
{
    return {.key = std::string(courier::ecotrack),
            .name = QStringLiteral("Ecotrack"),
            .logo = {.mark = QStringLiteral("ecotrack"), .brand = QColor(0x2E, 0x7D, 0x32)},
            .sendOne = sendDialog(showSendToEcotrackDialog, calls),
            .sendMany = bulkDialog(showBulkSendToEcotrackDialog, calls),
            .filter = {.place = 2,
                       .chip = QColor(0x21, 0x96, 0xF3),
                       .localName = [](const i18n::Translations& t) {
                           return t.ordersView().filters().deliveryServiceNames().ecotrack();
                       }},
            .labels = {.wait = CourierLabels::Wait::panel,
                       .fetch = [calls](const QWidget*, Order order, Store store) -> QCoro::Task<CourierLabel> {
                           EcotrackDeliveryService service(connectedMember(store.integrations.ecotrack, courier::ecotrack),
                                                           calls->client, store.id);
                           auto asking = service.downloadLabelUri(std::move(order));
                           const QUrl url = co_await std::move(asking);
                           CourierLabel label;
                           label.url = url;
                           co_return label;
                       },
                       // One document of the orders' trackings.
                       .fetchMany = [calls](const QWidget* context, std::vector<Order> orders,
                                       std::optional<Store> store) -> QCoro::Task<CourierLabel> {
                           const auto& t = storesTexts(context).ordersView();
                           CourierLabel label;
                           if (!store || !store->integrations.ecotrack) {
                               label.missing = t.deliveryServices().ecotrackServiceIsNotAvailable();
                               co_return label;
                           }
                           if (orders.empty()) {
                               label.missing = t.table().noOrdersLinkedToEcotrackFor();
                               label.notice = true;
                               co_return label;
                           }
                           OrderedJson trackings = OrderedJson::array();
                           for (const std::string& tracking : labelNumbers(orders, ecotrackTrackingId))
                               trackings.push_back(tracking);
                           const QString path = delivery_detail::courierPath(store->id, courier::ecotrack, "labels");
                           const Json body = Json::object({{"trackings", Json(std::move(trackings))}});
                           const Json answer =
                               co_await delivery_detail::postCourierJson(calls->client, path, body, std::nullopt);
                           const Json url = answer.isObject() ? answer["url"] : Json();
                           if (!url.isString())
                               throw SelvoError("The labels answer has no url");
                           label.url = QUrl(QString::fromStdString(url->get<std::string>()));
                           co_return label;
                       }},
            .unlink = [calls](const QWidget*, Order order, Store store) -> QCoro::Task<> {
                EcotrackDeliveryService service(connectedMember(store.integrations.ecotrack, courier::ecotrack), calls->client,
                                                store.id);
                auto detaching = service.detach(std::move(order));
                co_await std::move(detaching);
            },
            // One deleteMany of the trackings the orders' links hold now; an order whose
            // link changed since the selection showed it is not asked for and counts as failed.
            // A failed deleteMany after some links went is a CourierUnlinkStopped.
            .unlinkMany = [calls](std::vector<Order> orders, Store store) -> QCoro::Task<CourierUnlinkCounts> {
                EcotrackDeliveryService service(connectedMember(store.integrations.ecotrack, courier::ecotrack), calls->client,
                                                store.id);
                auto reading = linksAsRead(calls, std::move(orders));
                const LinksNow now = co_await std::move(reading);
                Json answer;
                std::exception_ptr failure;
                try {
                    auto deleting = service.deleteManyOrders(labelNumbers(now.orders, ecotrackTrackingId));
                    answer = co_await std::move(deleting);
                } catch (...) {
                    failure = std::current_exception();
                }
                // The platform may have cancelled some before it failed: the orders tell.
                if (failure) {
                    auto reading = linksGone(calls, now.orders);
                    const std::int64_t gone = co_await std::move(reading);
                    if (gone > 0)
                        throw CourierUnlinkStopped(gone, failure);
                    std::rethrow_exception(failure);
                }
                CourierUnlinkCounts counts = ecotrackDeleteManyCounts(answer);
                counts.failed += now.changed;
                co_return counts;
            },
            .unlinkTexts = [](const i18n::Translations& t) -> CourierUnlinkTexts {
                const auto& ds = t.ordersView().deliveryServices();
                return {.title = t.ordersView().cancelLinkWithEcotrack2(),
                        .warning = ds.cancellingLinkWillPermanentlyDeleteOrder2(),
                        .submit = ds.cancelSending(),
                        .success = ds.linkCancelledSuccessfully(),
                        .named = QStringLiteral("Ecotrack"),
                        // Every failed cancel stays in the confirmation.
                        .failed = [](const std::exception_ptr&) { return std::optional<Wording>(); }};
            },
            .fees = courierFees(
                3, [](const StoreIntegrations& i) { return i.ecotrack.has_value(); }, [calls](const Store& s) {
                    return EcotrackDeliveryIntegrationApi(connectedMember(s.integrations.ecotrack, courier::ecotrack), s.id,
                                                          calls->client);
                }),
            .orderMark = {.place = 1, .linked = [](const Order& o) { return ecotrackData(o).has_value(); }, .named = true},
            .menus = ecotrackMenus(calls),
            .sync = ecotrackSync(calls)};
}

CourierUnlinkCounts ecotrackDeleteManyCounts(const Json& answer)
{
    CourierUnlinkCounts counts;
    if (!answer.isObject())
        return counts;
    const Json summary = answer["summary"];
    if (!summary.isObject())
        return counts;
    const auto read = [&summary](std::string_view key) -> std::int64_t {
        const Json v = summary[key];
        return v.isNumber() ? jsonInt64(*v) : 0;
    };
    counts.succeeded = read("succeeded");
    counts.failed = read("failed");
    return counts;
}

}  // namespace selvo::ui
