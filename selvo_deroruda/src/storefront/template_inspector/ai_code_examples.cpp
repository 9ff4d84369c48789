#include "selvo_deroruda/src/storefront/template_inspector/ai_code_examples.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"

namespace selvo::ui {

namespace {

using Examples = i18n::TranslationsTemplateEditorAiCodeExamplesAr;
using ExampleList = QStringList (Examples::*)() const;

struct ExampleSet {
    ExampleList titles;
    ExampleList prompts;
};

// Create, then edit, for each of the five sets.
constexpr ExampleSet kHtml[2] = {{&Examples::htmlCreateTitles, &Examples::htmlCreatePrompts},
                                 {&Examples::htmlEditTitles, &Examples::htmlEditPrompts}};
constexpr ExampleSet kCss[2] = {{&Examples::cssCreateTitles, &Examples::cssCreatePrompts},
                                {&Examples::cssEditTitles, &Examples::cssEditPrompts}};
constexpr ExampleSet kJavascript[2] = {{&Examples::javascriptCreateTitles, &Examples::javascriptCreatePrompts},
                                       {&Examples::javascriptEditTitles, &Examples::javascriptEditPrompts}};
constexpr ExampleSet kMarkdownDocumentation[2] = {
    {&Examples::markdownDocumentsCreateTitles, &Examples::markdownDocumentsCreatePrompts},
    {&Examples::markdownDocumentsEditTitles, &Examples::markdownDocumentsEditPrompts}};
constexpr ExampleSet kMarkdownProductBody[2] = {
    {&Examples::markdownProductBodyCreateTitles, &Examples::markdownProductBodyCreatePrompts},
    {&Examples::markdownProductBodyEditTitles, &Examples::markdownProductBodyEditPrompts}};

const ExampleSet& setFor(GenerateSimpleCodeLanguage language, MarkdownAiExampleContext context, AICodeGenerationMode mode)
{
    const int m = mode == AICodeGenerationMode::edit ? 1 : 0;
    switch (language) {
    case GenerateSimpleCodeLanguage::html:
        return kHtml[m];
    case GenerateSimpleCodeLanguage::css:
        return kCss[m];
    case GenerateSimpleCodeLanguage::javascript:
        return kJavascript[m];
    case GenerateSimpleCodeLanguage::markdown:
        break;
    }
    return context == MarkdownAiExampleContext::productBody ? kMarkdownProductBody[m] : kMarkdownDocumentation[m];
}

}  // namespace

std::vector<AiCodeExample> aiCodeExamples(GenerateSimpleCodeLanguage language, MarkdownAiExampleContext context,
                                          AICodeGenerationMode mode, const i18n::Translations& texts)
{
    const ExampleSet& set = setFor(language, context, mode);
    const Examples& examples = texts.templateEditor().aiCodeExamples();
    const QStringList titles = (examples.*set.titles)();
    const QStringList prompts = (examples.*set.prompts)();
    std::vector<AiCodeExample> out;
    for (qsizetype i = 0; i < titles.size() && i < prompts.size(); ++i)
        out.push_back({titles[i], prompts[i]});
    return out;
}

}  // namespace selvo::ui
