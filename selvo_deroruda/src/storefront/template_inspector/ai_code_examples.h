#pragma once

// The ready-made instructions the AI code dialog offers: four per language,
// mode and (for Markdown) context, in the merchant's language.

#include "selvo/actions/action_results.h"

#include <QString>

#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// Which Markdown examples: documents, or a product's description.
enum class MarkdownAiExampleContext { documentation, productBody };

struct AiCodeExample final {
    QString title;   // the chip
    QString prompt;  // put into the instruction
    bool operator==(const AiCodeExample&) const = default;
};

// The context counts for Markdown only.
[[nodiscard]] std::vector<AiCodeExample> aiCodeExamples(GenerateSimpleCodeLanguage language,
                                                        MarkdownAiExampleContext context, AICodeGenerationMode mode,
                                                        const i18n::Translations& texts);

}  // namespace selvo::ui
