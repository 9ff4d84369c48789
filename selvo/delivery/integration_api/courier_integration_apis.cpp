#include "selvo/delivery/integration_api/courier_integration_apis.h"

#include "selvo/actions/actions.h"
#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/core/json_number.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/selvo.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <cmath>

namespace selvo {

using namespace delivery_detail;

namespace {

std::int64_t statInteger(const Json& object, const char* key)
{
    const Json value = object[key];
    if (value.isNull())
        return 0;
    if (!value.isNumber())
        throw JsonReadError(std::string("Ecotrack.") + key + ": expected a number");
    return jsonInt64(*value);
}

double statReal(const Json& object, const char* key)
{
    const Json value = object[key];
    if (value.isNull())
        return 0;
    if (!value.isNumber())
        throw JsonReadError(std::string("Ecotrack.") + key + ": expected a number");
    return value->get<double>();
}

Json statObject(const Json& object, const char* key)
{
    const Json value = object[key];
    if (value.isNull())
        return Json::object();
    if (!value.isObject())
        throw JsonReadError(std::string("Ecotrack.") + key + ": expected an object");
    return value;
}

// Rethrows a 422 answer as SelvoValidationException.
QCoro::Task<HttpResponse> sendMapping422(HttpClient& client, HttpRequest request)
{
    std::optional<HttpException> failure;
    try {
        co_return co_await client.send(std::move(request));
    } catch (const HttpException& error) {
        failure = error;
    }
    throwIfValidation(*failure);
    throw *failure;
}

HttpRequest getRequest(QString path, QueryPairs query)
{
    HttpRequest request;
    request.path = std::move(path);
    request.query = std::move(query);
    return request;
}

FeeTable feeTableOf(const Json& answer)
{
    if (!answer.isArray())
        throw JsonReadError("fee table: expected a list of lists");
    FeeTable table;
    for (const auto& row : *answer) {
        if (!row.is_array())
            throw JsonReadError("fee table: expected a list of lists");
        FeeRow cells;
        for (const auto& cell : row) {
            if (cell.is_null())
                cells.emplace_back();
            else if (cell.is_number())
                cells.emplace_back(cell.get<double>());
            else
                throw JsonReadError("fee table: a cell is not a number");
        }
        table.emplace_back(std::move(cells));
    }
    return table;
}

std::string isoDate(const QDateTime& time)
{
    return time.toLocalTime().date().toString(Qt::ISODate).toStdString();
}

FeeSummaryLoader resourceLoader(QString path)
{
    return [path]() -> QCoro::Task<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw SelvoError("Fee summary not found: " + path.toStdString());
        co_return file.readAll();
    };
}

}  // namespace

EcotrackStatisticsData EcotrackStatisticsData::fromJson(const Json& object)
{
    EcotrackStatisticsData data;
    const Json top = object["top_wilaya"];
    if (!top.isNull() && !top.isArray())
        throw JsonReadError("Ecotrack.top_wilaya: expected a list");
    if (top.isArray())
        for (const auto& item : *top) {
            const Json w(item);
            if (!w.isObject())
                throw JsonReadError("Ecotrack.top_wilaya: expected objects");
            const Json name = w["wilaya_name"];
            data.topWilaya.push_back({statInteger(w, "wilaya_id"), statInteger(w, "total"), statInteger(w, "retours"),
                                      statInteger(w, "livred"), name.isString() ? name->get<std::string>() : ""});
        }
    const Json today = statObject(object, "today_act");
    data.todayAct = {statInteger(today, "expedie"), statInteger(today, "delivered"), statInteger(today, "returned"),
                     statInteger(today, "suspended")};
    const Json global = statObject(object, "global");
    data.global = {statInteger(global, "enTraitement"), statInteger(global, "livred"), statInteger(global, "retours"),
                   statInteger(global, "total")};
    return data;
}

Json EcotrackStatisticsData::toJson() const
{
    OrderedJson top = OrderedJson::array();
    for (const auto& w : topWilaya)
        top.push_back({{"wilaya_id", w.wilayaId},
                       {"total", w.total},
                       {"retours", w.retours},
                       {"livred", w.livred},
                       {"wilaya_name", w.wilayaName}});
    return Json(OrderedJson{{"top_wilaya", std::move(top)},
                            {"today_act",
                             {{"expedie", todayAct.expedie},
                              {"delivered", todayAct.delivered},
                              {"returned", todayAct.returned},
                              {"suspended", todayAct.suspended}}},
                            {"global",
                             {{"enTraitement", global.enTraitement},
                              {"livred", global.livred},
                              {"retours", global.retours},
                              {"total", global.total}}}});
}

EcotrackFinanceData EcotrackFinanceData::fromJson(const Json& o)
{
    return {o["success"].isBool() && o["success"]->get<bool>(),
            statReal(o, "amounts_not_encaissed"),
            statReal(o, "fees_not_encaissed"),
            statReal(o, "not_encaissed"),
            statReal(o, "amounts_encaissed"),
            statReal(o, "fees_encaissed"),
            statReal(o, "encaissed"),
            statReal(o, "amounts_payment_ready"),
            statReal(o, "fees_payment_ready"),
            statReal(o, "payment_ready")};
}

Json EcotrackFinanceData::toJson() const
{
    return Json(OrderedJson{{"success", success},
                            {"amounts_not_encaissed", amountsNotEncaissed},
                            {"fees_not_encaissed", feesNotEncaissed},
                            {"not_encaissed", notEncaissed},
                            {"amounts_encaissed", amountsEncaissed},
                            {"fees_encaissed", feesEncaissed},
                            {"encaissed", encaissed},
                            {"amounts_payment_ready", amountsPaymentReady},
                            {"fees_payment_ready", feesPaymentReady},
                            {"payment_ready", paymentReady}});
}

EcotrackSyncResult EcotrackSyncResult::fromJson(const Json& o)
{
    if (!o.isObject())
        throw JsonReadError("EcotrackSyncResult: expected an object");
    EcotrackSyncResult result;
    result.success = o["success"].isBool() && o["success"]->get<bool>();
    result.message = textMember(o, "message").value_or("");
    result.syncId = textMember(o, "syncId");
    for (auto [key, member] : {std::pair{"totalFetched", &result.totalFetched},
                               std::pair{"totalUpdated", &result.totalUpdated},
                               std::pair{"totalSkipped", &result.totalSkipped}})
        if (!o[key].isNull())
            *member = statInteger(o, key);
    result.syncedAt = textMember(o, "syncedAt");
    // A named copy: o[...] is a temporary, and a loop over what it holds
    // would read it after it is gone.
    if (const Json listed = o["errors"]; listed.isArray()) {
        std::vector<std::string> errors;
        for (const auto& item : *listed)
            errors.push_back(item.is_string() ? item.get<std::string>() : item.dump());
        result.errors = std::move(errors);
    }
    return result;
}

Json EcotrackSyncResult::toJson() const
{
    auto optionalText = [](const std::optional<std::string>& v) { return v ? OrderedJson(*v) : OrderedJson(); };
    auto optionalInt = [](const std::optional<std::int64_t>& v) { return v ? OrderedJson(*v) : OrderedJson(); };
    return Json(OrderedJson{{"success", success},
                            {"message", message},
                            {"syncId", optionalText(syncId)},
                            {"totalFetched", optionalInt(totalFetched)},
                            {"totalUpdated", optionalInt(totalUpdated)},
                            {"totalSkipped", optionalInt(totalSkipped)},
                            {"syncedAt", optionalText(syncedAt)},
                            {"errors", errors ? OrderedJson(*errors) : OrderedJson()}});
}

EcotrackDeliveryIntegrationApi::EcotrackDeliveryIntegrationApi(EcotrackDeliveryIntegration integration,
                                                               std::string storeId, HttpClient& client)
    : m_integration(std::move(integration)), m_storeId(std::move(storeId)), m_client(client)
{
}

QCoro::Task<EcotrackStatisticsData> EcotrackDeliveryIntegrationApi::getStatistics()
{
    HttpRequest request = getRequest(courierPath(m_storeId, "ecotrack", "statistics"), {});
    const HttpResponse response = co_await sendMapping422(m_client, std::move(request));
    co_return EcotrackStatisticsData::fromJson(response.json());
}

QCoro::Task<EcotrackFinanceData> EcotrackDeliveryIntegrationApi::getFinancialData()
{
    QueryPairs query{{QStringLiteral("api_token"), QString::fromStdString(m_integration.token)}};
    HttpRequest request = getRequest(courierPath(m_storeId, "ecotrack", "finance"), std::move(query));
    const HttpResponse response = co_await sendMapping422(m_client, std::move(request));
    const Json answer = response.json();
    if (!(answer["success"].isBool() && answer["success"]->get<bool>()))
        throw SelvoError("Failed to fetch financial data");
    co_return EcotrackFinanceData::fromJson(answer);
}

QCoro::Task<FeeTable> EcotrackDeliveryIntegrationApi::getDeliveryFees()
{
    // Only the stored company address and token travel.
    QueryPairs query{{QStringLiteral("baseUrl"), QString::fromStdString(m_integration.baseUrl)},
                     {QStringLiteral("token"), QString::fromStdString(m_integration.token)}};
    HttpRequest request = getRequest(courierPath(m_storeId, "ecotrack", "fees"), std::move(query));
    const HttpResponse response = co_await sendMapping422(m_client, std::move(request));
    co_return feeTableOf(response.json());
}

QCoro::Task<std::vector<std::pair<std::string, std::string>>> EcotrackDeliveryIntegrationApi::syncOrders(QDateTime start,
                                                                                                         QDateTime end)
{
    std::vector<Json> collected;
    for (int page = 1;; ++page) {
        QueryPairs query{{QStringLiteral("api_token"), QString::fromStdString(m_integration.token)},
                         {QStringLiteral("start_date"), QString::fromStdString(isoDate(start))},
                         {QStringLiteral("end_date"), QString::fromStdString(isoDate(end))},
                         {QStringLiteral("page"), QString::number(page)}};
        HttpRequest request = getRequest(courierPath(m_storeId, "ecotrack", "orders"), std::move(query));
        const HttpResponse response = co_await sendMapping422(m_client, std::move(request));
        const Json answer = response.json();
        const Json data = answer["data"];
        if (!data.isArray())
            throw JsonReadError("Ecotrack orders: data is not a list");
        for (const auto& item : *data) {
            if (collected.size() >= kMaxSyncedOrders)
                break;
            collected.emplace_back(item);
        }
        const Json lastPage = answer["last_page"];
        const std::int64_t last = lastPage.isNumber() ? jsonInt64(*lastPage) : 1;
        if (collected.size() >= kMaxSyncedOrders || page >= last)
            break;
    }

    std::size_t withReference = 0;
    for (const auto& order : collected) {
        const Json reference = order["reference"];
        if (!reference.isNull() && !reference.isString())
            throw JsonReadError("Ecotrack orders: reference is not text");
        if (reference.isString() && reference->get<std::string>().find_first_not_of(" \t\r\n") != std::string::npos)
            ++withReference;
    }
    const bool byReference = static_cast<double>(withReference) >= static_cast<double>(collected.size()) / 2.0;
    const char* key = byReference ? "reference" : "phone";
    std::vector<std::pair<std::string, std::string>> statuses;
    for (const auto& order : collected) {
        const Json value = order[key];
        const Json status = order["status"];
        if (value.isNull() || status.isNull())
            continue;
        if (!value.isString() || !status.isString())
            throw JsonReadError("Ecotrack orders: key or status is not text");
        const std::string id = value->get<std::string>();
        const std::string plain = removeAccents(status->get<std::string>());
        auto found = std::find_if(statuses.begin(), statuses.end(), [&](const auto& s) { return s.first == id; });
        if (found != statuses.end())
            found->second = plain;
        else
            statuses.emplace_back(id, plain);
    }
    std::vector<std::pair<QString, QString>> data;
    for (const auto& [id, status] : statuses)
        data.emplace_back(QString::fromStdString(id), QString::fromStdString(status));
    const QString by = byReference ? QStringLiteral("id") : QStringLiteral("customerPhone");
    const QString storeId = QString::fromStdString(m_storeId);
    co_await sv.actions.syncEcotrackOrders(by, std::move(data), storeId);
    co_return statuses;
}

QCoro::Task<EcotrackSyncResult> EcotrackDeliveryIntegrationApi::triggerSync()
{
    HttpRequest request;
    request.method = "POST";
    request.path = courierPath(m_storeId, "ecotrack", "sync");
    request.json = Json::object();
    std::optional<HttpException> failure;
    try {
        const HttpResponse response = co_await m_client.send(std::move(request));
        co_return EcotrackSyncResult::fromJson(response.json());
    } catch (const HttpException& error) {
        failure = error;
    }
    throwIfValidation(*failure);
    if (!failure->response() || failure->response()->body.isEmpty())
        throw *failure;
    co_return EcotrackSyncResult::fromJson(failure->body());
}

ProcolisDeliveryIntegrationApi::ProcolisDeliveryIntegrationApi(ProcolisDeliveryIntegration integration,
                                                               std::string storeId, HttpClient& client)
    : m_integration(std::move(integration)), m_storeId(std::move(storeId)), m_client(client)
{
}

QCoro::Task<FeeTable> ProcolisDeliveryIntegrationApi::getDeliveryFees()
{
    QueryPairs query{{QStringLiteral("key"), QString::fromStdString(m_integration.key)},
                     {QStringLiteral("token"), QString::fromStdString(m_integration.token)}};
    HttpRequest request = getRequest(courierPath(m_storeId, "procolis", "fees"), std::move(query));
    const HttpResponse response = co_await sendMapping422(m_client, std::move(request));
    co_return feeTableOf(response.json());
}

FeeSummaryLoader bundledYalidineSummary()
{
    return resourceLoader(QStringLiteral(":/selvo/delivery/fees/yalidine_summary.json"));
}

FeeSummaryLoader bundledGuepexSummary()
{
    return resourceLoader(QStringLiteral(":/selvo/delivery/fees/guepex_summary.json"));
}

YalidineDeliveryIntegrationApi::YalidineDeliveryIntegrationApi(YalidineDeliveryIntegration integration,
                                                               FeeSummaryLoader yalidine, FeeSummaryLoader guepex)
    : m_integration(std::move(integration)), m_yalidine(std::move(yalidine)), m_guepex(std::move(guepex))
{
}

QCoro::Task<FeeTable> YalidineDeliveryIntegrationApi::getDeliveryFees()
{
    const auto& loader = m_integration.agent == YalidineAgent::yalidine ? m_yalidine : m_guepex;
    const QByteArray text = co_await loader();
    const Json summary = Json::parse(std::string_view(text.constData(), static_cast<size_t>(text.size())));
    if (!summary.isArray())
        throw JsonReadError("fee summary: expected a list of departure tables");
    int departure = 9;
    const Json state = m_integration.metadata["state"];
    if (state.isString()) {
        try {
            std::size_t used = 0;
            const std::string t = state->get<std::string>();
            const int value = std::stoi(t, &used);
            if (used == t.size())
                departure = value;
        } catch (const std::exception&) {
        }
    }
    if (departure < 1 || static_cast<std::size_t>(departure) > summary.size())
        throw std::out_of_range("Departure wilaya " + std::to_string(departure) + " is outside the fee summary");
    FeeTable table = feeTableOf(summary.at(static_cast<std::size_t>(departure - 1)));
    fillNewerWilayas(table);
    co_return table;
}

void fillNewerWilayas(FeeTable& table)
{
    static const std::pair<int, std::vector<int>> parents[] = {
        {1, {52, 54}}, {8, {53}}, {11, {57, 58}}, {33, {56}}, {47, {50}}, {39, {55, 49}}, {28, {51}}};
    // Ten absent rows are added after the summary's own.
    table.resize(table.size() + 10);
    if (table.size() < 58)
        table.resize(58);
    for (const auto& [parent, children] : parents)
        for (const int child : children)
            if (static_cast<std::size_t>(child) <= table.size() && !table[child - 1])
                table[child - 1] = table[parent - 1];
}

std::string removeAccents(const std::string& text)
{
    const QString decomposed = QString::fromStdString(text).normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        // Marks are dropped only after Latin letters (Arabic vowel signs stay).
        const bool latinMark = c.category() == QChar::Mark_NonSpacing && !out.isEmpty() && out.back().unicode() < 0x0250;
        if (!latinMark)
            out += c;
    }
    return out.normalized(QString::NormalizationForm_C).toStdString();
}

}  // namespace selvo
