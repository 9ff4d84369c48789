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
    if (!std::exchange(m_fitted, true))
        fitIntoScreen();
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
