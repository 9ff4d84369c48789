#pragma once

#include "selvo/stores/store.h"
#include "selvo/stores/store_summary.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace selvo::i18n {
class Translations;
class TranslationsStateAr;
}

namespace selvo::ui {
class PreferencesStore;
}

// The rules of the orders list toolbar, the status tabs and the per-key
// filter controls, apart from any widget.
namespace selvo::ui::orders_toolbar {

// The toolbar lays its filter row out compact below this width of its own.
inline constexpr int kCompactBelow = 500;
// The date filter opens a sheet below this width of the screen.
inline constexpr int kDatePopupFrom = 500;

// A chip label longer than 15 characters: its first 15 and "...".
[[nodiscard]] QString cutChipLabel(const QString& label);

// The date chip's label for the bounds at `now` (local time).
[[nodiscard]] QString dateFilterLabel(const std::optional<QDateTime>& after, const std::optional<QDateTime>& before,
                                      const QDateTime& now, const i18n::Translations& texts);

// The wilaya chip: a number 1 to 58 (also "05") names the wilaya in the
// language; anything else stays as stored. Cut.
[[nodiscard]] QString wilayaChipLabel(const std::string& stored, const i18n::TranslationsStateAr& state);

// "Meta (Facebook)", "YouTube", ...; an unknown source as written.
[[nodiscard]] QString sourceDisplayName(const QString& source);
// The source chip: `source`, else the first of `sources`. Cut.
[[nodiscard]] QString sourceChipLabel(const OrderListFilters& filters);

// What the per-key controls write: one menu's fields, the rest kept.
[[nodiscard]] OrderListFilters withStatus(const OrderListFilters& filters, OrderStatus status);
[[nodiscard]] OrderListFilters withSource(const OrderListFilters& filters, const std::string& source);
[[nodiscard]] OrderListFilters withWilaya(const OrderListFilters& filters, int number);
// The custom status chip: the matching mapping's name, else the first mapping's.
[[nodiscard]] QString customStatusChipLabel(const std::vector<CustomStatusMapping>& mappings,
                                            const std::string& chosen);

// The thirteen fields of the saved-filter builder, named in the language shown at each use.
[[nodiscard]] std::vector<FilterFieldConfig> orderFilterFields();

// --- saved filters in the preferences ---

// The saved filters kept under "orders_saved_filters"; none when the text
// is absent or does not read as a list of saved filters.
[[nodiscard]] std::vector<SavedFilter> readSavedFilters(PreferencesStore* store);
// The whole list as one JSON array, in list order. Failures are dropped.
void writeSavedFilters(PreferencesStore* store, const std::vector<SavedFilter>& filters);

// --- status tabs ---

struct StatusTab final {
    enum class Kind { all, status, custom };
    Kind kind = Kind::all;
    QString label;
    QColor color;
    Glyph icon;
    bool selected = false;
    std::optional<std::int64_t> count;
    std::optional<OrderStatus> status;   // status tabs
    std::string customName;              // custom tabs
};

struct StatusTabsInput final {
    const OrderListFilters* filters = nullptr;
    std::optional<std::int64_t> total;            // the orders state's listTotal: without the search
    const Store* store = nullptr;                 // the current store
    const StoreSummary* summary = nullptr;        // the stores holder's
    QColor surfaceText;                           // colour of "All"
    QColor primary;                               // custom tabs without colour or status
};

// The enabled mappings when the store works with custom statuses; empty otherwise.
[[nodiscard]] std::vector<CustomStatusMapping> customTabMappings(const Store* store);
// "All", then the seven status tabs or the custom tabs.
[[nodiscard]] std::vector<StatusTab> statusTabs(const StatusTabsInput& in, const i18n::Translations& texts);
// The filters after tapping `tab`.
[[nodiscard]] OrderListFilters filtersAfterTap(const StatusTab& tab, const OrderListFilters& filters);

}  // namespace selvo::ui::orders_toolbar
