#include "selvo_deroruda/src/shell/dashboard/onboarding_rules.h"

#include "selvo/core/json.h"
#include "selvo/core/model/json_map.h"
#include "selvo/stores/store.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace selvo::ui {

QString toString(OnboardingStep step)
{
    static const char* const names[] = {"branding", "language", "country", "currency", "members", "deliveryService",
                                        "complete"};
    return QStringLiteral("OnboardingStep.") + QLatin1String(names[static_cast<int>(step)]);
}

const std::vector<OnboardingStep>& allOnboardingSteps()
{
    static const std::vector<OnboardingStep> steps{OnboardingStep::branding,        OnboardingStep::language,
                                                   OnboardingStep::country,         OnboardingStep::currency,
                                                   OnboardingStep::members,         OnboardingStep::deliveryService,
                                                   OnboardingStep::complete};
    return steps;
}

bool isStepEnabled(OnboardingStep step, const std::optional<OnboardingFeature>& feature)
{
    if (!feature || !feature->switches)
        return true;
    const auto& s = *feature->switches;
    const auto on = [](const std::optional<bool>& flag) { return flag.value_or(true); };
    switch (step) {
    case OnboardingStep::branding:
        return on(s.enableBranding);
    case OnboardingStep::language:
        return on(s.enableLang);
    case OnboardingStep::country:
        return on(s.enableCountry);
    case OnboardingStep::currency:
        return on(s.enableCurrency);
    case OnboardingStep::members:
        return on(s.enableMembers);
    case OnboardingStep::deliveryService:
    case OnboardingStep::complete:
        break;
    }
    return true;
}

std::vector<OnboardingStep> enabledSteps(const std::optional<OnboardingFeature>& feature)
{
    std::vector<OnboardingStep> steps;
    for (OnboardingStep step : allOnboardingSteps())
        if (step == OnboardingStep::complete || isStepEnabled(step, feature))
            steps.push_back(step);
    return steps;
}

OnboardingStep initialStep(const std::optional<OnboardingFeature>& feature)
{
    for (OnboardingStep step : allOnboardingSteps())
        if (step != OnboardingStep::complete && isStepEnabled(step, feature))
            return step;
    return OnboardingStep::complete;
}

OnboardingStep nextEnabledStep(OnboardingStep step, const std::optional<OnboardingFeature>& feature)
{
    const auto& all = allOnboardingSteps();
    for (std::size_t i = static_cast<std::size_t>(step) + 1; i < all.size(); ++i)
        if (all[i] == OnboardingStep::complete || isStepEnabled(all[i], feature))
            return all[i];
    return OnboardingStep::complete;
}

std::optional<OnboardingStep> previousEnabledStep(OnboardingStep step, const std::optional<OnboardingFeature>& feature)
{
    const auto& all = allOnboardingSteps();
    for (int i = static_cast<int>(step) - 1; i >= 0; --i)
        if (isStepEnabled(all[static_cast<std::size_t>(i)], feature))
            return all[static_cast<std::size_t>(i)];
    return std::nullopt;
}

std::pair<int, int> stepCounter(OnboardingStep step, const std::optional<OnboardingFeature>& feature)
{
    const auto steps = enabledSteps(feature);
    const auto at = std::find(steps.begin(), steps.end(), step);
    const int place = at == steps.end() ? 0 : static_cast<int>(at - steps.begin()) + 1;
    return {place, static_cast<int>(steps.size())};
}

bool hasOnboardingMark(const JsonMap& metadata, const char* key)
{
    const Json value = metadata[key];
    return value.isBool() && value->get<bool>();
}

bool needsOnboarding(const std::optional<OnboardingFeature>& feature, const Store& store,
                     const std::optional<std::string>& userId)
{
    if (feature && !feature->active)
        return false;
    if (!userId || *userId != store.userId)
        return false;
    return !hasOnboardingMark(store.metadata, kOnboardingPassed) && !hasOnboardingMark(store.metadata, kOnboardingSkipped);
}

JsonMap metadataWithMark(const JsonMap& serverMetadata, const char* key, bool set)
{
    OrderedJson copy = serverMetadata.empty() ? OrderedJson::object() : *serverMetadata;
    if (set)
        copy[key] = true;
    else
        copy.erase(key);
    return JsonMap(Json(std::move(copy)));
}

}  // namespace selvo::ui
