#include "selvo/delivery/courier_http.h"

#include "selvo/delivery/delivery_service.h"

#include <nlohmann/json.hpp>

namespace selvo::delivery_detail {

QString courierPath(const std::string& storeId, std::string_view courier, std::string_view tail)
{
    QString path = QStringLiteral("/stores/") + pathSegment(QString::fromStdString(storeId))
                   + QStringLiteral("/integrations/") + QString::fromUtf8(courier.data(), qsizetype(courier.size()));
    if (!tail.empty())
        path += QLatin1Char('/') + QString::fromUtf8(tail.data(), qsizetype(tail.size()));
    return path;
}

QCoro::Task<Json> postCourierJson(HttpClient& client, QString path, Json body,
                                  std::optional<std::chrono::milliseconds> timeout)
{
    HttpRequest request;
    request.method = "POST";
    request.path = std::move(path);
    request.json = std::move(body);
    request.timeout = timeout;
    const HttpResponse response = co_await client.send(std::move(request));
    co_return response.json();
}

QCoro::Task<Json> postCourierParcels(HttpClient& client, QString path, OrderedJson parcels)
{
    const auto timeout = deliveryTimeouts().bulk(parcels.size());
    const OrderedJson body = {{"parcels", std::move(parcels)}};
    auto posting = postCourierJson(client, std::move(path), Json(body), timeout);
    Json answer = co_await std::move(posting);
    co_return answer;
}

void checkBulkArguments(std::size_t orders, std::size_t requests, const char* emptyMessage,
                        const char* mismatchMessage)
{
    if (orders == 0 || requests == 0)
        throw DeliveryArgumentError(emptyMessage ? emptyMessage : "Orders and requests lists must not be empty");
    if (orders != requests)
        throw DeliveryArgumentError(mismatchMessage ? mismatchMessage
                                                    : "Orders and requests lists must have the same length");
}

std::optional<std::string> textMember(const Json& object, std::string_view key)
{
    const Json value = object[key];
    if (!value.isString())
        return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::string> idMember(const Json& object, std::string_view key)
{
    const Json value = object[key];
    std::string text;
    if (value.isString())
        text = value->get<std::string>();
    else if (value.isNumber())
        text = value.dump();
    else
        return std::nullopt;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace selvo::delivery_detail
