// The image editor's requests through the SDK: the one place of the folder
// that reaches the SDK root.
#include "selvo_deroruda/src/catalogue/image_editor/image_editor_calls.h"

#include "selvo/actions/actions.h"
#include "selvo/selvo.h"

namespace selvo::ui::image_editor {

ImageEditorCallsRef sdkImageEditorCalls()
{
    auto calls = std::make_shared<ImageEditorCalls>();
    calls->editImage = [](std::optional<QByteArray> picture, QString prompt, QString storeId,
                          std::optional<QString> aspectRatio) {
        return sv.actions.editOrGenerateSimpleImage(std::move(picture), std::move(prompt), std::move(storeId),
                                                    std::move(aspectRatio));
    };
    return calls;
}

}  // namespace selvo::ui::image_editor
