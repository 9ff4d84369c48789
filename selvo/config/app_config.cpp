#include "selvo/config/app_config.h"

#include "selvo/config/config_reader.h"
#include "selvo/core/parsed_json.h"

#include <nlohmann/json.hpp>

namespace selvo {

using namespace config_detail;

namespace {

constexpr std::pair<PopupStrategy, std::string_view> kStrategies[] = {
    {PopupStrategy::once, "once"},
    {PopupStrategy::always, "always"},
    {PopupStrategy::eachDay, "eachDay"},
    {PopupStrategy::tillInteract, "tillInteract"},
    {PopupStrategy::dailyTillInteract, "dailyTillInteract"},
};
constexpr std::pair<PopupActionType, std::string_view> kActionTypes[] = {
    {PopupActionType::externalUrl, "externalUrl"},
    {PopupActionType::route, "route"},
};

template <typename Enum, std::size_t N>
Enum readEnum(const ObjectReader& r, std::string_view key, const std::pair<Enum, std::string_view> (&table)[N])
{
    const std::string wire = r.text(key);
    for (const auto& [value, name] : table)
        if (name == wire)
            return value;
    std::string known;
    for (const auto& entry : table)
        known += (known.empty() ? "" : ", ") + std::string(entry.second);
    throw JsonReadError(r.path(key) + ": unknown value \"" + wire + "\"; expected one of " + known);
}

template <typename Enum, std::size_t N>
std::string_view wireOf(Enum value, const std::pair<Enum, std::string_view> (&table)[N])
{
    for (const auto& [entry, name] : table)
        if (entry == value)
            return name;
    return {};
}

// An AI section at the top level, else inside the feature "ai".
std::optional<element> aiSection(const ObjectReader& root, std::string_view key, std::string& path)
{
    if (auto value = root.get(key)) {
        path = root.path(key);
        return value;
    }
    auto features = root.get("features");
    if (!features || features->type() != element_type::OBJECT)
        return std::nullopt;
    element ai;
    if (features->at_key("ai").get(ai) != simdjson::SUCCESS || ai.type() != element_type::OBJECT)
        return std::nullopt;
    element value;
    if (ai.at_key(key).get(value) != simdjson::SUCCESS || value.is_null())
        return std::nullopt;
    path = root.path("features") + ".ai." + std::string(key);
    return value;
}

OrderedJson textList(const std::vector<std::string>& values)
{
    OrderedJson out = OrderedJson::array();
    for (const auto& value : values)
        out.push_back(text(value));
    return out;
}

template <typename T>
OrderedJson listOf(const std::vector<T>& items)
{
    OrderedJson out = OrderedJson::array();
    for (const auto& item : items)
        out.push_back(*item.toJson());
    return out;
}

}  // namespace

std::string_view toWire(PopupStrategy strategy) { return wireOf(strategy, kStrategies); }
std::string_view toWire(PopupActionType type) { return wireOf(type, kActionTypes); }

UpdateConfig UpdateConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.integer("min"), r.optInteger("force"), r.text("whatsnew")};
}

Json UpdateConfig::toJson() const
{
    return OrderedJson{{"min", min}, {"force", orNull(force)}, {"whatsnew", text(whatsnew)}};
}

PopupAction PopupAction::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {readEnum(r, "type", kActionTypes), r.text("value")};
}

Json PopupAction::toJson() const { return OrderedJson{{"type", std::string(toWire(type))}, {"value", text(value)}}; }

PopupConfig PopupConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    PopupConfig popup;
    popup.imageUrl = r.text("imageUrl");
    popup.routes = r.list("routes", readText);
    popup.strategy = readEnum(r, "strategy", kStrategies);
    popup.action = PopupAction::fromJson(r.required("action"), r.path("action"));
    return popup;
}

Json PopupConfig::toJson() const
{
    return OrderedJson{{"imageUrl", text(imageUrl)},
                       {"routes", textList(routes)},
                       {"strategy", std::string(toWire(strategy))},
                       {"action", *action.toJson()}};
}

PartnersProgramSubfeatures PartnersProgramSubfeatures::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.boolOr("send", true), r.boolOr("receive", true), r.boolOr("deposit", true)};
}

Json PartnersProgramSubfeatures::toJson() const
{
    return OrderedJson{{"send", send}, {"receive", receive}, {"deposit", deposit}};
}

OnboardingConfig OnboardingConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.boolOr("active", true),     r.boolOr("enableCountry", true), r.boolOr("enableLang", true),
            r.optBool("enableCurrency"), r.optBool("enableMembers"),      r.optBool("enableBranding")};
}

Json OnboardingConfig::toJson() const
{
    OrderedJson out{{"active", active}, {"enableCountry", enableCountry}, {"enableLang", enableLang}};
    putIfPresent(out, "enableCurrency", enableCurrency);
    putIfPresent(out, "enableMembers", enableMembers);
    putIfPresent(out, "enableBranding", enableBranding);
    return out;
}

FeatureConfig FeatureConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    FeatureConfig feature;
    feature.active = r.boolean("active");
    feature.rules = r.text("rules");
    feature.whatsappNumber = r.optText("whatsappNumber");
    if (auto value = r.optObject("subfeatures"))
        feature.subfeatures = PartnersProgramSubfeatures::fromJson(*value, r.path("subfeatures"));
    if (auto value = r.optObject("onboarding"))
        feature.onboarding = OnboardingConfig::fromJson(*value, r.path("onboarding"));
    feature.enableSignupPopup = r.optBool("enableSignupPopup");
    return feature;
}

Json FeatureConfig::toJson() const
{
    OrderedJson out{{"active", active}, {"rules", text(rules)}};
    putIfPresent(out, "whatsappNumber", whatsappNumber);
    if (subfeatures)
        out["subfeatures"] = *subfeatures->toJson();
    if (onboarding)
        out["onboarding"] = *onboarding->toJson();
    putIfPresent(out, "enableSignupPopup", enableSignupPopup);
    return out;
}

ExtraConfig ExtraConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.optBool("showWallet")};
}

Json ExtraConfig::toJson() const
{
    OrderedJson out = OrderedJson::object();
    putIfPresent(out, "showWallet", showWallet);
    return out;
}

CurrencyConfig CurrencyConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.text("code"), r.text("symbol"), r.text("name"), r.integer("precision"), r.number("defaultRate")};
}

Json CurrencyConfig::toJson() const
{
    return OrderedJson{{"code", text(code)},
                       {"symbol", text(symbol)},
                       {"name", text(name)},
                       {"precision", precision},
                       {"defaultRate", *defaultRate}};
}

LanguageConfig LanguageConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.text("code"), r.text("name"), r.text("nativeName"), r.optBool("rtl")};
}

Json LanguageConfig::toJson() const
{
    OrderedJson out{{"code", text(code)}, {"name", text(name)}, {"nativeName", text(nativeName)}};
    putIfPresent(out, "rtl", rtl);
    return out;
}

AppConfig AppConfig::fromJson(simdjson::dom::element json)
{
    const ObjectReader r(json, "AppConfig");
    AppConfig config;
    config.update = UpdateConfig::fromJson(r.required("update"), r.path("update"));
    config.popups = r.list("popups", [](element e, const std::string& p) { return PopupConfig::fromJson(e, p); });
    config.features = r.map("features", [](element e, const std::string& p) { return FeatureConfig::fromJson(e, p); });
    if (auto value = r.get("payments"))
        config.payments = PaymentConfig::fromJson(*value, r.path("payments"));
    if (auto value = r.get("storePaymentMethods"))
        config.storePaymentMethods = StorePaymentMethodsConfig::fromJson(*value, r.path("storePaymentMethods"));
    config.currencies = r.list("currencies", [](element e, const std::string& p) { return CurrencyConfig::fromJson(e, p); });
    config.languages = r.list("languages", [](element e, const std::string& p) { return LanguageConfig::fromJson(e, p); });
    if (auto value = r.get("extra"))
        config.extra = ExtraConfig::fromJson(*value, r.path("extra"));
    std::string path;
    if (auto value = aiSection(r, "aiModels", path))
        config.aiModels = AIModelsConfig::fromJson(*value, path);
    if (auto value = aiSection(r, "models", path))
        config.models = ModelsCatalogConfig::fromJson(*value);
    return config;
}

AppConfig AppConfig::parse(std::string_view text)
{
    return withParsedJson(text, [](simdjson::dom::element root) { return AppConfig::fromJson(root); });
}

Json AppConfig::toJson() const
{
    OrderedJson features = OrderedJson::object();
    for (const auto& [name, feature] : this->features)
        features[name] = *feature.toJson();
    OrderedJson out{{"update", *update.toJson()}, {"popups", listOf(popups)}, {"features", std::move(features)}};
    if (payments)
        out["payments"] = *payments->toJson();
    if (storePaymentMethods)
        out["storePaymentMethods"] = *storePaymentMethods->toJson();
    out["currencies"] = listOf(currencies);
    if (aiModels)
        out["aiModels"] = *aiModels->toJson();
    if (models)
        out["models"] = *models->toJson();
    out["languages"] = listOf(languages);
    if (extra)
        out["extra"] = *extra->toJson();
    return out;
}

}  // namespace selvo
