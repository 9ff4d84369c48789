#include "selvo_deroruda/src/catalogue/image_editor/open_image_editor.h"

#include "selvo/actions/action_results.h"
#include "selvo/files/file_object.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_canvas.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_chrome.h"
#include "selvo_deroruda/src/catalogue/image_editor/editor_page.h"
#include "selvo_deroruda/src/catalogue/image_editor/picture_loading.h"
#include "selvo_deroruda/src/catalogue/image_editor/sticker_picker.h"
#include "selvo_deroruda/src/kit/widgets/gone_through.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcImageEditor, "selvo.imageEditor")

namespace selvo::ui::image_editor {

namespace {

// The editor's page over the whole window; it slides up and fades in.
class FullPageRoute final : public Route {
public:
    FullPageRoute(Options options, QWidget* content) : Route(options, content) {}

protected:
    void layoutContent(const QRect& windowRect, double t) override
    {
        content()->setGeometry(windowRect.translated(0, int((1.0 - t) * 40)));
    }
};

// Sizes given in screen pixels (stickers, emoji, added pictures) become picture pixels.
Layer inPictureUnits(Layer layer, double units)
{
    std::visit(
        [units](auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, PictureContent>) {
                c.size *= units;
                c.cornerRadius *= units;
            } else if constexpr (std::is_same_v<T, EmojiContent> || std::is_same_v<T, TextContent>) {
                c.fontSize *= units;
            }
        },
        layer.content);
    return layer;
}

// The server's own reason as written, else ours in the language shown.
Wording failureText(const selvo::SimpleImageResult& result)
{
    if (std::optional<QString> words = actionServerWords(result.message))
        return *std::move(words);
    return actionFailureWording(result.error, [](const i18n::Translations& t) {
        return t.app().media().imageEditor().couldNotEditImage();
    });
}

}  // namespace

ImageEditorSession::ImageEditorSession(ImageEditorPage* page, std::optional<QString> aiAspectRatio, QString storeId,
                                       ImageEditorCallsRef calls, QObject* parent)
    : QObject(parent), m_page(page), m_toolbar(new AiToolbarModel(this)), m_aiAspectRatio(std::move(aiAspectRatio)),
      m_storeId(std::move(storeId)), m_calls(std::move(calls))
{
}

QCoro::Task<> ImageEditorSession::generateBackgroundImage(ImageEditorPage* editor)
{
    if (!m_toolbarWidget || m_toolbar->isGenerating() || !editor)
        co_return;
    QLineEdit* field = m_toolbarWidget->promptField();
    const QString prompt = field->text().trimmed();
    if (prompt.isEmpty())
        co_return;
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    m_toolbar->setGenerating(true);
    QPointer<ImageEditorSession> guard(this);
    QPointer<ImageEditorPage> page(editor);
    std::optional<Wording> failure;
    bool lost = false;  // the edit may have been made (and charged): told so, never as a failure
    try {
        const QByteArray bytes = editor->captureEditorImage();
        const QString storeId = m_storeId;
        const std::optional<QString> aspect = m_aiAspectRatio;
        std::optional<QByteArray> picture(bytes);
        auto call = m_calls->editImage(std::move(picture), prompt, storeId, aspect);
        const selvo::SimpleImageResult result = co_await std::move(call);
        if (!guard || !page)
            co_return;
        if (result.success && result.imageUrl && !result.imageUrl->empty()) {
            const QString imageUrl = QString::fromStdString(*result.imageUrl);
            auto load = loadNetworkPicture(page, imageUrl);
            const QImage answer = co_await std::move(load);
            if (!guard || !page)
                co_return;
            page->model()->replaceBackground(answer);
        } else if (answerLost(result.failure)) {
            lost = true;
        } else {
            failure = failureText(result);
        }
    } catch (const std::exception& e) {
        qCWarning(lcImageEditor).noquote() << "Error editing image: " + QString::fromUtf8(e.what());
        failure = failureWording(std::current_exception());
    }
    if (!guard || !page || !m_toolbarWidget)
        co_return;
    // a refused, failed or lost edit keeps the prompt for another try
    if (!failure && !lost)
        field->clear();
    m_toolbar->setGenerating(false);
    field->setFocus(Qt::OtherFocusReason);
    if (lost)
        showMayHaveGoneThrough(page);
    else if (failure)
        showErrorSnackBar(page, *failure);
}

QCoro::Task<> addImageToEditor(ImageEditorPage* editor, QString url)
{
    QPointer<ImageEditorPage> page(editor);
    editor->showLoadingDialog();
    std::optional<Wording> failure;
    try {
        QImage image = co_await loadNetworkPicture(editor, url);
        if (page) {
            const QSizeF box(200, 200 * double(image.height()) / std::max(1, image.width()));
            Layer layer{.content = PictureContent{.image = std::move(image), .url = url, .size = box, .fit = true}};
            page->addLayerAtCentre(inPictureUnits(std::move(layer), page->pictureUnitsPerPixel()));
        }
    } catch (const std::exception& e) {
        qCWarning(lcImageEditor).noquote() << "Failed to load image as sticker: " + QString::fromUtf8(e.what());
        failure = failureWording(std::current_exception());
    }
    if (!page)
        co_return;
    page->hideLoadingDialog();
    if (failure) {
        showErrorSnackBar(page, [why = *failure](const i18n::Translations& t) {
            return t.app().media().imageEditor().couldNotAddImage(why.in(t));
        });
    }
}

PickImageFunction pickImageFromLibrary(QString folder, MediaPickFunction pick)
{
    if (!pick)
        pick = pickFromMediaLibrary;
    return [folder, pick](ImageEditorPage* editor, std::optional<QString> initialPath) {
        auto run = [](QPointer<ImageEditorPage> page, QString folder, MediaPickFunction pick,
                      std::optional<QString> initialPath) -> QCoro::Task<> {
            MediaPickRequest request;
            request.folder = folder;
            request.initialPath = initialPath.value_or(folder);
            request.allowedFileTypes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("gif"), QStringLiteral("webp")};
            std::optional<std::vector<PickedStoredFile>> chosen;
            try {
                chosen = co_await pick(page, request);
            } catch (const std::exception&) {
                if (page)
                    showErrorSnackBar(page, [why = failureWording(std::current_exception())](const i18n::Translations& t) {
                        return t.app().media().imageField().couldNotChooseImage(why.in(t));
                    });
                co_return;
            }
            if (!page || !chosen || chosen->empty())
                co_return;
            FileObject file;
            file.path = chosen->front().path.toStdString();
            co_await addImageToEditor(page, QString::fromStdString(file.url()));
        };
        run(editor, folder, pick, std::move(initialPath));
    };
}

namespace {

using SourceLoader = std::function<QCoro::Task<QImage>(QPointer<ImageEditorPage>)>;

QCoro::Task<> openEditorPage(QWidget* context, SourceLoader loadSource, std::optional<QString> aiAspectRatio,
                             std::function<void(QByteArray)> onImageEdited, PickImageFunction onPickImage,
                             QString storeId, ImageEditorCallsRef calls)
{
    OverlayHost* host = OverlayHost::rootOf(context);
    if (!host)
        host = OverlayHost::of(context);
    if (!host)
        throw std::runtime_error("The image editor needs a window");
    auto* page = new ImageEditorPage(EditorConfig{});
    auto* session = new ImageEditorSession(page, std::move(aiAspectRatio), std::move(storeId), std::move(calls), page);
    QPointer<ImageEditorPage> pageGuard(page);

    auto* actions = new CustomFrostedGlassActionBar(
        page,
        [page] {
            // stickers: the page closes with a layer, which the editor adds
            auto run = [](QPointer<ImageEditorPage> editor) -> QCoro::Task<> {
                MediaPickFunction pick = pickFromMediaLibrary;
                auto opening = openStickerPage(editor, std::move(pick));
                std::optional<Layer> layer = co_await std::move(opening);
                if (!editor || !layer)
                    co_return;
                if (!layer->isPicture())
                    layer->transform.scale = 5;
                editor->addLayerAtCentre(inPictureUnits(std::move(*layer), editor->pictureUnitsPerPixel()));
            };
            run(page);
        },
        [page, onPickImage] {
            if (onPickImage)
                onPickImage(page, std::nullopt);
        },
        page);
    auto* toolbar = new AiImageToolbarWidget(session->toolbarModel(), [session, page] {
        session->generateBackgroundImage(page);
    }, page);
    session->setToolbar(toolbar);
    page->setMainLayers({actions, toolbar});
    // the prompt gives way to tool pages and layer drags with a 220 ms cross-fade
    auto* fade = new Animation(RootScope::clockOf(context), milliseconds(220), Curve::linear, toolbar);
    auto* opacity = new QGraphicsOpacityEffect(toolbar);
    toolbar->setGraphicsEffect(opacity);
    fade->setRaw(1);
    QObject::connect(fade, &Animation::changed, opacity, [fade, opacity] { opacity->setOpacity(fade->value()); });
    QObject::connect(fade, &Animation::dismissed, toolbar, [toolbar] { toolbar->hide(); });
    auto placeToolbar = [page, toolbar, actions, fade] {
        toolbar->placeIn(page->rect());
        const bool show = !page->isToolOpen() && !page->isLayerInteracting();
        actions->setVisible(show);
        if (show) {
            toolbar->show();
            toolbar->raise();
            if (fade->raw() < 1 && !(fade->isRunning() && fade->isForward()))
                fade->forward();
        } else if (!toolbar->isHidden() && !(fade->isRunning() && !fade->isForward())) {
            if (fade->raw() > 0)
                fade->reverse();
            else
                toolbar->hide();
        }
    };
    QObject::connect(page, &ImageEditorPage::changed, toolbar, placeToolbar);
    struct ResizeWatch final : QObject {
        std::function<void()> onResize;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Resize)
                onResize();
            return false;
        }
    };
    auto* watch = new ResizeWatch;
    watch->setParent(page);
    watch->onResize = placeToolbar;
    page->installEventFilter(watch);

    Route::Options options;
    options.barrierColor = QColor(0, 0, 0, 255);
    options.barrierDismissible = false;
    options.escapeDismisses = false;
    auto* route = new FullPageRoute(options, page);
    QPointer<Route> routeGuard(route);
    QObject::connect(page, &ImageEditorPage::done, page, [routeGuard, onImageEdited](const QByteArray& png) {
        if (onImageEdited)
            onImageEdited(png);
        if (routeGuard && !routeGuard->isCompleted())
            routeGuard->close(true);
    });
    QObject::connect(page, &ImageEditorPage::closed, page, [routeGuard] {
        if (routeGuard && !routeGuard->isCompleted())
            routeGuard->dismiss();
    });
    route->open(host);
    page->setFocus();
    placeToolbar();
    auto result = route->result<bool>();

    // the source picture loads while the page is shown
    auto load = [](QPointer<ImageEditorPage> editor, SourceLoader loader) -> QCoro::Task<> {
        std::optional<QString> failure;
        try {
            auto loading = loader(editor);
            QImage image = co_await std::move(loading);
            if (editor)
                editor->setSourceImage(std::move(image));
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (editor && failure) {
            qCWarning(lcImageEditor).noquote() << "Failed to load the image: " + *failure;
            editor->setLoadFailed(*failure);
        }
    };
    load(pageGuard, std::move(loadSource));
    co_await result;
}

}  // namespace

QCoro::Task<> openImageEditor(QWidget* context, QString imageUrl, std::optional<QString> aiAspectRatio,
                              std::function<void(QByteArray)> onImageEdited, PickImageFunction onPickImage,
                              QString storeId, ImageEditorCallsRef calls)
{
    SourceLoader loader = [imageUrl](QPointer<ImageEditorPage> editor) -> QCoro::Task<QImage> {
        auto loading = loadNetworkPicture(editor, imageUrl);
        QImage image = co_await std::move(loading);
        co_return image;
    };
    auto opening = openEditorPage(context, std::move(loader), std::move(aiAspectRatio), std::move(onImageEdited),
                                  std::move(onPickImage), std::move(storeId), std::move(calls));
    co_await std::move(opening);
}

QCoro::Task<> openImageEditorOnBytes(QWidget* context, QByteArray bytes, std::optional<QString> aiAspectRatio,
                                     std::function<void(QByteArray)> onImageEdited, PickImageFunction onPickImage,
                                     QString storeId, ImageEditorCallsRef calls)
{
    SourceLoader loader = [bytes](QPointer<ImageEditorPage>) -> QCoro::Task<QImage> {
        QImage image = QImage::fromData(bytes);
        if (image.isNull())
            throw std::runtime_error("The picture could not be read");
        co_return image;
    };
    auto opening = openEditorPage(context, std::move(loader), std::move(aiAspectRatio), std::move(onImageEdited),
                                  std::move(onPickImage), std::move(storeId), std::move(calls));
    co_await std::move(opening);
}

QCoro::Task<std::optional<QByteArray>> AppImageEditor::edit(QWidget* context, QString url, Options options)
{
    auto running = run(context, std::variant<QString, QByteArray>(std::move(url)), std::move(options));
    std::optional<QByteArray> result = co_await std::move(running);
    co_return result;
}

QCoro::Task<std::optional<QByteArray>> AppImageEditor::editBytes(QWidget* context, QByteArray bytes, Options options)
{
    auto running = run(context, std::variant<QString, QByteArray>(std::move(bytes)), std::move(options));
    std::optional<QByteArray> result = co_await std::move(running);
    co_return result;
}

QCoro::Task<std::optional<QByteArray>> AppImageEditor::run(QWidget* context, std::variant<QString, QByteArray> source,
                                                           Options options)
{
    auto edited = std::make_shared<std::optional<QByteArray>>();
    PickImageFunction pick = pickImageFromLibrary(QStringLiteral("uploads"));
    if (options.pickImage) {
        auto chooser = options.pickImage;
        pick = [chooser](ImageEditorPage* editor, std::optional<QString> initialPath) {
            auto choose = [](QPointer<ImageEditorPage> page, decltype(chooser) chooseImage,
                             std::optional<QString> initialPath) -> QCoro::Task<> {
                const std::optional<QString> chosen = co_await chooseImage(page, std::move(initialPath));
                if (page && chosen)
                    co_await addImageToEditor(page, *chosen);
            };
            choose(editor, chooser, std::move(initialPath));
        };
    }
    std::function<void(QByteArray)> onEdited = [edited](QByteArray png) { *edited = std::move(png); };
    if (auto* url = std::get_if<QString>(&source)) {
        auto opening = openImageEditor(context, *url, options.aiAspectRatio, std::move(onEdited), std::move(pick),
                                       options.storeId, m_calls);
        co_await std::move(opening);
    } else {
        auto opening = openImageEditorOnBytes(context, std::get<QByteArray>(source), options.aiAspectRatio,
                                              std::move(onEdited), std::move(pick), options.storeId, m_calls);
        co_await std::move(opening);
    }
    std::optional<QByteArray> result = *edited;
    co_return result;
}

}  // namespace selvo::ui::image_editor
