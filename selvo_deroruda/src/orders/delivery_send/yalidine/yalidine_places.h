#pragma once

#include "selvo/core/cancel_token.h"
#include "selvo/reference/city.h"
#include "selvo/reference/state.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <optional>
#include <vector>

namespace selvo {
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

Q_DECLARE_LOGGING_CATEGORY(yalidineSendLog)

// GET /cities?countryCode=&stateCode= and GET /states?countryCode=&code= over the
// client of `calls`, with exactly these parameters; the token stops them.
QCoro::Task<std::vector<City>> listYalidineCities(DeliveryCallsRef calls, QString countryCode, QString stateCode,
                                                  std::optional<CancelToken> token = {});
QCoro::Task<std::vector<State>> listYalidineStates(DeliveryCallsRef calls, QString countryCode, QString code,
                                                   std::optional<CancelToken> token = {});

// The order's shipping country upper-cased, else the store's selected country,
// else "DZ".
[[nodiscard]] QString yalidineCountryOf(const Order& order, const Store& store);

}  // namespace selvo::ui
