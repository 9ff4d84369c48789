#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace selvo {
class JsonMap;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// The wizard's steps in their order (it drives the first step, navigation,
// counter and progress bar).
enum class OnboardingStep { branding, language, country, currency, members, deliveryService, complete };
// "OnboardingStep.branding" and the like.
[[nodiscard]] QString toString(OnboardingStep step);
[[nodiscard]] const std::vector<OnboardingStep>& allOnboardingSteps();

// The remote feature "onboarding" as the wizard reads it: the seam the app
// fills from the remote configuration (none: no configuration, or no entry).
struct OnboardingFeature final {
    bool active = true;
    // The entry's nested switches; none when it has no "onboarding" object.
    struct Switches {
        std::optional<bool> enableBranding;
        std::optional<bool> enableLang;
        std::optional<bool> enableCountry;
        std::optional<bool> enableCurrency;
        std::optional<bool> enableMembers;
    };
    std::optional<Switches> switches;
};
// Read afresh on every use, so a configuration that arrives while the panel is
// open counts at its next step.
using OnboardingFeatureSource = std::function<std::optional<OnboardingFeature>()>;

// Every step without a feature entry; otherwise a switched step unless its
// switch is false. deliveryService and complete have no switch.
[[nodiscard]] bool isStepEnabled(OnboardingStep step, const std::optional<OnboardingFeature>& feature);
// The enumeration filtered by isStepEnabled, complete always included.
[[nodiscard]] std::vector<OnboardingStep> enabledSteps(const std::optional<OnboardingFeature>& feature);
[[nodiscard]] OnboardingStep initialStep(const std::optional<OnboardingFeature>& feature);
// The first later step that is enabled (or complete); complete at the end.
[[nodiscard]] OnboardingStep nextEnabledStep(OnboardingStep step, const std::optional<OnboardingFeature>& feature);
[[nodiscard]] std::optional<OnboardingStep> previousEnabledStep(OnboardingStep step,
                                                                const std::optional<OnboardingFeature>& feature);
// 1-based place of `step` among the enabled steps (0 when missing) and their count.
[[nodiscard]] std::pair<int, int> stepCounter(OnboardingStep step, const std::optional<OnboardingFeature>& feature);

inline constexpr const char* kOnboardingPassed = "onboardingPassed";
inline constexpr const char* kOnboardingSkipped = "onboardingSkipped";
// Only the JSON value true counts as a mark.
[[nodiscard]] bool hasOnboardingMark(const JsonMap& metadata, const char* key);

// Whether the dashboard opens the wizard by itself: the feature is not
// switched off, the signed-in user owns the store and it has neither mark.
[[nodiscard]] bool needsOnboarding(const std::optional<OnboardingFeature>& feature, const Store& store,
                                   const std::optional<std::string>& userId);

// The metadata as the server holds it with one key set (or removed, for a
// value of none); every other key stays.
[[nodiscard]] JsonMap metadataWithMark(const JsonMap& serverMetadata, const char* key, bool set);

}  // namespace selvo::ui
