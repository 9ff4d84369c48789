#pragma once

// The ZR Express and MDM Express ids stored in the platform's commune and
// wilaya records.

#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"
#include "selvo_deroruda/src/orders/order_actions/parcel_send_form_dialog.h"

#include <QCoroTask>

#include <optional>
#include <string>

namespace selvo {
struct State;
}

namespace selvo::ui {

// metadata "zrexpress": "cid" and "sid" (any value, as trimmed text) and the
// first of "hubIds" (as text, untrimmed); empty when "zrexpress" is not a map.
[[nodiscard]] TerritoryIds zrexpressTerritoryIdsFromCity(const City& city);

// A commune whose metadata "zrexpress" holds a non-empty "hubIds" list: it has
// a ZR Express pickup office.
[[nodiscard]] bool zrexpressCityHasOffice(const City& city);
// The first of a wilaya's metadata "zrexpress.hubIds" when it is text.
[[nodiscard]] std::optional<std::string> zrexpressStateHubId(const State& state);
// That hub of the wilaya `code` of `country` (GET /states through `calls`); none on any failure.
QCoro::Task<std::optional<std::string>> zrexpressWilayaHub(DeliveryCallsRef calls, std::string country,
                                                           std::string code);

// metadata "mdm": the city id is sid + cid (cid alone without sid; none without
// cid), the district id is sid; never a hub.
[[nodiscard]] TerritoryIds mdmExpressTerritoryIdsFromCity(const City& city);

}  // namespace selvo::ui
