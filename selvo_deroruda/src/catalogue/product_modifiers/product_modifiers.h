#pragma once

// The product editor's modifiers and integrations panels and its AI tools,
// plugged into the editor through ProductEditorExtensions.

#include "selvo_deroruda/src/catalogue/product_modifiers/product_ai_calls.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_tools_seams.h"

#include <QString>

#include <memory>

class QObject;
class QWidget;

namespace selvo::ui {

class ProductEditorExtensions;
class ProductEditorModel;

// Fills the extensions' modifiers, integrations, AI assistant, body AI and
// field AI entries; `seams` reaches the tools they open, `ai` the AI requests.
void installProductModifiers(ProductEditorExtensions& extensions, std::shared_ptr<ProductToolsSeams> seams,
                             ProductAiCallsRef ai);

void showModifiersPanel(QWidget* context, ProductEditorModel& model, std::shared_ptr<const ProductToolsSeams> seams,
                        ProductAiCallsRef ai);
void showIntegrationsPanel(QWidget* context, ProductEditorModel& model, std::shared_ptr<const ProductToolsSeams> seams);
[[nodiscard]] QString integrationsSummaryOf(const QObject* context, const ProductEditorModel& model);
// "Create with AI" for the body: the AI content dialog, or a placeholder notice.
void showBodyAiDialog(QWidget* context, ProductEditorModel& model, const ProductToolsSeams& seams);

}  // namespace selvo::ui
