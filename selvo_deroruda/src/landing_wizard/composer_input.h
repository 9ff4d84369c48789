#pragma once

// The pieces of the composer input that other steps share: pending references
// for images still uploading, the clipboard's PNG and the reference upload.

#include "selvo_deroruda/src/landing_wizard/wizard_context.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

class QMimeData;

namespace selvo::ui::landing_wizard {

inline constexpr char kPendingRefPrefix[] = "pending://";
inline constexpr char kReferenceFolder[] = "/ai/refs";
inline constexpr int kReferenceWidth = 1600;
inline constexpr int kReferenceQuality = 80;

// "pending://<µs since the epoch>_<count of composer attachments>".
[[nodiscard]] QString createPendingRef(const WizardState& state);
[[nodiscard]] bool isPendingRef(const QString& value);
// "pasted_<ms since the epoch>.png".
[[nodiscard]] QString pastedImageFileName();

// The clipboard format that carries a PNG file among `formats`: "image/png",
// the Windows "PNG" format as Qt names it, or "public.png"; empty when none.
[[nodiscard]] QString pngClipboardFormat(const QStringList& formats);
// The PNG file of the clipboard data, empty when it holds none.
[[nodiscard]] QByteArray clipboardPngBytes(const QMimeData* data);

// Adds a pending image chip to the composer, uploads `bytes` into the
// reference folder and puts the uploaded image in the chip's place. A failed
// upload removes the chip and is not reported.
QCoro::Task<> uploadReferenceBytes(WizardContext& wizard, QByteArray bytes);

}  // namespace selvo::ui::landing_wizard
