#pragma once

// The pure decisions of the orders list screen: route presets, paging, the
// orders a member may see, the display sync of the rows, entrance delays,
// swipe actions, call and text links, the column set and the cells' texts.
// No widgets.

#include "selvo/orders/order.h"
#include "selvo/stores/store_member.h"
#include "selvo_deroruda/src/orders/state/date_separators.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace selvo::i18n {
class TranslationsStateAr;
}

namespace selvo::ui::orders_list {

using std::chrono::milliseconds;

// --- route and filters ---

// The query parameters of /stores/<id>/orders that preset the first filters,
// and the couriers the courier filter offers (the app's).
struct RoutePresets final {
    std::optional<QString> status;
    std::optional<QString> deliveryService;
    std::optional<QString> shippingState;
    std::optional<QString> shippingCity;
    std::optional<QString> source;
    CourierFilterChoices couriers;
};

// Fresh filters holding only the search text (trimmed, none when empty) and
// the presets: a status outside its wire names or a courier outside
// `couriers` is dropped, the places and the source are taken as they stand.
[[nodiscard]] OrderListFilters filtersFromRoute(const RoutePresets& presets, const QString& searchText);

// --- paging ---

struct PagingProbe final {
    double offset = 0;
    double maxExtent = 0;
    FetchStatus status = FetchStatus::initial;
    bool hasList = false;
    bool hasMore = false;
    std::optional<std::int64_t> total;
    std::size_t loaded = 0;
    std::int64_t page = 1;
    std::optional<milliseconds> lastLoadMoreAt;
    milliseconds now{0};
};
inline constexpr milliseconds kLoadMoreSpacing{1500};
// The list is held and nothing loads: loaded, or a refused write beside the
// list (a failed load holds none), which leaves the list as it was.
[[nodiscard]] bool listAtRest(FetchStatus status, bool hasList);
// The page to ask for after a scroll, or none: from 90 % of the extent, only
// while the list is at rest, when more pages exist, more than 1500 ms after the last ask.
[[nodiscard]] std::optional<std::int64_t> pageToLoadOnScroll(const PagingProbe& probe);

// --- visible orders ---

// The orders the filters (with the search text) admit; a confirmer among the
// store's members sees only orders confirmed by nobody or by them.
[[nodiscard]] OrderRefs visibleOrders(const OrderRefs& orders, const OrderListFilters& filters,
                                      const QString& searchText, const std::optional<std::string>& userId,
                                      const OrderedMap<StoreMember>& members);

// --- rows on display ---

inline constexpr std::size_t kMaxAnimatedRows = 100;
inline constexpr int kMaxAnimatedChanges = 20;

struct DisplayOp final {
    enum class Kind { remove, insert };
    Kind kind = Kind::insert;
    int index = 0;
    OrderListItem row;  // the row that leaves or enters
};

struct DisplaySync final {
    enum class Kind {
        none,       // nothing changed
        setEmpty,   // nothing shown and no list yet: shown becomes empty
        insertAll,  // nothing shown: every row slides in
        copy,       // same keys, some values changed: shown becomes the target
        replace,    // 21 changes or more: one step, generation + 1, entrances reset
        clear,      // every row goes: one step, generation + 1, entrances reset
        animate,    // removals by descending index, then insertions by ascending index
        skip,       // a small change without a list on screen
    };
    Kind kind = Kind::none;
    std::vector<DisplayOp> ops;
    std::vector<OrderListItem> result;  // the rows shown afterwards
};
[[nodiscard]] const char* displaySyncName(DisplaySync::Kind kind);

// Brings the shown rows to the target rows.
[[nodiscard]] DisplaySync syncDisplayedRows(const std::optional<std::vector<OrderListItem>>& displayed,
                                            const std::vector<OrderListItem>& target, bool listOnScreen);
// Two rows differ when their orders differ in any field, when two separators
// of one date have other labels, or when they are not rows of one date or order.
[[nodiscard]] bool rowsDiffer(const OrderListItem& a, const OrderListItem& b);

// The wait before a row's entrance: none when it entered already or stands
// at index 15 or more; else 40 ms per index, at most 400 ms.
[[nodiscard]] std::optional<milliseconds> entranceDelay(int index, bool entered);

// --- animation curves ---
[[nodiscard]] double easeOutCubic(double t);
[[nodiscard]] double easeInCubic(double t);
[[nodiscard]] double easeOutQuart(double t);
[[nodiscard]] double easeInOutCubic(double t);

// --- swipe actions ---

// The statuses a row swipes to from the start edge: the next one (draft and
// pending to review, then accepted, processing, completed), then cancelled.
[[nodiscard]] std::vector<OrderStatus> leadingSwipeTargets(OrderStatus status);
// The status glyph's code point.
[[nodiscard]] char32_t orderStatusIcon(OrderStatus status);

// "tel:" / "sms:" with the phone reduced to its digits and a leading "+";
// none when the phone holds no digit.
[[nodiscard]] std::optional<QUrl> phoneLink(const QString& scheme, const std::optional<std::string>& phone);

// --- columns ---

enum class OrderColumn { order, cart, total, shipping, date, actions };
struct ColumnRule final {
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> flex;
};
[[nodiscard]] int columnPriority(OrderColumn column);
[[nodiscard]] ColumnRule columnRule(OrderColumn column);
// The data columns by priority for the window width (1 below 500, 3 below
// 960, then all five), then the actions column.
[[nodiscard]] std::vector<OrderColumn> activeOrderColumns(double windowWidth);

// --- cells ---

// "<state>, <city>" parts of the place rule. `storeCountry` is the store's
// selected country; `state` holds the wilaya and commune names of the language.
struct PlaceText final {
    QString state;
    QString city;
    bool operator==(const PlaceText&) const = default;
};
[[nodiscard]] PlaceText placeTextOf(const Order& order, const std::optional<std::string>& storeCountry,
                                    const i18n::TranslationsStateAr& state);

// The Total cell: the total cut to an integer and the symbol.
[[nodiscard]] QString totalCellText(const Number& total, const QString& symbol);
// The narrow strip: the total as the number prints and the symbol.
[[nodiscard]] QString plainTotalText(const Number& total, const QString& symbol);
// The first 7 characters of the name, "...", the variant path.
[[nodiscard]] QString cartChipText(const OrderItem& item);
// The internal note, else the metadata "note"; none when both are empty.
[[nodiscard]] std::optional<QString> orderNoteText(const Order& order);
// "You" for the store owner, the member's name, else the id itself.
[[nodiscard]] QString confirmerLabel(const std::string& confirmerId, const std::string& ownerId,
                                     const OrderedMap<StoreMember>& members, const QString& you);

}  // namespace selvo::ui::orders_list
