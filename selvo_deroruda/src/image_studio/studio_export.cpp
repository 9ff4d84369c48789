#include "selvo_deroruda/src/image_studio/studio_export.h"

#include <QRegularExpression>

namespace selvo::ui {

namespace {

bool isDeviceName(const QString& name)
{
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name.section(QLatin1Char('.'), 0, 0).trimmed()).hasMatch();
}

}  // namespace

QString exportFileName(const QString& preferred, std::int64_t nowMs)
{
    QString name;
    for (const QChar c : preferred.trimmed())
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && !QStringLiteral("\\/:*?\"<>|").contains(c))
            name += c;
    while (!name.isEmpty() && (name.endsWith(QLatin1Char('.')) || name.back().isSpace()))
        name.chop(1);
    name = name.trimmed();
    if (name.isEmpty() || isDeviceName(name))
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
