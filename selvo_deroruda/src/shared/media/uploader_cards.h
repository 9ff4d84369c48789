#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::ui {

struct UploaderUploadingState;
struct UploaderUploadedState;
struct UploaderErrorState;

// The uploader's four state cards. Each card's object name is its key
// ("uploader-idle", "uploader-uploading", "uploader-uploaded-<first url>",
// "uploader-error-<hash of the message>"); the uploaded card's buttons read
// the current language, the other texts follow it too.
[[nodiscard]] QWidget* buildIdleCard(QWidget* parent, std::function<void()> onTap, double aspectRatio);
[[nodiscard]] QWidget* buildUploadingCard(QWidget* parent, std::function<void()> onCancel,
                                          const UploaderUploadingState& state, double aspectRatio);
[[nodiscard]] QWidget* buildUploadedCard(QWidget* parent, std::optional<int> maxHeight, std::optional<int> maxWidth,
                                         std::function<void()> onRemove, std::function<void()> onEdit,
                                         std::function<void()> onReplace, const UploaderUploadedState& state);
[[nodiscard]] QWidget* buildErrorCard(QWidget* parent, std::function<void()> onCancel, std::function<void()> onRetry,
                                      const UploaderErrorState& state, double aspectRatio);

}  // namespace selvo::ui
