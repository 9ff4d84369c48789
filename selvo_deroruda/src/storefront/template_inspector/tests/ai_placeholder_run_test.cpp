// AI placeholder runs against the stand-in server: what a start sends, the
// reply put in place (also on a page not shown), stop, removal and a
// discarded editor dropping their replies, and the failures marked.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_run_context.h"
#include "selvo_deroruda/src/storefront/template_inspector/tests/inspector_fixture.h"
#include "testing/stand_in/stand_in_code_ai.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::LoggedRequest;
using template_doc::TemplateComponent;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateEditorOptions;
using template_doc::TemplateSchema;
using testing::InspectorFixture;

constexpr const char* kComponentAction = "/actions/generateCustomComponentCode";

std::string runDocument(std::string_view home, std::string_view other = "[]")
{
    return std::string(R"({"pages":{"home":{"sections":{"main":{"components":)") + std::string(home) +
           R"(}}},"other":{"sections":{"main":{"components":)" + std::string(other) + "}}}}}";
}

const char* kDraft = R"([{"type":"selvo_ai_placeholder","instanceId":"p",
    "props":{"_selvoAiPrompt":"  a promo banner ","_selvoAiStatus":"draft","_selvoAiSource":"create"}},
    {"type":"hero","instanceId":"h"}])";

class AiPlaceholderRun : public InspectorFixture {
public:
    TemplateEditorController* make(const std::string& document, TemplateEditorOptions options = {})
    {
        view = show(new QWidget);
        const TemplateData data = TemplateData::fromJson(Json::parse(document));
        controller = new TemplateEditorController("sm", "home", data, data, Json::object(),
                                                  TemplateSchema::fromMap(Json::object()), std::move(options), view);
        return controller;
    }
    // Starts a generation and leaves it running; `done` turns true at its end.
    void start(const std::string& id)
    {
        done = false;
        runs.push_back(runToEnd(controller, aiRunContextFor(view), id, &done));
    }
    static QCoro::Task<> runToEnd(QPointer<TemplateEditorController> c, template_doc::AiRunContext context,
                                  std::string id, bool* finished)
    {
        auto task = c->startDocumentAiPlaceholderGeneration(std::move(context), std::move(id));
        co_await std::move(task);
        *finished = true;
    }
    [[nodiscard]] static std::vector<LoggedRequest> calls() { return server().requests("POST", kComponentAction); }
    [[nodiscard]] const TemplateComponent& first(const char* page = "home") const
    {
        return controller->data().pages.at(page).sections.at("main").components[0];
    }
    [[nodiscard]] std::string status(const char* page = "home") const
    {
        const Json s = first(page).props["_selvoAiStatus"];
        return s.isString() ? s.value().get<std::string>() : std::string();
    }

    QPointer<QWidget> view;
    QPointer<TemplateEditorController> controller;
    bool done = false;
    std::vector<QCoro::Task<>> runs;
};

TEST_F(AiPlaceholderRun, StartSendsTheRequestAndTheReplyTakesThePlaceholdersPlace)
{
    chooseStore("s1");
    selvo::testing::setCodeAiReplyDelay(server(), std::chrono::milliseconds(300));
    auto* c = make(runDocument(kDraft));
    c->registerDocumentAiGenPayload(
        "p", {.prompt = "  a promo banner ",
              .attachments = {Json::parse(R"({"type":"image","value":"https://x.test/a.png"})")},
              .textModel = std::string(" m1 ")});
    start("p");
    ASSERT_TRUE(waitFor([] { return calls().size() == 1; }));
    EXPECT_EQ(status(), "pending");
    EXPECT_TRUE(first().props.contains("_selvoAiStartedAt"));
    EXPECT_TRUE(c->documentHasPendingAiPlaceholder());
    const ordered_json body = calls()[0].json();
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"storeId", "input", "mode", "attachments", "textModel"}));
    EXPECT_EQ(body["storeId"], "s1");
    EXPECT_EQ(body["input"], "a promo banner");
    EXPECT_EQ(body["mode"], "create");
    EXPECT_EQ(body["textModel"], "m1");

    // A second start while pending sends nothing.
    auto again = c->startDocumentAiPlaceholderGeneration(aiRunContextFor(view), "p");
    ASSERT_TRUE(waitFor([this] { return done; }));
    EXPECT_EQ(calls().size(), 1u);

    const TemplateComponent& custom = first();
    EXPECT_EQ(custom.type, "custom");
    EXPECT_TRUE(QString::fromStdString(custom.instanceId.value_or("")).contains(QRegularExpression("^custom_\\d+$")));
    EXPECT_EQ(custom.title, "Promo banner");
    EXPECT_EQ(custom.props["title"], Json("Summer sale"));
    EXPECT_TRUE(custom.code->starts_with("export default function PromoBanner"));
    EXPECT_FALSE(custom.slotChildren);
    EXPECT_EQ(controller->data().pages.at("home").sections.at("main").components[1].instanceId, "h");
    EXPECT_FALSE(c->documentHasPendingAiPlaceholder());
    EXPECT_FALSE(c->documentAiGenPayloadFor("p"));
    EXPECT_FALSE(c->hasAiRequestInFlight("p"));
    EXPECT_EQ(floatingText(), QStringLiteral("Custom component applied."));
}

TEST_F(AiPlaceholderRun, TheDemoServersComponentBringsItsSlot)
{
    chooseStore("s1");
    selvo::testing::setCodeAiDemoSlot(server(), true);
    make(runDocument(kDraft));
    start("p");
    ASSERT_TRUE(waitFor([this] { return done; }));
    selvo::testing::setCodeAiDemoSlot(server(), false);
    const TemplateComponent& custom = first();
    ASSERT_EQ(custom.type, "custom");
    ASSERT_TRUE(custom.slotChildren && custom.slotsSchema && custom.slotsLayout);
    const template_doc::ComponentList* slot = custom.slotChildren->find("content");
    ASSERT_TRUE(slot);
    ASSERT_EQ(slot->size(), 1u);
    EXPECT_EQ((*slot)[0].type, "rich_text");
    EXPECT_TRUE((*slot)[0].instanceId && !(*slot)[0].instanceId->empty());
    EXPECT_EQ(custom.slotsSchema->json()["content"]["maxChildren"], Json(2));
}

TEST_F(AiPlaceholderRun, AnEditKeepsTheRewrittenSlotsUnderNewIds)
{
    chooseStore("s1");
    auto* c = make(runDocument(R"([{"type":"custom","instanceId":"c","code":"<old/>","propsSchema":{"t":{}},
        "props":{"t":"x"},"slotsSchema":{"body":{"maxChildren":3}},"slotsLayout":{"sm":{"type":"column","children":["body"]}},
        "slots":{"body":[{"type":"text","instanceId":"t1"}]}}])"));
    const std::optional<std::string> id =
        c->replaceSelectionWithAiPlaceholder({.layout = 0, .section = "main", .component = 0}, "make it red");
    ASSERT_TRUE(id);
    c->ensureDocumentAiGenPayloadRegistered(*id);
    start(*id);
    ASSERT_TRUE(waitFor([this] { return done; }));
    ASSERT_EQ(calls().size(), 1u);
    const ordered_json body = calls()[0].json();
    EXPECT_EQ(body["mode"], "edit");
    EXPECT_EQ(body["currentCode"], "<old/>");
    EXPECT_EQ(body["currentProps"], ordered_json({{"t", "x"}}));
    EXPECT_EQ(body["currentSlotsSchema"], ordered_json::parse(R"({"body":{"maxChildren":3}})"));
    EXPECT_EQ(body["currentSlots"]["body"][0]["instanceId"], "t1");
    EXPECT_EQ(body["currentSlotsLayout"]["sm"]["type"], "column");

    const TemplateComponent& custom = first();
    EXPECT_EQ(custom.type, "custom");
    EXPECT_EQ(custom.slotsSchema->json(), Json::parse(R"({"body":{"maxChildren":3}})"));
    ASSERT_TRUE(custom.slotsLayout && custom.slotsLayout->contains("sm"));
    const template_doc::ComponentList& slot = *custom.slotChildren->find("body");
    ASSERT_EQ(slot.size(), 1u);
    EXPECT_EQ(slot[0].type, "text");
    EXPECT_NE(slot[0].instanceId, "t1");
}

TEST_F(AiPlaceholderRun, StopDuringTheRequestLeavesADraftThatTheReplyNeverChanges)
{
    chooseStore("s1");
    selvo::testing::setCodeAiReplyDelay(server(), std::chrono::milliseconds(400));
    auto* c = make(runDocument(kDraft));
    start("p");
    ASSERT_TRUE(waitFor([] { return calls().size() == 1; }));
    c->stopDocumentAiPlaceholderGeneration("p");
    EXPECT_EQ(status(), "draft");
    ASSERT_TRUE(waitFor([this] { return done; }));
    EXPECT_EQ(first().type, "selvo_ai_placeholder");
    EXPECT_EQ(status(), "draft");
    EXPECT_FALSE(first().props.contains("_selvoAiStartedAt"));
    EXPECT_TRUE(c->documentAiGenPayloadFor("p"));  // it can be started again
    EXPECT_FALSE(c->hasAiRequestInFlight("p"));
}

TEST_F(AiPlaceholderRun, AReplyArrivingWhileAnotherPageIsShownLandsOnItsOwnPage)
{
    chooseStore("s1");
    selvo::testing::setCodeAiReplyDelay(server(), std::chrono::milliseconds(300));
    auto* c = make(runDocument(kDraft));
    start("p");
    ASSERT_TRUE(waitFor([] { return calls().size() == 1; }));
    c->setPage("other");
    ASSERT_TRUE(waitFor([this] { return done; }));
    EXPECT_EQ(c->currentPageId(), "other");
    EXPECT_EQ(first("home").type, "custom");
    EXPECT_FALSE(c->documentHasPendingAiPlaceholder());
}

TEST_F(AiPlaceholderRun, NothingToSendIsReportedWithoutARequest)
{
    chooseStore("s1");
    const char* empty = R"([{"type":"selvo_ai_placeholder","instanceId":"p","props":{"_selvoAiPrompt":"   "}}])";
    make(runDocument(empty));
    start("p");
    ASSERT_TRUE(waitFor([this] { return done; }));
    EXPECT_EQ(floatingText(), QStringLiteral("Add a prompt or attachment before starting generation."));
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(calls().empty());

    // With a default product there is something to send; the action then refuses the empty input.
    auto* c = make(runDocument(empty), {.aiCodegenDefaultProductId = std::string("p9")});
    c->ensureDocumentAiGenPayloadRegistered("p");
    EXPECT_EQ(c->documentAiGenPayloadFor("p")->attachments,
              (std::vector<Json>{Json::parse(R"({"type":"product","value":"p9"})")}));
    start("p");
    ASSERT_TRUE(waitFor([this] { return done; }));
    EXPECT_EQ(status(), "failed");
    EXPECT_EQ(first().props["_selvoAiError"], Json("Input description cannot be empty"));
    EXPECT_TRUE(first().props.contains("_selvoAiStartedAt"));
    EXPECT_TRUE(calls().empty());
}

TEST_F(AiPlaceholderRun, FailuresMarkThePlaceholderFailed)
{
    chooseStore("s1");
    const struct {
        const char* name;
        Answer answer;
        const char* error;
    } cases[] = {
        {"error", Answer::json(200, {{"success", false}, {"error", "Quota exceeded"}, {"message", "m"}}), "Quota exceeded"},
        {"message only", Answer::json(200, {{"success", false}, {"message", "No component"}}), "No component"},
        {"no props", Answer::json(200, {{"success", true}, {"code", "x"}, {"propsSchema", ordered_json::object()}}),
         "Unknown response"},
        {"server error", Answer::json(500, {{"error", "boom"}}),
         "Failed to connect to the server. Please check your internet connection."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().script("POST", kComponentAction, c.answer, 1);
        make(runDocument(kDraft));
        start("p");
        ASSERT_TRUE(waitFor([this] { return done; }));
        EXPECT_EQ(status(), "failed");
        EXPECT_EQ(first().props["_selvoAiError"], Json(c.error));
        EXPECT_TRUE(first().props.contains("_selvoAiStartedAt"));
        EXPECT_FALSE(controller->documentHasPendingAiPlaceholder());
    }
}

TEST_F(AiPlaceholderRun, WithoutACurrentStoreTheRunFailsUnsent)
{
    make(runDocument(kDraft));
    start("p");
    ASSERT_TRUE(waitFor([this] { return done; }));
    EXPECT_EQ(status(), "failed");
    EXPECT_EQ(first().props["_selvoAiError"], Json("Store not found."));
    EXPECT_TRUE(calls().empty());
}

TEST_F(AiPlaceholderRun, RemovingTheRootCancelsTheRequestAndADiscardedEditorDropsTheReply)
{
    chooseStore("s1");
    selvo::testing::setCodeAiReplyDelay(server(), std::chrono::milliseconds(400));
    auto* c = make(runDocument(R"([{"type":"custom","instanceId":"c","slots":{"s":[
        {"type":"selvo_ai_placeholder","instanceId":"p","props":{"_selvoAiPrompt":"go"}}]}}])"));
    start("p");
    ASSERT_TRUE(waitFor([] { return calls().size() == 1; }));
    EXPECT_TRUE(c->documentHasPendingAiPlaceholder());
    c->removeComponent("main", 0);
    EXPECT_FALSE(c->documentHasPendingAiPlaceholder());
    EXPECT_FALSE(c->hasAiRequestInFlight("p"));
    ASSERT_TRUE(waitFor([this] { return done; }));
    EXPECT_TRUE(controller->data().pages.at("home").sections.at("main").components.empty());

    server().clearLog();
    make(runDocument(kDraft));
    start("p");
    ASSERT_TRUE(waitFor([] { return calls().size() == 1; }));
    delete controller.data();
    ASSERT_TRUE(waitFor([this] { return done; }, 5000));
}

}  // namespace
}  // namespace selvo::ui
