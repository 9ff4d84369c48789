#include "selvo_deroruda/src/kit/core/platform/desktop_file_name.h"

#include <QRegularExpression>

namespace selvo::ui {

bool isReservedDeviceName(const QString& name)
{
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(name.section(QLatin1Char('.'), 0, 0).trimmed()).hasMatch();
}

QString desktopFileBase(const QString& text)
{
    QString base;
    base.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            pendingSpace = !base.isEmpty();
            continue;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("\\/:*?\"<>|").contains(c))
            continue;
        if (pendingSpace)
            base += QLatin1Char(' ');
        pendingSpace = false;
        base += c;
    }
    while (base.endsWith(QLatin1Char('.')) || base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    if (isReservedDeviceName(base))
        base += QLatin1Char('_');
    return base;
}

}  // namespace selvo::ui
