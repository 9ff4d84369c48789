#pragma once

#include "selvo_deroruda/src/shared/media/media_browser_controller.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace selvo::ui {

class MediaEntriesView;

struct MediaBrowserOptions {
    std::optional<QString> initialPath;
    bool allowMultiSelect = true;
    FileSelection initialSelection;  // shared with the caller when given
    // After each selection change made on an entry, with the selection.
    std::function<void(const std::vector<FileObject>&)> onFilesSelected;
};

// The media browser: the stored files of the account in a grid or a list,
// folders, uploads into the current folder, links, deletes and the selection.
class MediaBrowserView final : public QWidget {
    Q_OBJECT
public:
    explicit MediaBrowserView(MediaBrowserOptions options, QWidget* parent = nullptr);
    ~MediaBrowserView() override;

    [[nodiscard]] MediaBrowserController* controller() const { return m_controller; }
    [[nodiscard]] MediaEntriesView* entries() const { return m_entries; }
    // The actions of an entry's menu: "open", "copy" or "delete".
    void runEntryAction(const FileObject& entry, const QString& action, bool fromGrid);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void renderHeader();
    void renderUploadCard();
    void tapEntry(const FileObject& entry, bool multiple);
    void openEntryMenu(const FileObject& entry, QPoint globalPos);
    // Asks as the selection bar's Delete does, then deletes `one` (Delete on
    // an entry), else the selection as it is then.
    QCoro::Task<> askAndDelete(std::optional<FileObject> one);

    MediaBrowserOptions m_options;
    MediaBrowserController* m_controller;
    QToolButton* m_back;
    QLabel* m_title;
    QWidget* m_crumbs;
    QHBoxLayout* m_crumbRow;
    QToolButton* m_viewToggle;
    QToolButton* m_modeToggle;
    QToolButton* m_upload;
    QProgressBar* m_loadingBar;
    QStackedWidget* m_pages;
    QLabel* m_errorText;
    QPushButton* m_retry;
    QLabel* m_emptyTitle;
    QLabel* m_emptyHint;
    QPushButton* m_emptyAll;
    MediaEntriesView* m_entries;
    QWidget* m_selectionBar;
    QLabel* m_selectionCount;
    QLabel* m_selectionLimit;
    QPushButton* m_bulkDelete;
    QToolButton* m_reset;
    QWidget* m_uploadCard;
    QVBoxLayout* m_uploadRows;
    QLabel* m_uploadTitle;
    QToolButton* m_uploadCancel;
    QString m_crumbsFor = QStringLiteral("\x01");  // the path the crumbs were built for
};

}  // namespace selvo::ui
