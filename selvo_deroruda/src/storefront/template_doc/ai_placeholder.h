#pragma once

// AI placeholders: nodes that hold the place of an inline custom component an
// AI generation is asked to write, the request each one keeps in memory while
// the document is edited, and the walks that find, replace and remove nodes
// of a subtree by instance id.

#include "selvo_deroruda/src/storefront/template_doc/template_data.h"

#include "selvo/actions/action_results.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvo::template_doc {

inline constexpr std::string_view kAiPlaceholderType = "selvo_ai_placeholder";

// The placeholder's props.
namespace ai_prop {
inline constexpr std::string_view prompt = "_selvoAiPrompt";
inline constexpr std::string_view status = "_selvoAiStatus";  // "draft", "pending" or "failed"
inline constexpr std::string_view source = "_selvoAiSource";  // "create" or "replace_custom"
inline constexpr std::string_view previousCustom = "_selvoAiPreviousCustom";  // node JSON of the replaced node
inline constexpr std::string_view startedAt = "_selvoAiStartedAt";  // UTC ISO-8601
inline constexpr std::string_view error = "_selvoAiError";
}  // namespace ai_prop

[[nodiscard]] bool isAiPlaceholder(const TemplateComponent& node);
// A placeholder rewriting an existing custom node (source "replace_custom").
[[nodiscard]] bool isAiPlaceholderReplaceCustom(const TemplateComponent& node);
// A copy of the replaced node's JSON when the prop holds an object.
[[nodiscard]] std::optional<JsonMap> aiPlaceholderPreviousCustomJson(const TemplateComponent& node);
// A placeholder whose status is "pending", or that has no status but a start time.
[[nodiscard]] bool isPendingAiPlaceholder(const TemplateComponent& node);
// The node or a node below it (children and slots) is a pending placeholder;
// a placeholder's own subtree is not walked.
[[nodiscard]] bool templateSubtreeHasPendingAiPlaceholder(const TemplateComponent& node);
// Any page of the document holds a pending placeholder: saving and
// publishing wait while this holds.
[[nodiscard]] bool templateDataHasPendingAiPlaceholder(const TemplateData& data);

using TemplateNodeMapper = std::function<TemplateComponent(const TemplateComponent&)>;
// The subtree with the node of that id replaced by the mapper's result; none
// when the subtree holds no such node. Other fields of the copies are kept.
[[nodiscard]] std::optional<TemplateComponent> mapTemplateSubtreeNodeByInstanceId(const TemplateComponent& node,
                                                                                  const std::string& instanceId,
                                                                                  const TemplateNodeMapper& mapper);
[[nodiscard]] std::optional<TemplateComponent> replaceTemplateSubtreeNodeByInstanceId(
    const TemplateComponent& node, const std::string& instanceId, const TemplateComponent& replacement);
// None when `node` itself has the id; `node` unchanged when nothing below
// matched; else a copy without the matching descendants.
[[nodiscard]] std::optional<TemplateComponent> removeTemplateSubtreeNodeByInstanceId(const TemplateComponent& node,
                                                                                     const std::string& instanceId);

// The request of one placeholder, in memory only: rebuilt from the
// placeholder's props when missing, never saved.
struct AiDocumentGenPayload final {
    AICodeGenerationMode mode = AICodeGenerationMode::create;
    std::string prompt;  // as typed; trimmed when sent
    std::vector<Json> attachments;  // {type, value, label?} objects
    std::optional<std::string> textModel;
    std::optional<std::string> mediaResolution;  // the attachments' resolution, as sent
    std::optional<std::string> currentCode;
    std::optional<JsonMap> currentPropsSchema;
    std::optional<JsonMap> currentProps;
    std::optional<JsonMap> currentSlotsSchema;
    std::optional<Json> currentSlots;  // slot name → list of node JSON
    std::optional<Json> currentSlotsLayout;  // breakpoint → slot layout JSON
    std::optional<JsonMap> previousCustom;  // the replaced node, put back on cancel
    bool operator==(const AiDocumentGenPayload&) const = default;
};

// What a generation run needs of the view that started it.
enum class AiRunNotice { emptyPrompt, applied, mayHaveGoneThrough };  // the last: its answer was lost
struct AiRunContext final {
    // The current store's id; none when no store is selected.
    std::function<std::optional<std::string>()> currentStoreId;
    // Shows the notice while the view is on screen.
    std::function<void(AiRunNotice)> notify;
    // Written to the placeholder when no store is selected.
    std::string storeNotFoundText = "Store not found.";
};

}  // namespace selvo::template_doc
