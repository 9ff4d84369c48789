#pragma once

// The product AI assistant's pure rules: the request text, the Gemini test,
// the assistant's models and attachments, and how a reply is merged into the
// editor's values.

#include "selvo/ai/ai_model.h"
#include "selvo/attachments/attachment.h"
#include "selvo/core/json.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace selvo {
struct AppConfig;
struct Store;
}  // namespace selvo

namespace selvo::ui::product_ai {

// The snapshot wrapped around the merchant's prompt.
[[nodiscard]] QString instructionText(const Json& snapshot, const QString& prompt);
// The create payload (with its id) or the update payload, every key written.
[[nodiscard]] Json productSnapshot(const ProductEditorModel& model);
// Search grounding is asked only of Gemini models (an empty id counts as one).
[[nodiscard]] bool isGeminiModel(const std::optional<QString>& modelId);

// Active models that write text and nothing else, in catalogue order: the AI
// section's models, then catalogue rows it does not list.
[[nodiscard]] std::vector<AIModel> assistantTextModels(const AppConfig* config);
// The listed model to use: `chosen` when listed, else the first; none for no models.
[[nodiscard]] std::optional<QString> effectiveModelId(const std::vector<AIModel>& models,
                                                      const std::optional<QString>& chosen);

// The main image first, then the other images (blank ones and the main one skipped).
[[nodiscard]] std::vector<Attachment> productMediaAsAttachments(const ProductEditorValues& values);
// The store (when there is one), then the product in edit mode.
[[nodiscard]] std::vector<Attachment> composerSuggestions(const Store* store, const ProductEditorModel& model);

// What a reply changed beyond the values.
struct ApplyOutcome final {
    bool complete = true;              // false: a value stopped the apply or an entry was skipped
    std::optional<std::string> slug;   // the reply's slug, when it had one
};
// Merges a whole-product reply into `values`, key by key in a fixed order; a
// mistyped value stops there and keeps what was applied before it. Image
// addresses other than https (http on loopback) are dropped.
ApplyOutcome applyProductJson(ProductEditorValues& values, const Json& reply);
// The name button's reply: the trimmed name (or title) and the slug.
ApplyOutcome applyNameReply(ProductEditorValues& values, const Json& reply);
// The title button's reply: the trimmed title (or name); blanks leave an empty title.
void applyTitleReply(ProductEditorValues& values, const Json& reply);

// A field button's reply: only `key` ("description" or "price") is taken, by the rules above.
bool applyFieldReply(ProductEditorValues& values, const Json& reply, const std::string& key);

// One modifier section's reply ("variant", "offers" or "addons"); false when
// the reply's value could not be read whole.
bool applyModifierReply(ProductEditorValues& values, const Json& reply, const std::string& key);

// Markdown images whose address is not a safe image address are removed.
[[nodiscard]] std::string withoutUnsafeImages(const std::string& markdown);

// The prompt the "Create with AI" dialog sends for the body.
[[nodiscard]] QString bodyPrompt(const Json& snapshot, const QString& input);

}  // namespace selvo::ui::product_ai
