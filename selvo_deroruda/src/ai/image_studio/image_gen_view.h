#pragma once

#include "selvo_deroruda/src/ai/image_studio/image_studio_calls.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

namespace selvo::ui {

// The AI image studio screen of /tools/imageGen: the generations sidebar
// (from 1200 px), the preview panel and the composer over an
// ImageStudioState of its own. It opens `generationId` when given, else
// starts editing `initialImageBytes`.
QWidget* createImageGenView(std::optional<QString> generationId, std::optional<QByteArray> initialImageBytes,
                            ImageStudioCallsRef calls, QWidget* parent = nullptr);

}  // namespace selvo::ui
