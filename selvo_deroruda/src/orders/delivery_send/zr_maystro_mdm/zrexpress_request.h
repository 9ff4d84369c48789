#pragma once

// ZR Express knowledge without a screen: the bulk send's request from an
// order, its local checks, and the readable texts of its refusals.

#include "selvo/delivery/parcel_send_request.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"

#include <QString>

#include <exception>
#include <string>

namespace selvo {
struct Order;
}
namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// Every non-digit removed, then "0"-padded on the left to two characters.
[[nodiscard]] std::string normalizedWilayaCode(const std::string& text);

// No network call. `cityCode` is the order's commune number (1-based) as stored.
[[nodiscard]] ParcelSendRequest buildDefaultZrexpressRequest(const Order& order);

// The local checks of the bulk send, in order: key -> its one message.
[[nodiscard]] BulkFieldErrors validateZrexpressRequest(const ParcelSendRequest& request, const i18n::Translations& t);

// A courier text cleaned for a row: violation wrappers and "parcels.N." gone,
// field paths labelled, first letter capitalised; never empty.
[[nodiscard]] QString formatZrexpressErrorMessage(const QString& text, const i18n::Translations& t);
// The label of a request field path, or the path itself.
[[nodiscard]] QString translateZrexpressFieldName(const QString& field, const i18n::Translations& t);
// The most useful text of a failed call (the body's first field error, its
// "message" or "error", the kind of transport failure, the error's own text).
[[nodiscard]] QString zrexpressHttpErrorMessage(const std::exception_ptr& error, const i18n::Translations& t);

}  // namespace selvo::ui
