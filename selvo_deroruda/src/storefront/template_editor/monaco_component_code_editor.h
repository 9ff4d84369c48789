#pragma once

// The component code panel's editor when the program has web views: a
// TypeScript code editor that takes the props declarations once it is up.

#include "selvo_deroruda/src/storefront/template_editor/custom_component_tools.h"

#include <memory>

namespace selvo::code_editor {
struct MonacoEditorOptions;
}

namespace selvo::ui {

[[nodiscard]] std::unique_ptr<ComponentCodeEditor> makeMonacoComponentCodeEditor(QString code, bool dark);
// Its options: JetBrains Mono at 14 with suggestions, validation marks on.
[[nodiscard]] code_editor::MonacoEditorOptions componentCodeEditorOptions();

}  // namespace selvo::ui
