#include "selvo/attachments/attachment.h"
#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace selvo {

namespace {

std::optional<Attachment> read(std::string_view text)
{
    model::ParserLease lease;
    return Attachment::fromJson(lease.parse(text));
}

}  // namespace

TEST(AttachmentTest, ReadsKnownKindsAndWritesOnlyNonEmptyLabelAndPrompt)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"type":"image","value":"u","label":"","prompt":" "})", R"({"type":"image","value":"u","prompt":" "})"},
        {R"({"type":"image","value":"u","label":"Front"})", R"({"type":"image","value":"u","label":"Front"})"},
        {R"({"type":"store","value":"s1","label":null,"prompt":""})", R"({"type":"store","value":"s1"})"},
        {R"({"type":"product","value":"p1","prompt":"use its colours","extra":1})",
            R"({"type":"product","value":"p1","prompt":"use its colours"})"},
        {R"({"type":"url","value":"https://x.example"})", R"({"type":"url","value":"https://x.example"})"},
        {R"({"type":"audio","value":"u/a.mp3","label":"Voice"})",
            R"({"type":"audio","value":"u/a.mp3","label":"Voice"})"},
    };
    for (const auto& c : cases) {
        const auto attachment = read(c.in);
        ASSERT_TRUE(attachment) << c.in;
        EXPECT_EQ(attachment->toJson().dump(), c.out) << c.in;
    }
    const auto full = read(R"({"type":"url","value":"v","label":"L","prompt":"P"})");
    EXPECT_EQ(read(full->toJson().dump()), full);
}

TEST(AttachmentTest, UnusableTypeOrValueReadsAsNone)
{
    for (const char* text : {R"({"type":"Image","value":"u"})", R"({"type":"video","value":"u"})",
             R"({"type":"image","value":""})", R"({"type":"image"})", R"({"value":"u"})",
             R"({"type":null,"value":"u"})", R"({"type":"image","value":null})", "{}"})
        EXPECT_FALSE(read(text)) << text;
}

TEST(AttachmentTest, NonTextMembersFailTheRead)
{
    for (const char* text : {R"({"type":1,"value":"u"})", R"({"type":"image","value":5})",
             R"({"type":"image","value":"u","label":true})", R"({"type":"x","value":"u","prompt":[]})", R"(["image"])"})
        EXPECT_THROW((void)read(text), JsonReadError) << text;
}

TEST(AttachmentTest, EqualityCoversKindValueLabelAndPrompt)
{
    const Attachment image{.kind = AttachmentKind::image, .value = "u", .label = "L"};
    EXPECT_EQ(image.typeId(), "image");
    EXPECT_NE(image, (Attachment{.kind = AttachmentKind::url, .value = "u", .label = "L"}));
    EXPECT_NE(image, image.copyWith(std::nullopt));
    EXPECT_EQ(image.copyWith("L"), image);
    EXPECT_EQ(image.copyWith("M").label, "M");
    EXPECT_EQ(image.copyWith("M").kind, AttachmentKind::image);
    EXPECT_NE(image, (Attachment{.kind = AttachmentKind::image, .value = "u", .label = "L", .prompt = "p"}));
    EXPECT_EQ(image.hash(), (Attachment{.kind = AttachmentKind::image, .value = "u", .label = "L"}).hash());
    EXPECT_EQ(image.toString(), "Attachment(type: image, value: u, label: L, prompt: null)");
}

}  // namespace selvo
