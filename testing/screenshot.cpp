#include "testing/screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace selvo::testing {

QString saveScreenshot(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("SCREENSHOT_DIR");
    if (dir.isEmpty() || !widget)
        return {};
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(name + QStringLiteral(".png"));
    widget->grab().save(file);
    return file;
}

}  // namespace selvo::testing
