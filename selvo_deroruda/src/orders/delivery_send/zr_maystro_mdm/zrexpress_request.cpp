#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_request.h"
#include "selvo_deroruda/i18n/strings_g.h"

#include "selvo/core/http_types.h"
#include "selvo/orders/order.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_zrexpress.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/order_actions/parcel_send_from_order.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace selvo::ui {

namespace {

qsizetype zrLength(const std::string& text)
{
    return QString::fromStdString(text).size();
}

std::optional<long long> zrWholeNumber(const std::string& text)
{
    bool ok = false;
    const long long n = QString::fromStdString(text).trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

QString zrJsonText(const nlohmann::ordered_json& value)
{
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

}  // namespace

std::string normalizedWilayaCode(const std::string& text)
{
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    while (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return digits;
}

ParcelSendRequest buildDefaultZrexpressRequest(const Order& order)
{
    const std::string state = order.shippingState.value_or("");
    const std::string city = order.shippingCity.value_or("");
    const std::string stateCode = normalizedWilayaCode(state);
    ParcelSendRequest r;
    r.externalId = order.id;
    r.customer.name = order.customerName.value_or("Client");
    r.customer.phone.number1 = formatPhone(order.customerPhone);
    r.deliveryAddress.street = order.shippingAddress.value_or("Unknown");
    r.deliveryAddress.city = city;
    const std::optional<long long> n = zrWholeNumber(city);
    // Only a wilaya given by its number names a built-in commune list.
    const std::optional<long long> wilayaNumber = zrWholeNumber(state);
    if (!city.empty() && n && *n >= 1 && wilayaNumber && *wilayaNumber >= 1 && *wilayaNumber <= 58) {
        if (const auto record = getCityByCode(QString::fromStdString(city), QString::fromStdString(state), AlgeriaScript::latin))
            if (!record->name.isEmpty())
                r.deliveryAddress.city = record->name.toStdString();
    }
    const std::optional<StateRecord> wilaya = getStateByCode(QString::fromStdString(state));
    r.deliveryAddress.district = wilaya ? wilaya->name.toStdString() : state;
    r.deliveryAddress.postalCode =
        order.shippingCountry && !order.shippingCountry->empty() ? stateCode + "000" : std::string();
    r.deliveryAddress.country = order.shippingCountry.value_or("algeria");
    r.orderedProducts = parcelOrderedProducts(order);
    r.amount = order.total.toDouble();
    r.deliveryType = order.shippingType == ShippingType::home ? ParcelSendDeliveryType::home
                                                              : ParcelSendDeliveryType::pickupPoint;
    r.description = order.customerNote ? order.customerNote : order.shippingNote;
    r.stateCode = stateCode;
    r.cityCode = city;
    return r;
}

BulkFieldErrors validateZrexpressRequest(const ParcelSendRequest& r, const i18n::Translations& t)
{
    const auto& v = t.zrexpress().validation();
    BulkFieldErrors errors;
    auto fail = [&](const char* key, const QString& message) {
        errors.emplace_back(key, std::vector<std::string>{message.toStdString()});
    };
    if (r.customer.name.empty())
        fail("customer.name", v.customerNameIsRequired());
    else if (zrLength(r.customer.name) > 100)
        fail("customer.name", v.customerNameMustNotExceed100());
    if (r.customer.phone.number1.empty())
        fail("customer.phone.number1", v.phoneNumberIsRequired());
    if (r.deliveryAddress.street.empty())
        fail("deliveryAddress.street", v.addressIsRequired());
    else if (zrLength(r.deliveryAddress.street) > 200)
        fail("deliveryAddress.street", v.addressMustNotExceed200Characters());
    if (r.deliveryAddress.city.empty())
        fail("deliveryAddress.city", v.cityIsRequired());
    if (r.stateCode.empty() || r.stateCode == "00")
        fail("stateCode", v.stateIsRequired());
    if (!r.cityCode || r.cityCode->empty())
        fail("cityCode", v.cityCodeIsRequired());
    if (r.description && !r.description->empty() && zrLength(*r.description) < 2)
        fail("description", v.descriptionMustBeAtLeast2());
    else if (r.description && zrLength(*r.description) > 250)
        fail("description", v.descriptionMustNotExceed250Characters());
    if (r.amount < 0)
        fail("amount", v.amountMustBeGreaterThanOr());
    if (r.orderedProducts.empty())
        fail("orderedProducts", v.orderMustContainAtLeastOne());
    return errors;
}

QString formatZrexpressErrorMessage(const QString& text, const i18n::Translations& t)
{
    const QString failed = t.zrexpress().status().failedToSend();
    if (text.isEmpty())
        return failed;
    static const std::pair<QRegularExpression, QString> rules[] = {
        {QRegularExpression(QStringLiteral("message:\\s*")), QString()},
        {QRegularExpression(QStringLiteral(",\\s*rule:\\s*[^,]+")), QString()},
        {QRegularExpression(QStringLiteral(",\\s*field:\\s*[^}]+")), QString()},
        {QRegularExpression(QStringLiteral("\\}\\s*•\\s*\\{")), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral("parcels\\.\\d+\\.")), QString()},
        {QRegularExpression(QStringLiteral("\\{|\\}")), QString()},
    };
    QString out = text;
    for (const auto& [pattern, replacement] : rules)
        out.replace(pattern, replacement);
    out = out.trimmed();
    const auto& f = t.zrexpress().fields();
    const std::pair<const char*, QString> labels[] = {{"deliveryAddress.city", f.city()},
                                                      {"deliveryAddress.district", f.state()},
                                                      {"customer.name", f.customerName()},
                                                      {"customer.phone", f.phoneNumber()}};
    for (const auto& [path, label] : labels)
        out.replace(QLatin1String(path), label);
    if (!out.isEmpty() && out.at(0) == out.at(0).toLower())
        out[0] = out.at(0).toUpper();
    return out.isEmpty() ? failed : out;
}

QString translateZrexpressFieldName(const QString& field, const i18n::Translations& t)
{
    const auto& f = t.zrexpress().fields();
    const std::pair<const char*, QString> table[] = {
        {"deliveryAddress.city", f.city()},          {"deliveryAddress.district", f.state()},
        {"deliveryAddress.street", f.address()},     {"customer.name", f.customerName()},
        {"customer.phone.number1", f.phoneNumber()}, {"customer.phone.number2", f.phoneNumber2()},
        {"description", f.description()},           {"amount", f.amount()},
        {"parcels.0.deliveryAddress.city", f.city()}, {"parcels.0.deliveryAddress.district", f.state()},
    };
    for (const auto& [path, label] : table)
        if (field == QLatin1String(path))
            return label;
    for (const auto& [path, label] : table)
        if (field.contains(QLatin1String(path)))
            return label;
    return field;
}

QString zrexpressHttpErrorMessage(const std::exception_ptr& error, const i18n::Translations& t)
{
    const auto& e = t.zrexpress().errors();
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& failure) {
        const Json body = failure.body();
        if (body.isObject()) {
            const Json errors = body["errors"];
            if (errors.isObject() && !errors->empty()) {
                const auto first = errors->begin();
                if (first->is_array() && !first->empty())
                    return t.g().labelled(translateZrexpressFieldName(QString::fromStdString(first.key()), t),
                                          formatZrexpressErrorMessage(zrJsonText((*first)[0]), t));
            }
            for (const char* key : {"message", "error"})
                if (body[key].isString())
                    return formatZrexpressErrorMessage(QString::fromStdString(body[key]->get<std::string>()), t);
        }
        if (!failure.statusCode()) {
            switch (failure.kind()) {
            case HttpException::Kind::Timeout:
                return e.receiveTimeout();
            case HttpException::Kind::Transport:
                return e.connectionErrorCheckYourInternet();
            case HttpException::Kind::BadResponse:
                break;
            }
        }
        if (failure.kind() != HttpException::Kind::BadResponse && !*failure.what())
            return e.serverConnectionError();
    } catch (...) {
    }
    // A bare status line ("HTTP 500") or the program's own text says nothing to the merchant.
    return deliveryFailureWording(error, QStringLiteral("\n")).in(t);
}

}  // namespace selvo::ui
