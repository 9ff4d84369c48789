#include "selvo/ai/ai_calculator_config.h"

#include "selvo/core/model/model_impl.h"

#include <vector>

namespace selvo {

AiCalculatorConfig AiCalculatorConfig::fromJson(simdjson::dom::element element)
{
    return model::readModel<AiCalculatorConfig>(element);
}
std::string AiCalculatorConfig::toString() const { return model::textForm(*this); }
std::size_t AiCalculatorConfig::hash() const { return model::hashModel(*this); }

OrderedMap<double> AiCalculatorConfig::defaultResolutionCosts()
{
    return {{"MEDIA_RESOLUTION_LOW", 0.0}, {"MEDIA_RESOLUTION_MEDIUM", 5.0}, {"MEDIA_RESOLUTION_HIGH", 10.0}};
}

OrderedMap<double> AiCalculatorConfig::resolutionCostsFromJson(simdjson::dom::element value)
{
    simdjson::dom::object members;
    if (value.get_object().get(members) || members.size() == 0)
        return defaultResolutionCosts();
    std::vector<OrderedMap<double>::Entry> entries;
    entries.reserve(members.size());
    for (simdjson::dom::key_value_pair member : members) {
        double cost = 0.0;
        if (!member.value.is_null() && member.value.get_double().get(cost))
            throw JsonReadError(std::string(member.key) + ": expected a number, got "
                                + std::string(model::kindOf(member.value)));
        entries.emplace_back(std::string(member.key), cost);
    }
    return OrderedMap<double>(std::move(entries));
}

ResolvedAiModelsBilling AiCalculatorConfig::billingFromJson(simdjson::dom::element value)
{
    if (!value.is_object())
        return {};
    return ResolvedAiModelsBilling::fromBillingJson(value);
}

}  // namespace selvo
