#pragma once

// The kind of template node the canvas lays its generated widget over
// (canvas_items.cpp, canvas_queries.cpp).

#include "selvo_deroruda/src/storefront/template_doc/template_component.h"

#include <string_view>

namespace selvo::ui::canvas {

inline constexpr std::string_view kPlaceholderType = "selvo_ai_placeholder";

[[nodiscard]] inline bool isPlaceholder(const template_doc::TemplateComponent& node)
{
    return node.type == kPlaceholderType;
}

}  // namespace selvo::ui::canvas
