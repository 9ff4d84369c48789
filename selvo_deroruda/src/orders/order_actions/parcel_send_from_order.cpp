#include "selvo_deroruda/src/orders/order_actions/parcel_send_from_order.h"

#include "selvo/core/json_number.h"
#include "selvo/orders/order.h"
#include "selvo/reference/city_repository.h"
#include "selvo/selvo.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QString>

#include <cctype>

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcParcelFromOrder, "selvo.ui.parcelFromOrder")

std::string parcelUpper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string parcelLower(std::string text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

// The text as a whole number, when it is one.
std::optional<long long> parcelWholeNumber(const std::string& text)
{
    bool ok = false;
    const long long n = QString::fromStdString(text).trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

}  // namespace

std::optional<std::string> cityIndexText(const City& city)
{
    try {
        if (!city.metadata.contains("v1_city_index"))
            return std::nullopt;
        const Json v = city.metadata["v1_city_index"];
        if (v.isNumber())
            return std::to_string(jsonInt64(v.value()));
        if (v.isString())
            return v.value().get<std::string>();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

namespace {

// The order's commune as an index: n − 1 for a commune number n ≥ 1, else the text.
std::string parcelFallbackCityCode(const std::string& shippingCity)
{
    const std::optional<long long> n = parcelWholeNumber(shippingCity);
    return n && *n >= 1 ? std::to_string(*n - 1) : shippingCity;
}

}  // namespace

const City* findCommune(const std::vector<City>& cities, const std::optional<std::string>& index, const std::string& name)
{
    if (index)
        for (const City& c : cities)
            if (cityIndexText(c) == *index)
                return &c;
    if (!name.empty()) {
        const std::string wanted = parcelLower(name);
        for (const City& c : cities)
            if (parcelLower(c.name) == wanted)
                return &c;
    }
    return nullptr;
}

List<ParcelSendOrderedProduct> parcelOrderedProducts(const Order& order)
{
    std::vector<ParcelSendOrderedProduct> products;
    for (const OrderItem& item : order.items) {
        ParcelSendOrderedProduct p;
        p.productName = item.variantPath && !item.variantPath->empty() ? item.productName + " - " + *item.variantPath
                                                                       : item.productName;
        p.quantity = item.quantity.toInt64();
        p.unitPrice = item.price.toDouble();
        p.stockType = "none";
        p.productSku = item.sku.value_or(item.productId);
        products.push_back(std::move(p));
    }
    return List<ParcelSendOrderedProduct>(std::move(products));
}

std::string formatPhone(const std::optional<std::string>& phone)
{
    if (!phone || phone->empty())
        return {};
    std::string compact;
    for (const QChar c : QString::fromStdString(*phone)) {
        if (!c.isSpace())
            compact += QString(c).toStdString();
    }
    if (compact.empty())
        return {};
    if (compact[0] == '0')
        return "+213" + compact.substr(1);
    if (compact[0] == '+')
        return compact;
    return "+213" + compact;
}

std::string parcelSendCountryCode(const Order& order, const Store& store)
{
    if (order.shippingCountry && !order.shippingCountry->empty())
        return parcelUpper(*order.shippingCountry);
    if (store.configs && store.configs->selectedCountry && !store.configs->selectedCountry->empty())
        return parcelUpper(*store.configs->selectedCountry);
    return "DZ";
}

QCoro::Task<ParcelSendRequest> buildParcelSendRequestFromOrder(Order order, Store store,
                                                               TerritoryIdsFromCity territoryIdsFromCity,
                                                               ParcelCommuneCache* cache)
{
    ParcelCommuneCache ownLists;
    ParcelCommuneCache& lists = cache ? *cache : ownLists;
    const bool hasCountry = order.shippingCountry && !order.shippingCountry->empty();
    const std::string state = order.shippingState.value_or("");
    const std::string cityText = order.shippingCity.value_or("");
    const std::string country = parcelSendCountryCode(order, store);

    std::string communeName;
    std::string cityCode = parcelFallbackCityCode(cityText);
    TerritoryIds ids;
    if (!state.empty() && !cityText.empty()) {
        bool failed = false;
        try {
            const auto key = std::make_pair(country, state);
            if (!lists.lists.count(key)) {
                std::optional<std::vector<City>> loaded = co_await loadWilayaCommunes(country, state);
                lists.lists[key] = std::move(loaded);
            }
            const std::optional<std::vector<City>>& communes = lists.lists.at(key);
            if (!communes)
                throw std::runtime_error("commune list unavailable");
            const std::optional<long long> n = parcelWholeNumber(cityText);
            const City* picked = findCommune(*communes, n && *n >= 1 ? std::optional(std::to_string(*n - 1)) : std::nullopt,
                                             cityText);
            if (picked) {
                communeName = picked->name;
                if (const std::optional<std::string> index = cityIndexText(*picked))
                    cityCode = *index;
                if (territoryIdsFromCity)
                    ids = territoryIdsFromCity(*picked);
            }
        } catch (const std::exception& e) {
            qCDebug(lcParcelFromOrder).noquote() << "Parcel request: commune lookup failed:" << e.what();
            failed = true;
        }
        if (failed) {
            ids = {};
            const std::optional<long long> n = parcelWholeNumber(cityText);
            if (country == "DZ" && n && *n > 0) {
                const std::optional<CityRecord> record = getCityByCode(QString::fromStdString(cityText),
                                                                       QString::fromStdString(state), AlgeriaScript::latin);
                communeName = record ? record->name.toStdString() : std::string();
            }
        }
    }

    ParcelSendRequest r;
    r.externalId = order.id;
    r.customer.customerId = std::nullopt;
    r.customer.name = order.customerName.value_or("Client");
    r.customer.phone.number1 = formatPhone(order.customerPhone);
    r.deliveryAddress.street = order.shippingAddress.value_or("Unknown");
    if (hasCountry) {
        r.deliveryAddress.city = !communeName.empty() ? communeName : cityText;
        const std::optional<StateRecord> wilaya = getStateByCode(QString::fromStdString(state));
        r.deliveryAddress.district = wilaya ? wilaya->name.toStdString() : state;
        r.deliveryAddress.postalCode = state + "000";
    }
    r.deliveryAddress.country = order.shippingCountry.value_or("algeria");
    r.deliveryAddress.cityTerritoryId = ids.cityTerritoryId;
    r.deliveryAddress.districtTerritoryId = ids.districtTerritoryId;
    r.orderedProducts = parcelOrderedProducts(order);
    r.amount = order.total.toDouble();
    r.deliveryType = order.shippingType == ShippingType::home ? ParcelSendDeliveryType::home
                                                              : ParcelSendDeliveryType::pickupPoint;
    r.description = order.customerNote ? order.customerNote : order.shippingNote;
    r.stateCode = state;
    r.cityCode = cityCode;
    co_return r;
}

}  // namespace selvo::ui
