// The AI code dialog on a root view against the stand-in server: the local
// refusal, what a generation sends, modes from the caller's code, the price
// and its tooltip, examples, failures, apply; screenshots in three languages.
#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_code_generation_dialog.h"
#include "selvo_deroruda/src/storefront/template_inspector/tests/inspector_fixture.h"
#include "testing/stand_in/stand_in_code_ai.h"

#include <nlohmann/json.hpp>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::LoggedRequest;
using testing::InspectorFixture;

constexpr const char* kSimpleCodeAction = "/actions/generateSimpleCode";

QString arText(const char* text) { return QString::fromUtf8(text); }

std::shared_ptr<const AppConfig> pricedConfig(double input, double output)
{
    const std::string text = R"({"update": {"min": 1, "whatsnew": ""}, "popups": [], "features": {}, "currencies": [],
        "languages": [], "aiModels": {"models": [{"id": "other-model", "name": "Other", "description": "",
        "capabilities": ["text"], "pricing": [{"input": )" + std::to_string(input) + R"(, "output": )" +
                             std::to_string(output) + R"(, "unit": "tokens"}], "active": true}]}})";
    return std::make_shared<const AppConfig>(AppConfig::parse(text));
}

class AiCodeDialogTest : public InspectorFixture {
public:
    AICodeGenerationDialog* open(AICodeGenerationDialog::Options options = {})
    {
        if (!options.onCodeGenerated)
            options.onCodeGenerated = [this](const QString& code) { applied.push_back(code); };
        auto* dialog = showAICodeGenerationDialog(window.get(), std::move(options));
        advance(300);
        return dialog;
    }
    static QPushButton* button(AICodeGenerationDialog* d, const char* name)
    {
        return d->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    [[nodiscard]] static std::vector<LoggedRequest> calls() { return server().requests("POST", kSimpleCodeAction); }
    [[nodiscard]] static std::vector<QString> titles(const std::vector<AiCodeExample>& examples)
    {
        std::vector<QString> out;
        for (const AiCodeExample& e : examples)
            out.push_back(e.title);
        return out;
    }
    void generate(AICodeGenerationDialog* d)
    {
        click(button(d, "aiCodeGenerate"));
        ASSERT_TRUE(waitFor([d] { return !d->isGenerating(); }));
        advance(100);
    }

    std::vector<QString> applied;
};

TEST_F(AiCodeDialogTest, AnEmptyInstructionIsRefusedWithoutARequest)
{
    chooseStore("s1");
    auto* d = open();
    d->setInstruction(QStringLiteral("  \n "));
    click(button(d, "aiCodeGenerate"));
    EXPECT_EQ(d->errorMessage(), QStringLiteral("Please describe what you want to create"));
    EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("aiCodeError"))->isVisible());
    EXPECT_TRUE(calls().empty());
}

TEST_F(AiCodeDialogTest, GenerationSendsTheInstructionAndApplyHandsBackTheResult)
{
    chooseStore("s1");
    auto* d = open({.language = GenerateSimpleCodeLanguage::html});
    EXPECT_EQ(d->layoutDirection(), Qt::LeftToRight);
    d->setInstruction(QStringLiteral("  a hero section "));
    generate(d);
    ASSERT_EQ(calls().size(), 1u);
    const ordered_json body = calls()[0].json();
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"storeId", "language", "input", "mode"}));
    EXPECT_EQ(body, ordered_json({{"storeId", "s1"}, {"language", "html"}, {"input", "a hero section"}, {"mode", "create"}}));
    ASSERT_TRUE(d->generatedCode());
    EXPECT_TRUE(d->generatedCode()->startsWith(QStringLiteral("<section")));
    EXPECT_EQ(d->successMessage(), QStringLiteral("Content generated"));
    EXPECT_EQ(d->findChild<QPlainTextEdit*>(QStringLiteral("aiCodePreviewText"))->toPlainText(), *d->generatedCode());
    EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("aiCodeComposerFrame"))->isVisible());

    // Copy takes the text as it came, its closing line feed too, and stays open.
    auto* launcher = static_cast<RecordingUrlLauncher*>(scope->addHolder<UrlLauncher>(new RecordingUrlLauncher));
    const QString code = *d->generatedCode();
    ASSERT_TRUE(code.endsWith(QLatin1Char('\n')));
    click(button(d, "aiCodeCopy"));
    EXPECT_EQ(launcher->copied, std::vector<QString>{code});
    EXPECT_EQ(floatingText(), QStringLiteral("Content copied to the clipboard!"));
    click(d->findChild<QToolButton*>(QStringLiteral("aiCodePreviewCopy")));
    EXPECT_EQ(launcher->copied.size(), 2u);
    EXPECT_FALSE(topRoute()->isCompleted());

    click(button(d, "aiCodeApply"));
    advance(400);
    EXPECT_EQ(applied, std::vector<QString>{code});
    EXPECT_EQ(floatingText(), QStringLiteral("Content applied successfully!"));
    EXPECT_TRUE(topRoute() == nullptr || topRoute()->isCompleted());
}

TEST_F(AiCodeDialogTest, TheCallersCodeDecidesModeSwitchAndHint)
{
    const struct {
        std::optional<QString> code;
        AICodeGenerationMode mode;
        bool switchShown;
        const char* hint;
    } cases[] = {
        {std::nullopt, AICodeGenerationMode::create, false, "Describe what you want to create..."},
        {QString(), AICodeGenerationMode::create, false, "Describe what you want to create..."},
        // Blanks count as content for the mode, not for the switch.
        {QStringLiteral("   "), AICodeGenerationMode::edit, false, "Describe what you want to create..."},
        {QStringLiteral("<div/>"), AICodeGenerationMode::edit, true, "Describe how to change the current content..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.value_or(QStringLiteral("(none)")).toStdString());
        auto* d = open({.language = GenerateSimpleCodeLanguage::css, .currentCode = c.code});
        EXPECT_EQ(d->selectedMode(), c.mode);
        EXPECT_EQ(d->findChild<QWidget*>(QStringLiteral("aiCodeModeSwitch")) != nullptr, c.switchShown);
        EXPECT_EQ(d->hintText(), arText(c.hint));
        EXPECT_EQ(d->examples(), aiCodeExamples(GenerateSimpleCodeLanguage::css, MarkdownAiExampleContext::documentation,
                                                c.mode, RootScope::translationsOf(d)));
        topRoute()->dismiss();
        advance(300);
    }

    chooseStore("s1");
    auto* d = open({.language = GenerateSimpleCodeLanguage::javascript, .currentCode = QStringLiteral("let a = 1;")});
    d->setInstruction(QStringLiteral("typed"));
    click(d->findChild<QWidget*>(QStringLiteral("aiCodeModeCreate")));
    EXPECT_EQ(d->selectedMode(), AICodeGenerationMode::create);
    EXPECT_TRUE(d->instruction().isEmpty());
    EXPECT_EQ(titles(d->examples())[0], QStringLiteral("Form validation"));
    EXPECT_EQ(d->hintText(), QStringLiteral("Describe what you want to create..."));
    click(d->findChild<QWidget*>(QStringLiteral("aiCodeModeEdit")));
    d->setInstruction(QStringLiteral("faster"));
    generate(d);
    EXPECT_EQ(calls().back().json()["mode"], "edit");
    EXPECT_EQ(calls().back().json()["language"], "javascript");
}

TEST_F(AiCodeDialogTest, PriceFollowsTheConfiguredModelAndOnlyTheCurrencyFollowsTheLocale)
{
    for (Language language : {Language::ar, Language::en}) {
        openScreen(1280, 800, language);
        auto* provider = scope->addHolder(new ConfigProvider);
        provider->publish(pricedConfig(2.0, 2.0));
        auto* d = open();
        EXPECT_NEAR(d->estimatedUserCostDzd(), 3.9, 1e-9);
        EXPECT_EQ(d->primaryTooltip(), language == Language::ar ? arText("إنشاء · 4 دج") : QStringLiteral("Generate · 4 DA"));
        EXPECT_EQ(button(d, "aiCodeGenerate")->toolTip(), d->primaryTooltip());
        auto* label = d->findChild<AiGenerateLabelWithPrice*>(QStringLiteral("aiCodeGenerateLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->showsPrice());
        EXPECT_EQ(d->layoutDirection(), language == Language::ar ? Qt::RightToLeft : Qt::LeftToRight);
    }
    openScreen(1280, 800, Language::fr);
    auto* d = open();
    EXPECT_EQ(d->estimatedUserCostDzd(), 0.0);
    EXPECT_EQ(d->primaryTooltip(), QStringLiteral("Générer · 0 DA"));
    auto* label = d->findChild<AiGenerateLabelWithPrice*>(QStringLiteral("aiCodeGenerateLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->showsPrice());
}

TEST_F(AiCodeDialogTest, ExamplesAndThePromptTransformerShapeTheInput)
{
    chooseStore("s1");
    auto* d = open({.language = GenerateSimpleCodeLanguage::markdown,
                    .promptTransformer = [](const QString& text) -> std::optional<QString> {
                        if (text == QStringLiteral("keep"))
                            return std::nullopt;
                        return QStringLiteral("CONTEXT\n") + text;
                    },
                    .exampleContext = MarkdownAiExampleContext::productBody});
    EXPECT_EQ(titles(d->examples()), (std::vector<QString>{QStringLiteral("Full marketing description"),
                                                          QStringLiteral("What you receive"),
                                                          QStringLiteral("Specifications table"), QStringLiteral("Short FAQ")}));
    const QList<QPushButton*> chips = d->findChildren<QPushButton*>(QStringLiteral("aiCodeExample"));
    ASSERT_EQ(chips.size(), 4);
    d->setInstruction(QStringLiteral("old text"));
    click(chips[1]);
    EXPECT_EQ(d->instruction(), d->examples()[1].prompt);
    generate(d);
    EXPECT_EQ(calls().back().json()["input"], (QStringLiteral("CONTEXT\n") + d->examples()[1].prompt).toStdString());
    EXPECT_EQ(calls().back().json()["language"], "markdown");

    auto* plain = open({.language = GenerateSimpleCodeLanguage::markdown,
                        .promptTransformer = [](const QString&) -> std::optional<QString> { return std::nullopt; }});
    EXPECT_EQ(titles(plain->examples())[0], QStringLiteral("README document"));
    plain->setInstruction(QStringLiteral("  keep  "));
    generate(plain);
    EXPECT_EQ(calls().back().json()["input"], "keep");
}

TEST_F(AiCodeDialogTest, FailuresKeepTheComposerWithTheirMessage)
{
    chooseStore("s1");
    const struct {
        const char* name;
        Answer answer;
        const char* error;
    } cases[] = {
        {"error", Answer::json(200, {{"success", false}, {"error", "Quota exceeded"}, {"message", "m"}}), "Quota exceeded"},
        {"no text", Answer::json(200, {{"success", true}, {"data", ""}, {"message", "Nothing made"}}), "Nothing made"},
        {"server error", Answer::json(500, {{"error", "boom"}}),
         "Could not generate the content: Something went wrong, please try again."},  // never the SDK's English
    };
    auto* d = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().script("POST", kSimpleCodeAction, c.answer, 1);
        d->setInstruction(QStringLiteral("a hero"));
        generate(d);
        EXPECT_EQ(d->errorMessage(), QString::fromUtf8(c.error));
        EXPECT_FALSE(d->generatedCode());
        EXPECT_FALSE(d->successMessage());
        EXPECT_TRUE(d->findChild<QWidget*>(QStringLiteral("aiCodeComposerFrame"))->isVisible());
    }
}

TEST_F(AiCodeDialogTest, WithoutAStoreTheErrorNamesIt)
{
    auto* d = open();
    d->setInstruction(QStringLiteral("a hero"));
    generate(d);
    EXPECT_EQ(d->errorMessage(), QStringLiteral("Could not generate the content: Store not found."));
    EXPECT_TRUE(calls().empty());
}

// Opened in French, the dialog's texts, examples and refusal follow a switch
// to English while it is open; the instruction typed stays.
TEST_F(AiCodeDialogTest, ItsTextsFollowALanguageSwitch)
{
    openScreen(1280, 800, Language::fr);
    auto* d = open({.language = GenerateSimpleCodeLanguage::html, .currentCode = QStringLiteral("<div></div>")});
    EXPECT_EQ(d->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(titles(d->examples())[0], QStringLiteral("Ajouter une animation"));
    EXPECT_EQ(d->hintText(), QStringLiteral("Décrivez comment modifier le contenu actuel..."));
    d->setInstruction(QStringLiteral("  "));
    click(button(d, "aiCodeGenerate"));
    EXPECT_EQ(d->errorMessage(), QStringLiteral("Veuillez décrire ce que vous voulez créer"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("aiCodePreviewTitle"))->text(), QStringLiteral("Aperçu du contenu généré"));
    d->setInstruction(QStringLiteral("bigger"));

    selvo::testing::runTask(scope->setLanguage(Language::en));
    ASSERT_TRUE(waitFor([d] { return d->hintText() == QStringLiteral("Describe how to change the current content..."); }));
    EXPECT_EQ(titles(d->examples())[0], QStringLiteral("Add animation"));
    const QList<QPushButton*> chips = d->findChildren<QPushButton*>(QStringLiteral("aiCodeExample"));
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips[0]->text(), QStringLiteral("Add animation"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("aiCodeError"))->text(), QStringLiteral("Please describe what you want to create"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("aiCodePreviewTitle"))->text(), QStringLiteral("Generated content preview"));
    EXPECT_EQ(d->instruction(), QStringLiteral("bigger"));
}

TEST_F(AiCodeDialogTest, AReplyAfterCloseIsDropped)
{
    chooseStore("s1");
    selvo::testing::setCodeAiReplyDelay(server(), std::chrono::milliseconds(300));
    QPointer<AICodeGenerationDialog> d = open();
    d->setInstruction(QStringLiteral("a hero"));
    click(button(d, "aiCodeGenerate"));
    EXPECT_TRUE(d->isGenerating());
    EXPECT_FALSE(button(d, "aiCodeGenerate")->isEnabled());
    topRoute()->dismiss();
    advance(300);
    ASSERT_TRUE(d.isNull());
    ASSERT_TRUE(waitFor([] { return calls().size() == 1; }));
    EXPECT_TRUE(applied.empty());
}

TEST_F(AiCodeDialogTest, Screenshots)
{
    const struct {
        Language language;
        const char* code;
    } languages[] = {{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}};
    for (const auto& l : languages) {
        openScreen(1100, 820, l.language);
        auto* provider = scope->addHolder(new ConfigProvider);
        provider->publish(pricedConfig(2.0, 2.0));
        chooseStore("s1");
        const QString prefix = QStringLiteral("ai_code_dialog_") + QString::fromLatin1(l.code) + QLatin1Char('_');
        auto* d = open({.language = GenerateSimpleCodeLanguage::html, .currentCode = QStringLiteral("<div></div>")});
        d->setInstruction(d->examples()[0].prompt);
        shot(prefix + QStringLiteral("composing"));

        selvo::testing::setCodeAiReplyDelay(server(), std::chrono::milliseconds(600));
        click(button(d, "aiCodeGenerate"));
        advance(200);
        shot(prefix + QStringLiteral("generating"));
        ASSERT_TRUE(waitFor([d] { return !d->isGenerating(); }));
        selvo::testing::setCodeAiReplyDelay(server(), std::chrono::milliseconds(0));
        advance(100);
        shot(prefix + QStringLiteral("result"));
        EXPECT_EQ(d->layoutDirection(), l.language == Language::ar ? Qt::RightToLeft : Qt::LeftToRight);
        topRoute()->dismiss();
        advance(300);

        server().script("POST", kSimpleCodeAction, Answer::json(200, {{"success", false}, {"error", "Quota exceeded"}}), 1);
        d = open({.language = GenerateSimpleCodeLanguage::css});
        d->setInstruction(QStringLiteral("buttons"));
        generate(d);
        shot(prefix + QStringLiteral("failed"));
        topRoute()->dismiss();
        advance(300);

        d = open({.language = GenerateSimpleCodeLanguage::markdown, .exampleContext = MarkdownAiExampleContext::productBody});
        d->setInstruction(d->examples()[0].prompt);
        generate(d);
        shot(prefix + QStringLiteral("markdown_result"));
        topRoute()->dismiss();
        advance(300);
    }
}

}  // namespace
}  // namespace selvo::ui
