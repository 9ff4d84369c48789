#include "selvo_deroruda/src/storefront/template_doc/prop_tool.h"

#include "selvo_deroruda/src/storefront/template_doc/template_json_read.h"

#include "selvo/core/ascii_text.h"
#include "selvo/core/model/hash.h"

namespace selvo::template_doc {

using model::Where;

namespace {

const OrderedJson& nullJson()
{
    static const OrderedJson value;
    return value;
}

// A member, null when absent or when `object` is not an object.
const OrderedJson& toolMember(const OrderedJson& object, const char* key)
{
    if (!object.is_object())
        return nullJson();
    const auto it = object.find(key);
    return it == object.end() ? nullJson() : *it;
}

std::optional<double> toolNumber(const OrderedJson& object, const char* key, const Where& at)
{
    const OrderedJson& value = toolMember(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number())
        failKind(Where{&at, key}, "a number", value);
    return value.get<double>();
}

std::optional<std::string> toolText(const OrderedJson& object, const char* key, const Where& at)
{
    const OrderedJson& value = toolMember(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        failKind(Where{&at, key}, "text", value);
    return value.get<std::string>();
}

// An array as raw values; none when null; an error for any other kind.
std::optional<List<Json>> optionList(const OrderedJson& value, const Where& at)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_array())
        failKind(at, "a list", value);
    std::vector<Json> items;
    items.reserve(value.size());
    for (const OrderedJson& item : value)
        items.emplace_back(item);
    return List<Json>(std::move(items));
}

template <class T>
T bounds(const OrderedJson& own, const OrderedJson& options, const Where& ownAt, const Where& optionsAt)
{
    const auto pick = [&](const char* key) {
        std::optional<double> value = toolNumber(own, key, ownAt);
        return value ? value : toolNumber(options, key, optionsAt);
    };
    return T{.min = pick("min"), .max = pick("max"), .step = pick("step")};
}

std::string optionalNumberText(const std::optional<double>& value)
{
    return value ? formatDouble(*value) : std::string("null");
}

std::size_t optionalHash(const std::optional<double>& value)
{
    return value ? Number(*value).hash() : 0x51ed270bULL;
}

}  // namespace

PropTool PropTool::parse(const Json& tool, const Json& definition)
{
    const Where at{nullptr, "PropSchema"};
    const Where optionsAt{&at, "toolOptions"};
    const OrderedJson& defined = definition.value();
    const OrderedJson& toolOptions = toolMember(defined, "toolOptions");
    if (!toolOptions.is_null() && !toolOptions.is_object())
        failKind(optionsAt, "an object", toolOptions);

    const std::optional<List<Json>> select = optionList(toolMember(defined, "selectOptions"), Where{&at, "selectOptions"});
    const std::optional<List<Json>> fromOptions = optionList(toolMember(toolOptions, "options"), Where{&optionsAt, "options"});
    const List<Json> fallback = select ? *select : fromOptions ? *fromOptions : List<Json>();

    const OrderedJson& raw = tool.value();
    const Where toolAt{&at, "tool"};
    const bool isObject = raw.is_object();
    if (!isObject && !raw.is_string())
        return fallback.empty() ? PropTool() : PropTool(PropToolSelect{fallback});

    const std::string name = lowerAscii(isObject ? toolText(raw, "type", toolAt).value_or("") : raw.get<std::string>());
    const OrderedJson& own = isObject ? raw : nullJson();
    if (name == "slider")
        return bounds<PropToolSlider>(own, toolOptions, toolAt, optionsAt);
    if (name == "range")
        return bounds<PropToolRange>(own, toolOptions, toolAt, optionsAt);
    if (name == "select") {
        const OrderedJson& options = toolMember(own, "options");
        return PropToolSelect{options.is_array() ? *optionList(options, toolAt) : fallback};
    }
    if (name == "color")
        return PropToolColor{};
    if (name == "code")
        return PropToolCode{isObject ? toolText(raw, "lang", toolAt).value_or("html")
                                     : toolText(toolOptions, "lang", optionsAt).value_or("html")};
    if (name == "customcomponentcode" || name == "custom_component_code")
        return PropToolCustomComponentCode{};
    if (name == "image")
        return PropToolImage{};
    if (name == "datetime")
        return PropToolDateTime{};
    if (name == "date")
        return PropToolDate{};
    if (name == "time")
        return PropToolTime{};
    return PropTool();
}

std::string PropTool::toString() const
{
    switch (kind()) {
    case Kind::none:
        return "PropTool.none()";
    case Kind::slider:
    case Kind::range: {
        const auto print = [](const char* name, const auto& t) {
            return std::string("PropTool.") + name + "(min: " + optionalNumberText(t.min) + ", max: "
                   + optionalNumberText(t.max) + ", step: " + optionalNumberText(t.step) + ")";
        };
        return as<PropToolSlider>() ? print("slider", *as<PropToolSlider>()) : print("range", *as<PropToolRange>());
    }
    case Kind::select: {
        std::string out = "PropTool.select(options: [";
        bool first = true;
        for (const Json& option : as<PropToolSelect>()->options) {
            if (!first)
                out += ", ";
            first = false;
            out += jsonValueText(option.value());
        }
        return out + "])";
    }
    case Kind::color:
        return "PropTool.color()";
    case Kind::code:
        return "PropTool.code(lang: " + as<PropToolCode>()->lang + ")";
    case Kind::image:
        return "PropTool.image()";
    case Kind::date:
        return "PropTool.date()";
    case Kind::datetime:
        return "PropTool.datetime()";
    case Kind::time:
        return "PropTool.time()";
    case Kind::customComponentCode:
        return "PropTool.customComponentCode()";
    }
    return {};
}

std::size_t PropTool::hash() const
{
    std::size_t seed = model::hashMix(0x7001u, m_value.index());
    if (const auto* slider = as<PropToolSlider>())
        for (const auto& bound : {slider->min, slider->max, slider->step})
            seed = model::hashMix(seed, optionalHash(bound));
    if (const auto* range = as<PropToolRange>())
        for (const auto& bound : {range->min, range->max, range->step})
            seed = model::hashMix(seed, optionalHash(bound));
    if (const auto* select = as<PropToolSelect>())
        seed = model::hashMix(seed, model::hashValue(select->options));
    if (const auto* code = as<PropToolCode>())
        seed = model::hashMix(seed, std::hash<std::string>{}(code->lang));
    return seed;
}

std::string SelectOptionEntry::toString() const { return "SelectOptionEntry(" + value + ", " + label + ")"; }

std::vector<SelectOptionEntry> parseSelectToolOptions(const List<Json>& options)
{
    std::vector<SelectOptionEntry> entries;
    entries.reserve(options.size());
    for (const Json& option : options) {
        const OrderedJson& raw = option.value();
        if (!raw.is_object()) {
            std::string text = jsonValueText(raw);
            entries.push_back({text, text});
            continue;
        }
        const OrderedJson& value = toolMember(raw, "value");
        if (value.is_null())
            continue;
        std::string text = jsonValueText(value);
        const OrderedJson& label = toolMember(raw, "label");
        const OrderedJson& name = toolMember(raw, "name");
        std::string shown = !label.is_null() ? jsonValueText(label) : !name.is_null() ? jsonValueText(name) : text;
        entries.push_back({std::move(text), std::move(shown)});
    }
    return entries;
}

}  // namespace selvo::template_doc
