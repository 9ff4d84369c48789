#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_default_request.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_matching.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_places.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_states.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

QString yalidineQuantityText(const Number& quantity)
{
    const double value = quantity.toDouble();
    if (std::floor(value) == value && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value);
}

std::optional<int> positiveWhole(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 ? std::optional(n) : std::nullopt;
}

// The sender's wilaya name from the integration's metadata "state".
QString yalidineSenderWilaya(const YalidineDeliveryIntegration& integration)
{
    const Json state = integration.metadata["state"];
    int number = 9;
    if (!state.isNull()) {
        if (!state.isString())
            throw YalidineRequestError("The Yalidine integration's departure wilaya is not a text");
        const std::optional<int> read = wilayaNumber(QString::fromStdString(state->get<std::string>()).trimmed());
        if (!read)
            throw YalidineRequestError("The Yalidine integration's departure wilaya is not a number");
        number = *read;
    }
    const auto row = getYalidineStateById(number);
    return row ? row->name : QStringLiteral("unknown");
}

struct YalidineCommuneFound {
    QString name;
    std::optional<QString> code;
    std::optional<City> city;
};

// The commune of the order among the listed cities: by Yalidine index (the order
// keeps the 1-based number), else by name. Nothing when none matches.
std::optional<YalidineCommuneFound> yalidineCommuneIn(const std::vector<City>& cities, const QString& rawCity)
{
    const std::optional<int> number = positiveWhole(rawCity);
    const City* chosen = nullptr;
    if (number) {
        const std::string wanted = std::to_string(*number - 1);
        for (const City& city : cities) {
            const Json index = city.metadata["v1_city_index"];
            if (!index.isNull() && (index.isString() ? index->get<std::string>() : index->dump()) == wanted) {
                chosen = &city;
                break;
            }
        }
    }
    if (!chosen) {
        const QString lower = rawCity.toLower();
        const QString normalized = normalizeString(rawCity);
        for (const City& city : cities) {
            const QString name = QString::fromStdString(city.name);
            if (name.toLower() == lower) {
                chosen = &city;
                break;
            }
        }
        const bool comparable = std::any_of(normalized.begin(), normalized.end(), [](QChar c) { return c != u' ' && c != u'_'; });
        if (!chosen && comparable)
            for (const City& city : cities)
                if (normalizeString(QString::fromStdString(city.name)) == normalized) {
                    chosen = &city;
                    break;
                }
    }
    if (!chosen)
        return std::nullopt;
    const CommuneEntry entry = communeEntryOf(*chosen);
    const bool indexed = !chosen->metadata["v1_city_index"].isNull();
    return YalidineCommuneFound{entry.name, indexed ? std::optional(entry.id) : std::nullopt, *chosen};
}

}  // namespace

QString yalidineProductList(const List<OrderItem>& items)
{
    QStringList entries;
    for (const OrderItem& item : items) {
        const QString name = QString::fromStdString(item.productName);
        const double quantity = item.quantity.toDouble();
        QString entry;
        if (name.size() > 20)
            entry = name.left(20) + QStringLiteral("...x") + yalidineQuantityText(item.quantity);
        else if (quantity > 1)
            entry = name + QStringLiteral(" x") + yalidineQuantityText(item.quantity);
        else
            entry = name;
        if (item.variantPath && !item.variantPath->empty())
            entry += QStringLiteral(" (") + QString::fromStdString(*item.variantPath) + QLatin1Char(')');
        if (item.offerName && !item.offerName->empty())
            entry += QStringLiteral(" (") + QString::fromStdString(*item.offerName) + QLatin1Char(')');
        if (item.addons && !item.addons->empty()) {
            QStringList addons;
            for (const auto& [key, value] : *item.addons)
                addons << QString::fromStdString(key) + QStringLiteral(": ") + QString::fromStdString(value.toString());
            entry += QStringLiteral(" (") + addons.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        entries << entry;
    }
    return entries.join(QStringLiteral(", "));
}

QCoro::Task<std::optional<QString>> getFirstCenterIdForCityState(DeliveryCallsRef calls, QString countryCode,
                                                                 std::optional<City> city,
                                                                 QString stateCode, std::optional<CancelToken> token)
{
    if (city) {
        const QStringList ids = yalidineCenterIdsOf(city->metadata.json());
        if (!ids.isEmpty())
            co_return ids.front();
    }
    std::vector<State> states;
    try {
        states = co_await listYalidineStates(calls, countryCode, stateCode, token);
    } catch (const RequestCancelled&) {
        throw;
    } catch (const std::exception& error) {
        qCWarning(yalidineSendLog) << "Error fetching state metadata for center ID:" << error.what();
        co_return std::nullopt;
    }
    if (states.empty())
        co_return std::nullopt;
    const QStringList ids = yalidineCenterIdsOf(states.front().metadata.json());
    if (ids.isEmpty())
        co_return std::nullopt;
    co_return ids.front();
}

QCoro::Task<YalidineOrderCreateRequest> buildDefaultYalidineRequest(Order order, Store store, DeliveryCallsRef calls,
                                                                    YalidineRequestOptions options)
{
    if (!store.integrations.yalidine)
        throw YalidineRequestError("Yalidine is not connected to the store", YalidineRequestError::Kind::notConnected);
    const YalidineDeliveryIntegration integration = *store.integrations.yalidine;
    const bool silent = options.silent || integration.autoSend;
    const QString country = yalidineCountryOf(order, store);
    const QString rawState = QString::fromStdString(order.shippingState.value_or(""));
    const QString rawCity = QString::fromStdString(order.shippingCity.value_or(""));
    const QString stateCode = normalizedStateCode(rawState);

    QString communeName;
    std::optional<QString> communeCode;
    std::optional<City> chosenCity;
    bool listed = false;
    if (!rawState.isEmpty() && !rawCity.isEmpty()) {
        try {
            const std::vector<City> cities = co_await listYalidineCities(calls, country, stateCode, options.token);
            if (!cities.empty()) {
                listed = true;
                if (auto found = yalidineCommuneIn(cities, rawCity)) {
                    communeName = found->name;
                    communeCode = found->code;
                    chosenCity = found->city;
                }
            }
        } catch (const RequestCancelled&) {
            throw;
        } catch (const std::exception& error) {
            qCInfo(yalidineSendLog) << "Cities of wilaya" << stateCode << "not read:" << error.what();
        }
        if (!listed) {
            // The built-in list, numbered from 1; Yalidine's index starts at 0.
            const std::optional<int> number = positiveWhole(rawCity);
            if (country == QLatin1String("DZ") && number) {
                if (auto builtIn = getCityByCode(rawCity.trimmed(), stateCode, AlgeriaScript::latin)) {
                    communeName = builtIn->name;
                    communeCode = QString::number(*number - 1);
                }
            } else {
                communeName = rawCity;
            }
        }
    } else {
        communeName = rawCity;
    }
    const QString communeKey = communeName.toLower().trimmed();
    if (stateCode == QLatin1String("26") && communeKey.contains(QLatin1String("berrouaghia")))
        throw YalidineRequestError(options.noCentersMessage.toStdString(), YalidineRequestError::Kind::noCenters);

    const std::optional<int> number = wilayaNumber(stateCode);
    const std::optional<QString> wilayaName = number ? yalidineWilayaName(*number) : std::nullopt;
    const bool mouzaia = stateCode == QLatin1String("09") && communeKey.contains(QLatin1String("mouzaia"));
    const bool pickup = order.shippingType != ShippingType::home;
    std::optional<QString> center;
    if (((silent && pickup) || mouzaia) && !rawState.isEmpty()) {
        center = co_await getFirstCenterIdForCityState(calls, country, chosenCity, stateCode, options.token);
        if (center)
            qCInfo(yalidineSendLog).noquote() << "Yalidine (silent mode): Auto-selected center ID:" << *center;
    }
    const QString from = yalidineSenderWilaya(integration);
    const bool freeShipping =
        integration.forceFreeShipping || !order.shippingPrice || order.shippingPrice->toDouble() == 0.0;
    const std::int64_t whole = order.total.toInt64();

    YalidineOrderCreateRequest request;
    request.orderId = order.id;
    request.fromWilayaName = from.toStdString();
    request.firstName = order.customerName.value_or("unknown");
    request.contactPhone = order.customerPhone.value_or("unknown");
    request.address = order.shippingAddress && !order.shippingAddress->empty() ? *order.shippingAddress : "unknown";
    request.toCommuneName = communeName.toStdString();
    request.toWilayaName = wilayaName ? wilayaName->toStdString() : std::string("unknown");
    request.productList = yalidineProductList(order.items).toStdString();
    request.price = whole;
    request.declaredValue = whole;
    request.freeShipping = freeShipping;
    request.isStopDesk = pickup || mouzaia;
    if (center)
        request.stopDeskId = center->toStdString();
    request.stateCode = stateCode.toStdString();
    if (communeCode)
        request.cityCode = communeCode->toStdString();
    co_return request;
}

}  // namespace selvo::ui
