#pragma once

#include "selvo_deroruda/src/catalogue/product_editor/product_editor_calls.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace selvo::ui {

// The product editor screen: a new product (no id) or an existing one of
// `storeId`. It asks before the router leaves it, except for its own move to
// the edit route after a create. `showAiAssistant` opens the AI assistant
// after the first frame. Its requests go through `calls`.
[[nodiscard]] QWidget* createProductEditor(const QString& storeId, const std::optional<QString>& productId,
                                           bool showAiAssistant, ProductEditorCallsRef calls, QWidget* parent);

}  // namespace selvo::ui
