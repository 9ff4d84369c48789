#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QFrame;

namespace selvo::ui {

class MediaPickerSession;
class UploadZone;

// The picker's "Upload File" tab: a drop zone over the whole tab, the Upload
// and Camera buttons and a card listing the uploads under way and the files
// uploaded while the picker is open.
class MediaPickerUploadTab final : public QWidget {
    Q_OBJECT
public:
    MediaPickerUploadTab(MediaPickerSession* session, QWidget* parent = nullptr);

    [[nodiscard]] UploadZone* dropZone() const { return m_zone; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void render();
    void setDragging(bool dragging);

    MediaPickerSession* m_session;
    UploadZone* m_zone;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_types;
    QPushButton* m_upload;
    QPushButton* m_camera;
    QFrame* m_card;
    QVBoxLayout* m_rows;
    QLabel* m_cardTitle;
    bool m_dragging = false;
};

}  // namespace selvo::ui
