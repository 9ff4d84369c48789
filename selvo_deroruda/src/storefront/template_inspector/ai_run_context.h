#pragma once

// What an AI placeholder's generation run needs of the view that started it:
// the current store of the stores holder above it, and its snack bars while
// the view is still on screen.

#include "selvo_deroruda/src/storefront/template_doc/ai_placeholder.h"

class QWidget;

namespace selvo::ui {

[[nodiscard]] template_doc::AiRunContext aiRunContextFor(QWidget* view);

}  // namespace selvo::ui
