#pragma once

#include "selvo/ai/ai_model_config.h"
#include "selvo/ai/resolved_ai_models_billing.h"
#include "selvo/core/model/model.h"

namespace selvo {

// What the AI cost calculator works from. Default-constructed it is the
// configuration used when no models are known; build others with designated
// initialisers or read them from the AI models map.
struct AiCalculatorConfig final {
    static constexpr std::string_view typeName = "AiCalculatorConfig";

    double exchangeRate = 260;  // DZD per USD
    double defaultImageCostDzd = 34.06;
    double referenceImageCostDzd = 5;
    OrderedMap<double> resolutionCosts = defaultResolutionCosts();
    List<AiModelConfig> models;
    ResolvedAiModelsBilling billingResolved;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("exchangeRate", &AiCalculatorConfig::exchangeRate);
        v("defaultImageCost", &AiCalculatorConfig::defaultImageCostDzd);
        v("referenceImageCost", &AiCalculatorConfig::referenceImageCostDzd);
        v("resolutionCosts", &AiCalculatorConfig::resolutionCosts, model::readWith<&resolutionCostsFromJson>);
        v("models", &AiCalculatorConfig::models);
        v("billing", &AiCalculatorConfig::billingResolved, model::readWith<&billingFromJson>);
    }

    // Never fails on a missing key; fails on a value of the wrong JSON type.
    [[nodiscard]] static AiCalculatorConfig fromJson(simdjson::dom::element element);
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const AiCalculatorConfig&) const = default;

    // MEDIA_RESOLUTION_LOW 0, MEDIA_RESOLUTION_MEDIUM 5, MEDIA_RESOLUTION_HIGH 10.
    [[nodiscard]] static OrderedMap<double> defaultResolutionCosts();
    // Numbers or null (0.0) per key; an empty object, or no object, gives the defaults.
    [[nodiscard]] static OrderedMap<double> resolutionCostsFromJson(simdjson::dom::element value);
    // An object is resolved against the defaults; any other value gives the defaults.
    [[nodiscard]] static ResolvedAiModelsBilling billingFromJson(simdjson::dom::element value);
};

}  // namespace selvo
