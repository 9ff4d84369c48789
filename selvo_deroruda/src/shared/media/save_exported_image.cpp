#include "selvo_deroruda/src/shared/media/save_exported_image.h"

#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/shared/media/media_rules.h"

namespace selvo::ui {

QCoro::Task<std::optional<QString>> saveExportedImageBytes(const QObject* context, QByteArray bytes, QString,
                                                           QString extension, QString name)
{
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    extension.remove(QLatin1Char('/'));
    extension.remove(QLatin1Char('\\'));
    QString fileName = media::safeBaseName(name, QStringLiteral("image"));
    if (!extension.isEmpty())
        fileName += QLatin1Char('.') + extension;
    co_return FileSaver::of(context)->saveToDownloads(bytes, fileName);
}

QString mimeTypeForImageExtension(const QString& extension)
{
    const QString lower = extension.toLower();
    if (lower == QLatin1String("jpg") || lower == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (lower == QLatin1String("webp"))
        return QStringLiteral("image/webp");
    return QStringLiteral("image/png");
}

}  // namespace selvo::ui
