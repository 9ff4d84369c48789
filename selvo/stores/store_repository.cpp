#include "selvo/stores/store_repository.h"

#include "selvo/core/model/parse.h"
#include "selvo/core/parsed_json.h"
#include "selvo/core/repository/model_repository_impl.h"

#include <nlohmann/json.hpp>

#include <QDebug>

#include <algorithm>
#include <charconv>

namespace selvo {

template class ModelRepository<Store, StoreCreate, StoreUpdate>;

StoreRepository::StoreRepository(HttpClient& client) : ModelCreateMixin(client, QStringLiteral("stores")) {}

Store StoreRepository::modelFromJson(simdjson::dom::element json) const
{
    simdjson::dom::element integrations;
    if (json.is_object() && json["integrations"].get(integrations) == simdjson::SUCCESS && integrations.is_array()) {
        // Rare: copy the answer once to drop the member.
        OrderedJson store = Json::fromElement(json).value();
        store.erase("integrations");
        return selvo::modelFromJson<Store>(Json(std::move(store)));
    }
    return ModelRepository<Store, StoreCreate, StoreUpdate>::modelFromJson(json);
}

namespace {

QString storePath(const QString& storeId, const char* tail)
{
    return QStringLiteral("/stores/") + pathSegment(storeId) + QLatin1String(tail);
}

std::int64_t wholeCount(simdjson::dom::element value, std::string_view date)
{
    std::int64_t count = 0;
    if (value.is_int64())
        return value.get_int64().value_unsafe();
    std::string_view text;
    if (value.get(text) == simdjson::SUCCESS) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return count;
    }
    throw JsonReadError("Store chart: the count of " + std::string(date) + " is not a whole number");
}

}  // namespace

QCoro::Task<ListResponse<Store>> StoreRepository::list(std::optional<QString> userId, Json params)
{
    Json query = Json::object().with("user_id", userId ? Json(userId->toStdString()) : Json());
    query = withParams(query, params);
    co_return co_await ModelListMixin::list(std::nullopt, std::nullopt, std::move(query));
}

QCoro::Task<StoreSummary> StoreRepository::summary(QString storeId, std::optional<DateTime> from,
                                                   std::optional<DateTime> to)
{
    HttpRequest request;
    request.path = storePath(storeId, "/summary");
    if (from)
        request.query.emplace_back(QStringLiteral("from"), QString::fromStdString(from->toText()));
    if (to)
        request.query.emplace_back(QStringLiteral("to"), QString::fromStdString(to->toText()));
    const HttpResponse response = co_await client().send(std::move(request));
    co_return withParsedJson(response.body, [](simdjson::dom::element root) {
        if (!root.is_object())
            throw JsonReadError("StoreSummary: expected an object");
        return StoreSummary::fromJson(root);
    });
}

std::vector<std::pair<DateTime, std::int64_t>> StoreRepository::readChart(const QByteArray& body)
{
    return withParsedJson(body, [](simdjson::dom::element root) {
        simdjson::dom::element orders;
        if (!root.is_object() || root["orders"].get(orders) != simdjson::SUCCESS || !orders.is_object())
            throw JsonReadError("Store chart: expected an \"orders\" object");
        std::vector<std::pair<DateTime, std::int64_t>> points;
        simdjson::dom::object entries = orders.get_object().value_unsafe();
        for (auto entry : entries)
            points.emplace_back(DateTime::parse(entry.key), wholeCount(entry.value, entry.key));
        std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return points;
    });
}

QCoro::Task<std::vector<std::pair<DateTime, std::int64_t>>> StoreRepository::chart(QString storeId)
{
    QString path = storePath(storeId, "/chart");
    const HttpResponse response = co_await client().get(std::move(path));
    co_return readChart(response.body);
}

QCoro::Task<LiteOrdersReport> StoreRepository::liteOrdersReport(QString storeId)
{
    QString path = storePath(storeId, "/analytics/lor");
    const HttpResponse response = co_await client().get(std::move(path));
    co_return withParsedJson(response.body,
                             [](simdjson::dom::element root) { return LiteOrdersReport::fromApiResponse(root); });
}

QCoro::Task<Json> StoreRepository::getCustomDomainStatus(QString storeId)
{
    QString path = storePath(storeId, "/domain/status");
    const HttpResponse response = co_await client().get(std::move(path));
    co_return objectAnswer(response.body, "Domain status");
}

QCoro::Task<Json> StoreRepository::addCustomDomain(QString domain, QString storeId)
{
    QString path = storePath(storeId, "/domain");
    Json body = Json::object().with("name", Json(domain.toStdString()));
    const HttpResponse response = co_await client().post(std::move(path), std::move(body));
    co_return objectAnswer(response.body, "Domain");
}

QCoro::Task<Json> StoreRepository::removeCustomDomain(QString storeId)
{
    QString path = storePath(storeId, "/domain");
    const HttpResponse response = co_await client().del(std::move(path));
    co_return objectAnswer(response.body, "Domain");
}

QCoro::Task<Json> StoreRepository::verifyCustomDomain(QString storeId)
{
    HttpRequest request;
    request.method = "POST";
    request.path = storePath(storeId, "/domain/verify");
    const HttpResponse response = co_await client().send(std::move(request));
    co_return objectAnswer(response.body, "Domain verification");
}

QCoro::Task<Json> StoreRepository::checkDnsRecords(QString method, QString storeId)
{
    QString path = storePath(storeId, "/domain/check-dns");
    Json body = Json::object().with("method", Json(method.toStdString()));
    const HttpResponse response = co_await client().post(std::move(path), std::move(body));
    co_return objectAnswer(response.body, "DNS check");
}

QCoro::Task<StoreMember> StoreRepository::editMember(QString userId, std::optional<QString> name, StoreMemberRole role,
                                                     std::optional<std::vector<QString>> scopes, QString storeId)
{
    OrderedJson body = OrderedJson::object();
    if (name)
        body["name"] = name->toStdString();
    body["role"] = std::string(wireString(role));
    // No metadata: the server would take an empty one for the member's own.
    if (scopes) {
        OrderedJson list = OrderedJson::array();
        for (const auto& scope : *scopes)
            list.push_back(scope.toStdString());
        body["scopes"] = std::move(list);
    }
    QString path = storePath(storeId, "/members/") + pathSegment(userId);
    Json payload(std::move(body));
    QByteArray answer;
    try {
        const HttpResponse response = co_await client().put(std::move(path), std::move(payload));
        answer = response.body;
    } catch (...) {
        rethrowWriteError();
    }
    co_return withParsedJson(answer, [](simdjson::dom::element root) {
        if (!root.is_object())
            throw JsonReadError("StoreMember: expected an object");
        return StoreMember::fromJson(root);
    });
}

QCoro::Task<> StoreRepository::removeMember(QString userId, QString storeId)
{
    QString path = storePath(storeId, "/members/") + pathSegment(userId);
    try {
        co_await client().del(std::move(path));
    } catch (...) {
        rethrowWriteError();
    }
}

}  // namespace selvo
