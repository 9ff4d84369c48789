#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;
class QPushButton;

namespace selvo::ui {

class ImageStudioState;

// The studio's preview: the empty state, or the picture on screen (source
// bytes first, then the result's address, then the source's) in a zoom and
// pan view (0.25 to 5), with the processing veil while a run goes on. Takes
// one dropped image file.
class StudioPreviewPanel final : public QWidget {
    Q_OBJECT
public:
    StudioPreviewPanel(ImageStudioState* state, std::function<void()> onSelect, QWidget* parent = nullptr);

    void render();
    [[nodiscard]] double zoom() const { return m_zoom; }
    [[nodiscard]] QPointF pan() const { return m_pan; }
    // Zooms by `factor` about `anchor` (panel coordinates), within the limits.
    void zoomBy(double factor, QPointF anchor);
    void resetZoom();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    [[nodiscard]] bool isEmptyState() const;
    [[nodiscard]] std::optional<QString> shownUrl() const;
    void placeTools();

    ImageStudioState* m_state;
    QPushButton* m_select;
    QWidget* m_leftTools;
    QWidget* m_rightTools;
    QToolButton* m_change;
    QToolButton* m_clear;
    QToolButton* m_resetZoom;
    QToolButton* m_edit;
    QByteArray m_decodedFrom;
    QImage m_decoded;
    QStringList m_watched;
    double m_zoom = 1.0;
    QPointF m_pan;
    std::optional<QPointF> m_dragFrom;
    bool m_dragging = false;
};

}  // namespace selvo::ui
