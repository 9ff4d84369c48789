#pragma once

#include "selvo/attachments/attachment.h"
#include "selvo/core/model/model.h"

namespace selvo {

// A reusable recipe for AI product pictures: a prompt, tags, reference attachments,
// a preview and a small form (schema and values) that fills the prompt. A plain
// record with a lenient reader and a writer; it has no value equality.
struct ImagePromptTemplate final {
    static constexpr std::string_view typeName = "ImagePromptTemplate";

    std::string id;
    std::string name;
    std::optional<std::string> description;
    std::string prompt;
    List<std::string> tags;  // every element read as its text form
    List<Attachment> attachments;  // elements that do not read as attachments are skipped
    std::optional<std::string> previewImageUrl;
    JsonMap propsSchema;  // the form's schema
    JsonMap props;  // the form's values
    DateTime createdAt;
    DateTime updatedAt;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &ImagePromptTemplate::id, model::required);
        v("name", &ImagePromptTemplate::name, model::required);
        v("description", &ImagePromptTemplate::description);
        v("prompt", &ImagePromptTemplate::prompt, model::required);
        v("tags", &ImagePromptTemplate::tags, model::readWith<&ImagePromptTemplate::tagsFromJson>);
        v("attachments", &ImagePromptTemplate::attachments, model::readWith<&ImagePromptTemplate::attachmentsFromJson>);
        v("previewImageUrl", &ImagePromptTemplate::previewImageUrl, model::altKey("preview_image_url"));
        v("propsSchema", &ImagePromptTemplate::propsSchema, model::altKey("props_schema"));
        v("props", &ImagePromptTemplate::props);
        v("createdAt", &ImagePromptTemplate::createdAt, model::required);
        v("updatedAt", &ImagePromptTemplate::updatedAt, model::required);
    }

    [[nodiscard]] static ImagePromptTemplate fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;

    // A list whose elements, of any kind, become text ("a", 5 -> "5", null -> "null").
    [[nodiscard]] static List<std::string> tagsFromJson(simdjson::dom::element value);
    // A list whose objects are read as attachments; other elements and objects that do
    // not read as an attachment are skipped.
    [[nodiscard]] static List<Attachment> attachmentsFromJson(simdjson::dom::element value);
};

}  // namespace selvo
