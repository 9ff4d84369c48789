#pragma once

#include "selvo_deroruda/src/catalogue/image_editor/image_editor_calls.h"
#include "selvo_deroruda/src/kit/core/platform/image_editor.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class QWidget;

namespace selvo::ui {
class Route;
}

namespace selvo::ui::image_editor {

class AiToolbarModel;
class AiImageToolbarWidget;
class ImageEditorPage;

// The "image" action of the editor: asks for a picture and adds it to `editor`.
using PickImageFunction = std::function<void(ImageEditorPage* editor, std::optional<QString> initialPath)>;

// One opening of the editor: the AI toolbar's flags, the prompt, and the
// call's arguments. Lives as long as the editor page.
class ImageEditorSession final : public QObject {
    Q_OBJECT
public:
    ImageEditorSession(ImageEditorPage* page, std::optional<QString> aiAspectRatio, QString storeId,
                       ImageEditorCallsRef calls, QObject* parent = nullptr);

    [[nodiscard]] AiToolbarModel* toolbarModel() const { return m_toolbar; }
    [[nodiscard]] AiImageToolbarWidget* toolbar() const { return m_toolbarWidget; }
    void setToolbar(AiImageToolbarWidget* toolbar) { m_toolbarWidget = toolbar; }

    // Sends the prompt with the current picture; puts the answer in place of the background.
    QCoro::Task<> generateBackgroundImage(ImageEditorPage* editor);

private:
    QPointer<ImageEditorPage> m_page;
    AiToolbarModel* m_toolbar;
    AiImageToolbarWidget* m_toolbarWidget = nullptr;
    std::optional<QString> m_aiAspectRatio;
    QString m_storeId;
    ImageEditorCallsRef m_calls;
};

// Opens the editor over the window of `context` on the picture at `imageUrl`;
// completes when the page closes. Done calls `onImageEdited` once with the
// PNG; closing without done calls nothing. The AI prompt sends through `calls`.
QCoro::Task<> openImageEditor(QWidget* context, QString imageUrl, std::optional<QString> aiAspectRatio,
                              std::function<void(QByteArray)> onImageEdited, PickImageFunction onPickImage,
                              QString storeId, ImageEditorCallsRef calls);

// The same on a picture given as encoded bytes.
QCoro::Task<> openImageEditorOnBytes(QWidget* context, QByteArray bytes, std::optional<QString> aiAspectRatio,
                                     std::function<void(QByteArray)> onImageEdited, PickImageFunction onPickImage,
                                     QString storeId, ImageEditorCallsRef calls);

// Adds the picture at `url` to `editor` as a layer 200 wide, fitted in its box,
// behind the editor's loading dialog.
QCoro::Task<> addImageToEditor(ImageEditorPage* editor, QString url);

// The picker's default "image" action: the media library (folder `folder`),
// the chosen picture added to the editor.
PickImageFunction pickImageFromLibrary(QString folder, MediaPickFunction pick = {});

// The editor behind the kit's seam, registered in the root scope by the application.
class AppImageEditor final : public ImageEditor {
    Q_OBJECT
public:
    explicit AppImageEditor(ImageEditorCallsRef calls, QObject* parent = nullptr)
        : ImageEditor(parent), m_calls(std::move(calls))
    {
    }
    QCoro::Task<std::optional<QByteArray>> edit(QWidget* context, QString url, Options options) override;
    QCoro::Task<std::optional<QByteArray>> editBytes(QWidget* context, QByteArray bytes, Options options) override;

private:
    ImageEditorCallsRef m_calls;
    QCoro::Task<std::optional<QByteArray>> run(QWidget* context, std::variant<QString, QByteArray> source,
                                               Options options);
};

}  // namespace selvo::ui::image_editor
