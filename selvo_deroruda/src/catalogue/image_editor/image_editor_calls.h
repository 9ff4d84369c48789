#pragma once

// The server requests of the image editor, handed in by its opener (the
// application's editor in the root scope); `sdkImageEditorCalls` sends them
// through the SDK.

#include "selvo/actions/action_results.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace selvo::ui::image_editor {

// Each request returns its task; the function object is not needed once it
// has returned.
struct ImageEditorCalls final {
    // The prompt's edit of the picture (a new one without a picture).
    std::function<QCoro::Task<SimpleImageResult>(std::optional<QByteArray> picture, QString prompt, QString storeId,
                                                 std::optional<QString> aspectRatio)>
        editImage;
};

using ImageEditorCallsRef = std::shared_ptr<const ImageEditorCalls>;

[[nodiscard]] ImageEditorCallsRef sdkImageEditorCalls();

}  // namespace selvo::ui::image_editor
