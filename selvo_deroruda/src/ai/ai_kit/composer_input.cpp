#include "selvo_deroruda/src/ai/ai_kit/composer_input.h"

#include "selvo_deroruda/src/shared/media/media_calls.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <optional>

Q_LOGGING_CATEGORY(lcComposerInput, "selvo.ui.aiKit.composerInput")

namespace selvo::ui {

QString createPendingReferenceUrl(std::size_t attachmentCount)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    return QLatin1StringView(kPendingRefPrefix) + QString::number(micros) + QLatin1Char('_') +
           QString::number(attachmentCount);
}

bool isPendingRef(const QString& value)
{
    return value.startsWith(QLatin1StringView(kPendingRefPrefix));
}

QString pastedImageFileName()
{
    return QStringLiteral("pasted_%1.png").arg(QDateTime::currentMSecsSinceEpoch());
}

QString pngClipboardFormat(const QStringList& formats)
{
    // Windows formats reach Qt as application/x-qt-windows-mime;value="PNG".
    for (const QString& wanted : {QStringLiteral("image/png"), QStringLiteral("PNG"), QStringLiteral("public.png")})
        for (const QString& format : formats)
            if (format == wanted || format.endsWith(QLatin1String(";value=\"") + wanted + QLatin1Char('"')))
                return format;
    return {};
}

QByteArray clipboardPngBytes(const QMimeData* data)
{
    if (!data)
        return {};
    const QString format = pngClipboardFormat(data->formats());
    return format.isEmpty() ? QByteArray() : data->data(format);
}

void insertTextAtSelection(QPlainTextEdit* editor, QTextDocument* document, const QString& text)
{
    if (editor && editor->document() == document) {
        // insertText replaces a selection and leaves the cursor collapsed after the text.
        QTextCursor cursor = editor->textCursor();
        cursor.insertText(text);
        editor->setTextCursor(cursor);
        return;
    }
    if (!document)
        return;
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

std::vector<std::string> addPendingReferences(std::vector<Attachment>& attachments, int count)
{
    std::vector<std::string> values;
    for (int i = 0; i < count; ++i) {
        std::string value = createPendingReferenceUrl(attachments.size()).toStdString();
        // Two chips made within one microsecond still differ by the count.
        Attachment pending;
        pending.kind = AttachmentKind::image;
        pending.value = value;
        attachments.push_back(std::move(pending));
        values.push_back(std::move(value));
    }
    return values;
}

void fillPendingReferences(std::vector<Attachment>& attachments, const std::vector<std::string>& placeholders,
                           const QStringList& urls, bool appendUnplaced)
{
    for (qsizetype i = 0; i < urls.size(); ++i) {
        Attachment image;
        image.kind = AttachmentKind::image;
        image.value = urls[i].toStdString();
        const auto at = std::size_t(i) < placeholders.size()
                            ? std::find_if(attachments.begin(), attachments.end(),
                                           [&](const Attachment& a) {
                                               return a.kind == AttachmentKind::image && a.value == placeholders[std::size_t(i)];
                                           })
                            : attachments.end();
        if (at != attachments.end()) {
            image.label = at->label;
            *at = std::move(image);
        } else if (appendUnplaced) {
            attachments.push_back(std::move(image));
        }
    }
}

QCoro::Task<> uploadReferenceBytes(ComposerAttachmentsHost& host, QByteArray bytes)
{
    QPointer<QObject> guard(host.composerLifetime());
    if (!guard)
        co_return;
    const std::vector<std::string> pending = addPendingReferences(host.composerAttachments(), 1);
    host.composerAttachmentsChanged();

    SelvoUploadFile file;
    file.name = pastedImageFileName();
    file.size = bytes.size();
    file.bytes = std::move(bytes);
    std::optional<QString> uploaded;
    try {
        const MediaCallsRef calls = mediaCallsOf(guard.data());
        auto upload = calls->uploadFile(std::move(file), QString::fromLatin1(kReferenceFolder), kReferenceWidth,
                                        std::nullopt, kReferenceQuality, {}, std::nullopt);
        const FileObject stored = co_await std::move(upload);
        uploaded = QString::fromStdString(stored.url());
    } catch (const std::exception& error) {
        qCWarning(lcComposerInput) << "Pasted image upload failed:" << error.what();
    } catch (...) {
        qCWarning(lcComposerInput) << "Pasted image upload failed";
    }
    if (!guard)
        co_return;
    auto& attachments = host.composerAttachments();
    if (uploaded)
        fillPendingReferences(attachments, pending, {*uploaded}, false);
    else
        std::erase_if(attachments, [&](const Attachment& a) { return a.kind == AttachmentKind::image && a.value == pending.front(); });
    host.composerAttachmentsChanged();
}

}  // namespace selvo::ui
