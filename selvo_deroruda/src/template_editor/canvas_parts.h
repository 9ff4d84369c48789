#pragma once

// What the canvas's children areas, slot blocks and root tiles share: the
// card fields of a node and a bare column.

#include "selvo_deroruda/src/template_editor/canvas_children.h"
#include "selvo_deroruda/src/template_editor/component_card.h"

class QVBoxLayout;

namespace selvo::ui::canvas {

inline constexpr std::string_view kAiPlaceholderType = "selvo_ai_placeholder";

// A column layout on `owner` without margins.
QVBoxLayout* bareColumn(QWidget* owner, int spacing = 0);

// The fields every node's card shares: name, title, picture, selection.
[[nodiscard]] ComponentCardFields baseCardFields(const CanvasContext& context, const template_doc::TemplateComponent& node,
                                                 bool selected, bool compact);

// The key a tile is found again by: the instance id, else `fallback`.
[[nodiscard]] std::string tileKey(const template_doc::TemplateComponent& node, const std::string& fallback);

}  // namespace selvo::ui::canvas
