#pragma once

#include "selvo_deroruda/src/shared/media/media_browser_controller.h"
#include "selvo_deroruda/src/shared/media/media_calls.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui {

struct DroppedFile;

// The options a caller hands to the media picker.
struct MediaPickerOptions {
    bool allowCompression = true;
    bool allowMultiSelect = false;
    std::optional<QStringList> allowedFileTypes;  // lower-case extensions; none: any file
    std::optional<double> aspectRatio;            // kept; changes nothing
    std::optional<QString> initialPath;           // the browse tab's start; none: the folder
    std::optional<double> maxHeight;
    std::optional<double> maxWidth;
};

// The state of one open media picker, shared by its two tabs: the selection
// (in selecting order), the files uploaded while it is open, the uploads
// under way and the deletes in flight. `context` is where its chooser, dialogs
// and snack bars open; work still running when the session is gone is dropped.
class MediaPickerSession final : public QObject {
    Q_OBJECT
public:
    struct Upload {
        QString name;
        double fraction = 0;
    };

    MediaPickerSession(QString folder, MediaPickerOptions options, QWidget* context);
    ~MediaPickerSession() override;

    [[nodiscard]] const QString& folder() const { return m_folder; }
    [[nodiscard]] const MediaPickerOptions& options() const { return m_options; }
    [[nodiscard]] QString browseStartPath() const { return m_options.initialPath.value_or(m_folder); }
    [[nodiscard]] const FileSelection& selection() const { return m_selection; }
    [[nodiscard]] const std::vector<FileObject>& uploadedFiles() const { return m_uploaded; }
    // Uploads under way, keyed per upload in starting order.
    [[nodiscard]] const std::map<int, Upload>& uploadProgress() const { return m_progress; }
    // True while any upload run is active (runs are counted, so one ending
    // does not clear another).
    [[nodiscard]] bool isUploading() const { return m_runs > 0; }
    [[nodiscard]] bool isDeleting(const FileObject& file) const
    {
        return m_deleting.contains(QString::fromStdString(file.path));
    }
    [[nodiscard]] bool isSelected(const FileObject& file) const;

    // What Save hands back: the selection without files of a type not allowed.
    [[nodiscard]] std::vector<FileObject> result() const;
    [[nodiscard]] bool canSave() const { return !result().empty(); }

    // The browser's selection after a change made there.
    void handleFilesSelected(const std::vector<FileObject>& files);
    void toggleFileSelection(const FileObject& file);

    // Chooses local files and uploads them one after the other.
    QCoro::Task<> chooseAndUpload();
    // Uploads dropped files side by side, as "dropped_image_<ms>.<ext>".
    QCoro::Task<> uploadDropped(std::vector<DroppedFile> files);
    // Asks, then deletes an uploaded file.
    QCoro::Task<> deleteFile(FileObject file);
    // Opens an uploaded picture in the image editor and saves the result as a
    // copy or in place of the original.
    QCoro::Task<> editImage(FileObject file);
    // Opens the file's public address in the browser.
    void preview(const FileObject& file);

signals:
    void changed();

private:
    // The calls of the scope the picker shows in.
    [[nodiscard]] MediaCallsRef calls() const { return mediaCallsOf(m_context); }
    // One upload with the picker's common parameters; the stored record.
    QCoro::Task<FileObject> uploadOne(int id, QString name, QByteArray bytes);
    int addProgress(const QString& name);
    void dropProgress(int id);
    void select(const FileObject& file);
    void showFailure(const Wording& text);
    QCoro::Task<> uploadDroppedOne(QString name, QByteArray bytes);

    QString m_folder;
    MediaPickerOptions m_options;
    QPointer<QWidget> m_context;
    FileSelection m_selection = std::make_shared<std::vector<FileObject>>();
    std::vector<FileObject> m_uploaded;
    std::map<int, Upload> m_progress;
    int m_nextId = 1;
    int m_runs = 0;
    QSet<QString> m_deleting;
};

}  // namespace selvo::ui
