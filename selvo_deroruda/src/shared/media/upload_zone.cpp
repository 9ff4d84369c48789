#include "selvo_deroruda/src/shared/media/upload_zone.h"

#include "selvo/files/file_object.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/shared/media/image_upload.h"
#include "selvo_deroruda/src/shared/media/media_calls.h"
#include "selvo_deroruda/src/shared/media/media_rules.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"

#include <QBuffer>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <array>

Q_LOGGING_CATEGORY(lcUploadZone, "selvo.media.uploadZone")

namespace selvo::ui {
namespace {

struct DropFormat {
    const char* mimeType;
    const char* extension;
};
// In the order they are tried for each dropped item.
constexpr std::array<DropFormat, 5> kDropFormats{{{"image/png", "png"},
                                                  {"image/jpeg", "jpg"},
                                                  {"image/gif", "gif"},
                                                  {"image/webp", "webp"},
                                                  {"video/webm", "webm"}}};

bool isRecognisedDropType(const QString& mimeType)
{
    for (const DropFormat& format : kDropFormats)
        if (mimeType == QLatin1String(format.mimeType))
            return true;
    return false;
}

}  // namespace

QString droppedMimeTypeOf(const QByteArray& bytes)
{
    if (bytes.startsWith(QByteArray::fromHex("1A45DFA3")))
        return bytes.left(64).contains("webm") ? QStringLiteral("video/webm") : QString();
    const QString subtype = imageSubtypeOf(bytes);
    const QString type = QStringLiteral("image/") + subtype;
    return !subtype.isEmpty() && isRecognisedDropType(type) ? type : QString();
}

QString droppedExtensionFor(const QString& mimeType)
{
    for (const DropFormat& format : kDropFormats)
        if (mimeType.compare(QLatin1String(format.mimeType), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(format.extension);
    return QStringLiteral("bin");
}

UploadZone::UploadZone(QWidget* child, UploadZoneOptions options, QWidget* parent)
    : QWidget(parent), m_child(child), m_options(std::move(options))
{
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_child)
        layout->addWidget(m_child);
}

bool UploadZone::allows(const QString& mimeType) const
{
    if (m_options.allowedMimeTypes.isEmpty())
        return true;
    if (mimeType.isEmpty())
        return false;
    return m_options.allowedMimeTypes.contains(mimeType, Qt::CaseInsensitive);
}

bool UploadZone::accepts(const QMimeData& data) const
{
    const QMimeDatabase types;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QString type = types.mimeTypeForFile(url.toLocalFile(), QMimeDatabase::MatchExtension).name();
        if (isRecognisedDropType(type) && allows(type))
            return true;
    }
    for (const DropFormat& format : kDropFormats)
        if (data.hasFormat(QLatin1String(format.mimeType)) && allows(QLatin1String(format.mimeType)))
            return true;
    if (data.hasImage() && allows(QStringLiteral("image/png")))
        return true;
    return onTextDropped && data.hasText();
}

void UploadZone::setDragging(bool dragging)
{
    if (m_dragging == dragging)
        return;
    m_dragging = dragging;
    emit draggingChanged(dragging);
    delete m_overlay;
    delete m_framed;
    m_overlay = m_framed = nullptr;
    if (m_dragging && overlayBuilder) {
        m_overlay = overlayBuilder(this, true);
        QWidget* inner = overlayBuilder(nullptr, true);
        m_framed = new DashedBorder(inner, 12, QColor::fromRgba(0xFFE0E0E0), 1.5, this);
        for (QWidget* shown : {m_overlay, m_framed}) {
            if (!shown)
                continue;
            shown->setAttribute(Qt::WA_TransparentForMouseEvents);
            shown->show();
            shown->raise();
        }
        resizeEvent(nullptr);
    }
}

void UploadZone::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    if (m_overlay)
        m_overlay->setGeometry(rect());
    if (m_framed)
        m_framed->setGeometry(rect().adjusted(12, 12, -12, -12));
}

void UploadZone::dragEnterEvent(QDragEnterEvent* event)
{
    setDragging(true);
    dragMoveEvent(event);
}

void UploadZone::dragMoveEvent(QDragMoveEvent* event)
{
    if ((event->possibleActions() & Qt::CopyAction) && event->mimeData() && accepts(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void UploadZone::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDragging(false);
    event->accept();
}

void UploadZone::dropEvent(QDropEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (event->mimeData())
        drop(*event->mimeData());
    else
        setDragging(false);
}

QCoro::Task<> UploadZone::drop(const QMimeData& data)
{
    setDragging(false);
    // Everything is read before the first suspension: the drag's data dies with its event.
    std::vector<DroppedFile> files;
    auto collect = [&](QByteArray bytes, const QString& type) {
        if (type.isEmpty() || !allows(type))
            return;
        files.push_back(DroppedFile{std::move(bytes), type, QString()});
    };
    for (const QUrl& url : data.urls()) {
        if (!m_options.allowMultiple && !files.empty())
            break;
        if (!url.isLocalFile())
            continue;
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly)) {
            qCInfo(lcUploadZone) << "Dropped file unreadable:" << file.errorString();
            continue;
        }
        QByteArray bytes = file.readAll();
        const QString type = droppedMimeTypeOf(bytes);
        collect(std::move(bytes), type);
    }
    if (files.empty() || m_options.allowMultiple) {
        bool taken = false;
        for (const DropFormat& format : kDropFormats) {
            const QString type = QLatin1String(format.mimeType);
            if (data.hasFormat(type) && allows(type)) {
                collect(data.data(type), type);
                taken = true;
                break;
            }
        }
        if (!taken && data.hasImage() && allows(QStringLiteral("image/png"))) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            qvariant_cast<QImage>(data.imageData()).save(&buffer, "PNG");
            collect(std::move(bytes), QStringLiteral("image/png"));
        }
    }
    if (files.empty() && onTextDropped && data.hasText()) {
        onTextDropped(data.text());
        co_return;
    }
    co_await handle(std::move(files));
}

QCoro::Task<> UploadZone::handle(std::vector<DroppedFile> files)
{
    if (files.empty())
        co_return;
    if (!m_options.allowMultiple) {
        DroppedFile last = std::move(files.back());
        files.clear();
        files.push_back(std::move(last));
    }
    std::erase_if(files, [this](const DroppedFile& file) { return !allows(file.mimeType); });
    if (files.empty())
        co_return;
    QPointer<UploadZone> guard(this);
    if (onFilesDropped) {
        const auto callback = onFilesDropped;
        co_await callback(files);
        if (!guard)
            co_return;
    }
    if (m_options.autoUpload)
        co_await uploadAll(std::move(files));
}

QCoro::Task<> UploadZone::uploadAll(std::vector<DroppedFile> files)
{
    QPointer<UploadZone> guard(this);
    const UploadZoneOptions options = m_options;
    // A zone of one file keeps the latest drop: a run a newer one overtook reports nothing.
    const quint64 run = ++m_uploadRun;
    auto gone = [&] { return !guard || (!options.allowMultiple && guard->m_uploadRun != run); };
    const MediaCallsRef calls = mediaCallsOf(this);
    const std::optional<int> quality = options.compress ? std::optional<int>(options.quality.value_or(80)) : std::nullopt;
    QStringList urls;
    for (DroppedFile& file : files) {
        QByteArray bytes = file.bytes;
        if (bytes.isEmpty() && !file.path.isEmpty()) {
            QFile local(file.path);
            if (local.open(QIODevice::ReadOnly))
                bytes = local.readAll();
        }
        if (gone())
            co_return;
        QString name;
        if (!file.path.isEmpty())
            name = media::safeBaseName(file.path);
        else
            name = QStringLiteral("dropped_") + QString::number(QDateTime::currentMSecsSinceEpoch()) +
                   QLatin1Char('.') + droppedExtensionFor(file.mimeType);
        SelvoUploadFile upload{name, bytes.size(), bytes};
        std::optional<QString> failure;
        try {
            auto uploading = calls->uploadFile(std::move(upload), options.folder, options.width, options.height, quality,
                                               {}, std::nullopt);
            const FileObject stored = co_await std::move(uploading);
            urls << QString::fromStdString(stored.url());
        } catch (...) {
            failure = media::failureText(std::current_exception(), storesTexts(guard).app().media().browser().noReasonGiven());
        }
        if (gone())
            co_return;
        if (failure) {
            // The rest is not uploaded and the owner hears of it.
            qCWarning(lcUploadZone) << "Dropped file upload failed:" << *failure;
            emit guard->uploadFailed(*failure);
            co_return;
        }
    }
    if (!gone() && onUploaded) {
        const auto callback = onUploaded;
        co_await callback(urls);
    }
}

}  // namespace selvo::ui
