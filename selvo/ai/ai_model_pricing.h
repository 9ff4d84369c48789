#pragma once

// Two price lines whose names differ only by letter case, kept in one header so
// that no two file names clash on a case-insensitive file system:
// AIModelPricing (an entry of the AI models section, strict) and AiModelPricing
// (the same line as the cost calculator reads it, lenient).

#include "selvo/core/model/model.h"

namespace selvo {

// One price line of an AIModel: input and output prices per unit.
struct AIModelPricing final {
    static constexpr std::string_view typeName = "AIModelPricing";

    double input = 0.0;
    double output = 0.0;
    std::string unit;
    std::optional<std::string> contextThreshold;  // "<=200000", ">200000"

    template <class V>
    static constexpr void fields(V& v)
    {
        v("input", &AIModelPricing::input, model::required);
        v("output", &AIModelPricing::output, model::required);
        v("unit", &AIModelPricing::unit, model::required);
        v("contextThreshold", &AIModelPricing::contextThreshold, model::omitNull);
    }

    [[nodiscard]] static AIModelPricing fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const AIModelPricing&) const = default;
};

// One price line as the cost calculator sees it: prices may be missing and the
// unit defaults to "tokens".
struct AiModelPricing final {
    static constexpr std::string_view typeName = "AiModelPricing";

    std::optional<double> input;
    std::optional<double> output;
    std::string unit = "tokens";
    std::optional<std::string> contextThreshold;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("input", &AiModelPricing::input);
        v("output", &AiModelPricing::output);
        v("unit", &AiModelPricing::unit);
        v("contextThreshold", &AiModelPricing::contextThreshold);
    }

    [[nodiscard]] static AiModelPricing fromJson(simdjson::dom::element element);
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const AiModelPricing&) const = default;
};

}  // namespace selvo
