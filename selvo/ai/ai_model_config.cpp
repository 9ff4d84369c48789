#include "selvo/ai/ai_model_config.h"

#include "selvo/core/model/model_impl.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

namespace selvo {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A decimal number written in the text, white space around it allowed; none for
// anything else, and for infinities, NaN and values out of range.
std::optional<double> finiteNumberIn(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

AiModelConfig AiModelConfig::fromJson(simdjson::dom::element element)
{
    return model::readModel<AiModelConfig>(element);
}
std::string AiModelConfig::toString() const { return model::textForm(*this); }
std::size_t AiModelConfig::hash() const { return model::hashModel(*this); }

OrderedMap<double> AiModelConfig::doubleMapFromJson(simdjson::dom::element value)
{
    simdjson::dom::object members;
    if (value.get_object().get(members))
        return {};
    std::vector<OrderedMap<double>::Entry> entries;
    for (simdjson::dom::key_value_pair member : members) {
        if (member.key.empty())
            continue;
        std::optional<double> number;
        double real = 0;
        std::string_view text;
        if (!member.value.get_double().get(real))
            number = real;
        else if (!member.value.get_string().get(text))
            number = finiteNumberIn(text);
        if (number && std::isfinite(*number) && *number > 0)
            entries.emplace_back(std::string(member.key), *number);
    }
    return OrderedMap<double>(std::move(entries));
}

List<std::string> AiModelConfig::textsFromJson(simdjson::dom::element value)
{
    simdjson::dom::array items;
    if (value.get_array().get(items))
        throw JsonReadError("expected a list, got " + std::string(model::kindOf(value)));
    std::vector<std::string> out;
    out.reserve(items.size());
    for (simdjson::dom::element item : items) {
        std::string_view text;
        if (!item.get_string().get(text))
            out.emplace_back(text);
        else
            out.push_back(Json::fromElement(item).dump());
    }
    return List<std::string>(std::move(out));
}

}  // namespace selvo
