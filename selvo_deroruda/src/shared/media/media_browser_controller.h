#pragma once

#include "selvo/core/cancel_token.h"
#include "selvo/files/file_object.h"
#include "selvo_deroruda/src/shared/media/media_calls.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui {

class Clock;

// A selection shared by its owner (the media picker) and a browser controller.
using FileSelection = std::shared_ptr<std::vector<FileObject>>;

// The state of one media browser: the location, its entries page by page, the
// selection, the running upload batch and the last error. Every change emits
// `changed`.
class MediaBrowserController final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSelection = 99999;

    struct UploadEntry {
        QString name;
        double fraction = 0;
    };

    // Starts listing at once through `calls`. `initialSelection` is shared, not
    // copied; a new list when none is given. `clock` times the delete animation.
    MediaBrowserController(MediaCallsRef calls, std::optional<QString> initialPath, FileSelection initialSelection,
                           Clock* clock, QObject* parent = nullptr);
    ~MediaBrowserController() override;

    [[nodiscard]] const QString& currentPath() const { return m_currentPath; }
    [[nodiscard]] const std::vector<FileObject>& files() const { return m_files; }
    [[nodiscard]] const std::vector<FileObject>& selectedFiles() const { return *m_selection; }
    [[nodiscard]] const FileSelection& selection() const { return m_selection; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // What went wrong, in the language of the moment.
    [[nodiscard]] std::optional<QString> error() const;
    [[nodiscard]] const std::optional<QString>& paginationToken() const { return m_paginationToken; }
    [[nodiscard]] bool flatMode() const { return m_flatMode; }
    // Entries of the running batch in picking order (keyed per upload, so two
    // files of one name keep their own progress).
    [[nodiscard]] const std::map<int, UploadEntry>& uploadProgress() const { return m_uploads; }
    // 1-based position in the selection, 0 when not selected.
    [[nodiscard]] int selectionPosition(const FileObject& file) const;
    [[nodiscard]] bool isSelectable(const FileObject& file) const;

    QCoro::Task<> loadFiles();
    QCoro::Task<> loadMoreFiles();
    void navigateToPath(const QString& path);
    void navigateToFolder(const FileObject& entry);
    void navigateUp();
    void toggleMode();
    void toggleSelection(const FileObject& file, bool multiple);
    void clearSelection();
    // Lets the user pick files (through the chooser above `context`) and uploads
    // them into the current location one at a time, then lists it again.
    QCoro::Task<> uploadFiles(QWidget* context);
    // Ends the running batch: the file in flight is aborted, the rest skipped.
    void cancelUploads();
    QCoro::Task<> deleteFile(FileObject entry);
    QCoro::Task<> deleteFiles(std::vector<FileObject> entries);

signals:
    void changed();

private:
    void startListing();
    void markDeleting(const QStringList& paths, bool deleting);
    QCoro::Task<> deleteEntries(std::vector<FileObject> entries, bool many);

    MediaCallsRef m_calls;
    QString m_currentPath;
    std::vector<FileObject> m_files;
    FileSelection m_selection;
    bool m_ownsSelection = false;
    bool m_loading = false;
    std::optional<Wording> m_error;
    std::optional<QString> m_paginationToken;
    bool m_flatMode = true;
    std::map<int, UploadEntry> m_uploads;
    int m_nextUploadId = 1;
    QStringList m_listedFolders;  // virtual folders of the folder view so far
    // The listing of the location shown, its further pages included; a
    // navigation or a mode change starts a new one, and a reply of an older one is dropped.
    RequestScope m_listings;
    ScopedRequest m_listing = m_listings.start();
    std::optional<CancelToken> m_uploadCancel;
    Clock* m_clock;
};

}  // namespace selvo::ui
