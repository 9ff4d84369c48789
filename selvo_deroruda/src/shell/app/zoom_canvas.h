#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;

namespace selvo::ui {

// Lays its content out on a canvas of (width ÷ zoom) × (height ÷ zoom) and
// scales that canvas to fill itself. At zoom 1 the content is a plain child;
// otherwise it is drawn through a graphics view, still finding the root scope
// and the translations of the window.
class ZoomCanvas final : public QWidget {
    Q_OBJECT
public:
    explicit ZoomCanvas(QWidget* content, QWidget* parent = nullptr);
    ~ZoomCanvas() override;

    // Clamped to 0.6 … 1.5.
    void setZoom(double zoom);
    [[nodiscard]] double zoom() const { return m_zoom; }
    [[nodiscard]] QSize canvasSize() const;
    [[nodiscard]] QWidget* content() const { return m_content; }

    // Lets lookups from a widget inside a zoomed canvas continue at the view
    // that shows it (installed once by the application).
    static void installParentResolver();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();
    void restyle();

    QPointer<QWidget> m_content;
    QGraphicsView* m_view = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsProxyWidget* m_proxy = nullptr;
    double m_zoom = 1.0;
};

}  // namespace selvo::ui
