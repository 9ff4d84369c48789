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

QCoro::Task<Json> postCourierParcels(HttpClient& client, QString path, OrderedJson parcels, std::string_view key)
{
    const auto timeout = deliveryTimeouts().bulk(parcels.size());
    OrderedJson body = OrderedJson::object();
    body[std::string(key)] = std::move(parcels);
    auto posting = postCourierJson(client, std::move(path), Json(body), timeout);
    Json answer = co_await std::move(posting);
    co_return answer;
}

QCoro::Task<CourierBatch> postCourierRead(HttpClient& client, QString path, Json body,
                                          std::optional<std::chrono::milliseconds> timeout)
{
    CourierBatch post;
    try {
        auto posting = postCourierJson(client, std::move(path), std::move(body), timeout);
        post.answer = co_await std::move(posting);
    } catch (const HttpException& error) {
        post.error = error;
    }
    co_return post;
}

void rethrowUnlessValidation(const CourierBatch& post)
{
    if (post.error && (post.error->statusCode() != 422 || post.error->body().isNull()))
        throw *post.error;
}

QCoro::Task<CourierBatch> postCourierBatch(HttpClient& client, QString path, OrderedJson parcels)
{
    CourierBatch batch;
    try {
        auto posting = postCourierParcels(client, std::move(path), std::move(parcels));
        batch.answer = co_await std::move(posting);
    } catch (const HttpException& error) {
        batch.error = error;
    }
    co_return batch;
}

void throwBatchError(const HttpException& error, const std::string& message)
{
    const int status = error.statusCode().value_or(0);
    if (status >= 400 && status <= 499 && status != 408)
        throw DeliveryRefusal(message);
    throw error;
}

QCoro::Task<Json> postLabelRequest(HttpClient& client, std::string storeId, std::string_view courier,
                                   std::string_view tail, std::vector<std::string> trackingNumbers)
{
    const Json body(OrderedJson{{"trackingNumbers", std::move(trackingNumbers)}, {"format", "A6"}});
    const QString path = courierPath(storeId, courier, tail);
    auto posting = postCourierJson(client, path, body, std::nullopt);
    Json answer = co_await std::move(posting);
    co_return answer;
}

namespace {

QCoro::Task<Json> postAndRead(HttpClient& client, QString path, Json body, std::function<Json(Json)> read)
{
    auto posting = postCourierJson(client, std::move(path), std::move(body), deliveryTimeouts().single);
    Json answer = co_await std::move(posting);
    co_return read(std::move(answer));
}

// The members a single and a bulk hand-over share.
template <typename Steps>
Steps commonSteps(DeliveryServiceBase& service, std::string courier, bool confirmUnknown, HeldBy heldBy)
{
    Steps steps;
    steps.courier = std::move(courier);
    steps.confirmUnknown = confirmUnknown;
    steps.heldBy = std::move(heldBy);
    steps.record = attachPayload(service, nullptr);
    return steps;
}

}  // namespace

SingleHandover courierHandover(DeliveryServiceBase& service, std::string courier, Order order, bool confirmUnknown,
                               HeldBy heldBy)
{
    auto steps = commonSteps<SingleHandover>(service, std::move(courier), confirmUnknown, std::move(heldBy));
    steps.order = std::move(order);
    return steps;
}

BulkHandover courierBulkHandover(DeliveryServiceBase& service, std::string courier, std::vector<Order> orders,
                                 std::size_t requests, bool confirmUnknown, HeldBy heldBy)
{
    checkBulkArguments(orders.size(), requests);
    auto steps = commonSteps<BulkHandover>(service, std::move(courier), confirmUnknown, std::move(heldBy));
    steps.orders = std::move(orders);
    steps.referenceOf = rowReference;
    return steps;
}

BulkHandover itemsBulkHandover(std::string courier, std::vector<Order> orders, std::vector<Json> items, HeldBy heldBy,
                               AlreadySent alreadySent, std::function<QCoro::Task<BulkAnswer>(ChosenItems chosen)> post)
{
    BulkHandover steps;
    steps.courier = std::move(courier);
    steps.orders = std::move(orders);
    steps.heldBy = std::move(heldBy);
    steps.skippedRow = [alreadySent = std::move(alreadySent)](const Order& fresh, const std::string& held) {
        OrderedJson row = {{"reference", fresh.id}, {"reason", "already_sent"}};
        if (const auto tracking = alreadySent(fresh, held).tracking())
            row["tracking"] = *tracking;
        return Json(std::move(row));
    };
    steps.post = [items = std::move(items), post = std::move(post)](const std::vector<std::size_t>& positions,
                                                                    const std::vector<Order>& fresh) {
        ChosenItems chosen;
        chosen.reserve(positions.size());
        for (const std::size_t at : positions)
            chosen.emplace_back(fresh[at].id, items[at]);
        return post(std::move(chosen));
    };
    return steps;
}

std::function<QCoro::Task<Json>(const Order&)> postOnce(HttpClient& client, QString path, Json body,
                                                        std::function<Json(Json)> read)
{
    return [&client, path = std::move(path), body = std::move(body), read = std::move(read)](const Order&) {
        return postAndRead(client, path, body, read);
    };
}

std::function<QCoro::Task<Json>(const Order&)>
postBuilt(HttpClient& client, std::function<CourierPost(const Order& fresh)> build, std::function<Json(Json)> read)
{
    return [&client, build = std::move(build), read = std::move(read)](const Order& fresh) {
        CourierPost post = build(fresh);
        return postAndRead(client, std::move(post.path), std::move(post.body), read);
    };
}

std::function<Json(Json)> objectAnswer(std::string message)
{
    return [message = std::move(message)](Json answer) {
        if (!answer.isObject())
            throw DeliveryError(message);
        return answer;
    };
}

std::function<QCoro::Task<>(const Order&, const Json&)>
attachPayload(DeliveryServiceBase& service, std::function<Json(const Order&, const Json&)> payloadOf)
{
    return [&service, payloadOf = std::move(payloadOf)](const Order& fresh, const Json& row) {
        return service.attach(fresh, payloadOf ? payloadOf(fresh, row) : row);
    };
}

std::optional<std::string> rowReference(const Json& row)
{
    if (auto reference = textMember(row, "reference"))
        return reference;
    return textMember(row, "externalId");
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

std::string valueText(const Json& value)
{
    if (value.isString())
        return value->get<std::string>();
    if (value.isNull())
        return {};
    return value->dump();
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

std::optional<std::string> filled(std::optional<std::string> text)
{
    return hasText(text) ? std::move(text) : std::nullopt;
}

std::function<std::optional<std::string>(const Json&)> filledMember(std::string key)
{
    return [key = std::move(key)](const Json& row) { return filled(textMember(row, key)); };
}

HeldBy heldWhenFilled(std::optional<std::string> (*idOf)(const Order&))
{
    return [idOf](const Order& order) { return filled(idOf(order)); };
}

namespace {

OrderedJson withoutNulls(const OrderedJson& value)
{
    if (value.is_array()) {
        OrderedJson out = OrderedJson::array();
        for (const auto& item : value)
            out.push_back(withoutNulls(item));
        return out;
    }
    if (!value.is_object())
        return value;
    OrderedJson out = OrderedJson::object();
    for (auto it = value.begin(); it != value.end(); ++it)
        if (!it.value().is_null())
            out[it.key()] = withoutNulls(it.value());
    return out;
}

}  // namespace

OrderedJson parcelBodyFrom(const Json& written, std::initializer_list<std::string_view> customerLeftOut,
                           std::initializer_list<std::string_view> productLeftOut)
{
    OrderedJson body = withoutNulls(*written);
    OrderedJson& address = body["deliveryAddress"];
    for (const char* key : {"city", "district", "postalCode"})
        if (address.contains(key) && address[key] == "")
            address.erase(key);
    for (std::string_view key : customerLeftOut)
        body["customer"].erase(std::string(key));
    for (OrderedJson& product : body["orderedProducts"])
        for (std::string_view key : productLeftOut)
            product.erase(std::string(key));
    return body;
}

}  // namespace selvo::delivery_detail
