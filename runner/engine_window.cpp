#include "runner/engine_window.h"

namespace selvo::runner {

EngineWindow::EngineWindow()
{
    setObjectName(QStringLiteral("mainWindow"));
    setAttribute(Qt::WA_DontShowOnScreen, false);
}

void EngineWindow::open(const QString& title, QPoint origin, QSize size)
{
    setWindowTitle(title);
    // Qt scales logical pixels by the screen's ratio itself.
    setGeometry(QRect(origin, size));
}

}  // namespace selvo::runner
