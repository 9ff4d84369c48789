#pragma once

// What the AI composers share of their input: pending chips for reference
// images still uploading, the clipboard's PNG and text, and the reference
// upload of pasted bytes.

#include "selvo/attachments/attachment.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

class QMimeData;
class QObject;
class QPlainTextEdit;
class QTextDocument;

namespace selvo::ui {

inline constexpr char kPendingRefPrefix[] = "pending://";
inline constexpr char kReferenceFolder[] = "/ai/refs";
inline constexpr int kReferenceWidth = 1600;
inline constexpr int kReferenceQuality = 80;

// "pending://<µs since the epoch>_<attachmentCount>".
[[nodiscard]] QString createPendingReferenceUrl(std::size_t attachmentCount);
[[nodiscard]] bool isPendingRef(const QString& value);
// "pasted_<ms since the epoch>.png".
[[nodiscard]] QString pastedImageFileName();

// The clipboard format that carries a PNG file among `formats`: "image/png",
// the Windows "PNG" format as Qt names it, or "public.png"; empty when none.
[[nodiscard]] QString pngClipboardFormat(const QStringList& formats);
// The PNG file of the clipboard data, empty when it holds none.
[[nodiscard]] QByteArray clipboardPngBytes(const QMimeData* data);

// Puts `text` in place of the editor's selection, the caret right after it;
// without an editor showing `document`, at the document's end.
void insertTextAtSelection(QPlainTextEdit* editor, QTextDocument* document, const QString& text);

// Appends `count` pending image chips (each value from the time and the list
// length at that moment) and gives their values.
std::vector<std::string> addPendingReferences(std::vector<Attachment>& attachments, int count);
// Puts the n-th URL in the place of the n-th of `placeholders`, keeping its
// label. A URL whose placeholder is gone is appended when `appendUnplaced`,
// else dropped. Other chips, pending ones of other uploads too, stay.
void fillPendingReferences(std::vector<Attachment>& attachments, const std::vector<std::string>& placeholders,
                           const QStringList& urls, bool appendUnplaced);

// A composer whose attachment list takes pending chips.
class ComposerAttachmentsHost {
public:
    virtual ~ComposerAttachmentsHost() = default;
    // Uploads stop touching the host once this object is gone.
    [[nodiscard]] virtual QObject* composerLifetime() const = 0;
    [[nodiscard]] virtual std::vector<Attachment>& composerAttachments() = 0;
    virtual void composerAttachmentsChanged() = 0;
};

// Adds a pending image chip, uploads `bytes` into the reference folder as a
// pasted PNG and puts the uploaded image in that chip's place (nothing when the
// chip was removed meanwhile). A failed upload removes the chip; the failure
// is logged, not shown.
QCoro::Task<> uploadReferenceBytes(ComposerAttachmentsHost& host, QByteArray bytes);

}  // namespace selvo::ui
