#pragma once

#include <QString>

class QWidget;

namespace selvo::ui {

class ImageStudioState;

// The name under which a model shows in the export sheet: its name in the
// image model list, else the id, else "Unknown" ("غير محدد").
[[nodiscard]] QString exportModelName(const QWidget* context, const ImageStudioState& state, bool arabic);

// The export sheet over the studio: preview, file name (".png" shown after
// it), Share, Download, Copy link, Publish or Unpublish and the model. Each
// tile runs its action and closes the sheet once the action is done. Texts
// are Arabic and English pairs.
void showStudioExportSheet(ImageStudioState* state, QWidget* context);

}  // namespace selvo::ui
