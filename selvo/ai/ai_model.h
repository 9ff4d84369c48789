#pragma once

#include "selvo/ai/ai_model_pricing.h"
#include "selvo/ai/ai_model_tools.h"
#include "selvo/core/model/model.h"

namespace selvo {

// An entry of the AI models section of the remote configuration.
struct AIModel final {
    static constexpr std::string_view typeName = "AIModel";

    std::string id;
    std::string name;
    std::string description;
    List<std::string> capabilities;
    List<AIModelPricing> pricing;
    std::optional<double> localCost;  // in DZD, charged without markup
    std::optional<bool> isNew;
    std::optional<std::string> knowledgeCutoff;
    bool active = false;
    std::optional<AIModelTools> tools;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &AIModel::id, model::required);
        v("name", &AIModel::name, model::required);
        v("description", &AIModel::description, model::required);
        v("capabilities", &AIModel::capabilities, model::required);
        v("pricing", &AIModel::pricing, model::required);
        v("localCost", &AIModel::localCost, model::omitNull);
        v("isNew", &AIModel::isNew, model::omitNull);
        v("knowledgeCutoff", &AIModel::knowledgeCutoff, model::omitNull);
        v("active", &AIModel::active, model::required);
        v("tools", &AIModel::tools, model::omitNull, model::readWith<&AIModel::toolsFromJson>);
    }

    [[nodiscard]] static AIModel fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const AIModel&) const = default;

    // An object reads as tools; any other value is ignored.
    [[nodiscard]] static std::optional<AIModelTools> toolsFromJson(simdjson::dom::element tools);
};

}  // namespace selvo
