#pragma once

// Helpers the courier services share (included by their .cpp files only).

#include "selvo/core/http_client.h"
#include "selvo/core/json.h"
#include "selvo/delivery/delivery_errors.h"

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace selvo::delivery_detail {

// "/stores/<storeId>/integrations/<courier>/<tail>", the store id percent-encoded.
[[nodiscard]] QString courierPath(const std::string& storeId, std::string_view courier, std::string_view tail);

// POSTs a JSON body and answers the decoded answer; an optional time-out.
QCoro::Task<Json> postCourierJson(HttpClient& client, QString path, Json body,
                                  std::optional<std::chrono::milliseconds> timeout);

// POSTs {"parcels": parcels} (a list of parcel bodies) to `path` with the bulk
// time-out of that many parcels; answers the decoded answer.
QCoro::Task<Json> postCourierParcels(HttpClient& client, QString path, OrderedJson parcels);

// The argument checks of every bulk send.
void checkBulkArguments(std::size_t orders, std::size_t requests, const char* emptyMessage = nullptr,
                        const char* mismatchMessage = nullptr);

// A member as text when it is text; nothing otherwise.
[[nodiscard]] std::optional<std::string> textMember(const Json& object, std::string_view key);
// A member as trimmed non-empty text (texts and numbers); nothing otherwise.
[[nodiscard]] std::optional<std::string> idMember(const Json& object, std::string_view key);
[[nodiscard]] bool hasText(const std::optional<std::string>& text);

}  // namespace selvo::delivery_detail
