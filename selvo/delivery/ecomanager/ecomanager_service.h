#pragma once

// Ecomanager through the platform: one order or several in one request, through
// the hand-over guard (an order is sent only when the answer names it in
// `successes`; named nowhere, its outcome is unknown and it is not sent again on
// its own), and the readers of its answers.

#include "selvo/core/json.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/orders/order.h"

#include <QCoroTask>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvo {

// A courier's refusal that names fields (an Ecomanager failure entry); nothing was
// created, so the hand-over guard clears its journal entry.
class CourierFieldRefusal final : public DeliveryRefusal {
public:
    explicit CourierFieldRefusal(LaravelValidationError error);
    [[nodiscard]] const LaravelValidationError& error() const { return m_error; }

private:
    LaravelValidationError m_error;
};

// Keys without "orders.<n>." and "payload.", messages as texts; not an object gives none.
[[nodiscard]] LaravelValidationError::FieldErrors mapEcomanagerValidationErrors(const Json& raw);

// One answer of `POST …/ecomanager/send`, read strictly: `results` not an object
// or a list that is not a list throws JsonReadError.
struct EcomanagerResults final {
    std::vector<Json> successes;  // objects only
    std::vector<Json> failures;   // objects only
};
[[nodiscard]] EcomanagerResults readEcomanagerResults(const Json& answer);
// A failure entry as field errors: its message (else `fallback`) and cleaned keys.
[[nodiscard]] LaravelValidationError ecomanagerFailureError(const Json& failure, const std::string& fallback);
// An entry's `orderId` as text; nothing when absent.
[[nodiscard]] std::optional<std::string> ecomanagerEntryId(const Json& entry);
[[nodiscard]] Json ecomanagerRequest(const std::vector<std::pair<std::string, Json>>& orders);

// One order; a failure entry throws CourierFieldRefusal with its cleaned keys.
QCoro::Task<> sendEcomanagerOrder(Order order, Json payload, std::string failedText);
// The given orders with their payloads (same positions) in one request.
QCoro::Task<BulkHandoverResult> sendEcomanagerOrders(std::string storeId, std::vector<Order> orders,
                                                     std::vector<Json> payloads);
// An error with its keys cleaned as the Ecomanager answers name them.
[[nodiscard]] LaravelValidationError cleanedEcomanagerError(const LaravelValidationError& error);

}  // namespace selvo
