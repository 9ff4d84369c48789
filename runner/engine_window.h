#pragma once

#include <QWidget>

namespace selvo::runner {

// The main window: a plain top-level window that the application fills. It
// stays hidden until the application has drawn its first frame.
class EngineWindow final : public QWidget {
    Q_OBJECT
public:
    EngineWindow();
    // Places the window's frame (title bar included) at `origin` and gives its
    // client area `size`, in logical pixels.
    void open(const QString& title, QPoint origin, QSize size);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void takeWebViewSurface();
    void fitIntoScreen();

    bool m_fitted = false;
};

}  // namespace selvo::runner
