// AI placeholders without a server: the pending rule, the by-id subtree
// walks, and the controller's placeholder edits, requests and invalidation.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace selvo::template_doc {
namespace {

Json aiJson(std::string_view text) { return Json::parse(text); }

std::int64_t aiMicros() { return 1700000000000001; }

std::string aiDocument(std::string_view mainComponents, std::string_view otherComponents = "[]")
{
    return std::string(R"({"pages":{"home":{"sections":{"main":{"components":)") + std::string(mainComponents) +
           R"(}}},"other":{"sections":{"main":{"components":)" + std::string(otherComponents) + "}}}}}";
}

class AiPlaceholders : public ::testing::Test {
public:
    void SetUp() override { setInstanceIdClock(&aiMicros); }
    void TearDown() override { setInstanceIdClock(nullptr); }

    std::unique_ptr<TemplateEditorController> make(const std::string& document, TemplateEditorOptions options = {})
    {
        const TemplateData data = TemplateData::fromJson(aiJson(document));
        return std::make_unique<TemplateEditorController>("sm", "home", data, data, Json::object(),
                                                          TemplateSchema::fromMap(Json::object()), std::move(options));
    }
    static const ComponentList& section(const TemplateEditorController& c, const char* id, const char* page = "home")
    {
        return c.data().pages.at(page).sections.at(id).components;
    }
};

// A custom node with a slot holding another custom node.
const char* kCustomWithSlot = R"([
    {"type":"hero","instanceId":"h"},
    {"type":"custom","instanceId":"c","code":"<div/>","propsSchema":{"t":{}},"props":{"t":"x"},
     "slotsSchema":{"body":{}},"slots":{"body":[{"type":"text","instanceId":"t1"},
        {"type":"custom","instanceId":"inner","code":"<i/>","props":{"a":1}}]}},
    {"type":"reference","instanceId":"r","refId":"lib1","refVersion":2},
    {"type":"custom"}])";

TEST(AiPlaceholderRules, PendingMeansPendingOrAStartTimeWithoutStatus)
{
    const struct {
        const char* component;
        bool pending;
    } cases[] = {
        {R"({"type":"selvo_ai_placeholder","props":{"_selvoAiStatus":"pending"}})", true},
        {R"({"type":"selvo_ai_placeholder","props":{"_selvoAiStartedAt":"2026-01-01T00:00:00Z"}})", true},
        {R"({"type":"selvo_ai_placeholder","props":{"_selvoAiStatus":"","_selvoAiStartedAt":"t"}})", true},
        {R"({"type":"selvo_ai_placeholder","props":{"_selvoAiStatus":"failed","_selvoAiStartedAt":"t"}})", false},
        {R"({"type":"selvo_ai_placeholder","props":{"_selvoAiStatus":"draft"}})", false},
        {R"({"type":"selvo_ai_placeholder","props":{"_selvoAiStatus":"generating"}})", false},
        {R"({"type":"selvo_ai_placeholder"})", false},
        {R"({"type":"text","props":{"_selvoAiStatus":"pending"}})", false},
        {R"({"type":"grid","children":[{"type":"selvo_ai_placeholder","props":{"_selvoAiStatus":"pending"}}]})", true},
        {R"({"type":"custom","slots":{"s":[{"type":"selvo_ai_placeholder","props":{"_selvoAiStartedAt":"t"}}]}})", true},
        // A placeholder's own subtree is not walked.
        {R"({"type":"selvo_ai_placeholder","children":[{"type":"selvo_ai_placeholder","props":{"_selvoAiStatus":"pending"}}]})",
         false},
    };
    for (const auto& c : cases) {
        const std::string component = std::string("[") + c.component + "]";
        EXPECT_EQ(templateDataHasPendingAiPlaceholder(TemplateData::fromJson(aiJson(aiDocument(component)))), c.pending)
            << c.component;
        // Every page counts, not only the one shown.
        EXPECT_EQ(templateDataHasPendingAiPlaceholder(TemplateData::fromJson(aiJson(aiDocument("[]", component)))),
                  c.pending)
            << c.component;
    }
}

TEST(AiPlaceholderRules, SubtreeWalksByInstanceId)
{
    const TemplateComponent root = TemplateComponent::fromJson(aiJson(R"({"type":"box","instanceId":"root",
        "refId":"keep","children":[{"type":"a","instanceId":"a"}],
        "slots":{"s":[{"type":"b","instanceId":"b","children":[{"type":"c","instanceId":"c"}]}],"t":[]}})"));
    const TemplateComponent replacement{.type = "new", .instanceId = "n"};

    const std::optional<TemplateComponent> replaced = replaceTemplateSubtreeNodeByInstanceId(root, "c", replacement);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->refId, "keep");
    EXPECT_EQ((*replaced->slotChildren->find("s"))[0].children[0], replacement);
    EXPECT_EQ(replaced->children, root.children);
    EXPECT_EQ(replaced->slotChildren->size(), 2u);
    EXPECT_FALSE(replaceTemplateSubtreeNodeByInstanceId(root, "missing", replacement));
    EXPECT_EQ(replaceTemplateSubtreeNodeByInstanceId(root, "root", replacement), replacement);

    EXPECT_FALSE(removeTemplateSubtreeNodeByInstanceId(root, "root"));
    EXPECT_EQ(removeTemplateSubtreeNodeByInstanceId(root, "missing"), root);
    const std::optional<TemplateComponent> removed = removeTemplateSubtreeNodeByInstanceId(root, "b");
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->slotChildren->find("s")->empty());
    EXPECT_EQ(removed->children, root.children);
    EXPECT_TRUE(removeTemplateSubtreeNodeByInstanceId(root, "a")->children.empty());
}

TEST_F(AiPlaceholders, CreateGoesFirstInItsSectionAndIsSelected)
{
    auto c = make(aiDocument(R"([{"type":"hero","instanceId":"h"}])"));
    QSignalSpy changed(c.get(), &TemplateEditorController::changed);
    const std::string id = c->insertAiPlaceholderForCreate(1, "a hero", "main");
    EXPECT_EQ(id, "selvo_ai_placeholder_1700000000000001");
    ASSERT_EQ(section(*c, "main").size(), 2u);
    const TemplateComponent& placeholder = section(*c, "main")[0];
    EXPECT_TRUE(isAiPlaceholder(placeholder));
    EXPECT_EQ(placeholder.props.json(),
              aiJson(R"({"_selvoAiPrompt":"a hero","_selvoAiStatus":"draft","_selvoAiSource":"create"})"));
    EXPECT_EQ(c->selection(), (TemplateSelection{.layout = 1, .section = "main", .component = 0}));
    EXPECT_EQ(changed.count(), 1);

    // A section the page does not hold yet is made with the placeholder alone.
    const std::string second = c->insertAiPlaceholderForCreate(0, "", "footer");
    EXPECT_NE(second, id);
    ASSERT_EQ(section(*c, "footer").size(), 1u);
    EXPECT_EQ(section(*c, "footer")[0].instanceId, second);
}

TEST_F(AiPlaceholders, OnlyAnInlineCustomNodeWithAnIdIsReplaced)
{
    auto c = make(aiDocument(kCustomWithSlot));
    const TemplateData before = c->data();
    for (int index : {0, 2, 3, 9}) {
        EXPECT_FALSE(c->replaceSelectionWithAiPlaceholder({.layout = 0, .section = "main", .component = index}, "p"))
            << index;
    }
    EXPECT_EQ(c->data(), before);
}

TEST_F(AiPlaceholders, CancelPutsTheReplacedSlotChildBackWithItsId)
{
    auto c = make(aiDocument(kCustomWithSlot));
    const TemplateSelection inSlot{
        .layout = 0, .section = "main", .component = 1, .slotPath = std::vector<SlotPathSegment>{{"body", 1}}};
    const TemplateComponent original = (*section(*c, "main")[1].slotChildren->find("body"))[1];
    const std::optional<std::string> id = c->replaceSelectionWithAiPlaceholder(inSlot, "rewrite");
    ASSERT_TRUE(id);
    const ComponentList& slot = *section(*c, "main")[1].slotChildren->find("body");
    ASSERT_EQ(slot.size(), 2u);
    EXPECT_EQ(slot[1].instanceId, id);
    EXPECT_TRUE(isAiPlaceholderReplaceCustom(slot[1]));
    EXPECT_EQ(aiPlaceholderPreviousCustomJson(slot[1])->json(), original.toJson());
    EXPECT_EQ(c->selection(), inSlot);

    // The request rebuilt from the snapshot edits its code.
    c->ensureDocumentAiGenPayloadRegistered(*id);
    const std::optional<AiDocumentGenPayload> payload = c->documentAiGenPayloadFor(*id);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->mode, AICodeGenerationMode::edit);
    EXPECT_EQ(payload->prompt, "rewrite");
    EXPECT_EQ(payload->currentCode, "<i/>");
    EXPECT_EQ(payload->currentProps->json(), aiJson(R"({"a":1})"));
    EXPECT_EQ(payload->previousCustom->json(), original.toJson());

    c->cancelDocumentAiPlaceholder(*id);
    EXPECT_EQ((*section(*c, "main")[1].slotChildren->find("body"))[1], original);
    EXPECT_FALSE(c->documentAiGenPayloadFor(*id));
}

TEST_F(AiPlaceholders, CancelWithoutSnapshotDeletesThePlaceholder)
{
    for (const char* source : {"create", "replace_custom"}) {
        SCOPED_TRACE(source);
        auto c = make(aiDocument(std::string(R"([{"type":"selvo_ai_placeholder","instanceId":"p","props":{"_selvoAiSource":")") +
                                 source + R"("}},{"type":"hero","instanceId":"h"}])"));
        c->cancelDocumentAiPlaceholder("p");
        ASSERT_EQ(section(*c, "main").size(), 1u);
        EXPECT_EQ(section(*c, "main")[0].instanceId, "h");
    }
    // A snapshot that does not read as a node leaves the placeholder where it is.
    auto c = make(aiDocument(R"([{"type":"selvo_ai_placeholder","instanceId":"p",
        "props":{"_selvoAiSource":"replace_custom","_selvoAiPreviousCustom":{"instanceId":"x"}}}])"));
    c->cancelDocumentAiPlaceholder("p");
    EXPECT_EQ(section(*c, "main")[0].instanceId, "p");
    // ...and its request falls back to creating.
    c->ensureDocumentAiGenPayloadRegistered("p");
    EXPECT_EQ(c->documentAiGenPayloadFor("p")->mode, AICodeGenerationMode::create);
}

TEST_F(AiPlaceholders, EveryStoredRequestCarriesTheDefaultProductOnce)
{
    auto c = make(aiDocument(R"([{"type":"selvo_ai_placeholder","instanceId":"p"}])"),
                  {.aiCodegenDefaultProductId = std::string(" p9 ")});
    const Json product = aiJson(R"({"type":"product","value":"p9"})");
    const Json image = aiJson(R"({"type":"image","value":"https://x.test/a.png"})");
    c->registerDocumentAiGenPayload("p", {.prompt = "", .attachments = {image}});
    EXPECT_EQ(c->documentAiGenPayloadFor("p")->attachments, (std::vector<Json>{image, product}));
    c->registerDocumentAiGenPayload("p", *c->documentAiGenPayloadFor("p"));
    EXPECT_EQ(c->documentAiGenPayloadFor("p")->attachments, (std::vector<Json>{image, product}));
    const Json labelled = aiJson(R"({"type":"product","value":" p9","label":"Shoe"})");
    c->applyDocumentAiPlaceholderDraftUpdate({.prompt = "x", .attachments = {labelled}}, "p");
    EXPECT_EQ(c->documentAiGenPayloadFor("p")->attachments, (std::vector<Json>{labelled}));
    // The text model setter goes through the same registration.
    c->setDocumentAiGenTextModel("p", std::string("m1"));
    EXPECT_EQ(c->documentAiGenPayloadFor("p")->textModel, "m1");
    EXPECT_EQ(c->documentAiGenPayloadFor("p")->attachments, (std::vector<Json>{labelled}));
}

TEST_F(AiPlaceholders, DraftUpdateAndStopLeaveADraftWithItsRequest)
{
    auto c = make(aiDocument(R"([{"type":"selvo_ai_placeholder","instanceId":"p","props":{"_selvoAiStatus":"failed",
        "_selvoAiError":"boom","_selvoAiStartedAt":"t","_selvoAiPrompt":"old"}}])"));
    c->applyDocumentAiPlaceholderDraftUpdate({.prompt = "new prompt"}, "p");
    EXPECT_EQ(section(*c, "main")[0].props.json(), aiJson(R"({"_selvoAiStatus":"draft","_selvoAiPrompt":"new prompt"})"));

    auto d = make(aiDocument(R"([{"type":"selvo_ai_placeholder","instanceId":"p","props":{"_selvoAiStatus":"pending",
        "_selvoAiStartedAt":"t","_selvoAiPrompt":"go"}}])"));
    d->ensureDocumentAiGenPayloadRegistered("p");
    EXPECT_TRUE(d->documentHasPendingAiPlaceholder());
    d->stopDocumentAiPlaceholderGeneration("p");
    EXPECT_EQ(section(*d, "main")[0].props.json(), aiJson(R"({"_selvoAiStatus":"draft","_selvoAiPrompt":"go"})"));
    EXPECT_FALSE(d->documentHasPendingAiPlaceholder());
    EXPECT_EQ(d->aiRunGenerationOf("p"), 1);
    EXPECT_TRUE(d->documentAiGenPayloadFor("p"));
}

TEST_F(AiPlaceholders, RemovingANodeInvalidatesThePlaceholdersBelowIt)
{
    auto c = make(aiDocument(R"([{"type":"custom","instanceId":"c","slots":{"s":[
        {"type":"selvo_ai_placeholder","instanceId":"p","props":{"_selvoAiStartedAt":"t","_selvoAiPrompt":"go"}}]}},
        {"type":"selvo_ai_placeholder","instanceId":"q","props":{"_selvoAiPrompt":"keep"}}])"));
    c->ensureDocumentAiGenPayloadRegistered("p");
    c->ensureDocumentAiGenPayloadRegistered("q");
    EXPECT_TRUE(c->documentHasPendingAiPlaceholder());
    c->removeComponent("main", 0);
    EXPECT_FALSE(c->documentHasPendingAiPlaceholder());
    EXPECT_EQ(c->aiRunGenerationOf("p"), 1);
    EXPECT_FALSE(c->documentAiGenPayloadFor("p"));
    EXPECT_EQ(c->aiRunGenerationOf("q"), 0);
    EXPECT_TRUE(c->documentAiGenPayloadFor("q"));
    EXPECT_TRUE(c->deleteComponentByInstanceId("q"));
    EXPECT_FALSE(c->documentAiGenPayloadFor("q"));
    EXPECT_FALSE(c->deleteComponentByInstanceId("q"));
}

}  // namespace
}  // namespace selvo::template_doc
