#include "selvo_deroruda/src/kit/core/font_resource.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QResource>
#include <QStringList>

namespace selvo::ui {

namespace {

QStringList fontResourceCandidates()
{
    const QString name = QStringLiteral("selvo_fonts.rcc");
    QStringList paths;
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        paths << dir + QLatin1Char('/') + name << dir + QStringLiteral("/data/") + name;
    }
#ifdef SELVO_FONTS_RCC
    paths << QStringLiteral(SELVO_FONTS_RCC);
#endif
    return paths;
}

}  // namespace

QString registerFontResource()
{
    static const QString registered = [] {
        for (const QString& path : fontResourceCandidates()) {
            if (QFileInfo(path).isFile() && QResource::registerResource(path))
                return path;
        }
        return QString();
    }();
    return registered;
}

}  // namespace selvo::ui
