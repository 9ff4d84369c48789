#pragma once

// The orders export: what to export (the selection, the loaded orders or every
// order matching the list's filters, loaded page by page), CSV or JSON, and
// where to save the file.

#include "selvo_deroruda/src/kit/core/utilities/csv_file.h"
#include "selvo_deroruda/src/orders/order_actions/order_export_writers.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"
#include "selvo_deroruda/src/orders/state/orders_bloc_calls.h"

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace selvo::ui {

class Clock;

enum class ExportScope { selection, current, all };
enum class ExportFormat { csv, json };

struct ExportLoadProgress final {
    int loaded = 0;
    std::optional<std::int64_t> total;
    bool operator==(const ExportLoadProgress&) const = default;
};

// A failed page of the all-orders load: the page and what failed it (its text).
class ExportLoadError final : public std::runtime_error {
public:
    ExportLoadError(int page, const std::string& cause) : std::runtime_error(cause), m_page(page) {}
    [[nodiscard]] int page() const { return m_page; }

private:
    int m_page;
};

struct ExportLoadOptions final {
    std::string storeId;
    OrderListFilters filters;
    Clock* clock = nullptr;                                    // the 100 ms pause between pages
    std::function<void(const ExportLoadProgress&)> onPage;     // after every page
    std::function<bool()> stopped;                             // true once the view has closed
    ListOrdersPage listOrders;                                 // the page request; never empty
};

inline constexpr int kExportPageSize = 100;

// Every order matching the filters, 100 a page with 100 ms between pages. A
// page without paging information, a short page or currentPage × perPage ≥ total
// ends it. A failed page throws ExportLoadError; a stopped load returns what it has.
QCoro::Task<ExportOrders> loadAllOrdersForExport(ExportLoadOptions options);

struct ExportDialogInput final {
    ExportOrders selected;
    std::optional<ExportOrders> current;
    OrderListFilters filters;
    std::string storeId;
    // Where to save; absent: the file dialog over the context's window.
    SavePathChooser choosePath;
    ListOrdersPage listOrders;  // the all-orders load's page request; never empty
};

// A dialog (at most 450 × 600) on windows at least 600 wide, a bottom sheet
// otherwise. Completes when the view has closed.
QCoro::Task<> showExportOrdersDialog(QWidget* context, ExportDialogInput input);

}  // namespace selvo::ui
