#include "selvo_deroruda/src/shared/media/image_upload.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/shared/media/media_rules.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>

namespace selvo::ui {

namespace {
Q_LOGGING_CATEGORY(lcImageUpload, "selvo.media.upload")
}

QString imageSubtypeOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QString format = QString::fromLatin1(QImageReader::imageFormat(&buffer)).toLower();
    if (format == QLatin1String("jpg"))
        format = QStringLiteral("jpeg");
    return format;
}

QCoro::Task<std::optional<QStringList>> pickImageAndUpload(QWidget* context, CancelToken cancelToken,
                                                           UploadProgress onProgress)
{
    const MediaCallsRef calls = mediaCallsOf(context);  // read now: `context` may go while the chooser is open
    FileChooserOptions options;
    options.kind = FileChooserOptions::Kind::images;
    auto choosing = FileChooser::of(context)->choose(context, options);
    const std::optional<std::vector<ChosenFile>> picked = co_await std::move(choosing);
    if (!picked)
        co_return std::nullopt;
    QStringList urls;
    std::exception_ptr failure;
    for (const ChosenFile& file : *picked) {
        if (!file.bytes)
            continue;
        SelvoUploadFile upload{media::safeBaseName(file.name), file.bytes->size(), *file.bytes};
        try {
            auto storing = calls->storeFile(cancelToken, std::move(upload), onProgress);
            urls << co_await std::move(storing);
        } catch (const std::exception& e) {
            qCInfo(lcImageUpload) << "Image upload failed:" << e.what();
            failure = std::current_exception();
        }
    }
    if (urls.isEmpty() && failure)
        std::rethrow_exception(failure);
    if (urls.isEmpty())
        co_return std::nullopt;
    co_return urls;
}

QCoro::Task<QString> uploadImageByteToServer(MediaCallsRef calls, QByteArray bytes, CancelToken cancelToken,
                                             UploadProgress onProgress)
{
    const QString subtype = imageSubtypeOf(bytes);
    if (subtype.isEmpty())
        throw WordedFailure([](const i18n::Translations& t) { return t.app().media().imageField().fileIsNotImage(); });
    const QString name = QStringLiteral("image.") + subtype;
    try {
        auto storing = calls->storeBytes(std::move(bytes), name, std::nullopt, cancelToken, std::move(onProgress));
        QString url = co_await std::move(storing);
        co_return url;
    } catch (const std::exception& e) {
        qCInfo(lcImageUpload) << "Image bytes upload failed:" << e.what();
        throw;
    }
}

}  // namespace selvo::ui
