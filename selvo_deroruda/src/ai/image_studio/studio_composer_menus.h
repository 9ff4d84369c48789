#pragma once

#include <QString>

class QMenu;
class QWidget;

namespace selvo::ui {

class ImageStudioState;

// The output settings button's tooltip: "Gemini · " for the dedicated image
// settings, then size " • " resolution when the model has output sizes, else
// the resolution alone.
[[nodiscard]] QString studioOutputSettingsTooltip(ImageStudioState* state, const QWidget* context);

// Fills the output settings menu from the studio's options (fixed English
// rows); each choice goes to the state and its model configuration.
void fillStudioOutputSettingsMenu(QMenu* menu, ImageStudioState* state, const QWidget* context);

}  // namespace selvo::ui
