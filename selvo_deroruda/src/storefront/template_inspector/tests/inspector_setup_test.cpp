// The inspector fields' own state: text re-sync, declarations sent once, the
// reference load by ref id and version, list item keys, the theme working
// copy, the model picker's one-time default and the AI dialog's first contents.
#include "selvo_deroruda/src/storefront/template_inspector/inspector_setup.h"

#include "selvo/ai/ai_model.h"
#include "selvo/stores/store.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QTimer>

#include <memory>

namespace selvo::ui {
namespace {

using template_doc::TemplateData;
using template_doc::TemplateEditorController;
using template_doc::TemplateEditorOptions;
using template_doc::TemplateSchema;

std::unique_ptr<TemplateEditorController> controllerOf(const char* document, const char* rawSchema = "{}",
                                                       TemplateEditorOptions options = {})
{
    const TemplateData data = TemplateData::fromJson(Json::parse(document));
    const Json schema = Json::parse(rawSchema);
    return std::make_unique<TemplateEditorController>("sm", "home", data, data, schema, TemplateSchema::fromMap(schema),
                                                      std::move(options));
}

TEST(InspectorSetup, TextIsReplacedOnlyForAValueNewToBothTheParentAndTheField)
{
    const struct {
        const char* next;
        const char* previous;
        const char* current;
        bool replace;
    } cases[] = {
        {"abc", "ab", "abc", false},  // the echo of the user's typing
        {"ab", "ab", "abc", false},   // rebuilt with the old value
        {"other", "abc", "abc", true},  // another node selected
        {"", "abc", "abc", true},       // a reset
        {"x", "x", "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editorTextNeedsResync(QString::fromUtf8(c.next), QString::fromUtf8(c.previous),
                                        QString::fromUtf8(c.current)),
                  c.replace)
            << c.next << " / " << c.previous << " / " << c.current;
}

TEST(InspectorSetup, DeclarationsGoOutOnceAndNeverToAFieldThatIsGone)
{
    PropsDeclarationsRegistration registration;
    EXPECT_TRUE(registration.needsSending(QStringLiteral("type P = {}")));
    EXPECT_FALSE(registration.needsSending(QStringLiteral("type P = {}")));
    EXPECT_TRUE(registration.needsSending(QStringLiteral("type P = { a: string }")));

    std::vector<QString> sent;
    auto field = std::make_unique<QObject>();
    QPointer<QObject> guard(field.get());
    auto wait = [&field]() -> QCoro::Task<> {
        field.reset();  // the field leaves the screen while the editor gets ready
        co_return;
    };
    auto set = [&sent](const QString& text) { sent.push_back(text); };
    selvo::testing::runTask(PropsDeclarationsRegistration::send(guard, wait, set, QStringLiteral("t")));
    EXPECT_TRUE(sent.empty());
    auto other = std::make_unique<QObject>();
    selvo::testing::runTask(PropsDeclarationsRegistration::send(other.get(), {}, set, QStringLiteral("t2")));
    EXPECT_EQ(sent, std::vector<QString>{QStringLiteral("t2")});
    auto failing = []() -> QCoro::Task<> { throw std::runtime_error("editor failed"); co_return; };
    selvo::testing::runTask(PropsDeclarationsRegistration::send(other.get(), failing, set, QStringLiteral("t3")));
    EXPECT_EQ(sent.size(), 1u);
}

TEST(InspectorSetup, ReferenceLoadFollowsRefIdAndVersionAndShowsOnlyTheNewest)
{
    std::vector<QString> asked;
    int answered = 0;
    ReferenceComponentLoad load([&asked, &answered](QString id) -> QCoro::Task<selvo::TemplateComponent> {
        asked.push_back(id);
        const auto version = std::int64_t(asked.size());
        // The first load answers last.
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(version == 1 ? 60 : 1);
        co_await timer;
        ++answered;
        if (id == QStringLiteral("missing"))
            throw std::runtime_error("Not found");
        selvo::TemplateComponent component;
        component.id = id.toStdString();
        component.version = version;
        co_return component;
    });
    load.reconfigure(std::string("lib1"), 1);
    load.reconfigure(std::string("lib1"), 1);  // same key: no new load
    EXPECT_EQ(load.loadsStarted(), 1);
    load.reconfigure(std::string("lib1"), 2);  // another version reloads
    EXPECT_EQ(load.loadsStarted(), 2);
    EXPECT_EQ(load.status(), ReferenceComponentLoad::Status::loading);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return load.status() == ReferenceComponentLoad::Status::loaded; }));
    EXPECT_EQ(load.component()->version, 2);
    // The older load answering later changes nothing.
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return answered == 2; }));
    EXPECT_EQ(load.component()->version, 2);

    load.reconfigure(std::string(""), 2);
    EXPECT_EQ(load.status(), ReferenceComponentLoad::Status::failed);
    EXPECT_EQ(load.error(), QStringLiteral("Reference placement has no refId"));
    load.reconfigure(std::string("missing"), 2);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return load.status() == ReferenceComponentLoad::Status::failed; }));
    EXPECT_EQ(load.error(), QStringLiteral("Not found"));
    const int before = load.loadsStarted();
    load.refresh();
    EXPECT_EQ(load.loadsStarted(), before + 1);
    EXPECT_EQ(load.status(), ReferenceComponentLoad::Status::loading);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return load.status() == ReferenceComponentLoad::Status::failed; }));
    EXPECT_EQ(asked.back(), QStringLiteral("missing"));
}

TEST(InspectorSetup, ItemKeysFollowMovesAndRepairToTheParentsCount)
{
    ArrayItemKeys keys(5);
    keys.setExpanded(1, false);
    const std::vector<std::uint64_t> first = keys.keys();
    keys.sync(3);
    EXPECT_EQ(keys.keys(), std::vector<std::uint64_t>(first.begin(), first.begin() + 3));
    EXPECT_EQ(keys.expanded(), (std::vector<bool>{true, false, true}));
    keys.sync(4);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(std::count(first.begin(), first.end(), keys.keys()[3]), 0);  // a key never used before
    EXPECT_TRUE(keys.expanded()[3]);

    // A move carries key and flag; a removal keeps the others' flags.
    const std::vector<std::uint64_t> before = keys.keys();
    keys.move(0, 3);
    EXPECT_EQ(keys.keys(), (std::vector<std::uint64_t>{before[1], before[2], before[3], before[0]}));
    EXPECT_EQ(keys.expanded(), (std::vector<bool>{false, true, true, true}));
    keys.remove(1);
    EXPECT_EQ(keys.keys(), (std::vector<std::uint64_t>{before[1], before[3], before[0]}));
    EXPECT_EQ(keys.expanded(), (std::vector<bool>{false, true, true}));
    keys.setAllExpanded(false);
    keys.add();
    EXPECT_EQ(keys.expanded(), (std::vector<bool>{false, false, false, true}));
}

TEST(InspectorSetup, ThemeDefaultsFillOnlyTheWorkingCopy)
{
    auto c = controllerOf(R"({"pages":{"home":{"sections":{}}},"props":{"primary":"#111"}})",
                          R"({"propsSchema":{"primary":{"default":"#000"},"radius":{"default":8},"font":{}}})");
    const Json copy = themeWorkingCopy(*c, Json::object());
    EXPECT_EQ(copy, Json::parse(R"({"primary":"#111","radius":8})"));
    EXPECT_FALSE(c->data().props.contains("radius"));
    EXPECT_EQ(themeWorkingCopyWithEdit(copy, "primary", std::nullopt), Json::parse(R"({"radius":8})"));
    EXPECT_EQ(themeWorkingCopyWithEdit(copy, "font", Json("Alexandria"))["font"], Json("Alexandria"));
    // Clearing a prop in the document shows its default again.
    c->updateThemeProperty("primary", std::nullopt);
    EXPECT_EQ(themeWorkingCopy(*c, copy)["primary"], Json("#000"));
    // Without a theme schema the previous copy stays.
    auto bare = controllerOf(R"({"pages":{"home":{"sections":{}}},"props":{"a":1}})");
    EXPECT_EQ(themeWorkingCopy(*bare, copy), copy);
}

TEST(InspectorSetup, ModelPickerPicksTheFirstModelOnItsFirstLookOnly)
{
    const std::vector<AIModel> models{AIModel{.id = "m1"}, AIModel{.id = "m2"}};
    ModelPickerDefault picker;
    EXPECT_EQ(picker.firstLook(models, QStringLiteral("  ")), QStringLiteral("m1"));
    EXPECT_TRUE(picker.done());
    EXPECT_EQ(picker.firstLook(models, std::nullopt), std::nullopt);  // cleared afterwards: not again
    ModelPickerDefault chosen;
    EXPECT_EQ(chosen.firstLook(models, QStringLiteral("m2")), std::nullopt);
    ModelPickerDefault empty;
    EXPECT_EQ(empty.firstLook({}, std::nullopt), std::nullopt);
    EXPECT_EQ(empty.firstLook(models, std::nullopt), std::nullopt);
}

TEST(InspectorSetup, AttachmentMapsAreReadAsTheAttachmentReaderDoes)
{
    const struct {
        const char* json;
        bool accepted;
    } cases[] = {
        {R"({"type":"image","value":"https://x.test/a.png","label":"A"})", true},
        {R"({"type":"store","value":"s1"})", true},
        {R"({"type":"Image","value":"x"})", false},
        {R"({"type":"image","value":""})", false},
        {R"({"type":"image"})", false},
        {R"({"type":"image","value":"x","label":3})", false},
        {R"(["image"])", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attachmentFromJsonMap(Json::parse(c.json)).has_value(), c.accepted) << c.json;
}

TEST(InspectorSetup, AiDialogStartsFromThePlaceholdersRequest)
{
    const char* document = R"({"pages":{"home":{"sections":{"main":{"components":[
        {"type":"selvo_ai_placeholder","instanceId":"p","props":{"_selvoAiPrompt":"a banner","_selvoAiStatus":"draft"}}]}}}}})";
    Store store;
    store.id = "s11";
    store.name = "  Souk  ";
    const QString productLabel = QStringLiteral("This page's product");

    // No suggestions list: the current store, then the page's product.
    auto c = controllerOf(document, "{}",
                          {.aiCodegenDefaultProductId = std::string("p4800"), .documentAiPrefillComposerAttachments = true});
    c->registerDocumentAiGenPayload("p", {.prompt = "a banner", .textModel = std::string("  m1 ")});
    // The stored request carries only the default product: it is read back as the one attachment.
    AiComponentDialogContents contents =
        aiComponentDialogInitialContents(c.get(), std::string("p"), QStringLiteral("   "), &store, productLabel);
    EXPECT_EQ(contents.prompt, QStringLiteral("a banner"));
    EXPECT_EQ(contents.textModel, QStringLiteral("m1"));
    EXPECT_EQ(contents.mode, AICodeGenerationMode::create);
    ASSERT_EQ(contents.attachments.size(), 1u);
    EXPECT_EQ(contents.attachments[0].kind, AttachmentKind::product);

    auto plain = controllerOf(document, "{}", {.documentAiPrefillComposerAttachments = true});
    plain->ensureDocumentAiGenPayloadRegistered("p");
    contents = aiComponentDialogInitialContents(plain.get(), std::string("p"), std::nullopt, &store, productLabel);
    ASSERT_EQ(contents.attachments.size(), 1u);
    EXPECT_EQ(contents.attachments[0], (Attachment{AttachmentKind::store, "s11", std::string("Souk"), std::nullopt}));
    EXPECT_FALSE(contents.prefillAfterFirstFrame);

    EXPECT_EQ(resolvedDocumentComposerAttachmentSuggestions(c.get(), &store, productLabel),
              (std::vector<Attachment>{{AttachmentKind::store, "s11", std::string("Souk"), std::nullopt},
                                       {AttachmentKind::product, "p4800", productLabel.toStdString(), std::nullopt}}));
    // A suggestions list of the controller counts as given, even empty.
    auto listed = controllerOf(document, "{}",
                               {.documentAiComposerAttachmentSuggestions = std::vector<Json>{
                                    Json::parse(R"({"type":"url","value":"https://x.test"})"),
                                    Json::parse(R"({"type":"nope","value":"x"})")}});
    EXPECT_EQ(resolvedDocumentComposerAttachmentSuggestions(listed.get(), &store, productLabel).size(), 1u);
    auto none = controllerOf(document, "{}", {.documentAiComposerAttachmentSuggestions = std::vector<Json>{}});
    EXPECT_TRUE(resolvedDocumentComposerAttachmentSuggestions(none.get(), &store, productLabel).empty());

    // Without a placeholder the prefill waits for the first frame; code decides the mode.
    contents = aiComponentDialogInitialContents(plain.get(), std::nullopt, QStringLiteral("<div/>"), &store, productLabel);
    EXPECT_TRUE(contents.prefillAfterFirstFrame);
    EXPECT_EQ(contents.mode, AICodeGenerationMode::edit);
}

}  // namespace
}  // namespace selvo::ui
