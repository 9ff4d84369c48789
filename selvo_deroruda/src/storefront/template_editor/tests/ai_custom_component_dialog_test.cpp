// The AI custom component dialog against the stand-in: the section card's
// add intent writes a draft placeholder without asking the server, the
// attachments a request keeps, and the direct flow's refusal, reply and close.
#include "selvo/selvo.h"
#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/storefront/template_doc/ai_placeholder.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/ai_custom_component_dialog.h"
#include "selvo_deroruda/src/storefront/template_editor/ai_placeholder_card.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/tests/canvas_test_support.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "testing/stand_in/stand_in_code_ai.h"
#include "testing/stand_in/stand_in_templates.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateSchema;
using testing::StoresFixture;
using testing::StoresTestEnv;
namespace ev = reraviri_stores_event;

class AiCustomComponentDialogTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }
    static ordered_json demo(const char* which)
    {
        return ordered_json::parse(selvo::testing::templateHostDemoAnswer(which, server().origin()).body);
    }
    void TearDown() override
    {
        // The screen reads the controller, so it ends first.
        delete screen.data();
        controller.reset();
        StoresFixture::TearDown();
    }
    TemplateEditorView* openEditor(Language language = Language::en, QSize size = QSize(1280, 900),
                                   template_doc::TemplateEditorOptions options = {})
    {
        openScreen(size.width(), size.height(), language);
        selvo::testing::runTask(stores->run(ev::Load{}));
        selvo::testing::runTask(stores->run(ev::Set{stores->state().stores.front()}));
        const Json raw(demo("schema"));
        const TemplateData document = TemplateData::fromJson(Json(demo("defaults")));
        controller = std::make_unique<TemplateEditorController>("md", "home", document, document, raw,
                                                                TemplateSchema::fromMap(raw), std::move(options));
        auto* view = show(new TemplateEditorView(controller.get(), {}, true, std::nullopt));
        advance(50);
        server().clearLog();
        return view;
    }
    [[nodiscard]] AICustomComponentDialog* dialog() const
    {
        return window->findChild<AICustomComponentDialog*>();
    }
    [[nodiscard]] QPushButton* primary() const
    {
        return dialog()->findChild<QPushButton*>(QStringLiteral("aiComponentGenerate"));
    }
    std::unique_ptr<TemplateEditorController> controller;
};

TEST_F(AiCustomComponentDialogTest, TheSectionsAiButtonAddsADraftFirstWithoutAskingTheServer)
{
    TemplateEditorView* view = openEditor();
    const canvas::Item* card = view->viewport()->section(3, "layouts");
    ASSERT_NE(card, nullptr);
    canvas_testing::clickAt(view->viewport(), card->aiButton);
    advance(400);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->findChild<QLabel*>(QStringLiteral("aiComponentTitle"))->text(), "Add AI component");
    EXPECT_EQ(dialog()->primaryLabel(), "Add draft");
    click(primary());
    advance(400);

    const auto& components = controller->data().pages.at("home").sections.at("layouts").components;
    ASSERT_EQ(components.size(), 4u);
    const template_doc::TemplateComponent& placeholder = components[0];
    EXPECT_TRUE(template_doc::isAiPlaceholder(placeholder));
    EXPECT_EQ(placeholder.props[template_doc::ai_prop::source], Json("create"));
    EXPECT_EQ(controller->selection(), (template_doc::TemplateSelection{.layout = 3, .section = "layouts", .component = 0}));
    EXPECT_TRUE(server().requests("POST", "/actions/generateCustomComponentCode").empty());
    EXPECT_EQ(dialog(), nullptr);
    settle();
    auto* hint = view->viewport()->findChild<QLabel*>(QStringLiteral("aiPlaceholderHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), "Add a prompt or attachment in settings, then tap Start.");
}

TEST_F(AiCustomComponentDialogTest, OnlyImageUrlAndProductAttachmentsWithAValueAreKept)
{
    TemplateEditorView* view = openEditor();
    canvas_testing::clickAt(view->viewport(), view->viewport()->section(5, "spare")->aiButton);
    advance(400);
    ASSERT_NE(dialog(), nullptr);
    dialog()->setDescription(QStringLiteral("A welcome card"));
    dialog()->setAttachments({Attachment{.kind = AttachmentKind::image, .value = " u "},
                              Attachment{.kind = AttachmentKind::store, .value = "s1"},
                              Attachment{.kind = AttachmentKind::url, .value = ""},
                              Attachment{.kind = AttachmentKind::product, .value = "p"}});
    click(primary());
    advance(400);
    const auto& spare = controller->data().pages.at("home").sections.at("spare").components;
    ASSERT_EQ(spare.size(), 1u);
    const auto stored = controller->documentAiGenPayloadFor(*spare[0].instanceId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->prompt, "A welcome card");
    EXPECT_EQ(stored->attachments, (std::vector<Json>{Json::parse(R"({"type":"image","value":"u"})"),
                                                      Json::parse(R"({"type":"product","value":"p"})")}));
}

TEST_F(AiCustomComponentDialogTest, TheDirectFlowRefusesAnEmptyRequestThenHandsTheReplyOver)
{
    openEditor();
    int generated = 0;
    GeneratedCustomComponent result;
    showAICustomComponentDialog(window.get(), {.onGenerated =
                                                   [&](GeneratedCustomComponent component) {
                                                       ++generated;
                                                       result = std::move(component);
                                                   },
                                               .calls = template_doc::sdkTemplateEditorCalls()});
    advance(400);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->primaryLabel(), QStringLiteral("Generate"));
    click(primary());
    advance(100);
    ASSERT_TRUE(dialog()->errorMessage());
    EXPECT_EQ(*dialog()->errorMessage(),
              QStringLiteral("Please describe the component you want to create or add an attachment (image, audio, link, etc.)"));
    EXPECT_TRUE(server().requests("POST", "/actions/generateCustomComponentCode").empty());

    dialog()->setDescription(QStringLiteral("A banner with a countdown"));
    click(primary());
    ASSERT_TRUE(waitFor([&] { return generated == 1; }));
    EXPECT_EQ(server().requests("POST", "/actions/generateCustomComponentCode").size(), 1u);
    EXPECT_FALSE(result.code.isEmpty());
    advance(400);
    EXPECT_EQ(dialog(), nullptr);
}

// A description typed and not sent: Escape asks first, Confirm closes the dialog unsent.
TEST_F(AiCustomComponentDialogTest, ATypedDescriptionAsksBeforeEscapeDropsIt)
{
    openEditor();
    showAICustomComponentDialog(window.get(), {.onGenerated = [](GeneratedCustomComponent) {},
                                               .calls = template_doc::sdkTemplateEditorCalls()});
    advance(400);
    ASSERT_NE(dialog(), nullptr);
    QTRY_VERIFY(QApplication::focusWidget() && dialog()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hero"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(300);
    auto* leave = window->findChild<QPushButton*>(QStringLiteral("confirmAccept"));
    ASSERT_NE(leave, nullptr) << "closed unasked";
    ASSERT_NE(dialog(), nullptr);
    click(leave);
    advance(400);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(server().requests("POST", "/actions/generateCustomComponentCode").empty());
}

// The direct flow opened in French reads its examples, hint and refusal in
// French and in English once switched, in the window's direction; the
// instruction typed stays.
TEST_F(AiCustomComponentDialogTest, TheDirectFlowFollowsALanguageSwitch)
{
    openEditor(Language::fr);
    showAICustomComponentDialog(window.get(), {.onGenerated = [](GeneratedCustomComponent) {},
                                               .calls = template_doc::sdkTemplateEditorCalls()});
    advance(400);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->layoutDirection(), Qt::LeftToRight);
    const auto chips = [this] {
        QStringList titles;
        for (QPushButton* chip : dialog()->findChildren<QPushButton*>(QStringLiteral("aiComponentExample")))
            if (chip->isVisible())
                titles << chip->text();
        return titles;
    };
    EXPECT_EQ(chips().value(0), QStringLiteral("Carte de bienvenue"));
    EXPECT_EQ(dialog()->primaryLabel(), QStringLiteral("Générer"));
    click(primary());
    advance(100);
    EXPECT_EQ(dialog()->errorMessage().value_or(QString()).left(28), QStringLiteral("Veuillez décrire le composan"));
    dialog()->setDescription(QStringLiteral("a countdown"));

    selvo::testing::runTask(scope->setLanguage(Language::en));
    EXPECT_TRUE(waitFor([&] { return chips().value(0) == QStringLiteral("Welcome card"); })) << chips().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialog()->primaryLabel(), QStringLiteral("Generate"));
    auto* error = dialog()->findChild<QLabel*>(QStringLiteral("aiComponentError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Please describe the component"))) << error->text().toStdString();
    click(dialog()->findChildren<QPushButton*>(QStringLiteral("aiComponentExample")).value(0));
    advance(100);
    EXPECT_EQ(dialog()->findChildren<QPushButton*>(QStringLiteral("aiComponentExample")).size(), 5);
}

TEST_F(AiCustomComponentDialogTest, ThePriceAndThePickerFollowTheConfiguredCodegenModels)
{
    TemplateEditorView* view = openEditor();
    auto* provider = scope->addHolder(new ConfigProvider);
    provider->publish(std::make_shared<const AppConfig>(AppConfig::parse(
        R"({"update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {}, "currencies": [], "languages": [],
            "aiModels": {"models": [{"id": "coder", "name": "Coder", "description": "", "capabilities": ["text"],
            "pricing": [{"input": 0.72, "output": 0.72, "unit": "tokens"}], "active": true}]}})")));
    canvas_testing::clickAt(view->viewport(), view->viewport()->section(3, "layouts")->aiButton);
    advance(400);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_NEAR(dialog()->estimatedUserCostDzd(), 1.4, 0.01);
    EXPECT_EQ(dialog()->primaryTooltip(), "Add draft · 1 DA");
    auto* label = dialog()->findChild<AiGenerateLabelWithPrice*>(QStringLiteral("aiComponentGenerateLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->showsPrice());
    EXPECT_NE(dialog()->findChild<QWidget*>(QStringLiteral("aiComponentModelPicker")), nullptr);
    EXPECT_EQ(dialog()->textModel(), "coder");  // defaulted after the first frame
    // The picker's rows are made when its menu opens, not with each render of the dialog.
    const QRegularExpression modelRow(QStringLiteral("^modelMenuItem_"));
    EXPECT_TRUE(dialog()->findChildren<QWidget*>(modelRow).isEmpty());
    auto* pickerMenu = dialog()->findChild<QMenu*>(QStringLiteral("modelSelectorMenu"));
    ASSERT_NE(pickerMenu, nullptr);
    click(dialog()->findChild<QToolButton*>(QStringLiteral("modelSelectorButton")));
    ASSERT_TRUE(pickerMenu->isVisible());
    EXPECT_NE(pickerMenu->findChild<QWidget*>(QStringLiteral("modelMenuItem_coder")), nullptr);
    pickerMenu->close();
    topRoute()->dismiss();
    advance(400);

    // Without a codegen model: no picker and the label alone.
    provider->publish(std::make_shared<const AppConfig>(AppConfig::parse(
        R"({"update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {}, "currencies": [], "languages": []})")));
    canvas_testing::clickAt(view->viewport(), view->viewport()->section(3, "layouts")->aiButton);
    advance(400);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->findChild<QWidget*>(QStringLiteral("aiComponentModelPicker")), nullptr);
    label = dialog()->findChild<AiGenerateLabelWithPrice*>(QStringLiteral("aiComponentGenerateLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->showsPrice());
}

// The placeholder card on the canvas runs its request: Start, the running card,
// the reply in its place; Stop; Cancel of a replaced custom node.
TEST_F(AiCustomComponentDialogTest, ThePlaceholderCardStartsStopsAndCancels)
{
    TemplateEditorView* view = openEditor();
    const auto layouts = [this]() -> const template_doc::ComponentList& {
        return controller->data().pages.at("home").sections.at("layouts").components;
    };
    const auto cardPart = [view]<class T>(T*, const char* name) -> T* {
        auto* card = view->viewport()->findChild<AiPlaceholderCard*>();
        return card ? card->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    };
    const std::size_t before = layouts().size();
    canvas_testing::clickAt(view->viewport(), view->viewport()->section(3, "layouts")->aiButton);
    advance(400);
    dialog()->setDescription(QStringLiteral("A promo banner"));
    click(primary());
    advance(400);
    ASSERT_EQ(layouts().size(), before + 1);
    const std::string placeholderId = *layouts()[0].instanceId;

    selvo::testing::setCodeAiReplyDelay(server(), std::chrono::milliseconds(1000));
    click(cardPart((QPushButton*)nullptr, "aiPlaceholderStart"));
    ASSERT_TRUE(waitFor([] { return server().requests("POST", "/actions/generateCustomComponentCode").size() == 1; }));
    const ordered_json body = server().requests("POST", "/actions/generateCustomComponentCode")[0].json();
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    // No codegen model is configured: no textModel.
    EXPECT_EQ(keys, (std::vector<std::string>{"storeId", "input", "mode", "mediaResolution"}));
    EXPECT_EQ(body["input"], "A promo banner");
    EXPECT_EQ(body.value("mediaResolution", ""), "MEDIA_RESOLUTION_HIGH");  // the dialog's default
    settle();
    EXPECT_NE(cardPart((QProgressBar*)nullptr, "aiPlaceholderProgress"), nullptr);
    EXPECT_NE(cardPart((QPushButton*)nullptr, "aiPlaceholderStop"), nullptr);
    EXPECT_EQ(cardPart((QPushButton*)nullptr, "aiPlaceholderCancel"), nullptr);
    ComponentCard* running = cardPart((ComponentCard*)nullptr, "componentCard");
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(running->hasAction(ComponentCard::Action::aiEdit));

    ASSERT_TRUE(waitFor([&] { return layouts()[0].type == "custom"; }));
    const template_doc::TemplateComponent custom = layouts()[0];
    EXPECT_TRUE(QString::fromStdString(custom.instanceId.value_or("")).contains(QRegularExpression("^custom_\\d+$")));
    EXPECT_FALSE(controller->documentAiGenPayloadFor(placeholderId));
    EXPECT_TRUE(waitFor([this] {
        auto* label = window->findChild<QLabel*>(QStringLiteral("floatingSnackBarText"));
        return label && label->text() == QStringLiteral("Custom component applied.");
    }));

    // Stop: a draft again, Start offered again; the document keeps the draft.
    controller->selectComponent(3, "layouts", 0);
    const std::optional<std::string> replaced =
        controller->replaceSelectionWithAiPlaceholder(controller->selection(), "make it red");
    ASSERT_TRUE(replaced);
    controller->ensureDocumentAiGenPayloadRegistered(*replaced);
    settle();
    server().clearLog();
    click(cardPart((QPushButton*)nullptr, "aiPlaceholderStart"));
    ASSERT_TRUE(waitFor([] { return server().requests("POST", "/actions/generateCustomComponentCode").size() == 1; }));
    settle();
    click(cardPart((QPushButton*)nullptr, "aiPlaceholderStop"));
    EXPECT_EQ(layouts()[0].props[template_doc::ai_prop::status], Json("draft"));
    EXPECT_FALSE(controller->hasAiRequestInFlight(*replaced));
    settle();
    ASSERT_NE(cardPart((QPushButton*)nullptr, "aiPlaceholderStart"), nullptr);
    EXPECT_EQ(cardPart((QPushButton*)nullptr, "aiPlaceholderCancel")->toolTip(),
              "Abort and restore the previous component on this spot only (library unchanged).");

    // Cancel brings back the custom node that was replaced, same id, same place.
    click(cardPart((QPushButton*)nullptr, "aiPlaceholderCancel"));
    ASSERT_EQ(layouts().size(), before + 1);
    EXPECT_EQ(layouts()[0].instanceId, custom.instanceId);
    EXPECT_EQ(layouts()[0].type, "custom");
    EXPECT_EQ(layouts()[0].code, custom.code);
    EXPECT_FALSE(controller->documentAiGenPayloadFor(*replaced));
    selvo::testing::setCodeAiReplyDelay(server(), std::chrono::milliseconds(0));
}

// A run whose answer is lost may have been made (and charged): the dialog keeps
// its description and says so in place of an error; the placeholder card is a
// draft again with its prompt, Start offered, no error line, and the page says
// so. Nothing goes again on its own.
TEST_F(AiCustomComponentDialogTest, ARunWhoseAnswerIsLostSaysItMayHaveGoneThroughAndKeepsTheRequest)
{
    const QString told = QStringLiteral("No answer came back: this may have gone through. Check before sending it again.");
    const auto sent = [] { return server().requests("POST", "/actions/generateCustomComponentCode").size(); };
    const auto floating = [this] {
        auto* label = window->findChild<QLabel*>(QStringLiteral("snackBarText"));
        return label ? label->text() : QString();
    };
    const struct {
        const char* name;
        bool placeholder;
    } cases[] = {{"the dialog", false}, {"the placeholder card", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateEditorView* view = openEditor();
        int generated = 0;
        std::string placeholderId;
        if (c.placeholder) {
            canvas_testing::clickAt(view->viewport(), view->viewport()->section(3, "layouts")->aiButton);
            advance(400);
            dialog()->setDescription(QStringLiteral("A promo banner"));
            click(primary());
            advance(400);
            placeholderId = *controller->data().pages.at("home").sections.at("layouts").components[0].instanceId;
        } else {
            showAICustomComponentDialog(window.get(), {.onGenerated = [&](GeneratedCustomComponent) { ++generated; },
                                                       .calls = template_doc::sdkTemplateEditorCalls()});
            advance(400);
            dialog()->setDescription(QStringLiteral("A promo banner"));
        }
        server().clearLog();
        server().loseAnswers("POST", "/actions/generateCustomComponentCode");
        if (c.placeholder) {
            auto* card = view->viewport()->findChild<AiPlaceholderCard*>();
            ASSERT_NE(card, nullptr);
            click(card->findChild<QPushButton*>(QStringLiteral("aiPlaceholderStart")));
            EXPECT_TRUE(waitFor([&] { return floating().contains(told); })) << floating().toStdString();
            const auto payload = controller->documentAiGenPayloadFor(placeholderId);
            ASSERT_TRUE(payload);
            EXPECT_EQ(payload->prompt, "A promo banner");
            const auto& placed = controller->data().pages.at("home").sections.at("layouts").components[0];
            EXPECT_EQ(placed.instanceId, placeholderId);
            EXPECT_EQ(placed.props[template_doc::ai_prop::status], Json("draft"));
            EXPECT_TRUE(placed.props[template_doc::ai_prop::error].isNull());
            settle();
            EXPECT_NE(view->viewport()->findChild<AiPlaceholderCard*>()->findChild<QPushButton*>(
                          QStringLiteral("aiPlaceholderStart")),
                      nullptr);
        } else {
            click(primary());
            EXPECT_TRUE(waitFor([&] { return dialog() && dialog()->errorMessage() == told; }));
            ASSERT_NE(dialog(), nullptr);
            EXPECT_FALSE(dialog()->isGenerating());
            auto* field = dialog()->findChild<QPlainTextEdit*>();
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->toPlainText(), QStringLiteral("A promo banner"));
            EXPECT_EQ(generated, 0);
        }
        advance(2000);
        EXPECT_EQ(sent(), 1u);
    }
}

// The attachment resolution picked in the toolbar goes with the request: at
// once in the direct flow, with the placeholder's run in the document flow,
// and the placeholder's settings open on it again.
TEST_F(AiCustomComponentDialogTest, TheChosenAttachmentResolutionReachesTheServer)
{
    TemplateEditorView* view = openEditor();
    const auto choose = [this](const char* value) {
        click(dialog()->findChild<QToolButton*>(QStringLiteral("aiComponentResolution")));
        advance(300);
        click(window->findChild<QPushButton*>(QStringLiteral("aiComponentResolution-") + QString::fromLatin1(value)));
        advance(50);
    };
    const auto sent = [] { return server().requests("POST", "/actions/generateCustomComponentCode"); };

    int generated = 0;
    showAICustomComponentDialog(window.get(), {.onGenerated = [&](GeneratedCustomComponent) { ++generated; },
                                               .calls = template_doc::sdkTemplateEditorCalls()});
    advance(400);
    dialog()->setDescription(QStringLiteral("A banner with a countdown"));
    choose("MEDIA_RESOLUTION_LOW");
    EXPECT_TRUE(dialog()->findChild<QToolButton*>(QStringLiteral("aiComponentResolution"))->toolTip().endsWith("Low"));
    click(primary());
    ASSERT_TRUE(waitFor([&] { return generated == 1; }));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].json().value("mediaResolution", ""), "MEDIA_RESOLUTION_LOW");
    advance(400);

    canvas_testing::clickAt(view->viewport(), view->viewport()->section(3, "layouts")->aiButton);
    advance(400);
    dialog()->setDescription(QStringLiteral("A promo banner"));
    choose("MEDIA_RESOLUTION_MEDIUM");
    click(primary());
    advance(400);
    const std::string placeholderId =
        *controller->data().pages.at("home").sections.at("layouts").components[0].instanceId;
    showAiPlaceholderSettingsDialog(view, controller.get(), placeholderId);
    advance(400);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->findChild<QToolButton*>(QStringLiteral("aiComponentResolution"))->toolTip().endsWith("Medium"));
    topRoute()->dismiss();
    advance(400);
    server().clearLog();
    settle();
    auto* card = view->viewport()->findChild<AiPlaceholderCard*>();
    ASSERT_NE(card, nullptr);
    click(card->findChild<QPushButton*>(QStringLiteral("aiPlaceholderStart")));
    ASSERT_TRUE(waitFor([&] { return sent().size() == 1; }));
    EXPECT_EQ(sent()[0].json().value("mediaResolution", ""), "MEDIA_RESOLUTION_MEDIUM");
    ASSERT_TRUE(waitFor([this] {
        return controller->data().pages.at("home").sections.at("layouts").components[0].type == "custom";
    }));
}

// The description has the focus however the dialog was opened, also once the
// page's product fills the empty list after the first frame: what is typed
// lands in it, with no focus mark after a click.
TEST_F(AiCustomComponentDialogTest, TheDescriptionTakesWhatIsTypedOnceOpened)
{
    // The field of the body shown: a rebuild hides the last one before it goes.
    const auto field = [this]() -> QPlainTextEdit* {
        for (auto* composer : dialog()->findChildren<ComposerFieldCard*>(QStringLiteral("aiComponentComposer")))
            if (composer->isVisible())
                return composer->editor();
        return nullptr;
    };
    const auto typeInto = [&](const char* how) {
        SCOPED_TRACE(how);
        ASSERT_NE(dialog(), nullptr);
        QTRY_VERIFY(field() && field()->hasFocus());
        advance(400);
        QPlainTextEdit* editor = field();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->hasFocus());
        EXPECT_EQ(focusRingTarget(), nullptr);
        const QString before = editor->toPlainText();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hero"));
        EXPECT_EQ(editor->toPlainText(), before + QStringLiteral("hero"));
        Route::of(dialog())->dismiss();
        advance(400);
    };
    for (const Language language : {Language::ar, Language::en}) {
        TemplateEditorView* view = openEditor(language, QSize(1280, 900),
                                              {.aiCodegenDefaultProductId = std::string("p4800"),
                                               .documentAiPrefillComposerAttachments = true});
        canvas_testing::clickAt(view->viewport(), view->viewport()->section(3, "layouts")->aiButton);
        typeInto("the section's button clicked");
        QTest::keyClick(view->viewport(), Qt::Key_Tab);
        controller->selectComponent(4, "slots", 2);  // the custom banner
        showAiEditForSelection(view->viewport(), controller.get());
        typeInto("the AI action after a key");
        showAICustomComponentDialog(window.get(), {.onGenerated = [](GeneratedCustomComponent) {}});
        typeInto("the direct flow");
    }
}

// A control pressed from the keys rebuilds the body under it (an example
// chosen, the other mode): the focus stays on that control in the new body,
// with its mark, so the next key goes on from there.
TEST_F(AiCustomComponentDialogTest, AKeyPressedControlKeepsTheFocusAcrossTheRebuild)
{
    const auto tabTo = [](const QString& name, int index) -> QWidget* {
        for (int step = 0; step < 40; ++step) {
            QWidget* focus = QApplication::focusWidget();
            if (focus && focus->objectName() == name && focus->isVisible() &&
                focus->parentWidget()->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly).indexOf(focus) == index)
                return focus;
            QTest::keyClick(focus ? focus : QApplication::activeWindow(), Qt::Key_Tab);
        }
        return nullptr;
    };
    // Presses the control named `name` (the index-th of its siblings so named)
    // from the keys: the focus is then on the same control of the new body.
    const auto pressFromKeys = [&](const char* what, const QString& name, int index) {
        SCOPED_TRACE(what);
        ASSERT_NE(dialog(), nullptr);
        QWidget* control = tabTo(name, index);
        ASSERT_NE(control, nullptr);
        const QPointer<QWidget> old(control);
        auto* button = qobject_cast<QPushButton*>(control);
        const QString text = button ? button->text() : QString();
        QTest::keyClick(control, Qt::Key_Space);
        QTRY_VERIFY(!old || !old->isVisible());
        advance(100);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->isVisible());
        EXPECT_EQ(focus->objectName(), name);
        if (button) {
            ASSERT_NE(qobject_cast<QPushButton*>(focus), nullptr);
            EXPECT_EQ(qobject_cast<QPushButton*>(focus)->text(), text);
        }
        EXPECT_TRUE(showsFocusMark(focus));
        Route::of(dialog())->dismiss();
        advance(400);
    };
    for (const Language language : {Language::ar, Language::en}) {
        SCOPED_TRACE(codeOf(language).toStdString());
        TemplateEditorView* view = openEditor(language, QSize(1280, 720));
        // The last example: the prompt it fills in pushes the chips down a row.
        canvas_testing::clickAt(view->viewport(), view->viewport()->section(3, "layouts")->aiButton);
        advance(400);
        const int lastExample = int(dialog()->findChildren<QPushButton*>(QStringLiteral("aiComponentExample")).size()) - 1;
        pressFromKeys("an example", QStringLiteral("aiComponentExample"), lastExample);
        showAICustomComponentDialog(window.get(), {.currentCode = QStringLiteral("export default () => null;"),
                                                   .onGenerated = [](GeneratedCustomComponent) {}});
        advance(400);
        pressFromKeys("a mode tab", QStringLiteral("aiComponentModeCreate"), 0);
    }
}

// The description's hint shows whole in each flow, language and window size
// (its words fade in and out, so the lines laid out are read, not pixels),
// and a press outside the description takes the focus from it.
TEST_F(AiCustomComponentDialogTest, TheHintShowsWholeAndAPressOutsideLeavesTheField)
{
    const auto checkHint = [this](const char* flow) {
        SCOPED_TRACE(flow);
        ASSERT_NE(dialog(), nullptr);
        auto* composer = dialog()->findChild<ComposerFieldCard*>(QStringLiteral("aiComponentComposer"));
        ASSERT_NE(composer, nullptr);
        const QString hint = composer->editor()->document()->property("hint").toString();
        ASSERT_FALSE(hint.isEmpty());
        ASSERT_TRUE(composer->field()->hintShown());
        EXPECT_EQ(composer->field()->hintLinesShown().join(QLatin1Char(' ')),
                  hint.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' ')));
        EXPECT_TRUE(dialog()->rect().contains(composer->geometry().translated(
            composer->parentWidget()->mapTo(dialog(), QPoint()))));
    };
    for (const QSize size : {QSize(1280, 720), QSize(1400, 900)}) {
        for (const Language language : {Language::ar, Language::fr, Language::en}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 x %3").arg(codeOf(language)).arg(size.width()).arg(size.height()).toStdString());
            TemplateEditorView* view = openEditor(language, size);
            canvas_testing::clickAt(view->viewport(), view->viewport()->section(3, "layouts")->aiButton);
            advance(400);
            checkHint("add");
            QPlainTextEdit* editor = dialog()->findChild<ComposerFieldCard*>()->editor();
            editor->setFocus();
            ASSERT_TRUE(editor->hasFocus());
            QTest::mouseClick(dialog()->findChild<QLabel*>(QStringLiteral("aiComponentTitle")), Qt::LeftButton);
            settle();
            EXPECT_FALSE(editor->hasFocus());
            click(primary());
            advance(400);
            controller->selectComponent(4, "slots", 2);  // the custom banner
            showAiEditForSelection(view->viewport(), controller.get());
            advance(400);
            checkHint("replace");
            click(primary());
            advance(400);
            const auto& layouts = controller->data().pages.at("home").sections.at("layouts").components;
            showAiPlaceholderSettingsDialog(view->viewport(), controller.get(), *layouts[0].instanceId);
            advance(400);
            checkHint("edit");
            click(primary());
            advance(400);
            for (const bool withCode : {false, true}) {
                showAICustomComponentDialog(
                    window.get(), {.currentCode = withCode ? std::optional(QStringLiteral("export default () => null;"))
                                                           : std::nullopt,
                                   .onGenerated = [](GeneratedCustomComponent) {}});
                advance(400);
                checkHint(withCode ? "direct, with code" : "direct");
                Route::of(dialog())->dismiss();
                advance(400);
            }
        }
    }
}

// The Create / Edit pill and the primary button show whole, apart, in a window
// 460 wide and a wide one, in each language: the button takes a line of its own
// under the pill rather than pushing it out of the bar.
TEST_F(AiCustomComponentDialogTest, ThePillAndThePrimaryShowWholeInANarrowWindow)
{
    // Not clipped by any widget between it and the dialog.
    const auto shownWhole = [this](QWidget* widget) {
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (!up->rect().contains(widget->rect().translated(widget->mapTo(up, QPoint()))))
                return false;
            if (up == dialog())
                return true;
        }
        return false;
    };
    for (const QSize size : {QSize(460, 800), QSize(1280, 900)}) {
        for (const Language language : {Language::ar, Language::fr, Language::en}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(codeOf(language)).arg(size.width()).toStdString());
            TemplateEditorView* view = openEditor(language, size);
            scope->addHolder(new ConfigProvider)->publish(std::make_shared<const AppConfig>(AppConfig::parse(
                R"({"update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {}, "currencies": [], "languages": [],
                    "aiModels": {"models": [{"id": "coder", "name": "Coder", "description": "", "capabilities": ["text"],
                    "pricing": [{"input": 0.72, "output": 0.72, "unit": "tokens"}], "active": true}]}})")));
            controller->selectComponent(4, "slots", 2);  // the custom banner
            showAiEditForSelection(view->viewport(), controller.get());
            advance(400);
            ASSERT_NE(dialog(), nullptr);
            ASSERT_NE(dialog()->findChild<QWidget*>(QStringLiteral("aiComponentModelPicker")), nullptr);
            for (const char* name : {"aiComponentModes", "aiComponentModelPicker", "aiComponentResolution"}) {
                auto* control = dialog()->findChild<QWidget*>(QString::fromLatin1(name));
                ASSERT_NE(control, nullptr) << name;
                EXPECT_TRUE(shownWhole(control)) << name;
            }
            EXPECT_TRUE(shownWhole(primary()));
            const auto placed = [this](QWidget* w) { return w->rect().translated(w->mapTo(dialog(), QPoint())); };
            EXPECT_FALSE(placed(dialog()->findChild<QWidget*>(QStringLiteral("aiComponentModes"))).intersects(placed(primary())));
            // The field keeps room for its whole hint above the bar's lines.
            auto* composer = dialog()->findChild<ComposerFieldCard*>(QStringLiteral("aiComponentComposer"));
            const QString hint = composer->editor()->document()->property("hint").toString();
            EXPECT_EQ(composer->field()->hintLinesShown().join(QLatin1Char(' ')),
                      hint.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' ')));
            Route::of(dialog())->dismiss();
            advance(400);
        }
    }
}

TEST_F(AiCustomComponentDialogTest, GalleryScreenshots)
{
    for (const Language language : {Language::ar, Language::fr, Language::en}) {
        TemplateEditorView* view = openEditor(language);
        canvas_testing::clickAt(view->viewport(), view->viewport()->section(3, "layouts")->aiButton);
        advance(400);
        shot(QStringLiteral("ai_component_add_%1").arg(codeOf(language)));
        click(primary());
        advance(400);
        controller->selectComponent(4, "slots", 2);  // the custom banner
        showAiEditForSelection(view->viewport(), controller.get());
        advance(400);
        shot(QStringLiteral("ai_component_replace_%1").arg(codeOf(language)));
        click(primary());
        advance(400);
        const auto& layouts = controller->data().pages.at("home").sections.at("layouts").components;
        showAiPlaceholderSettingsDialog(view->viewport(), controller.get(), *layouts[0].instanceId);
        advance(400);
        shot(QStringLiteral("ai_component_edit_%1").arg(codeOf(language)));
        click(primary());
        advance(400);
        if (auto* card = view->viewport()->findChild<AiPlaceholderCard*>())
            for (QWidget* up = card->parentWidget(); up; up = up->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                    scroll->ensureWidgetVisible(card, 0, 200);
                    break;
                }
        advance(100);
        shot(QStringLiteral("ai_placeholder_canvas_%1").arg(codeOf(language)));
        showAICustomComponentDialog(window.get(), {.currentCode = QStringLiteral("export default () => null;"),
                                                   .onGenerated = [](GeneratedCustomComponent) {}});
        advance(400);
        shot(QStringLiteral("ai_component_direct_%1").arg(codeOf(language)));
    }
}

}  // namespace
}  // namespace selvo::ui
