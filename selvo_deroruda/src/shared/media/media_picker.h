#pragma once

#include "selvo/files/file_object.h"
#include "selvo_deroruda/src/shared/media/media_picker_session.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace selvo::ui {

class MediaBrowserView;
class MediaPickerUploadTab;

enum class MediaPickerPresentation { dialog, bottomSheet };
[[nodiscard]] QString toString(MediaPickerPresentation presentation);

// The media picker: "Browse" (the stored files, through the media browser)
// and "Upload File" over one selection, with a bar that closes its route with
// the selection (Save) or nothing (Cancel). Opens on "Upload File".
class MediaPickerDialog final : public QWidget {
    Q_OBJECT
public:
    MediaPickerDialog(QString folder, MediaPickerOptions options, MediaPickerPresentation presentation,
                      QWidget* parent = nullptr);

    [[nodiscard]] MediaPickerSession* session() const { return m_session; }
    [[nodiscard]] MediaPickerPresentation presentation() const { return m_presentation; }
    [[nodiscard]] int currentTab() const;
    void showTab(int index);
    // The browse tab's browser while it is shown.
    [[nodiscard]] MediaBrowserView* browser() const { return m_browser; }
    [[nodiscard]] MediaPickerUploadTab* uploadTab() const { return m_uploadTab; }
    [[nodiscard]] QSize sizeHint() const override { return {800, 600}; }
    // A box of its own size: a wrapped line in its bar must not size it by its text.
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    void renderBar();
    void save();

    MediaPickerSession* m_session;
    MediaPickerPresentation m_presentation;
    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    QWidget* m_browsePage;
    MediaBrowserView* m_browser = nullptr;
    MediaPickerUploadTab* m_uploadTab;
    QLabel* m_count;
    QLabel* m_saveHint;
    QPushButton* m_cancel;
    QPushButton* m_save;
};

// Lets the merchant choose stored files, or upload new ones into `folder` and
// choose those: a dialog on wide windows, a bottom sheet when the window's
// shorter side is below 600. The selection in selecting order on Save;
// nothing on Cancel or any dismissal.
QCoro::Task<std::optional<std::vector<FileObject>>> showMediaPicker(QWidget* context, QString folder,
                                                                    MediaPickerOptions options = {});

}  // namespace selvo::ui
