#pragma once

// The pieces the bulk and row delivery menus share: the menus' state, the store,
// courier logos, labels, unlinks and the return-risk panel.

#include "selvo_deroruda/src/order_delivery_menus/delivery_menu_rules.h"
#include "selvo_deroruda/src/order_delivery_menus/delivery_menus.h"

#include <QIcon>
#include <QPointer>

#include <set>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::delivery_menus {

// Lives as long as the menus made from one environment.
struct MenusShared {
    DeliveryMenusEnv env;
    std::set<std::string> zimouSending;  // direct sends running, by order id
    bool procolisBusy = false;
};
using SharedMenus = std::shared_ptr<MenusShared>;

[[nodiscard]] inline QString qs(const std::string& text) { return QString::fromStdString(text); }

[[nodiscard]] std::optional<Store> currentStore(const QWidget* context);
[[nodiscard]] const i18n::Translations& menuTexts(const QWidget* context);

// The logo of the courier registered as `key`; the shipping glyph when none is.
[[nodiscard]] QIcon courierLogo(const QWidget* context, std::string_view key);
// The shared glyphs of the row menu's send / print / open entries and cancel entries.
[[nodiscard]] QIcon entryGlyph(const QWidget* context, char32_t codePoint);

// Opens an address through the scope's launcher when it is a web address and the
// screen is still shown; false otherwise, or when nothing opened it (then the
// error snack bar says why).
bool openWebAddress(QWidget* context, const QUrl& url, bool external);

// The labels of the chosen orders linked to `courier`, through its descriptor.
QCoro::Task<> printBulkLabels(QPointer<QWidget> context, SharedMenus shared, LinkedCourier courier,
                              std::optional<Store> store);
QCoro::Task<> printRowLabel(QPointer<QWidget> context, RowEntry entry, Order order, Store store);

// Entry press of a bulk cancel-link entry: the confirmation over the linked orders.
void startBulkUnlink(QWidget* context, SharedMenus shared, LinkedCourier courier, Store store);
// The confirmation of a row's cancel-link entry.
void openRowUnlink(QWidget* context, RowEntry entry, Order order, Store store);

// The return-risk check of `order` (or of the selected orders).
void showReturnRisk(QWidget* context, const OrderRefs& selected, const Order& order, const std::optional<Store>& store);

}  // namespace selvo::ui::delivery_menus
