#pragma once

// The courier-neutral parcel request built from an order, with its commune
// resolved against the platform's commune list.

#include "selvo/delivery/parcel_send_request.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/courier_address_fields.h"

#include <QCoroTask>

class QObject;

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace selvo {
struct City;
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// A courier's ids for one commune (its mapping from a commune record).
struct TerritoryIds final {
    std::optional<std::string> cityTerritoryId;
    std::optional<std::string> districtTerritoryId;
    std::optional<std::string> hubId;
    bool operator==(const TerritoryIds&) const = default;
};
using TerritoryIdsFromCity = std::function<TerritoryIds(const City&)>;

// A commune's metadata "v1_city_index" (0-based) as text, when present.
[[nodiscard]] std::optional<std::string> cityIndexText(const City& city);

// The first commune whose index is `index` (when given), else the first whose
// name equals `name` ignoring case (when not empty); null when none.
[[nodiscard]] const City* findCommune(const std::vector<City>& cities, const std::optional<std::string>& index,
                                      const std::string& name);

// One parcel product per order item: "name - variant", whole quantity, SKU or product id.
[[nodiscard]] List<ParcelSendOrderedProduct> parcelOrderedProducts(const Order& order);

// Empty for none; white space removed; a leading "0" becomes "+213"; a
// leading "+" stays; anything else gets "+213" in front.
[[nodiscard]] std::string formatPhone(const std::optional<std::string>& phone);

// The upper-case country of the commune lookup: the order's (an empty one counts as
// none), else the store's
// selected country, else "DZ".
[[nodiscard]] std::string parcelSendCountryCode(const Order& order, const Store& store);

// The commune lists of one batch by (country, wilaya), so each is asked once; a
// failed list stays failed for the batch.
struct ParcelCommuneCache final {
    std::map<std::pair<std::string, std::string>, std::optional<std::vector<City>>> lists;
};

// Never fails because of the commune lookup. A commune text that matches no
// commune leaves the commune unresolved (no territory ids); the city code is
// always a 0-based index when the order's commune is a number.
[[nodiscard]] QCoro::Task<ParcelSendRequest> buildParcelSendRequestFromOrder(Order order, Store store,
                                                                             TerritoryIdsFromCity territoryIdsFromCity,
                                                                             ParcelCommuneCache* cache = nullptr);

}  // namespace selvo::ui
