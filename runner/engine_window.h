#pragma once

#include <QWidget>

namespace selvo::runner {

// Whether the window takes a GL surface for web views: only on a window
// system that has one and where the web views module lies in `dataFolder`
// (the Windows build and a Linux one without Qt WebEngine have none, and a
// GL surface for nothing has every repaint composed through GL).
[[nodiscard]] bool webViewSurfaceWanted(const QString& platformName, const QString& dataFolder);

#ifdef Q_OS_WIN
// Gives the native top-level `window` Windows' right-to-left layout (title
// bar mirrored: the close button on the left) or takes it away; whether its
// style changed.
bool mirrorNativeFrame(WId window, bool rightToLeft);
#endif

// The main window: a plain top-level window that the application fills. It
// stays hidden until the application has drawn its first frame.
class EngineWindow final : public QWidget {
    Q_OBJECT
public:
    EngineWindow();
    // Places the window's frame (title bar included) at `origin` and gives its
    // client area `size`, in logical pixels.
    void open(const QString& title, QPoint origin, QSize size);
    // A later start of the program: the window comes back from the taskbar as
    // it was (maximized stays so), above the others, with the keyboard.
    void bringToFront();

#ifdef Q_OS_WIN
protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
#endif

private:
    void takeWebViewSurface();
#ifdef Q_OS_WIN
    // Other window systems keep a new window inside the screen themselves (an
    // offscreen one has a screen of 800 x 600 that no window need fit).
    void fitIntoScreen();
    // The native frame (title bar, its buttons, the system menu) mirrors while
    // the application reads right to left, as Windows' own programs do.
    void mirrorFrameAsTheApplication();

    bool m_fitted = false;
#endif
};

}  // namespace selvo::runner
