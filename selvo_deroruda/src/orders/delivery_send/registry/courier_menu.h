#pragma once

// A courier's entries in the orders list's delivery menus, what an entry may
// ask of the orders screen, and the selection rules the entries share.

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace selvo::ui {

// What an entry reads from and does to the orders screen; the menus give one
// per set of menus, kept alive by the entries' work.
class CourierMenuHost {
public:
    virtual ~CourierMenuHost() = default;

    // The screen the menu was opened from; null once it is gone.
    [[nodiscard]] virtual QWidget* context() const = 0;
    // Read again at each call.
    [[nodiscard]] virtual OrderRefs selected() const = 0;
    [[nodiscard]] virtual std::optional<OrderRefs> visible() const = 0;
    // Nothing once the screen is gone.
    virtual void clearSelection() = 0;
    virtual void reload() = 0;  // page 1 with the current filters

    // The courier's send dialogs by key.
    virtual QCoro::Task<> sendOne(std::string_view key, Order order, Store store) = 0;
    virtual QCoro::Task<> sendMany(std::string_view key, std::vector<Order> orders, Store store,
                                   std::function<void()> afterSend = {}) = 0;
    // A row's label, the confirmation of a row's cancel, and that of the
    // selected orders linked to the courier.
    virtual void printLabel(std::string_view key, Order order, Store store) = 0;
    virtual void cancelLink(std::string_view key, Order order, Store store) = 0;
    virtual void cancelLinks(std::string_view key, Store store) = 0;
    // The labels of the selected orders linked to the courier, in one document.
    virtual void printLabels(std::string_view key, std::optional<Store> store) = 0;
    // Opens a web address (in the browser when `external`); anything else is refused.
    virtual void openAddress(const QUrl& url, bool external) = 0;

    // Work an entry runs once at a time (a send in flight, a question open),
    // by a name it chooses: false when it is running already.
    bool begin(const std::string& work) { return m_running.insert(work).second; }
    void end(const std::string& work) { m_running.erase(work); }

private:
    std::set<std::string> m_running;
};
using MenuHost = std::shared_ptr<CourierMenuHost>;

// How an entry's icon is drawn: a courier's logo, else a glyph (rounded by
// name, or thin by code point) in `colour`, the theme's muted text colour
// without one, or its error colour when `alarm`.
struct CourierMenuIcon final {
    std::string logo;
    QString rounded;
    char32_t thin = 0;
    std::optional<QColor> colour;
    bool alarm = false;
};

struct CourierMenuEntry final {
    QString text;
    QString objectName;
    CourierMenuIcon icon;
    std::function<void(const MenuHost& host)> run;
    // A selection entry offered only while a selected order is linked to its courier.
    bool needsLinked = false;
};

// The entries of one order's row: its send while no courier holds the order,
// else what follows a link.
struct CourierRowEntries final {
    std::vector<CourierMenuEntry> send;
    std::vector<CourierMenuEntry> linked;
};

// A courier in the delivery menus. Places order the couriers' entries in each
// menu (from 1): its send in an unsent order's row, its follow-ups in a sent
// order's row, its entries in the selection's menus.
struct CourierMenus final {
    int sendPlace = 0;
    int linkedPlace = 0;
    int selectionPlace = 0;
    // The entries of a row; `store` is the current store, when there is one.
    std::function<CourierRowEntries(const QWidget* context, const Order& order, const Store* store)> entries;
    // The entries of the selection's "Send to Delivery".
    std::function<std::vector<CourierMenuEntry>(const QWidget* context, const Store& store)> selection;
    // The entries of the selection's "Print Labels", shown once a selected
    // order is linked to one of the couriers that give them.
    std::function<std::vector<CourierMenuEntry>(const QWidget* context, const std::optional<Store>& store)> labels;
    // The id a linked order carries in its delivery payload (may throw on odd
    // data); none: the courier is not told apart by its link.
    std::optional<std::string> (*linkId)(const Order&) = nullptr;
};

using LinkId = std::optional<std::string> (*)(const Order&);

// The courier's member of the store is there and switched on.
template <typename T>
[[nodiscard]] bool switchedOn(const std::optional<T>& member)
{
    return member && member->active;
}

// Malformed delivery data reads as none: a menu never fails on an odd order.
[[nodiscard]] bool holdsData(std::optional<Json> (*read)(const Order&), const Order& order);
// `linkId` gives a non-empty id; malformed delivery data counts as not linked.
[[nodiscard]] bool isLinkedBy(LinkId linkId, const Order& order);

// Each selected order replaced by the visible copy with its id (the last one when
// the list holds the id twice); kept as selected when not visible.
[[nodiscard]] OrderRefs latestCopies(const OrderRefs& selected, const std::optional<OrderRefs>& visible);
[[nodiscard]] OrderRefs selectedOrdersWith(LinkId linkId, const OrderRefs& selected,
                                           const std::optional<OrderRefs>& visible);
[[nodiscard]] OrderRefs selectedOrdersWithout(LinkId linkId, const OrderRefs& selected,
                                              const std::optional<OrderRefs>& visible);
// The first visible order with each selected id; selected orders not shown are dropped.
[[nodiscard]] OrderRefs visibleOnly(const OrderRefs& selected, const std::optional<OrderRefs>& visible);

// The orders a "Send to" entry of a linked courier hands over: those not linked to
// it and not carrying another courier's link, which would be overwritten.
struct SendSelection {
    OrderRefs orders;
    std::size_t linkedElsewhere = 0;
};
[[nodiscard]] SendSelection ordersToSend(std::string_view key, LinkId linkId, const OrderRefs& selected,
                                         const std::optional<OrderRefs>& visible);

[[nodiscard]] std::vector<Order> plainOrders(const OrderRefs& refs);

// Label and dashboard addresses open only as web addresses.
[[nodiscard]] bool isWebUrl(const QUrl& url);
// `base` + `path`; an empty URL when the result is not a web address.
[[nodiscard]] QUrl webAddress(const QString& base, const QString& path);

// The entries most couriers are made of.
namespace menu_entries {

[[nodiscard]] CourierMenuIcon logo(std::string_view key);
[[nodiscard]] CourierMenuIcon glyph(const char* rounded, std::optional<QColor> colour = std::nullopt);

// A row's send dialog of the courier (the shipping glyph unless `icon`).
[[nodiscard]] CourierMenuEntry send(std::string_view key, QString text, QString objectName, const Order& order,
                                    const Store& store, std::optional<CourierMenuIcon> icon = std::nullopt);
// A row's label (the print glyph unless `icon`) and cancel confirmation.
[[nodiscard]] CourierMenuEntry print(std::string_view key, QString text, QString objectName, const Order& order,
                                     const Store& store, std::optional<CourierMenuIcon> icon = std::nullopt);
[[nodiscard]] CourierMenuEntry cancel(std::string_view key, QString text, QString objectName, const Order& order,
                                      const Store& store);
// A row's entry opening `url` in the default way (the open glyph unless `icon`).
[[nodiscard]] CourierMenuEntry open(QString text, QString objectName, QUrl url,
                                    std::optional<CourierMenuIcon> icon = std::nullopt);

// Selection entries, with the courier's logo unless `icon`. The selection is
// cleared once the orders are handed over.
struct Selection final {
    std::string_view key;
    QString text;
    QString objectName;
    Store store;
    std::optional<CourierMenuIcon> icon = std::nullopt;
};
// The courier's bulk send of the visible selected orders, once it is done.
[[nodiscard]] CourierMenuEntry sendVisible(Selection entry);
// The send dialog of each visible selected order.
[[nodiscard]] CourierMenuEntry sendEachVisible(Selection entry);
// One visible selected order: its send dialog; more: the bulk send; the
// selection is cleared when it is done (`waits`) or at once.
[[nodiscard]] CourierMenuEntry sendOneOrMany(Selection entry, bool waits);
// The bulk send of the selected orders neither linked to the courier nor to
// another (a notice counts those left out; `allSent` when every one is linked).
// With `oneAlone`, a single order opens the send of one and, with more, the
// list is reloaded after a send went through and the selection cleared once
// the bulk send is done.
[[nodiscard]] CourierMenuEntry handOver(Selection entry, LinkId linkId, Wording allSent, bool oneAlone = false);
// The confirmation cancelling the links of the selected orders linked to the courier;
// offered only while one of them is.
[[nodiscard]] CourierMenuEntry cancelLinks(Selection entry);
// The labels of the selected orders linked to the courier.
[[nodiscard]] CourierMenuEntry printLabels(std::string_view key, QString text, QString objectName,
                                           std::optional<Store> store);

}  // namespace menu_entries

}  // namespace selvo::ui
