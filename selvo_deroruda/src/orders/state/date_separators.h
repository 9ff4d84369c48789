#pragma once

#include "selvo_deroruda/src/orders/state/order_list_filters.h"

#include <QDate>
#include <QString>

#include <variant>
#include <vector>

class QPainter;
class QRectF;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

struct Theme;

namespace order_list_item {
// An order row of the orders list (not the order line type selvo::OrderItem).
struct OrderItem final {
    OrderRef order;
    bool operator==(const OrderItem&) const = default;
};
// A relative-date separator standing before the first order of its day.
struct DateSeparatorItem final {
    DateTime date;  // local midnight of the group's day
    QString label;
    bool operator==(const DateSeparatorItem&) const = default;
};
}  // namespace order_list_item

using OrderListItem = std::variant<order_list_item::OrderItem, order_list_item::DateSeparatorItem>;

// The nine separator texts; monthsAgo and yearsAgo hold "{months}" / "{years}".
struct DateSeparatorTexts final {
    QString today, yesterday, thisWeek, lastWeek, thisMonth, lastMonth, monthsAgo, oneYearAgo, yearsAgo;
    [[nodiscard]] static DateSeparatorTexts of(const i18n::Translations& texts);
};

// Whole days are counted between local calendar dates, so a day of 23 or 25
// hours still counts as one.
[[nodiscard]] QString dateSeparatorLabel(qint64 ageInDays, const DateSeparatorTexts& texts);
// The rows of newest-first orders with separators before each new group;
// `today` is the current local date.
[[nodiscard]] std::vector<OrderListItem> buildOrdersWithDateSeparators(const OrderRefs& orders, QDate today,
                                                                       const DateSeparatorTexts& texts);
// The order's id, or "sep_" + the milliseconds of the separator's midnight.
[[nodiscard]] QString orderListItemKey(const OrderListItem& item);
[[nodiscard]] bool displayedListMatchesTarget(const std::vector<OrderListItem>& displayed,
                                              const std::vector<OrderListItem>& target);

// Paints a separator row (lines fading toward both edges, the label in a pill)
// into `row`, mirrored for right to left. The list's delegate calls it.
void paintDateSeparator(QPainter& painter, const QRectF& row, const QString& label, const Theme& theme,
                        Qt::LayoutDirection direction);
[[nodiscard]] int dateSeparatorHeight(const Theme& theme);

}  // namespace selvo::ui
