#pragma once

// The cells of the orders list: Order, Cart, Total, Shipping, Date and the
// actions cell, painted into the order card's line of cells.

#include "selvo/stores/store_member.h"
#include "selvo_deroruda/src/orders/order_card/order_standard_card.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_rules.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class ImageCache;

// What the cells read besides their order; the screen keeps it current and
// every column holds the same one.
struct OrderColumnsEnv final {
    QString currencySymbol;  // the store's; "دج" stands in without a store
    std::optional<std::string> storeCountry;
    std::string ownerId;
    OrderedMap<StoreMember> members;
    QString searchQuery;      // lower-cased, trimmed; empty for none
    double firstWidth = 0;    // the window width when the cells were first built
    double liveWidth = 0;     // the window width now
    QDateTime now;            // for the relative times
    // The Date cell tells its age in Arabic whatever the language (the Order
    // cell's speaks the painting context's); the current texts when unset.
    const i18n::Translations* arabic = nullptr;
    QPointer<ImageCache> images;
    // Product photos cut to a 42 px circle, once per address.
    mutable QHash<QString, QImage> circles;
};

[[nodiscard]] std::vector<OrderCardColumn> orderListColumns(const std::vector<orders_list::OrderColumn>& columns,
                                                            std::shared_ptr<OrderColumnsEnv> env);
// The height of the line of cells: taller when the item strip stands under the Order tile.
[[nodiscard]] double orderCellsHeight(const OrderColumnsEnv& env);

// The order photo cut to a circle of `diameter` pixels.
[[nodiscard]] QImage circleImage(const QImage& source, int diameter);

}  // namespace selvo::ui
