#pragma once

#include "selvo/attachments/attachment.h"

#include <QCoroTask>
#include <QSize>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui {

// The recording kit's two entry points, installed by it at start-up. Until
// then both answer nothing.
using RecordAudioDialogOpener =
    std::function<QCoro::Task<std::optional<std::vector<Attachment>>>(QWidget* context)>;
using RecordOverlayDone = std::function<void(std::optional<std::vector<Attachment>>)>;
using RecordOverlayOpener = std::function<void(QSize size, QWidget* anchor, RecordOverlayDone onDone)>;

void installRecordingKit(RecordAudioDialogOpener dialog, RecordOverlayOpener overlay);

// The modal recording dialog: the uploaded recording, or nothing.
QCoro::Task<std::optional<std::vector<Attachment>>> openRecordAudioDialog(QWidget* context);
// The recording panel placed against `anchor`; `onDone` once it finishes.
void showRecordOverlay(QSize size, QWidget* anchor, RecordOverlayDone onDone);

}  // namespace selvo::ui
