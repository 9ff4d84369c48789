#pragma once

#include "selvo/core/json.h"


#include <optional>
#include <string>
#include <vector>

namespace selvo {

// One price line of an AI model.
struct AIModelPricing final {
    double input = 0;
    double output = 0;
    std::string unit;
    std::optional<std::string> contextThreshold;

    [[nodiscard]] static AIModelPricing fromJson(simdjson::dom::element json, const std::string& path = "AIModelPricing");
    [[nodiscard]] Json toJson() const;
};

struct AIModelTools final {
    std::optional<bool> googleSearch;
    std::optional<bool> googleImageSearch;

    [[nodiscard]] static AIModelTools fromJson(simdjson::dom::element json, const std::string& path = "AIModelTools");
    [[nodiscard]] Json toJson() const;
};

// An entry of the AI models section of the remote configuration.
struct AIModel final {
    std::string id;
    std::string name;
    std::string description;
    std::vector<std::string> capabilities;
    std::vector<AIModelPricing> pricing;
    std::optional<double> localCost;
    std::optional<bool> isNew;
    std::optional<std::string> knowledgeCutoff;
    bool active = false;
    std::optional<AIModelTools> tools;

    [[nodiscard]] static AIModel fromJson(simdjson::dom::element json, const std::string& path = "AIModel");
    [[nodiscard]] Json toJson() const;
};

}  // namespace selvo
