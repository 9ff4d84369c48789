#pragma once

#include "selvo/core/cancel_token.h"
#include "selvo/delivery/yalidine/yalidine_order_create_request.h"
#include "selvo/orders/order.h"
#include "selvo/reference/city.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace selvo::ui {

// A parcel request that cannot be prepared for an order; `noCenters`: the
// commune has no pickup centre (what() is the options' noCentersMessage);
// `notConnected`: the store has no Yalidine; `other`: the program's own (for the log).
class YalidineRequestError final : public std::runtime_error {
public:
    enum class Kind { other, noCenters, notConnected };
    explicit YalidineRequestError(const std::string& what, Kind kind = Kind::other)
        : std::runtime_error(what), m_kind(kind)
    {
    }
    [[nodiscard]] Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

struct YalidineRequestOptions final {
    bool silent = false;               // pickup centres chosen without asking
    QString noCentersMessage = QStringLiteral("No centers available for this city");
    std::optional<CancelToken> token;  // stops the city and state requests
};

// The parcel request of an order: at most one city request and one state request.
// Throws YalidineRequestError for a store without Yalidine, a destination Yalidine
// does not serve and an unreadable sender wilaya.
QCoro::Task<YalidineOrderCreateRequest> buildDefaultYalidineRequest(Order order, Store store, DeliveryCallsRef calls,
                                                                    YalidineRequestOptions options = {});

// The first pickup centre of the city, else of its wilaya.
QCoro::Task<std::optional<QString>> getFirstCenterIdForCityState(DeliveryCallsRef calls, QString countryCode,
                                                                 std::optional<City> city,
                                                                 QString stateCode,
                                                                 std::optional<CancelToken> token = {});

// One entry per item, joined with ", ".
[[nodiscard]] QString yalidineProductList(const List<OrderItem>& items);

}  // namespace selvo::ui
