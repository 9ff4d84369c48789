#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"

#include "selvo/files/file_object.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/platform/image_editor.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "selvo_deroruda/src/shared/media/uploader.h"
#include "selvo_deroruda/src/shared/media/uploader_cards.h"
#include "selvo_deroruda/src/shared/media/uploader_cubit.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/cross_fade.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcImageField, "selvo.media.imageField")

namespace selvo::ui {

namespace {

// What the field asks of the media picker; `initialPath` none: the field's folder.
MediaPickRequest fieldPickRequest(const ImageFieldOptions& options, std::optional<QString> initialPath)
{
    MediaPickRequest request;
    request.folder = options.folder.value_or(QStringLiteral("uploads"));
    request.initialPath = initialPath.value_or(request.folder);
    if (options.aspectRatio != 0)
        request.aspectRatio = options.aspectRatio;
    if (options.maxWidth)
        request.maxWidth = double(*options.maxWidth);
    if (options.maxHeight)
        request.maxHeight = double(*options.maxHeight);
    request.allowCompression = options.allowCompression;
    request.allowedFileTypes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                QStringLiteral("gif"), QStringLiteral("webp")};
    return request;
}

// A failed pick: "Could not choose the image: " and the failure's wording, both read when shown.
Wording couldNotChoose(const std::exception_ptr& failure)
{
    return [why = failureWording(failure)](const i18n::Translations& t) {
        return t.app().media().imageField().couldNotChooseImage(why.in(t));
    };
}

}  // namespace

QCoro::Task<std::optional<std::vector<PickedStoredFile>>> pickFromMediaLibrary(QWidget* context, MediaPickRequest request)
{
    MediaPickerOptions options;
    options.allowCompression = request.allowCompression;
    options.allowMultiSelect = request.allowMultiSelect;
    options.allowedFileTypes = request.allowedFileTypes;
    options.aspectRatio = request.aspectRatio;
    options.initialPath = request.initialPath;
    options.maxHeight = request.maxHeight;
    options.maxWidth = request.maxWidth;
    const std::optional<std::vector<FileObject>> chosen =
        co_await showMediaPicker(context, request.folder, std::move(options));
    if (!chosen)
        co_return std::nullopt;
    std::vector<PickedStoredFile> files;
    for (const FileObject& file : *chosen)
        files.push_back(PickedStoredFile{QString::fromStdString(file.name), QString::fromStdString(file.path)});
    co_return files;
}

// The uploaded state an edit started from, kept while its upload runs or failed.
struct ImagePickerAndUploader::EditRun {
    UploaderState previous;
};

ImagePickerAndUploader::ImagePickerAndUploader(ImageFieldOptions options, QWidget* parent)
    : QWidget(parent),
      m_options(std::move(options)),
      m_cubit(new UploaderCubit(this)),
      m_picker(pickFromMediaLibrary),
      m_work(new FieldWork(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    makeDropZone();
    // The owner's image: shown at once, before anything listens.
    if (m_options.initialUrl && !m_options.initialUrl->isEmpty())
        m_cubit->setUploaded({*m_options.initialUrl});
    connect(m_cubit, &UploaderCubit::stateChanged, this, &ImagePickerAndUploader::onStateChanged);
    showCard();
}

ImagePickerAndUploader::~ImagePickerAndUploader() = default;

void ImagePickerAndUploader::makeDropZone()
{
    m_cards = new QWidget;
    auto* cardsLayout = new QVBoxLayout(m_cards);
    cardsLayout->setContentsMargins(0, 0, 0, 0);
    UploadZoneOptions zone;
    zone.autoUpload = true;
    zone.allowedMimeTypes = {QStringLiteral("image/png"), QStringLiteral("image/jpeg"), QStringLiteral("image/gif"),
                             QStringLiteral("image/webp")};
    zone.width = m_options.maxWidth;
    zone.height = m_options.maxHeight;
    zone.compress = m_options.allowCompression;
    zone.quality = m_options.quality;
    zone.folder = m_options.folder.value_or(QStringLiteral("uploads"));
    m_zone = new UploadZone(m_cards, zone, this);
    m_zone->overlayBuilder = [this](QWidget* parent, bool dragging) -> QWidget* {
        auto* box = new QLabel(parent);
        if (!dragging)
            return box;
        const auto& colors = RootScope::themeOf(this).colors;
        QColor tint = colors.primaryContainer.isValid() ? colors.primaryContainer : colors.primary;
        tint.setAlphaF(0.5f);
        box->setAlignment(Qt::AlignCenter);
        box->setWordWrap(true);
        box->setText(storesTexts(this).app().media().browser().dragAndDropFilesHere());
        box->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(tint.name(QColor::HexArgb)));
        return box;
    };
    QPointer<ImagePickerAndUploader> guard(this);
    // The zone stores what was dropped right after handing it here.
    m_zone->onFilesDropped = [guard](std::vector<DroppedFile>) -> QCoro::Task<> {
        if (guard) {
            guard->m_dropShownChanges = guard->m_shownChanges;
            guard->m_dropUploading = true;
            guard->m_work->start();
        }
        co_return;
    };
    m_zone->onUploaded = [guard](QStringList urls) -> QCoro::Task<> {
        // A picture chosen, removed or edited meanwhile is newer than the dropped one.
        if (guard && !urls.isEmpty() && guard->m_shownChanges == guard->m_dropShownChanges) {
            guard->m_edit.reset();
            guard->m_cubit->setUploaded({urls.first()});
        }
        if (guard) {
            guard->m_dropUploading = false;
            guard->uploadStopped({});
        }
        co_return;
    };
    connect(m_zone, &UploadZone::uploadFailed, this, [this](const QString& message) {
        showErrorSnackBar(this, message);
        m_dropUploading = false;
        uploadStopped(message);
    });
    layout()->addWidget(m_zone);
}

void ImagePickerAndUploader::setMediaPicker(MediaPickFunction picker)
{
    m_picker = std::move(picker);
}

void ImagePickerAndUploader::showCard()
{
    QPointer<QWidget> previous = m_card;
    const double aspect = m_options.aspectRatio > 0 ? m_options.aspectRatio : 1.0;
    const UploaderState& state = m_cubit->state();
    auto pick = [this] { chooseImage(); };
    QWidget* card = nullptr;
    if (std::holds_alternative<UploaderInitialState>(state)) {
        card = buildIdleCard(m_cards, pick, aspect);
    } else if (const auto* uploading = std::get_if<UploaderUploadingState>(&state)) {
        card = buildUploadingCard(m_cards, [this] { cancelUpload(); }, *uploading, aspect);
    } else if (const auto* uploaded = std::get_if<UploaderUploadedState>(&state)) {
        auto remove = [this] {
            m_edit.reset();
            m_cubit->remove();
        };
        card = buildUploadedCard(m_cards, m_options.maxHeight, m_options.maxWidth, remove, [this] { editImage(); },
                                 pick, *uploaded);
    } else {
        card = buildErrorCard(m_cards, [this] { dismissError(); }, pick, std::get<UploaderErrorState>(state), aspect);
    }
    // A picture of a fixed height (a wide logo) sits at the top of a taller field, under its title.
    const bool fixedHeight = card->minimumHeight() == card->maximumHeight();
    static_cast<QVBoxLayout*>(m_cards->layout())->addWidget(card, 0, fixedHeight ? Qt::AlignTop : Qt::Alignment());
    card->show();
    crossFade(previous, card, RootScope::clockOf(this), std::chrono::milliseconds(280));
    m_card = card;
}

bool ImagePickerAndUploader::isUploading() const
{
    return m_cubit->isUploading() || m_dropUploading;
}

void ImagePickerAndUploader::uploadStopped(const QString& failure)
{
    if (m_failure.isEmpty())
        m_failure = failure;
    if (isUploading())
        return;
    const QString failed = std::exchange(m_failure, QString());
    QPointer<ImagePickerAndUploader> guard(this);
    emit uploadEnded(failed);
    if (guard)
        m_work->end(failed);
}

void ImagePickerAndUploader::onStateChanged()
{
    ++m_shownChanges;
    showCard();
    const UploaderState state = m_cubit->state();
    const bool wasUploading = std::exchange(m_cardsUploading, m_cubit->isUploading());
    if (m_cardsUploading)
        m_work->start();
    QPointer<ImagePickerAndUploader> guard(this);
    if (m_quiet) {
        // a state put back: no reaction
    } else if (const auto* stored = std::get_if<UploaderUploadedState>(&state)) {
        m_edit.reset();
        if (!stored->urls.isEmpty()) {
            noteChosenIn(this);
            emit uploaded(stored->urls.first());
        }
        if (guard)
            showSuccessSnackBar(this, [](const i18n::Translations& t) { return t.app().media().imageField().uploadedSuccessfully(); });
    } else if (const auto* error = std::get_if<UploaderErrorState>(&state)) {
        showErrorSnackBar(this, error->message);
    } else if (std::holds_alternative<UploaderInitialState>(state)) {
        // A removal: the idle card shows it, no bar.
        noteChosenIn(this, m_options.initialUrl.has_value() && !m_options.initialUrl->isEmpty());
        emit removed();
    }
    // After `uploaded`: a form waiting for the picture sends its address.
    if (guard && wasUploading && !m_cardsUploading) {
        const auto* error = std::get_if<UploaderErrorState>(&state);
        uploadStopped(error ? error->message.in(RootScope::translationsOf(this)) : QString());
    }
}

void ImagePickerAndUploader::cancelUpload()
{
    if (!m_edit) {
        QPointer<ImagePickerAndUploader> guard(this);
        m_cubit->cancel();
        if (guard)
            showWarningSnackBar(this, [](const i18n::Translations& t) { return t.app().media().imageField().uploadCancelled(); });
        return;
    }
    // Giving up an edit keeps the picture it started from.
    const auto edit = std::move(m_edit);
    m_quiet = true;
    m_cubit->restore(edit->previous);
    m_quiet = false;
}

void ImagePickerAndUploader::dismissError()
{
    if (m_edit)
        cancelUpload();
    else
        m_cubit->remove();
}

void ImagePickerAndUploader::chooseImage()
{
    selectFromLibrary();
}

void ImagePickerAndUploader::editImage()
{
    const auto* uploaded = std::get_if<UploaderUploadedState>(&m_cubit->state());
    if (uploaded && !uploaded->urls.isEmpty())
        openEditor(uploaded->urls.first());
}

QCoro::Task<> ImagePickerAndUploader::selectFromLibrary()
{
    QPointer<ImagePickerAndUploader> guard(this);
    if (!m_picker) {
        // No media picker here: a local image stored through the storage upload.
        if (!m_cubit->isUploading()) {
            m_edit.reset();
            co_await m_cubit->upload(this);
        }
        co_return;
    }
    const MediaPickRequest request = fieldPickRequest(m_options, std::nullopt);
    const MediaPickFunction picker = m_picker;
    std::optional<std::vector<PickedStoredFile>> chosen;
    std::exception_ptr failure;
    try {
        chosen = co_await picker(this, std::move(request));
    } catch (const std::exception& e) {
        qCWarning(lcImageField) << "Media picker failed:" << e.what();
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        showErrorSnackBar(this, couldNotChoose(failure));
        co_return;
    }
    if (!chosen || chosen->empty())
        co_return;
    FileObject file;
    file.name = chosen->front().name.toStdString();
    file.path = chosen->front().path.toStdString();
    if (!file.isImage()) {
        showWarningSnackBar(this, [](const i18n::Translations& t) { return t.app().media().imageField().fileIsNotImage(); });
        co_return;
    }
    m_edit.reset();
    m_cubit->setUploaded({QString::fromStdString(file.url())});
}

QCoro::Task<> ImagePickerAndUploader::openEditor(QString url)
{
    QPointer<ImagePickerAndUploader> guard(this);
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    if (!stores || !stores->state().store) {
        showErrorSnackBar(this, [](const i18n::Translations& t) { return t.app().media().browser().storeNotFound(); });
        co_return;
    }
    ImageEditor::Options options;
    options.aiAspectRatio = m_options.aiAspectRatio;
    options.storeId = QString::fromStdString(stores->state().store->id);
    // the editor's "choose an image" goes through this field's picker and folder
    options.pickImage = [picker = m_picker, opts = m_options](QWidget* editor, std::optional<QString> initialPath)
        -> QCoro::Task<std::optional<QString>> {
        if (!picker)
            co_return std::nullopt;
        // The editor may close while its picker is open.
        const QPointer<QWidget> shown(editor);
        const MediaPickRequest request = fieldPickRequest(opts, std::move(initialPath));
        std::optional<std::vector<PickedStoredFile>> chosen;
        try {
            chosen = co_await picker(editor, request);
        } catch (const std::exception& e) {
            qCWarning(lcImageField).noquote() << "Media picker failed: " + QString::fromUtf8(e.what());
            if (shown)
                showErrorSnackBar(shown, couldNotChoose(std::current_exception()));
            co_return std::nullopt;
        }
        if (!chosen || chosen->empty())
            co_return std::nullopt;
        FileObject file;
        file.path = chosen->front().path.toStdString();
        co_return QString::fromStdString(file.url());
    };
    const UploaderState before = m_cubit->state();
    std::optional<QByteArray> edited;
    std::exception_ptr failure;
    try {
        edited = co_await ImageEditor::of(this)->edit(this, url, options);
    } catch (const std::exception& e) {
        qCWarning(lcImageField) << "Image editor failed:" << e.what();
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        showErrorSnackBar(this, failureWording(failure));
        co_return;
    }
    if (!edited || m_cubit->isUploading())
        co_return;
    m_edit = std::make_unique<EditRun>(EditRun{before});
    co_await m_cubit->uploadImageByte(std::move(*edited));
}

}  // namespace selvo::ui
