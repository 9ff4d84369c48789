#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_parcel_builder.h"

#include "selvo/core/json.h"
#include "selvo/integrations/ecotrack_delivery_integration.h"
#include "selvo/orders/order.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>
#include <QString>
#include <QRegularExpression>
#include <QStringList>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(parcelBuilderLog, "selvo.ui.ecotrack")

QString trimmedOrderText(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text).trimmed() : QString();
}

// A whole number written in decimal (surrounding blanks allowed); nothing otherwise.
std::optional<int> wholeNumberOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The product name cut to 14 characters, then the variant and the offer.
QString lineItemText(const OrderItem& item)
{
    QString name = QString::fromStdString(item.productName);
    if (name.size() > 14)
        name = name.left(14) + QStringLiteral("...");
    const QString variant = item.variantPath ? QString::fromStdString(*item.variantPath) : QString();
    const QString offer = item.offerName && !item.offerName->empty()
                              ? QStringLiteral("(") + QString::fromStdString(*item.offerName) + QStringLiteral(")")
                              : QString();
    return name + QLatin1Char(' ') + variant + QLatin1Char(' ') + offer;
}

std::optional<std::string> stopDeskIdOf(const Order& order)
{
    Json value = order.metadata["pickupId"];
    if (value.isNull())
        value = order.metadata["centerId"];
    if (value.isString()) {
        const QString text = QString::fromStdString(value->get<std::string>()).trimmed();
        return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
    }
    if (value.isNumber())
        return deliveryJsonNumberText(value);
    return std::nullopt;
}

QCoro::Task<std::vector<std::string>> apiCommuneNames(DeliveryCallsRef calls, std::string country, std::string state)
{
    std::vector<std::string> names;
    try {
        const OrderedJson params = {{"countryCode", country}, {"stateCode", state}};
        const Json query(params);
        const auto answer = co_await calls->listCities(query);
        for (const auto& city : answer.data)
            names.push_back(city.name);
    } catch (const std::exception& e) {
        qCInfo(parcelBuilderLog) << "Commune list failed:" << e.what();
        names.clear();
    }
    co_return names;
}

}  // namespace

std::string deliveryJsonNumberText(const Json& value)
{
    if (value->is_number_integer())
        return std::to_string(value->get<std::int64_t>());
    if (value->is_number_unsigned())
        return std::to_string(value->get<std::uint64_t>());
    return formatDouble(value->get<double>());
}

std::string parcelCountryCode(const Order& order, const Store& store)
{
    if (order.shippingCountry)
        return QString::fromStdString(*order.shippingCountry).toUpper().toStdString();
    if (store.configs && store.configs->selectedCountry)
        return QString::fromStdString(*store.configs->selectedCountry).toUpper().toStdString();
    return "DZ";
}

std::optional<std::string> ecotrackTaggedNote(const std::optional<std::string>& note, const std::string& userId)
{
    if (!note || note->empty())
        return std::nullopt;
    const QString id = QString::fromStdString(userId);
    const QString tag = id.size() > 7 ? id.left(7) : id;
    return QStringLiteral("@%1 \n").arg(tag).toStdString() + *note;
}

QCoro::Task<ParcelCreate> buildDefaultParcelCreateRequest(Order order, Store store, DeliveryCallsRef calls,
                                                          CommuneLabelCache* cache)  // outlives the call: the caller's, awaiting
{
    const QStringList words =
        trimmedOrderText(order.customerName).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const std::string country = parcelCountryCode(order, store);

    std::string label;
    const QString state = order.shippingState ? QString::fromStdString(*order.shippingState) : QString();
    const QString city = order.shippingCity ? QString::fromStdString(*order.shippingCity) : QString();
    if (!state.isEmpty() && !city.isEmpty()) {
        if (country == "DZ") {
            const int commune = wholeNumberOf(city).value_or(0);
            const std::optional<int> wilaya = wholeNumberOf(state);
            // A wilaya that is not a number 1..58 names no built-in commune.
            if (commune >= 1 && wilaya && *wilaya >= 1 && *wilaya <= 58)
                if (const auto found = getCityByCode(QString::number(commune), QString::number(*wilaya),
                                                     AlgeriaScript::latin))
                    label = found->name.toStdString();
        }
        if (label.empty()) {
            const std::string stateText = state.toStdString();
            std::vector<std::string> names;
            if (const auto* known = cache ? cache->find(country, stateText) : nullptr) {
                names = *known;
            } else {
                names = co_await apiCommuneNames(calls, country, stateText);
                if (cache)
                    cache->put(country, stateText, names);
            }
            for (const auto& name : names)
                if (QString::fromStdString(name).compare(city, Qt::CaseInsensitive) == 0) {
                    label = name;
                    break;
                }
            if (label.empty() && !names.empty())
                label = names.front();
        }
    }

    ParcelCreate parcel;
    parcel.storeId = store.id;
    parcel.orderId = order.id;
    if (!words.isEmpty())
        parcel.contact.firstName = words.front().toStdString();
    if (words.size() >= 2)
        parcel.contact.lastName = words.mid(1).join(QLatin1Char(' ')).toStdString();
    const QString phone = trimmedOrderText(order.customerPhone);
    parcel.contact.phones = {phone.toStdString()};
    parcel.address.line =
        order.shippingAddress && !order.shippingAddress->empty() ? *order.shippingAddress : std::string("unknown");
    parcel.address.city = city.trimmed().toStdString();
    parcel.address.stateCode = order.shippingState;
    parcel.address.countryCode = country;
    parcel.codAmount = order.total.toDouble();
    parcel.declaredValue = order.total.toDouble();
    parcel.shippingType = order.shippingType;
    if (order.shippingPrice)
        parcel.shippingPrice = order.shippingPrice->toDouble();
    parcel.freeShipping = order.shippingPrice && order.shippingPrice->toDouble() == 0;
    parcel.pickupPointId = stopDeskIdOf(order);
    const bool stockEnabled = !store.integrations.ecotrack || store.integrations.ecotrack->parcelStockFieldEnabled();
    if (stockEnabled)
        parcel.stock = false;
    QStringList described;
    for (const auto& item : order.items) {
        parcel.lineItems.push_back(
            ParcelLineItem{lineItemText(item).trimmed().toStdString(), item.quantity.toInt64()});
        described.append(lineItemText(item) + QStringLiteral(" (x") + QString::fromStdString(item.quantity.toString())
                         + QLatin1Char(')'));
    }
    parcel.productsDescription = described.join(QStringLiteral(", ")).toStdString();
    const std::optional<std::string>& note = order.shippingNote ? order.shippingNote : order.customerNote;
    if (note && !note->empty())
        parcel.note = note;
    if (!label.empty())
        parcel.ext = Json::object({{"ecotrackCommuneLabel", label}});
    co_return parcel;
}

}  // namespace selvo::ui
