#pragma once

// The carriers' fee lists as the legacy rates table (row i: wilaya i + 1,
// [desk, home], null when the carrier gives no fee): the readers of the two
// companies asked directly (Noest's public API, an Ecotrack-platform host) and
// the parsers of every answer shape the rates copy meets.

#include "selvo/core/json.h"
#include "selvo/integrations/ecotrack_delivery_integration.h"
#include "selvo/integrations/noest_delivery_integration.h"
#include "selvo/stores/store.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <string>

namespace selvo {

// One fee: a JSON number (finite), or a text holding one after trimming (a
// whole number, else a plain decimal). Null or absent reads as none; anything
// else throws JsonReadError.
[[nodiscard]] std::optional<Number> readFeeNumber(const Json& value);

// 58 rows [null, null], the shape every per-wilaya answer fills.
[[nodiscard]] ShippingRatesTable emptyRatesTable();

// Noest: `tarifs.delivery` is {"<code>": {tarif_stopdesk, tarif}}; a key that
// is not a whole number fails, codes outside 1..58 are skipped.
[[nodiscard]] ShippingRatesTable noestRatesTable(const Json& answer);
// Ecotrack: `livraison` is [{wilaya_id, tarif_stopdesk, tarif}]; an id that is
// not a whole number fails, ids outside 1..58 are skipped.
[[nodiscard]] ShippingRatesTable ecotrackRatesTable(const Json& answer);
// MDM Express and ZR Express: `rates` of territory entries; only "wilaya"
// levels count, "pickup-point" fills the desk fee and "home" the home fee.
[[nodiscard]] ShippingRatesTable territoryRatesTable(const Json& answer);
// A list of rows of numbers or nulls, taken as it comes (Procolis, Zimou).
[[nodiscard]] ShippingRatesTable rowsRatesTable(const Json& answer);

// The `countryId` of the MDM Express fee request: the store's selected country
// in capitals, "DZA" for none, "DZ" or "DZA".
[[nodiscard]] QString mdmExpressFeesCountryQuery(const Store& store);

// GET <Noest API>/api/public/fees with {"api_token", "user_guid"} as its body,
// through makeNoestClient (no session headers). `baseUrl` empty: the build setting.
QCoro::Task<Json> readNoestFees(NoestDeliveryIntegration member, QString baseUrl = {});

// GET <baseUrl>/api/v1/get/fees?api_token=<token> straight at the company's host
// through a plain client: no session headers, 30 s, answers up to 5 MB, redirects
// only to the same host; http only on the loopback host. Errors are HttpException
// (status and body kept, the address never in the text) or SelvoError.
QCoro::Task<Json> readEcotrackFeesDirect(EcotrackDeliveryIntegration member);

// Whether a direct carrier address may be called: https, or http on loopback.
[[nodiscard]] bool isAllowedCarrierHost(const QString& baseUrl);

}  // namespace selvo
