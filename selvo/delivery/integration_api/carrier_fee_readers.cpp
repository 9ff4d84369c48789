#include "selvo/delivery/integration_api/carrier_fee_readers.h"

#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/core/json_number.h"
#include "selvo/core/transport_texts.h"
#include "selvo/core/http_types.h"
#include "selvo/delivery/noest/noest_service.h"
#include "selvo/stores/store_configs.h"

#include <QCoroNetwork>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace selvo {

namespace {

constexpr int kWilayas = 58;
constexpr qint64 kMaxDirectAnswer = qint64(5) << 20;
constexpr int kDirectTimeoutMs = 30'000;

using nlohmann::ordered_json;

std::optional<Number> feeOf(const ordered_json& value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_number_integer())
        return value.is_number_unsigned() ? Number(value.get<std::uint64_t>()) : Number(value.get<std::int64_t>());
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (!std::isfinite(real))
            throw JsonReadError("fee: not a finite number");
        return Number(real);
    }
    if (!value.is_string())
        throw JsonReadError("fee: not a number");
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (whole.match(text).hasMatch()) {
        bool ok = false;
        const qlonglong parsed = text.toLongLong(&ok);
        if (ok)
            return Number(static_cast<long long>(parsed));
    }
    if (decimal.match(text).hasMatch()) {
        bool ok = false;
        const double real = text.toDouble(&ok);
        if (ok && std::isfinite(real))
            return Number(real);
    }
    throw JsonReadError("fee: a text that is not a number");
}

const ordered_json& member(const ordered_json& object, const char* key)
{
    static const ordered_json none;
    if (!object.is_object())
        return none;
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

// A wilaya code written as a whole number (JSON integer or decimal text).
std::optional<long long> wholeCode(const ordered_json& value)
{
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        long long parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return parsed;
    }
    return std::nullopt;
}

using Rows = std::vector<std::optional<List<std::optional<Number>>>>;

Rows emptyRows()
{
    return Rows(kWilayas, List<std::optional<Number>>(std::vector<std::optional<Number>>{std::nullopt, std::nullopt}));
}

void setRow(Rows& table, long long code, std::optional<Number> desk, std::optional<Number> home)
{
    if (code < 1 || code > kWilayas)
        return;
    table[static_cast<std::size_t>(code - 1)] = List<std::optional<Number>>(std::vector<std::optional<Number>>{desk, home});
}

QString lowered(const ordered_json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()).toLower() : QString();
}

}  // namespace

std::optional<Number> readFeeNumber(const Json& value)
{
    return feeOf(value.value());
}

ShippingRatesTable emptyRatesTable()
{
    return ShippingRatesTable(emptyRows());
}

ShippingRatesTable noestRatesTable(const Json& answer)
{
    const ordered_json& delivery = member(member(answer.value(), "tarifs"), "delivery");
    if (!delivery.is_object())
        throw JsonReadError("Noest fees: tarifs.delivery is not an object");
    Rows table = emptyRows();
    for (auto it = delivery.begin(); it != delivery.end(); ++it) {
        const std::optional<long long> code = wholeCode(ordered_json(it.key()));
        if (!code)
            throw JsonReadError("Noest fees: a wilaya key is not a whole number");
        if (!it->is_object())
            throw JsonReadError("Noest fees: an entry is not an object");
        setRow(table, *code, feeOf(member(*it, "tarif_stopdesk")), feeOf(member(*it, "tarif")));
    }
    return ShippingRatesTable(std::move(table));
}

ShippingRatesTable ecotrackRatesTable(const Json& answer)
{
    const ordered_json& list = member(answer.value(), "livraison");
    if (!list.is_array())
        throw JsonReadError("Ecotrack fees: livraison is not a list");
    Rows table = emptyRows();
    for (const ordered_json& entry : list) {
        if (!entry.is_object())
            throw JsonReadError("Ecotrack fees: an entry is not an object");
        const ordered_json& id = member(entry, "wilaya_id");
        if (!id.is_number_integer())
            throw JsonReadError("Ecotrack fees: wilaya_id is not a whole number");
        setRow(table, id.get<long long>(), feeOf(member(entry, "tarif_stopdesk")), feeOf(member(entry, "tarif")));
    }
    return ShippingRatesTable(std::move(table));
}

ShippingRatesTable territoryRatesTable(const Json& answer)
{
    const ordered_json& root = answer.isNull() ? ordered_json::object() : answer.value();
    if (!root.is_object())
        throw JsonReadError("fees: the answer is not an object");
    const ordered_json& rates = member(root, "rates");
    if (!rates.is_null() && !rates.is_array())
        throw JsonReadError("fees: rates is not a list");
    Rows table = emptyRows();
    if (rates.is_null())
        return ShippingRatesTable(std::move(table));
    for (const ordered_json& entry : rates) {
        if (!entry.is_object())
            throw JsonReadError("fees: an entry is not an object");
        if (lowered(member(entry, "toTerritoryLevel")) != QLatin1String("wilaya"))
            continue;
        const ordered_json& code = member(entry, "toTerritoryCode");
        long long index = -1;
        if (code.is_number())
            index = std::max<std::int64_t>(jsonInt64(code), 0) - 1;
        else if (const std::optional<long long> parsed = wholeCode(code.is_string() ? code : ordered_json(code.dump())))
            index = *parsed - 1;
        else
            index = -1;
        if (index < 0 || index >= kWilayas)
            continue;
        std::optional<Number> desk;
        std::optional<Number> home;
        const ordered_json& prices = member(entry, "deliveryPrices");
        if (!prices.is_null() && !prices.is_array())
            throw JsonReadError("fees: deliveryPrices is not a list");
        for (const ordered_json& item : prices.is_array() ? prices : ordered_json::array()) {
            if (!item.is_object())
                throw JsonReadError("fees: a price is not an object");
            const QString type = lowered(member(item, "deliveryType"));
            if (type == QLatin1String("pickup-point"))
                desk = feeOf(member(item, "price"));
            else if (type == QLatin1String("home"))
                home = feeOf(member(item, "price"));
        }
        setRow(table, index + 1, desk, home);
    }
    return ShippingRatesTable(std::move(table));
}

ShippingRatesTable rowsRatesTable(const Json& answer)
{
    if (!answer.isArray())
        throw JsonReadError("fees: expected a list of rows");
    std::vector<std::optional<List<std::optional<Number>>>> rows;
    for (const ordered_json& row : answer.value()) {
        if (row.is_null()) {
            rows.emplace_back();
            continue;
        }
        if (!row.is_array())
            throw JsonReadError("fees: a row is not a list");
        std::vector<std::optional<Number>> cells;
        for (const ordered_json& cell : row)
            cells.push_back(feeOf(cell));
        rows.emplace_back(List<std::optional<Number>>(std::move(cells)));
    }
    return ShippingRatesTable(std::move(rows));
}

QString mdmExpressFeesCountryQuery(const Store& store)
{
    QString country = QStringLiteral("DZA");
    if (store.configs && store.configs->selectedCountry)
        country = QString::fromStdString(*store.configs->selectedCountry);
    country = country.trimmed().toUpper();
    if (country.isEmpty() || country == QLatin1String("DZ") || country == QLatin1String("DZA"))
        return QStringLiteral("DZA");
    return country;
}

QCoro::Task<Json> readNoestFees(NoestDeliveryIntegration member, QString baseUrl)
{
    std::unique_ptr<HttpClient> client = makeNoestClient(std::move(baseUrl));
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/public/fees");
    request.json = Json(ordered_json{{"api_token", member.token}, {"user_guid", member.guid}});
    request.timeout = std::chrono::milliseconds(kDirectTimeoutMs);
    const HttpResponse response = co_await client->send(std::move(request));
    co_return response.json();
}

bool isAllowedCarrierHost(const QString& baseUrl)
{
    const QUrl url(baseUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QString host = url.host();
    return url.scheme() == QLatin1String("http")
           && (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1"));
}

QCoro::Task<Json> readEcotrackFeesDirect(EcotrackDeliveryIntegration member)
{
    QString base = QString::fromStdString(member.baseUrl).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!isAllowedCarrierHost(base))
        throw SelvoError("Ecotrack is reached only over https");
    QUrl url(base + QStringLiteral("/api/v1/get/fees"), QUrl::StrictMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("api_token"), QString::fromUtf8(QUrl::toPercentEncoding(
                                                        QString::fromStdString(member.token))));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);

    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(kDirectTimeoutMs);
    QNetworkReply* reply = network.get(request);
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&tooLarge, reply](qint64 received, qint64 total) {
        if (received > kMaxDirectAnswer || total > kMaxDirectAnswer) {
            tooLarge = true;
            reply->abort();
        }
    });
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    HttpResponse response;
    response.statusCode = status.isValid() ? status.toInt() : 0;
    response.body = tooLarge ? QByteArray() : reply->readAll();
    reply->deleteLater();
    if (tooLarge)
        throw SelvoError("Ecotrack fees: the answer is larger than 5 MB");
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw HttpException(HttpException::Kind::Timeout, transportTexts().timedOut);
    const bool connectionLost = error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
    if (!status.isValid() || connectionLost)
        throw HttpException(HttpException::Kind::Transport, transportTexts().unreachable);
    if (response.statusCode < 200 || response.statusCode > 299)
        // NOLINTNEXTLINE(bugprone-use-after-move): the status is an int, kept by the move
        throw HttpException(HttpException::Kind::BadResponse, "HTTP " + std::to_string(response.statusCode),
                            std::move(response));
    co_return response.json();
}

}  // namespace selvo
