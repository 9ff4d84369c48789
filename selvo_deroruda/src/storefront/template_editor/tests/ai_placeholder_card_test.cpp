// The AI placeholder's card on the canvas: its status rule and what each
// status offers.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/storefront/template_editor/ai_placeholder_card.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

using template_doc::TemplateComponent;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateEditorScope;

TEST(AiPlaceholderStatusRule, ReadsTheStatusThenTheStartTime)
{
    const struct {
        const char* props;
        AiPlaceholderStatus status;
    } cases[] = {
        {R"({"_selvoAiStatus":"pending"})", AiPlaceholderStatus::pending},
        {R"({"_selvoAiStatus":"failed"})", AiPlaceholderStatus::failed},
        {R"({"_selvoAiStatus":"draft","_selvoAiStartedAt":"t"})", AiPlaceholderStatus::draft},
        {R"({"_selvoAiStatus":"queued"})", AiPlaceholderStatus::draft},
        {R"({"_selvoAiStatus":"","_selvoAiStartedAt":"t"})", AiPlaceholderStatus::pending},
        {R"({"_selvoAiStartedAt":"t"})", AiPlaceholderStatus::pending},
        {R"({"_selvoAiStatus":3})", AiPlaceholderStatus::draft},
        {R"({})", AiPlaceholderStatus::draft},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolvedAiPlaceholderStatus(JsonMap(Json::parse(c.props))), c.status) << c.props;
}

class AiPlaceholderCards : public testing::KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        const TemplateData data = TemplateData::fromJson(Json::parse(R"({"pages":{"home":{"sections":{"main":{"components":[
            {"type":"selvo_ai_placeholder","instanceId":"selvo_ai_placeholder_1",
             "props":{"_selvoAiStatus":"draft","_selvoAiPrompt":"","_selvoAiSource":"create"}}]}}}}})"));
        controller = std::make_unique<TemplateEditorController>("md", "home", data, data, Json::parse("{}"),
                                                                template_doc::TemplateSchema::fromMap(Json::parse("{}")));
        TemplateEditorScope::install(window.get(), controller.get());
        column = new QVBoxLayout(window.get());
        column->setAlignment(Qt::AlignTop);
    }
    void TearDown() override
    {
        KitFixture::TearDown();
        controller.reset();
    }
    AiPlaceholderCard* card(const char* props, const char* id = "selvo_ai_placeholder_1")
    {
        delete shown;
        TemplateComponent node{.type = "selvo_ai_placeholder", .props = JsonMap(Json::parse(props))};
        if (*id)
            node.instanceId = id;
        auto* made = new AiPlaceholderCard({.controller = controller.get(), .aiPlaceholderSettings = [](const std::string&) {}},
                                           node, false, [] {}, [] {}, false, window.get());
        shown = made;
        column->addWidget(made);
        settle();
        return made;
    }
    template <class T>
    [[nodiscard]] T* part(const char* name) const
    {
        return shown ? shown->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    std::unique_ptr<TemplateEditorController> controller;
    QVBoxLayout* column = nullptr;
    QPointer<QWidget> shown;
};

TEST_F(AiPlaceholderCards, EachStatusOffersItsOwnActions)
{
    // A draft without a prompt: the hint, Cancel, Start generation, AI edit.
    card(R"({"_selvoAiStatus":"draft","_selvoAiPrompt":"  ","_selvoAiSource":"create"})");
    EXPECT_EQ(part<QLabel>("aiPlaceholderHint")->text(), QStringLiteral("Add a prompt or attachment in settings, then tap Start."));
    EXPECT_EQ(part<QPushButton>("aiPlaceholderStart")->text(), QStringLiteral("Start generation"));
    EXPECT_EQ(part<QPushButton>("aiPlaceholderCancel")->toolTip(), QStringLiteral("Remove this AI draft from the page."));
    EXPECT_TRUE(shown->findChild<ComponentCard*>()->hasAction(ComponentCard::Action::aiEdit));
    EXPECT_EQ(shown->findChild<ComponentCard*>()->displayName(), QStringLiteral("AI component"));

    // Pending: the bar and Stop, no Cancel and no AI edit.
    card(R"({"_selvoAiStatus":"pending","_selvoAiPrompt":"A hero","_selvoAiSource":"create"})");
    EXPECT_NE(part<QProgressBar>("aiPlaceholderProgress"), nullptr);
    EXPECT_EQ(part<QPushButton>("aiPlaceholderStop")->text(), QStringLiteral("Stop"));
    EXPECT_EQ(part<QPushButton>("aiPlaceholderCancel"), nullptr);
    EXPECT_FALSE(shown->findChild<ComponentCard*>()->hasAction(ComponentCard::Action::aiEdit));
    EXPECT_EQ(shown->findChild<ComponentCard*>()->displayName(), QStringLiteral("A hero"));

    // Failed with an empty error: no error line, no hint, Restart; a replaced custom node's tooltip.
    card(R"({"_selvoAiStatus":"failed","_selvoAiError":"","_selvoAiSource":"replace_custom"})");
    EXPECT_EQ(part<QLabel>("aiPlaceholderError"), nullptr);
    EXPECT_EQ(part<QLabel>("aiPlaceholderHint"), nullptr);
    EXPECT_EQ(part<QPushButton>("aiPlaceholderStart")->text(), QStringLiteral("Restart"));
    EXPECT_EQ(part<QPushButton>("aiPlaceholderCancel")->toolTip(),
              QStringLiteral("Abort and restore the previous component on this spot only (library unchanged)."));
    card(R"({"_selvoAiStatus":"failed","_selvoAiError":"Model busy"})");
    EXPECT_EQ(part<QLabel>("aiPlaceholderError")->text(), QStringLiteral("Model busy"));
    // The SDK's own English for a failed request reads as the editor's words.
    card(R"({"_selvoAiStatus":"failed","_selvoAiError":"Failed to connect to the server. Please check your internet connection."})");
    EXPECT_EQ(part<QLabel>("aiPlaceholderError")->text(),
              QStringLiteral("Could not generate the component: Something went wrong, please try again."));

    // Without an instance id nothing can run.
    card(R"({"_selvoAiStatus":"draft"})", "");
    EXPECT_FALSE(part<QPushButton>("aiPlaceholderStart")->isEnabled());
    EXPECT_FALSE(part<QPushButton>("aiPlaceholderCancel")->isEnabled());
}

TEST_F(AiPlaceholderCards, CancelRemovesACreatedDraft)
{
    card(R"({"_selvoAiStatus":"draft","_selvoAiPrompt":"","_selvoAiSource":"create"})");
    click(part<QPushButton>("aiPlaceholderCancel"));
    EXPECT_TRUE(controller->data().pages.at("home").sections.at("main").components.empty());
}

// The card paints its own mark, and only where the keys put the focus: the kit
// draws no second ring around it, and a click marks nothing.
TEST_F(AiPlaceholderCards, TheCardsMarkIsItsOwnAndOnlyTheKeys)
{
    auto* before = new QPushButton(QStringLiteral("Before"), window.get());
    column->addWidget(before);
    card(R"({"_selvoAiStatus":"draft","_selvoAiPrompt":"","_selvoAiSource":"create"})");
    auto* body = part<ComponentCard>("componentCard");
    ASSERT_NE(body, nullptr);
    before->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    settle();
    ASSERT_TRUE(body->hasFocus());
    EXPECT_TRUE(showsFocusMark(body));
    EXPECT_EQ(focusRingTarget(), nullptr);  // its own mark only

    before->setFocus(Qt::MouseFocusReason);
    body->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_FALSE(showsFocusMark(body));
    EXPECT_EQ(focusRingTarget(), nullptr);
}

TEST_F(AiPlaceholderCards, GalleryScreenshots)
{
    const char* states[] = {
        R"({"_selvoAiStatus":"draft","_selvoAiPrompt":"","_selvoAiSource":"create"})",
        R"({"_selvoAiStatus":"pending","_selvoAiPrompt":"A hero with a video background"})",
        R"({"_selvoAiStatus":"failed","_selvoAiError":"The model could not answer.","_selvoAiSource":"replace_custom"})",
    };
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        open(460, 560, language);
        TemplateEditorScope::install(window.get(), controller.get());
        column = new QVBoxLayout(window.get());
        column->setAlignment(Qt::AlignTop);
        for (const char* props : states) {
            TemplateComponent node{.type = "selvo_ai_placeholder", .instanceId = "p", .props = JsonMap(Json::parse(props))};
            column->addWidget(new AiPlaceholderCard({.controller = controller.get()}, node, false, [] {}, [] {}, false,
                                                    window.get()));
        }
        settle();
        shot(QStringLiteral("ai_placeholder_cards_") + (language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en"));
    }
}

}  // namespace
}  // namespace selvo::ui
