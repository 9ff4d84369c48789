#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace selvo::ui {

class FieldWork;
class UploaderCubit;
class UploadZone;

struct ImageFieldOptions {
    std::optional<QString> initialUrl;  // the image the owner already has
    std::optional<QString> folder;      // storage folder of drops and of the media picker; "uploads" when absent
    std::optional<int> maxWidth;        // target size of uploads; also bounds the picture in the card
    std::optional<int> maxHeight;
    bool allowCompression = true;
    int quality = 80;                   // compression quality for dropped files
    double aspectRatio = 1;             // width / height of the idle, uploading and error cards
    std::optional<QString> aiAspectRatio;  // for the image editor's AI generation ("1:1", "21:9")
};

// What the media picker is asked for and what it hands back (one chosen
// stored file by its listed name and storage path).
struct MediaPickRequest {
    QString folder;
    QString initialPath;
    bool allowMultiSelect = false;
    std::optional<double> aspectRatio;
    std::optional<double> maxWidth;
    std::optional<double> maxHeight;
    bool allowCompression = true;
    QStringList allowedFileTypes;
};
struct PickedStoredFile {
    QString name;
    QString path;
};
// Opens the media picker above `context`; nothing when the user cancelled.
using MediaPickFunction =
    std::function<QCoro::Task<std::optional<std::vector<PickedStoredFile>>>(QWidget* context, MediaPickRequest request)>;
// The media library's own picker (showMediaPicker), the default of every MediaPickFunction.
QCoro::Task<std::optional<std::vector<PickedStoredFile>>> pickFromMediaLibrary(QWidget* context, MediaPickRequest request);

// The form field holding one image by its URL: the uploader's cards over its
// own UploaderCubit. `uploaded` carries the first URL of each new image the user
// chose or stored; `removed` fires when the user removed the image or
// cancelled a fresh upload. Giving up the upload of an edited picture returns
// to the picture before, with neither signal. While a picture is on its way
// (an edit or a drop being stored) `isUploading` holds and the forms around
// wait for it on Save (its FieldWork); `uploadEnded` follows, after `uploaded`.
class ImagePickerAndUploader final : public QWidget {
    Q_OBJECT
public:
    explicit ImagePickerAndUploader(ImageFieldOptions options, QWidget* parent = nullptr);
    ~ImagePickerAndUploader() override;

    // The media picker used by "choose" and "replace" (the media library's by
    // default); with none the field asks the file chooser and stores the image
    // through the storage upload.
    void setMediaPicker(MediaPickFunction picker);

    [[nodiscard]] UploaderCubit* cubit() const { return m_cubit; }
    [[nodiscard]] const ImageFieldOptions& options() const { return m_options; }
    [[nodiscard]] QWidget* card() const { return m_card; }
    [[nodiscard]] UploadZone* dropZone() const { return m_zone; }

    // The user's actions, as the cards call them.
    void chooseImage();
    void editImage();

    // A picture is being stored (through the cards or dropped).
    [[nodiscard]] bool isUploading() const;

signals:
    void uploaded(const QString& url);
    void removed();
    // The upload under way ended: `failure` is its message, empty when the
    // picture was stored or the upload given up.
    void uploadEnded(const QString& failure);

private:
    QCoro::Task<> selectFromLibrary();
    QCoro::Task<> openEditor(QString url);
    void showCard();
    void onStateChanged();
    void cancelUpload();
    void dismissError();
    void makeDropZone();
    // Ends the field's work once neither the cards nor the drop zone upload.
    void uploadStopped(const QString& failure);

    ImageFieldOptions m_options;
    UploaderCubit* m_cubit = nullptr;
    UploadZone* m_zone = nullptr;
    QWidget* m_cards = nullptr;  // holds the current card, inside the drop zone
    QPointer<QWidget> m_card;
    MediaPickFunction m_picker;
    struct EditRun;
    std::unique_ptr<EditRun> m_edit;  // the picture before an edit being uploaded
    bool m_quiet = false;             // a state put back: no reaction
    FieldWork* m_work = nullptr;      // what a form's Save waits for
    bool m_cardsUploading = false;    // the cubit stores a chosen or edited picture
    bool m_dropUploading = false;     // the drop zone stores a dropped picture
    quint64 m_shownChanges = 0;       // the pictures the field took
    quint64 m_dropShownChanges = 0;   // m_shownChanges when the latest drop came
    QString m_failure;                // the first failure of the uploads under way
};

}  // namespace selvo::ui
