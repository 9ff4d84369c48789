#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/image_prompt_templates/image_prompt_template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo {

namespace {

constexpr std::string_view kMinimal
    = R"({"id":"ipt1","name":"Studio","prompt":"A product on white","createdAt":"2024-01-02T03:04:05Z",)"
      R"("updatedAt":"2024-01-02T03:04:05Z"})";

std::string promptTemplateWith(const char* changes)
{
    OrderedJson json = *Json::parse(kMinimal);
    const Json parsed = Json::parse(changes);
    for (const auto& [key, value] : parsed->items())
        json[key] = value;
    return json.dump();
}

}  // namespace

TEST(ImagePromptTemplateTest, MinimalTemplateWritesElevenKeys)
{
    const auto ipt = parseModel<ImagePromptTemplate>(kMinimal);
    EXPECT_EQ(ipt.toJson().dump(),
        R"({"id":"ipt1","name":"Studio","description":null,"prompt":"A product on white","tags":[],)"
        R"("attachments":[],"previewImageUrl":null,"propsSchema":{},"props":{},)"
        R"("createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-01-02T03:04:05.000Z"})");
}

TEST(ImagePromptTemplateTest, LenientReadingOfTagsAttachmentsAndSnakeCaseKeys)
{
    const auto ipt = parseModel<ImagePromptTemplate>(promptTemplateWith(R"({
        "tags": ["a", 5, null, true, 2.5],
        "attachments": [1, "x", {"type": "image", "value": ""}, {"type": "store", "value": "abc"},
                        {"type": "image", "value": "u", "label": 7}, {"type": "Product", "value": "p"},
                        {"type": "url", "value": "https://x.example", "prompt": "style"}],
        "preview_image_url": "u/prev.png",
        "props_schema": {"color": {"type": "string"}},
        "props": {"color": "red"}
    })"));
    EXPECT_EQ(ipt.tags.vector(), (std::vector<std::string>{"a", "5", "true", "2.5"}));
    ASSERT_EQ(ipt.attachments.size(), 2u);
    EXPECT_EQ(ipt.attachments[0], (Attachment{.kind = AttachmentKind::store, .value = "abc"}));
    EXPECT_EQ(ipt.attachments[1].prompt, "style");
    EXPECT_EQ(ipt.previewImageUrl, "u/prev.png");
    const Json out = ipt.toJson();
    EXPECT_EQ(out["previewImageUrl"].dump(), R"("u/prev.png")");
    EXPECT_EQ(out["propsSchema"].dump(), R"({"color":{"type":"string"}})");
    EXPECT_FALSE(out.contains("preview_image_url"));
    EXPECT_FALSE(out.contains("props_schema"));
    EXPECT_EQ(out["attachments"].dump(),
        R"([{"type":"store","value":"abc"},{"type":"url","value":"https://x.example","prompt":"style"}])");

    const auto both = parseModel<ImagePromptTemplate>(promptTemplateWith(
        R"({"previewImageUrl":"camel","preview_image_url":"snake","propsSchema":{"a":1},"props_schema":{"b":2}})"));
    EXPECT_EQ(both.previewImageUrl, "camel");
    EXPECT_EQ(both.propsSchema.dump(), R"({"a":1})");
    const auto nullCamel
        = parseModel<ImagePromptTemplate>(promptTemplateWith(R"({"previewImageUrl":null,"preview_image_url":"snake"})"));
    EXPECT_EQ(nullCamel.previewImageUrl, "snake");
}

TEST(ImagePromptTemplateTest, WrongKindsFailTheRead)
{
    const char* cases[] = {
        R"({"id":null})",
        R"({"name":5})",
        R"({"prompt":null})",
        R"({"createdAt":"soon"})",
        R"({"tags":"a,b"})",
        R"({"attachments":{"type":"image"}})",
        R"({"propsSchema":[]})",
        R"({"props_schema":"x"})",
        R"({"props":"x"})",
        R"({"preview_image_url":3})",
        R"({"description":false})",
    };
    for (const char* changes : cases)
        EXPECT_THROW((void)parseModel<ImagePromptTemplate>(promptTemplateWith(changes)), JsonReadError) << changes;
}

}  // namespace selvo
