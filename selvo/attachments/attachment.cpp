#include "selvo/attachments/attachment.h"

#include "selvo/core/errors.h"
#include "selvo/core/model/hash.h"
#include "selvo/core/model/read.h"
#include "selvo/core/model/text_form.h"
#include "selvo/core/model/write.h"

namespace selvo {

namespace {

std::optional<std::string> optionalText(simdjson::dom::object object, std::string_view key)
{
    simdjson::dom::element value;
    if (object[key].get(value) || value.is_null())
        return std::nullopt;
    std::string_view text;
    if (value.get_string().get(text)) {
        const model::Where root{nullptr, Attachment::typeName};
        const model::Where where{&root, key};
        model::failType(where, "text", value);
    }
    return std::string(text);
}

}  // namespace

std::optional<Attachment> Attachment::fromJson(simdjson::dom::element element)
{
    simdjson::dom::object object;
    if (element.get_object().get(object))
        model::failNotObject(typeName, element);
    const auto type = optionalText(object, "type");
    const auto value = optionalText(object, "value");
    auto label = optionalText(object, "label");
    auto prompt = optionalText(object, "prompt");
    if (!type || !value || value->empty())
        return std::nullopt;
    const auto kind = enumFromWire<AttachmentKind>(*type);
    if (!kind)
        return std::nullopt;
    return Attachment{*kind, *value, std::move(label), std::move(prompt)};
}

Json Attachment::toJson() const
{
    OrderedJson out = OrderedJson::object();
    model::appendMember(out, "type", std::string(typeId()));
    model::appendMember(out, "value", value);
    if (label && !label->empty())
        model::appendMember(out, "label", *label);
    if (prompt && !prompt->empty())
        model::appendMember(out, "prompt", *prompt);
    return Json(std::move(out));
}

std::string Attachment::toString() const
{
    std::string out = "Attachment(type: ";
    out += typeId();
    out += ", value: " + value;
    out += ", label: ";
    model::appendText(out, label);
    out += ", prompt: ";
    model::appendText(out, prompt);
    out += ')';
    return out;
}

std::size_t Attachment::hash() const
{
    std::size_t seed = std::hash<std::string_view>{}(typeName);
    seed = model::hashMix(seed, model::hashValue(kind));
    seed = model::hashMix(seed, model::hashValue(value));
    seed = model::hashMix(seed, model::hashValue(label));
    return model::hashMix(seed, model::hashValue(prompt));
}

}  // namespace selvo
