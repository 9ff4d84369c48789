#pragma once

#include "selvo/attachments/attachment.h"
#include "selvo/core/model/model.h"

namespace selvo {

// The body that creates an image prompt template: every field, nulls included.
struct ImagePromptTemplateCreate final {
    static constexpr std::string_view typeName = "ImagePromptTemplateCreate";

    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> prompt;
    List<std::string> tags;
    List<Attachment> attachments;
    std::optional<std::string> previewImageUrl;
    JsonMap propsSchema;
    JsonMap props;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &ImagePromptTemplateCreate::name);
        v("description", &ImagePromptTemplateCreate::description);
        v("prompt", &ImagePromptTemplateCreate::prompt);
        v("tags", &ImagePromptTemplateCreate::tags);
        v("attachments", &ImagePromptTemplateCreate::attachments);
        v("previewImageUrl", &ImagePromptTemplateCreate::previewImageUrl);
        v("propsSchema", &ImagePromptTemplateCreate::propsSchema);
        v("props", &ImagePromptTemplateCreate::props);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ImagePromptTemplateCreate&) const = default;
};

}  // namespace selvo
