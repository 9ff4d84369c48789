#pragma once

// The Ecotrack return-risk check of customers' phones: its figures and its panel.

#include "selvo/delivery/ecotrack/ecotrack_service.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace selvo::ui {

enum class RiskLevel { low, medium, high };
struct RiskFigures {
    std::int64_t delivered = 0;
    std::int64_t failed = 0;
    std::int64_t total = 0;
    int percentage = 0;
    RiskLevel level = RiskLevel::low;
    bool hasData = false;  // the answer held the number; without, no level is shown
};
[[nodiscard]] RiskFigures riskFigures(const std::optional<EcotrackScore>& score);
// The distinct, non-empty phones of the selected orders, or of `row` when nothing
// is selected, in first-seen order.
[[nodiscard]] std::vector<std::string> riskPhones(const OrderRefs& selected, const Order& row);

// The panel of the phones of `order` (or of the selected orders), one scoring
// request, then a card per number.
void showEcotrackReturnRisk(QWidget* context, const OrderRefs& selected, const Order& order,
                            const std::optional<Store>& store, DeliveryCallsRef calls);

}  // namespace selvo::ui
