// The AI component dialog's pure parts, as tables.
#include "selvo_deroruda/src/storefront/template_editor/ai_dialog_rules.h"

#include <gtest/gtest.h>

namespace selvo::ui::ai_dialog {
namespace {

using template_doc::Slots;
using template_doc::TemplateComponent;

TEST(AiDialogRules, OnlyImageUrlAndProductAttachmentsWithAValueAreSent)
{
    const std::vector<Attachment> attachments = {
        {.kind = AttachmentKind::image, .value = " u "},
        {.kind = AttachmentKind::store, .value = "s1"},
        {.kind = AttachmentKind::url, .value = ""},
        {.kind = AttachmentKind::product, .value = "p"},
        {.kind = AttachmentKind::url, .value = "https://a.dz", .label = " Site "},
        {.kind = AttachmentKind::audio, .value = "https://a.dz/x.mp3"},
        {.kind = AttachmentKind::image, .value = "v", .label = "   "},
    };
    std::string written;
    for (const Json& item : attachmentsToPayload(attachments))
        written += item.dump() + ";";
    EXPECT_EQ(written, R"({"type":"image","value":"u"};{"type":"product","value":"p"};)"
                       R"({"type":"url","value":"https://a.dz","label":"Site"};{"type":"image","value":"v"};)");
}

TEST(AiDialogRules, ReplySlotsFallBackOnlyForAnEdit)
{
    const Slots current = {{"old", template_doc::ComponentList{TemplateComponent{.type = "text", .instanceId = "kept"}}}};
    const Json reply = Json::parse(R"({"main":[{"type":"text","instanceId":"x"},"junk",{"notype":1}],"other":"junk"})");
    const std::optional<Slots> read = replySlots(reply, false, current);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->at("main").size(), 1u);
    EXPECT_NE(read->at("main")[0].instanceId, "x");  // fresh ids
    EXPECT_FALSE(read->contains("other"));

    const Json empty = Json::parse(R"({"main":[]})");
    EXPECT_EQ(replySlots(empty, true, current), current);
    EXPECT_EQ(replySlots(empty, false, current), std::nullopt);
    EXPECT_EQ(replySlots(std::nullopt, true, current), current);

    const JsonMap schema(Json::parse(R"({"a":{}})"));
    EXPECT_EQ(replySlotsSchema(Json::parse(R"({"b":{}})"), true, schema)->dump(), R"({"b":{}})");
    EXPECT_EQ(replySlotsSchema(Json::parse("[]"), true, schema), schema);
    EXPECT_EQ(replySlotsSchema(std::nullopt, false, schema), std::nullopt);
}

TEST(AiDialogRules, ReplySlotLayoutsKeepWhatReads)
{
    const Json current = Json::parse(R"({"lg":{"type":"column","children":["a"]}})");
    const struct {
        const char* reply;
        bool edit;
        const char* keys;
    } cases[] = {
        {R"({"sm":{"type":"row","children":["a","b"]},"md":"junk","lg":{"children":[]}})", false, "sm"},
        {R"({"md":"junk"})", true, "lg"},
        {R"({"md":"junk"})", false, ""},
        {R"({"md":{"type":5,"children":[]}})", true, "lg"},  // a failure while reading: the edit's own
        {R"({})", true, "lg"},
        {R"([])", false, ""},
    };
    for (const auto& c : cases) {
        const auto layout = replySlotsLayout(Json::parse(c.reply), c.edit, current);
        std::string keys;
        if (layout)
            for (const auto& [key, node] : *layout)
                keys += key;
        EXPECT_EQ(keys, c.keys) << c.reply;
    }
}

}  // namespace
}  // namespace selvo::ui::ai_dialog
