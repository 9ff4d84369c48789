#pragma once

// The ZR Express and MDM Express ids stored in the platform's commune records.

#include "selvo_deroruda/src/order_actions/parcel_send_form_dialog.h"

namespace selvo::ui {

// metadata "zrexpress": "cid" and "sid" (any value, as trimmed text) and the
// first of "hubIds" (as text, untrimmed); empty when "zrexpress" is not a map.
[[nodiscard]] TerritoryIds zrexpressTerritoryIdsFromCity(const City& city);

// metadata "mdm": the city id is sid + cid (cid alone without sid; none without
// cid), the district id is sid; never a hub.
[[nodiscard]] TerritoryIds mdmExpressTerritoryIdsFromCity(const City& city);

}  // namespace selvo::ui
