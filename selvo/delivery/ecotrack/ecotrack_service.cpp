#include "selvo/delivery/ecotrack/ecotrack_service.h"

#include "selvo/core/errors.h"
#include "selvo/core/model/number_sums.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/order_delivery.h"

#include <nlohmann/json.hpp>

namespace selvo {

using namespace delivery_detail;

namespace {

DeliveryAlreadySent ecotrackAlreadySent(const Order& order, const std::string& tracking)
{
    return DeliveryAlreadySent("Ecotrack", order.id, tracking);
}

}  // namespace

Json ecotrackRequestBody(const EcotrackOrderCreateRequest& request)
{
    const EcotrackOrderCreateRequest cleaned =
        request.copyWith([](EcotrackOrderCreateRequest& r) { r.produit = removeEmojis(r.produit); });
    OrderedJson body = *cleaned.toJson();
    body.erase("api_token");
    return Json(std::move(body));
}

EcotrackDeliveryService::EcotrackDeliveryService(EcotrackDeliveryIntegration integration, HttpClient& client,
                                                 std::string storeId)
    : DeliveryService(std::move(integration), client), m_storeId(std::move(storeId))
{
}

QCoro::Task<EcotrackSendResult> EcotrackDeliveryService::send(Order order, EcotrackOrderCreateRequest request,
                                                              bool confirmUnknown)
{
    SingleHandover steps = courierHandover(*this, "ecotrack", std::move(order), confirmUnknown, heldWhenFilled(ecotrackTrackingId));
    steps.alreadySent = ecotrackAlreadySent;
    steps.post = postOnce(client(), courierPath(m_storeId, "ecotrack", "send"), ecotrackRequestBody(request),
                          objectAnswer("Unexpected response format from Ecotrack"));
    steps.parcelIdOf = filledMember("tracking");
    steps.record = [this](Order fresh, Json answer) -> QCoro::Task<> {
        Order scored = fresh;
        if (fresh.customerPhone && !fresh.customerPhone->empty()) {
            const std::string phone = *fresh.customerPhone;
            const QString storeId = QString::fromStdString(m_storeId);
            std::vector<std::string> phones{phone};
            std::vector<std::pair<std::string, EcotrackScore>> scores;
            // The parcel is sent: a failed scoring leaves the score out, never the link.
            try {
                scores = co_await getScoring(std::move(phones), storeId);
            } catch (const std::exception&) {
                qCDebug(deliveryLog) << "Ecotrack scoring failed:"
                                     << QString::fromStdString(describeDeliveryError(std::current_exception()));
            }
            EcotrackScore score;
            for (const auto& [key, value] : scores)
                if (key == phone)
                    score = value;
            const std::int64_t total = clampedSum(score.delivered, score.failed);
            if (total > 0) {
                const double share = static_cast<double>(score.delivered) / static_cast<double>(total);
                scored.metadata = fresh.metadata.with("riskOfReturnScoreInEcotrack", share)
                                      .with("totalPreviousOrdersInEcotrack", total);
                qCDebug(deliveryLog) << "Ecotrack return score of order" << QString::fromStdString(fresh.id) << share;
            }
        } else {
            qCDebug(deliveryLog) << "Ecotrack scoring skipped: order" << QString::fromStdString(fresh.id)
                                 << "has no phone";
        }
        co_await attach(scored, answer);
    };
    const SingleHandoverResult done = co_await handoverGuard().handOver(std::move(steps));
    co_return EcotrackSendResult{textMember(done.answer, "tracking").value_or("")};
}

QCoro::Task<DeliveryBulkSendApiResult> EcotrackDeliveryService::sendMany(
    std::vector<Order> orders, std::vector<EcotrackOrderCreateRequest> requests, bool confirmUnknown)
{
    BulkHandover steps =
        courierBulkHandover(*this, "ecotrack", std::move(orders), requests.size(), confirmUnknown, heldWhenFilled(ecotrackTrackingId));
    steps.skippedRow = [](const Order& fresh, const std::string& tracking) {
        return Json::object({{"reference", fresh.id}, {"reason", "already_sent"}, {"tracking", tracking}});
    };
    steps.post = [this, requests = std::move(requests)](const std::vector<std::size_t>& positions,
                                                        const std::vector<Order>& fresh) -> QCoro::Task<BulkAnswer> {
        OrderedJson list = OrderedJson::array();
        for (const auto i : positions) {
            OrderedJson body = *ecotrackRequestBody(requests[i]);
            body["reference"] = fresh[i].id;
            list.push_back(std::move(body));
        }
        auto posting = postCourierParcels(client(), courierPath(m_storeId, "ecotrack", "sendMany"), std::move(list),
                                          "orders");
        const Json answer = co_await std::move(posting);
        if (!answer.isObject())
            throw DeliveryError("Failed to send orders to Ecotrack: the answer is not an object");
        const DeliveryBulkSendApiResult rows = DeliveryBulkSendApiResult::fromHttpBody(answer);
        co_return BulkAnswer{rows.created, rows.failed, rows.skipped};
    };
    // Ecotrack names an order by its "reference" only.
    steps.referenceOf = [](const Json& row) { return textMember(row, "reference"); };
    steps.parcelIdOf = filledMember("tracking");
    BulkHandoverResult done = co_await handoverGuard().handOverMany(std::move(steps));
    co_return done;
}

QCoro::Task<std::vector<std::pair<std::string, EcotrackScore>>>
EcotrackDeliveryService::getScoring(std::vector<std::string> phones, QString storeId)
{
    if (phones.size() > 50)
        phones.resize(50);
    std::vector<std::pair<std::string, EcotrackScore>> scores;
    const OrderedJson body = {{"phones", phones}};
    const QString path = courierPath(storeId.toStdString(), "ecotrack", "scoring");
    const Json bodyJson(body);
    auto posting = postCourierJson(client(), path, bodyJson, deliveryTimeouts().single);
    const Json answer = co_await std::move(posting);
    const Json result = answer["result"];
    // An empty PHP map arrives as an empty list.
    if (result.isArray() && result->empty())
        co_return scores;
    if (!result.isObject())
        throw JsonReadError("Ecotrack scoring: expected a result object");
    for (const auto& phone : phones) {
        const Json entry = result[phone];
        if (entry.isNull())
            continue;
        auto count = [&](const char* key) -> std::int64_t {
            const Json value = entry[key];
            if (value.isNull())
                return 0;
            if (!value->is_number_integer())
                throw JsonReadError(std::string("Ecotrack scoring: expected an integer ") + key);
            return value->get<std::int64_t>();
        };
        scores.emplace_back(phone, EcotrackScore{count("delivered"), count("failed")});
    }
    co_return scores;
}

QCoro::Task<Json> EcotrackDeliveryService::deleteManyOrders(std::vector<std::string> trackings)
{
    std::vector<std::string> kept;
    for (auto tracking : trackings) {
        const auto first = tracking.find_first_not_of(" \t\r\n");
        if (first == std::string::npos)
            continue;
        kept.push_back(tracking.substr(first, tracking.find_last_not_of(" \t\r\n") - first + 1));
    }
    if (kept.empty()) {
        const OrderedJson zero = {{"results", OrderedJson::array()},
                                  {"summary", {{"total", 0}, {"succeeded", 0}, {"failed", 0}}}};
        co_return Json(zero);
    }
    if (m_storeId.empty())
        throw DeliveryStateError("EcotrackDeliveryService.storeId is required for deleteManyOrders");
    const OrderedJson body = {{"trackings", kept}};
    const QString path = courierPath(m_storeId, "ecotrack", "orders/deleteMany");
    const Json bodyJson(body);
    co_return co_await postCourierJson(client(), path, bodyJson, std::nullopt);
}

QCoro::Task<> EcotrackDeliveryService::detach(Order order)
{
    if (!hasText(ecotrackTrackingId(order)))
        throw DeliveryNotLinked("Ecotrack", "Order " + order.id + " has no Ecotrack tracking id");
    auto cancelling = cancelThenDetach(std::move(order), [this](const Order& fresh) -> QCoro::Task<> {
        const auto tracking = ecotrackTrackingId(fresh);
        if (!hasText(tracking))
            throw DeliveryNotLinked("Ecotrack", "Order " + fresh.id + " has no Ecotrack tracking id");
        const QString path =
            courierPath(m_storeId, "ecotrack", "orders/" + pathSegment(QString::fromStdString(*tracking)).toStdString());
        co_await client().del(path);
    });
    co_await std::move(cancelling);
}

QCoro::Task<QUrl> EcotrackDeliveryService::downloadLabelUri(Order order)
{
    const auto tracking = ecotrackTrackingId(order);
    if (!hasText(tracking))
        throw DeliveryNotLinked("Ecotrack", "Order " + order.id + " has no Ecotrack tracking id");
    const QString path = courierPath(
        m_storeId, "ecotrack", "orders/" + pathSegment(QString::fromStdString(*tracking)).toStdString() + "/label");
    const HttpResponse response = co_await client().get(path);
    const auto url = textMember(response.json(), "url");
    if (!url)
        throw JsonReadError("Ecotrack label: expected a text url");
    co_return QUrl(QString::fromStdString(*url));
}

}  // namespace selvo
