#include "selvo_deroruda/src/ai/image_studio/studio_export.h"

#include "selvo_deroruda/src/kit/core/platform/desktop_file_name.h"

namespace selvo::ui {

QString exportFileName(const QString& preferred, std::int64_t nowMs)
{
    QString typed = preferred.trimmed();
    // Control characters go without leaving a space behind.
    typed.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    // A device name falls back to the default instead of taking the kit's "_".
    QString name = isReservedDeviceName(typed) ? QString() : desktopFileBase(typed);
    if (name.isEmpty())
        name = QStringLiteral("selvo_ai_") + QString::number(nowMs);
    if (!name.toLower().endsWith(QLatin1String(".png")))
        name += QStringLiteral(".png");
    return name;
}

std::pair<QString, QString> splitExportFileName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {fileName, QStringLiteral("png")};
    return {fileName.left(dot), fileName.mid(dot + 1)};
}

}  // namespace selvo::ui
