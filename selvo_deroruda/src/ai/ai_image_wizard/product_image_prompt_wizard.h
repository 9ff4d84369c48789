#pragma once

#include "selvo_deroruda/src/ai/ai_image_wizard/image_wizard_calls.h"
#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_rules.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace selvo::ui {

class RootScope;

// Opens the AI product-image wizard in a panel (720 wide from a 500 wide
// window, a bottom sheet below) whose barrier does not close it. Completes
// with the applied result, or none when the wizard is closed without applying.
QCoro::Task<std::optional<ProductImagePromptWizardResult>> showProductImagePromptWizard(
    QWidget* context, std::optional<QString> photoUrl, QStringList media, QString productId, QString storeId,
    ImageWizardCallsRef calls, std::optional<int> initialSelectedMediaIndex = std::nullopt);

// Plugs the wizard into the product editor's media section of this scope.
void installProductImageWizard(RootScope* scope, ImageWizardCallsRef calls);

}  // namespace selvo::ui
