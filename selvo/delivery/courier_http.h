#pragma once

// Helpers the courier services share (included by their .cpp files only).

#include "selvo/core/http_client.h"
#include "selvo/core/json.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/handover_guard.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace selvo {
class DeliveryServiceBase;
}

namespace selvo::delivery_detail {

// "/stores/<storeId>/integrations/<courier>/<tail>", the store id percent-encoded.
[[nodiscard]] QString courierPath(const std::string& storeId, std::string_view courier, std::string_view tail);

// POSTs a JSON body and answers the decoded answer; an optional time-out.
QCoro::Task<Json> postCourierJson(HttpClient& client, QString path, Json body,
                                  std::optional<std::chrono::milliseconds> timeout);

// POSTs {<key>: parcels} (a list of parcel bodies) to `path` with the bulk
// time-out of that many parcels; answers the decoded answer.
QCoro::Task<Json> postCourierParcels(HttpClient& client, QString path, OrderedJson parcels,
                                     std::string_view key = "parcels");

// What a post gave: the decoded answer, or the courier's HTTP error for the
// courier to read (some answer a refusal with rows or messages of their own).
struct CourierBatch final {
    Json answer;
    std::optional<HttpException> error;
};
QCoro::Task<CourierBatch> postCourierRead(HttpClient& client, QString path, Json body,
                                          std::optional<std::chrono::milliseconds> timeout);
QCoro::Task<CourierBatch> postCourierBatch(HttpClient& client, QString path, OrderedJson parcels);
// Throws the error of a post unless it is a 422 answer with a body (a
// validation refusal the courier words itself).
void rethrowUnlessValidation(const CourierBatch& post);
// Throws on the HTTP error of a whole batch: a refusal (400..499 but 408) as a
// DeliveryRefusal with `message`, anything else as the error itself.
[[noreturn]] void throwBatchError(const HttpException& error, const std::string& message);

// POSTs {"trackingNumbers": …, "format": "A6"} to the store's "<courier>/<tail>"
// (no time-out of its own) and answers the decoded answer.
QCoro::Task<Json> postLabelRequest(HttpClient& client, std::string storeId, std::string_view courier,
                                   std::string_view tail, std::vector<std::string> trackingNumbers);

// The hand-over steps every courier fills alike: its name, the order(s), the
// user's confirmation of an unknown outcome, its "already sent" test, and the
// recording of the answer (or of a created row) on the order through the
// service's attach, as it is. A bulk send first checks its arguments
// (checkBulkArguments with `requests` requests) and reads a row's order id with
// rowReference. The courier adds its post, its parcel id and its messages, and
// may record otherwise.
using HeldBy = std::function<std::optional<std::string>(const Order&)>;
[[nodiscard]] SingleHandover courierHandover(DeliveryServiceBase& service, std::string courier, Order order,
                                             bool confirmUnknown, HeldBy heldBy);
[[nodiscard]] BulkHandover courierBulkHandover(DeliveryServiceBase& service, std::string courier,
                                               std::vector<Order> orders, std::size_t requests, bool confirmUnknown,
                                               HeldBy heldBy);
// The bulk hand-over of a courier posted with one item per order (its package,
// its payload): an order it holds is skipped with a row of its id as
// "reference", "reason" "already_sent" and `alreadySent`'s "tracking" when it
// has one; `post` is given the orders the
// guard chose, each order's id with its item, in the orders' order. The courier
// adds how a row names its order, its parcel id and its recording.
using AlreadySent = std::function<DeliveryAlreadySent(const Order&, const std::string& heldId)>;
using ChosenItems = std::vector<std::pair<std::string, Json>>;
[[nodiscard]] BulkHandover itemsBulkHandover(std::string courier, std::vector<Order> orders, std::vector<Json> items,
                                             HeldBy heldBy, AlreadySent alreadySent,
                                             std::function<QCoro::Task<BulkAnswer>(ChosenItems chosen)> post);
// The post step of a single send: `body` to `path` with the single time-out, the
// answer read by `read` (which may throw).
[[nodiscard]] std::function<QCoro::Task<Json>(const Order&)> postOnce(HttpClient& client, QString path, Json body,
                                                                      std::function<Json(Json)> read);
// The post step of a single send whose path and body are made from the fresh order.
struct CourierPost final {
    QString path;
    Json body;
};
[[nodiscard]] std::function<QCoro::Task<Json>(const Order&)>
postBuilt(HttpClient& client, std::function<CourierPost(const Order& fresh)> build, std::function<Json(Json)> read);
// An answer reader that refuses an answer which is no object with DeliveryError(`message`).
[[nodiscard]] std::function<Json(Json)> objectAnswer(std::string message);
// The recording step that attaches `payloadOf` of a row (or answer) to its order.
[[nodiscard]] std::function<QCoro::Task<>(const Order&, const Json&)>
attachPayload(DeliveryServiceBase& service, std::function<Json(const Order&, const Json&)> payloadOf);
// The order id a bulk row names: its "reference", else its "externalId".
[[nodiscard]] std::optional<std::string> rowReference(const Json& row);

// The argument checks of every bulk send.
void checkBulkArguments(std::size_t orders, std::size_t requests, const char* emptyMessage = nullptr,
                        const char* mismatchMessage = nullptr);

// A parcel body from its request model as written (members in `fields`
// order): members without a value go, and so do the delivery address's empty
// "city", "district" and "postalCode" and, of the customer and of each ordered
// product, the members the courier does not take.
[[nodiscard]] OrderedJson parcelBodyFrom(const Json& written, std::initializer_list<std::string_view> customerLeftOut,
                                         std::initializer_list<std::string_view> productLeftOut);

// A value as text: a text as it is, null as nothing, any other value as JSON writes it.
[[nodiscard]] std::string valueText(const Json& value);
// A member as text when it is text; nothing otherwise.
[[nodiscard]] std::optional<std::string> textMember(const Json& object, std::string_view key);
// A member as trimmed non-empty text (texts and numbers); nothing otherwise.
[[nodiscard]] std::optional<std::string> idMember(const Json& object, std::string_view key);
[[nodiscard]] bool hasText(const std::optional<std::string>& text);
// The text when it is not empty; nothing otherwise.
[[nodiscard]] std::optional<std::string> filled(std::optional<std::string> text);
// A reader of the text member `key` of a row, nothing when it is empty.
[[nodiscard]] std::function<std::optional<std::string>(const Json&)> filledMember(std::string key);
// The "already sent" test of a courier whose id of the order (`idOf`) holds it when not empty.
[[nodiscard]] HeldBy heldWhenFilled(std::optional<std::string> (*idOf)(const Order&));

}  // namespace selvo::delivery_detail
