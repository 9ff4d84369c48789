#include "selvo/config/payment_config.h"

#include "selvo/config/config_reader.h"

#include <nlohmann/json.hpp>

namespace selvo {

using namespace config_detail;

namespace {

OrderedJson writeMethods(const ConfigMap<PaymentMethodConfig>& methods)
{
    OrderedJson out = OrderedJson::object();
    for (const auto& [key, method] : methods)
        out[key] = *method.toJson();
    return out;
}

}  // namespace

PaymentMethodConfig PaymentMethodConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    PaymentMethodConfig method;
    method.name = r.textOr("name", std::string());
    method.active = r.boolOr("active", false);
    method.instructions = r.optText("instructions");
    if (r.get("credentials"))
        method.credentials = r.map("credentials", readText);
    method.currency = r.optText("currency");
    method.exchangeRate = r.optNumber("exchangeRate");
    method.minAmount = r.optNumber("minAmount");
    method.maxAmount = r.optNumber("maxAmount");
    return method;
}

Json PaymentMethodConfig::toJson() const
{
    OrderedJson creds = OrderedJson::object();
    for (const auto& [key, value] : credentials)
        creds[key] = text(value);
    return OrderedJson{{"name", text(name)},
                       {"active", active},
                       {"instructions", orNull(instructions)},
                       {"credentials", std::move(creds)},
                       {"currency", orNull(currency)},
                       {"exchangeRate", orNull(exchangeRate)},
                       {"minAmount", orNull(minAmount)},
                       {"maxAmount", orNull(maxAmount)}};
}

PaymentConfig PaymentConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    const auto read = [](element e, const std::string& p) { return PaymentMethodConfig::fromJson(e, p); };
    return {r.map("automatic", read), r.map("manual", read)};
}

Json PaymentConfig::toJson() const
{
    return OrderedJson{{"automatic", writeMethods(automatic)}, {"manual", writeMethods(manual)}};
}

StorePaymentMethod StorePaymentMethod::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.textOr("id", std::string()), r.textOr("name", std::string()), r.optText("description"), r.boolOr("active", false)};
}

Json StorePaymentMethod::toJson() const
{
    OrderedJson out{{"id", text(id)}, {"name", text(name)}};
    putIfPresent(out, "description", description);
    out["active"] = active;
    return out;
}

StorePaymentMethodsConfig StorePaymentMethodsConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.listOrEmpty("methods", [](element e, const std::string& p) { return StorePaymentMethod::fromJson(e, p); })};
}

Json StorePaymentMethodsConfig::toJson() const
{
    OrderedJson list = OrderedJson::array();
    for (const auto& method : methods)
        list.push_back(*method.toJson());
    return OrderedJson{{"methods", std::move(list)}};
}

}  // namespace selvo
