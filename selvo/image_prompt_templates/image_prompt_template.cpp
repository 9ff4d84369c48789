#include "selvo/image_prompt_templates/image_prompt_template.h"

#include "selvo/core/model/model_impl.h"

#include <nlohmann/json.hpp>

namespace selvo {

ImagePromptTemplate ImagePromptTemplate::fromJson(simdjson::dom::element element)
{
    return model::readModel<ImagePromptTemplate>(element);
}

Json ImagePromptTemplate::toJson() const { return Json(model::writeModel(*this)); }

List<std::string> ImagePromptTemplate::tagsFromJson(simdjson::dom::element value)
{
    simdjson::dom::array items;
    if (value.get_array().get(items))
        throw JsonReadError("expected a list, got " + std::string(model::kindOf(value)));
    std::vector<std::string> tags;
    tags.reserve(items.size());
    for (simdjson::dom::element item : items) {
        std::string_view text;
        if (!item.get_string().get(text))
            tags.emplace_back(text);
        else
            tags.push_back(Json::fromElement(item).dump());
    }
    return List<std::string>(std::move(tags));
}

List<Attachment> ImagePromptTemplate::attachmentsFromJson(simdjson::dom::element value)
{
    simdjson::dom::array items;
    if (value.get_array().get(items))
        throw JsonReadError("expected a list, got " + std::string(model::kindOf(value)));
    std::vector<Attachment> attachments;
    for (simdjson::dom::element item : items) {
        if (!item.is_object())
            continue;
        try {
            if (auto attachment = Attachment::fromJson(item))
                attachments.push_back(std::move(*attachment));
        } catch (const JsonReadError&) {
            // A malformed attachment is dropped; the template stays usable.
        }
    }
    return List<Attachment>(std::move(attachments));
}

}  // namespace selvo
