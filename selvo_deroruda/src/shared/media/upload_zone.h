#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QMimeData;

namespace selvo::ui {

// One accepted file: its bytes, its type and its local path (empty for dropped data).
struct DroppedFile {
    QByteArray bytes;
    QString mimeType;
    QString path;
};

struct UploadZoneOptions {
    bool allowMultiple = false;    // off: only one file from a drop
    bool autoUpload = false;       // upload the accepted files after onFilesDropped
    QStringList allowedMimeTypes;  // compared without case; empty: every recognised type
    std::optional<int> width;
    std::optional<int> height;
    bool compress = false;         // pass a quality to the upload
    std::optional<int> quality;    // with compress; 80 when absent
    QString folder;
};

// A drop target over `child` for PNG, JPEG, GIF, WebP and WebM files dragged in
// from the desktop (file URLs or image data). It shows the owner's overlay
// while a drag is over it, hands the accepted files to `onFilesDropped` and,
// with autoUpload, stores them one after the other through the file service.
// A failed upload stops the run and is reported through `uploadFailed`. Without
// allowMultiple a newer drop overtakes a run on its way, which then reports nothing.
class UploadZone final : public QWidget {
    Q_OBJECT
public:
    UploadZone(QWidget* child, UploadZoneOptions options, QWidget* parent = nullptr);

    std::function<QWidget*(QWidget* parent, bool dragging)> overlayBuilder;
    std::function<QCoro::Task<>(std::vector<DroppedFile> files)> onFilesDropped;
    std::function<QCoro::Task<>(QStringList urls)> onUploaded;
    // When set, a drag offering text and no allowed file is taken too, and its text handed here.
    std::function<void(QString text)> onTextDropped;

    [[nodiscard]] bool isDragging() const { return m_dragging; }
    [[nodiscard]] QWidget* child() const { return m_child; }
    // Whether a drag carrying `data` may be dropped here.
    [[nodiscard]] bool accepts(const QMimeData& data) const;
    // Handles a drop of `data` (what a drop event does, awaitable for tests).
    QCoro::Task<> drop(const QMimeData& data);

signals:
    void uploadFailed(const QString& message);
    void draggingChanged(bool dragging);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setDragging(bool dragging);
    [[nodiscard]] bool allows(const QString& mimeType) const;
    QCoro::Task<> handle(std::vector<DroppedFile> files);
    QCoro::Task<> uploadAll(std::vector<DroppedFile> files);

    QWidget* m_child;
    UploadZoneOptions m_options;
    bool m_dragging = false;
    QWidget* m_overlay = nullptr;
    QWidget* m_framed = nullptr;
    quint64 m_uploadRun = 0;  // the latest upload run
};

// The type of dropped bytes among the recognised ones ("image/png", "image/jpeg",
// "image/gif", "image/webp", "video/webm"), empty when none.
[[nodiscard]] QString droppedMimeTypeOf(const QByteArray& bytes);
// "png", "jpg", "gif", "webp", "webm"; "bin" for any other type.
[[nodiscard]] QString droppedExtensionFor(const QString& mimeType);

}  // namespace selvo::ui
