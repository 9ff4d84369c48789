#pragma once

#include "selvo/config/ai_models_config.h"
#include "selvo/config/config_map.h"
#include "selvo/ai/models_catalog_config.h"
#include "selvo/config/payment_config.h"
#include "selvo/core/json.h"


#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvo {

// The app-update policy.
struct UpdateConfig final {
    qint64 min = 0;
    std::optional<qint64> force;  // a build below it must update
    std::string whatsnew;

    [[nodiscard]] static UpdateConfig fromJson(simdjson::dom::element json, const std::string& path = "UpdateConfig");
    [[nodiscard]] Json toJson() const;
};

enum class PopupStrategy { once, always, eachDay, tillInteract, dailyTillInteract };
enum class PopupActionType { externalUrl, route };

[[nodiscard]] std::string_view toWire(PopupStrategy strategy);
[[nodiscard]] std::string_view toWire(PopupActionType type);

struct PopupAction final {
    PopupActionType type = PopupActionType::route;
    std::string value;  // the URL or the route

    [[nodiscard]] static PopupAction fromJson(simdjson::dom::element json, const std::string& path = "PopupAction");
    [[nodiscard]] Json toJson() const;
};

// A remote pop-up; its image URL is also its identity.
struct PopupConfig final {
    std::string imageUrl;
    std::vector<std::string> routes;
    PopupStrategy strategy = PopupStrategy::once;
    PopupAction action;

    [[nodiscard]] static PopupConfig fromJson(simdjson::dom::element json, const std::string& path = "PopupConfig");
    [[nodiscard]] Json toJson() const;
};

struct PartnersProgramSubfeatures final {
    bool send = true;
    bool receive = true;
    bool deposit = true;

    [[nodiscard]] static PartnersProgramSubfeatures fromJson(simdjson::dom::element json,
                                                             const std::string& path = "PartnersProgramSubfeatures");
    [[nodiscard]] Json toJson() const;
};

// Which steps the store onboarding shows.
struct OnboardingConfig final {
    bool active = true;
    bool enableCountry = true;
    bool enableLang = true;
    std::optional<bool> enableCurrency;
    std::optional<bool> enableMembers;
    std::optional<bool> enableBranding;

    [[nodiscard]] static OnboardingConfig fromJson(simdjson::dom::element json, const std::string& path = "OnboardingConfig");
    [[nodiscard]] Json toJson() const;
};

// A switchable feature with its platform rule.
struct FeatureConfig final {
    bool active = false;
    std::string rules;  // empty: every platform
    std::optional<std::string> whatsappNumber;
    std::optional<PartnersProgramSubfeatures> subfeatures;
    std::optional<OnboardingConfig> onboarding;
    std::optional<bool> enableSignupPopup;  // the referral programme's: the sign-up asks for a code first

    [[nodiscard]] static FeatureConfig fromJson(simdjson::dom::element json, const std::string& path = "FeatureConfig");
    [[nodiscard]] Json toJson() const;
};

struct ExtraConfig final {
    std::optional<bool> showWallet;

    [[nodiscard]] static ExtraConfig fromJson(simdjson::dom::element json, const std::string& path = "ExtraConfig");
    [[nodiscard]] Json toJson() const;
};

struct CurrencyConfig final {
    std::string code;
    std::string symbol;
    std::string name;
    qint64 precision = 0;
    Json defaultRate;  // the number as read

    [[nodiscard]] static CurrencyConfig fromJson(simdjson::dom::element json, const std::string& path = "CurrencyConfig");
    [[nodiscard]] Json toJson() const;
};

struct LanguageConfig final {
    std::string code;
    std::string name;
    std::string nativeName;
    std::optional<bool> rtl;

    [[nodiscard]] static LanguageConfig fromJson(simdjson::dom::element json, const std::string& path = "LanguageConfig");
    [[nodiscard]] Json toJson() const;
};

// The remote configuration document of GET /configs.
struct AppConfig final {
    UpdateConfig update;
    std::vector<PopupConfig> popups;
    ConfigMap<FeatureConfig> features;
    std::optional<PaymentConfig> payments;
    std::optional<StorePaymentMethodsConfig> storePaymentMethods;
    std::vector<CurrencyConfig> currencies;
    std::vector<LanguageConfig> languages;
    std::optional<ExtraConfig> extra;
    std::optional<AIModelsConfig> aiModels;  // top level, else under features.ai
    std::optional<ModelsCatalogConfig> models;

    // Strict: one bad pop-up, currency, language, feature or AI model fails the whole document.
    [[nodiscard]] static AppConfig fromJson(simdjson::dom::element json);
    [[nodiscard]] static AppConfig parse(std::string_view text);
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] const FeatureConfig* feature(std::string_view name) const { return findIn(features, name); }
};

}  // namespace selvo
