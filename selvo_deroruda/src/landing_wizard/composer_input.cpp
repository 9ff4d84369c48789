#include "selvo_deroruda/src/landing_wizard/composer_input.h"

#include "selvo/files/file_service.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/ai_kit/composer.h"
#include "selvo_deroruda/src/landing_wizard/wizard_steps.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <chrono>

namespace selvo::ui::landing_wizard {

QString createPendingRef(const WizardState& state)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    return QLatin1StringView(kPendingRefPrefix) + QString::number(micros) + QLatin1Char('_') +
           QString::number(state.composerAttachments.size());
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

void onAttachmentsChanged(WizardContext& wizard, std::vector<Attachment> attachments)
{
    wizard.state().composerAttachments = std::move(attachments);
    wizard.rebuild();
}

void handleComposerPaste(WizardContext& wizard)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    QByteArray png = clipboardPngBytes(data);
    if (!png.isEmpty()) {
        uploadReferenceBytes(wizard, std::move(png));
        return;
    }
    if (data->hasText()) {
        const QString text = data->text();
        if (!text.isEmpty())
            insertTextAtSelection(wizard, text);
    }
}

void insertTextAtSelection(WizardContext& wizard, const QString& text)
{
    WizardState& state = wizard.state();
    QPlainTextEdit* editor = state.composerEditor.data();
    if (editor && editor->document() == state.composerDocument) {
        // insertText replaces a selection and leaves the cursor collapsed after the text.
        QTextCursor cursor = editor->textCursor();
        cursor.insertText(text);
        editor->setTextCursor(cursor);
        return;
    }
    if (!state.composerDocument)
        return;
    QTextCursor cursor(state.composerDocument);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

namespace {

// The composer chips follow a change made outside them (an upload) without
// the step being rebuilt under the merchant's typing.
void refreshComposerStrips(WizardContext& wizard)
{
    wizard.rebuild();
    for (AttachmentStrip* strip : wizard.widget()->findChildren<AttachmentStrip*>())
        strip->setAttachments(wizard.state().composerAttachments);
}

}  // namespace

QCoro::Task<> uploadReferenceBytes(WizardContext& wizard, QByteArray bytes)
{
    QPointer<QWidget> guard(wizard.widget());
    if (!guard)
        co_return;
    const QString ref = createPendingRef(wizard.state());
    const std::string pendingValue = ref.toStdString();
    Attachment pending;
    pending.kind = AttachmentKind::image;
    pending.value = pendingValue;
    wizard.state().composerAttachments.push_back(pending);
    refreshComposerStrips(wizard);

    const auto isPending = [&pendingValue](const Attachment& a) {
        return a.kind == AttachmentKind::image && a.value == pendingValue;
    };
    SelvoUploadFile file;
    file.name = pastedImageFileName();
    file.size = bytes.size();
    file.bytes = std::move(bytes);
    std::optional<std::string> uploaded;
    try {
        auto upload = sv.files.upload(std::move(file), QString::fromLatin1(kReferenceFolder), kReferenceWidth, {},
                                      kReferenceQuality);
        const FileObject stored = co_await std::move(upload);
        uploaded = stored.url();
    } catch (...) {
    }
    if (!guard)
        co_return;
    auto& attachments = wizard.state().composerAttachments;
    if (uploaded) {
        const auto at = std::find_if(attachments.begin(), attachments.end(), isPending);
        if (at == attachments.end())
            co_return;  // the chip was removed meanwhile
        Attachment image;
        image.kind = AttachmentKind::image;
        image.value = *uploaded;
        image.label = at->label;
        *at = std::move(image);
    } else {
        std::erase_if(attachments, isPending);
    }
    refreshComposerStrips(wizard);
}

}  // namespace selvo::ui::landing_wizard
