#pragma once

#include <QString>

class QWidget;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class ImageStudioState;

// The name under which a model shows in the export sheet: its name in the
// image model list, else the id, else "Unknown" in `texts`.
[[nodiscard]] QString exportModelName(const QWidget* context, const ImageStudioState& state, const i18n::Translations& texts);

// The export sheet over the studio: preview, file name (".png" shown after
// it), Share, Download, Copy link, Publish or Unpublish and the model. Each
// tile runs its action and closes the sheet once the action is done. Its
// texts follow the language.
void showStudioExportSheet(ImageStudioState* state, QWidget* context);

}  // namespace selvo::ui
