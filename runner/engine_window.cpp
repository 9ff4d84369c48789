#include "runner/engine_window.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLWidget>

namespace selvo::runner {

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

void EngineWindow::takeWebViewSurface()
{
    // A web view joining a window drawn without GL makes Qt make the window
    // again on a GL surface: all of it black meanwhile, for seconds on a
    // software renderer. A hidden GL child before the window exists gives it
    // that surface from the start; without GL the window stays as it was.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || qEnvironmentVariableIsSet("SELVO_RASTER_WINDOW"))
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
