#pragma once

#include "selvo/ai/ai_calculator_config.h"

#include <optional>
#include <string>
#include <string_view>

namespace selvo {

struct AppConfig;
class ConfigRepository;

// A price shown before an AI tool runs.
struct AiCostEstimate final {
    double providerCostUsd = 0;
    double userCostDzd = 0;
    OrderedMap<double> breakdown;

    [[nodiscard]] std::string toString() const;
    bool operator==(const AiCostEstimate&) const = default;
};

// x rounded to three decimals, halves away from zero.
[[nodiscard]] double round3(double x);

// Prices AI work on the device from one configuration; keeps no other state.
class AiCalculator final {
public:
    explicit AiCalculator(AiCalculatorConfig config = {}) : m_config(std::move(config)) {}

    [[nodiscard]] const AiCalculatorConfig& config() const { return m_config; }

    [[nodiscard]] AiCostEstimate estimateTextGeneration(std::string_view modelId) const;
    [[nodiscard]] AiCostEstimate estimateImageGeneration(std::int64_t attachmentCount,
                                                         const std::optional<std::string>& imageSize,
                                                         std::string_view mediaResolution,
                                                         std::string_view modelId = "gemini-3.1-flash-image-preview",
                                                         std::int64_t referenceImageCount = 0,
                                                         std::string_view attachmentResolution = "medium",
                                                         double featureAddonsDzd = 0) const;
    [[nodiscard]] AiCostEstimate estimateVoiceover(std::int64_t attachmentCount, bool enhanceScript,
                                                   std::string_view modelId, std::int64_t textLength) const;
    [[nodiscard]] AiCostEstimate estimateImageLandingPage() const;

    // The exchange rate in use: a remote rate of zero or below gives the built-in one.
    [[nodiscard]] double rate() const;

private:
    [[nodiscard]] const AiModelConfig* findModel(std::string_view modelId, std::string_view fallbackId) const;
    [[nodiscard]] double attachmentExtraUserDzd(std::int64_t count, std::string_view resolution) const;

    AiCalculatorConfig m_config;
};

// The calculator of the current remote configuration: the AI section with the
// catalogue rows added to its models. Without any model (or configuration) it
// prices from the built-in defaults alone.
[[nodiscard]] AiCalculator aiCalculatorFor(const AppConfig* config);
[[nodiscard]] AiCalculator aiCalculatorFor(const ConfigRepository& configs);

}  // namespace selvo
