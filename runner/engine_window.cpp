#include "runner/engine_window.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace selvo::runner {

bool webViewSurfaceWanted(const QString& platformName, const QString& dataFolder)
{
    if (platformName == QLatin1String("offscreen") || qEnvironmentVariableIsSet("SELVO_RASTER_WINDOW"))
        return false;
    const QStringList modules = QDir(dataFolder).entryList({QStringLiteral("web_views.*")}, QDir::Files);
    return std::any_of(modules.begin(), modules.end(), [](const QString& name) { return QLibrary::isLibrary(name); });
}

EngineWindow::EngineWindow()
{
    setObjectName(QStringLiteral("mainWindow"));
    setAttribute(Qt::WA_DontShowOnScreen, false);
}

void EngineWindow::open(const QString& title, QPoint origin, QSize size)
{
    setWindowTitle(title);
    // The origin is the frame's: a client area placed there would have the
    // title bar above the top of a Windows screen, where it cannot be dragged.
    // Qt scales logical pixels by the screen's ratio itself.
    resize(size);
    move(origin);
    takeWebViewSurface();
}

void EngineWindow::bringToFront()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

#ifdef Q_OS_WIN
void EngineWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    mirrorFrameAsTheApplication();  // the native window may be new
    if (!std::exchange(m_fitted, true))
        fitIntoScreen();
}

bool EngineWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ApplicationLayoutDirectionChange || event->type() == QEvent::LayoutDirectionChange)
        mirrorFrameAsTheApplication();
    return handled;
}

void EngineWindow::mirrorFrameAsTheApplication()
{
    // The application's direction, not the window's own: the toolkit draws
    // into a mirrored window unmirrored only while the application reads
    // right to left (and maps its clicks and positions back by the window's
    // style), so the two change together.
    if (testAttribute(Qt::WA_WState_Created) && QGuiApplication::platformName() == QLatin1String("windows")
        && mirrorNativeFrame(winId(), QGuiApplication::layoutDirection() == Qt::RightToLeft))
        update();  // drawn again through the new frame
}

bool mirrorNativeFrame(WId window, bool rightToLeft)
{
    const auto hwnd = reinterpret_cast<HWND>(window);
    if (!hwnd)
        return false;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    // Child windows keep their own layout: the toolkit's native children
    // (a GL surface) draw unmirrored.
    constexpr LONG_PTR mirrored = WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT;
    const LONG_PTR wanted = rightToLeft ? style | mirrored : style & ~mirrored;
    if (wanted == style)
        return false;
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, wanted);
    // The frame is drawn again, its buttons on the other side.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    return true;
}

void EngineWindow::fitIntoScreen()
{
    // The native window exists here and is not on the screen yet: its frame is
    // known. Windows does not keep a new window inside the work area, and a
    // 1280 x 720 window with its title bar is taller than a laptop's screen at
    // 150 % (the bottom, behind the taskbar, could not be reached).
    QWindow* native = windowHandle();
    const QScreen* screen = native ? native->screen() : nullptr;
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = native->frameMargins();
    const QSize room = available.size().shrunkBy(frame);
    const QSize client = size().boundedTo(room);
    const QSize outer = client.grownBy(frame);
    const QPoint origin(std::clamp(pos().x(), available.left(), available.left() + available.width() - outer.width()),
                        std::clamp(pos().y(), available.top(), available.top() + available.height() - outer.height()));
    if (client != size())
        resize(client);
    if (origin != pos())
        move(origin);
}
#endif

void EngineWindow::takeWebViewSurface()
{
    // A web view joining a window drawn without GL makes Qt make the window
    // again on a GL surface: all of it black meanwhile, for seconds on a
    // software renderer. A hidden GL child before the window exists gives it
    // that surface from the start; without GL the window stays as it was.
    if (!webViewSurfaceWanted(QGuiApplication::platformName(), QCoreApplication::applicationDirPath() + QStringLiteral("/data")))
        return;
    QOpenGLContext probe;
    if (!probe.create())
        return;
    auto* surface = new QOpenGLWidget(this);
    surface->setObjectName(QStringLiteral("webViewSurface"));
    surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    surface->hide();
}

}  // namespace selvo::runner
