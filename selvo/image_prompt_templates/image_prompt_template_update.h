#pragma once

#include "selvo/attachments/attachment.h"
#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

// A change to an image prompt template, sent through toUpdateJson.
struct ImagePromptTemplateUpdate final {
    static constexpr std::string_view typeName = "ImagePromptTemplateUpdate";

    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> prompt;
    std::optional<List<std::string>> tags;
    std::optional<List<Attachment>> attachments;
    std::optional<std::string> previewImageUrl;
    std::optional<JsonMap> propsSchema;
    std::optional<JsonMap> props;
    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &ImagePromptTemplateUpdate::name);
        v("description", &ImagePromptTemplateUpdate::description);
        v("prompt", &ImagePromptTemplateUpdate::prompt);
        v("tags", &ImagePromptTemplateUpdate::tags);
        v("attachments", &ImagePromptTemplateUpdate::attachments);
        v("previewImageUrl", &ImagePromptTemplateUpdate::previewImageUrl);
        v("propsSchema", &ImagePromptTemplateUpdate::propsSchema);
        v("props", &ImagePromptTemplateUpdate::props);
        v("setToNull", &ImagePromptTemplateUpdate::setToNull, model::notWritten);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ImagePromptTemplateUpdate&) const = default;
};

}  // namespace selvo
