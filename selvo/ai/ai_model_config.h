#pragma once

#include "selvo/ai/ai_model_pricing.h"
#include "selvo/core/model/model.h"

namespace selvo {

// One model as the cost calculator sees it; every key may be missing.
struct AiModelConfig final {
    static constexpr std::string_view typeName = "AiModelConfig";

    std::string id;
    List<AiModelPricing> pricing;
    std::optional<double> localCost;  // in DZD, charged without markup
    std::optional<double> imageOutputUsd;
    OrderedMap<double> imageOutputPerSizeUsd;  // size tier ("1K", "2K", "4K") -> USD, positive only
    List<std::string> capabilities;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &AiModelConfig::id);
        v("pricing", &AiModelConfig::pricing);
        v("localCost", &AiModelConfig::localCost);
        v("imageOutputUsd", &AiModelConfig::imageOutputUsd);
        v("imageOutputPerSizeUsd", &AiModelConfig::imageOutputPerSizeUsd, model::readWith<&doubleMapFromJson>);
        v("capabilities", &AiModelConfig::capabilities, model::readWith<&textsFromJson>);
    }

    [[nodiscard]] static AiModelConfig fromJson(simdjson::dom::element element);
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const AiModelConfig&) const = default;

    // The positive-number map: anything but an object gives {}; an entry stays when
    // its key is not empty and its value is a number, or a text that parses as a
    // finite number, greater than zero. "Infinity", "NaN" and overflowing texts
    // are dropped.
    [[nodiscard]] static OrderedMap<double> doubleMapFromJson(simdjson::dom::element value);
    // A list whose elements are kept as texts (non-texts by their JSON text).
    [[nodiscard]] static List<std::string> textsFromJson(simdjson::dom::element value);
};

}  // namespace selvo
