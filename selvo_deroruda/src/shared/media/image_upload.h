#pragma once

#include "selvo/core/cancel_token.h"
#include "selvo/files/selvo_upload_file.h"
#include "selvo_deroruda/src/shared/media/media_calls.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace selvo::ui {

// Lets the user choose one local image (the chooser above `context`) and
// stores it through the storage upload in "stores" (the calls of `context`'s
// scope). The stored addresses, or nothing when none was chosen; when none of
// the chosen files was stored, throws why the last one was not.
QCoro::Task<std::optional<QStringList>> pickImageAndUpload(QWidget* context, CancelToken cancelToken,
                                                           UploadProgress onProgress = {});

// Stores image bytes through `calls` as "image.<type>" (the type read from
// the bytes) without a folder and gives the stored address. Throws the
// upload's failure, a cancel included, and a WordedFailure for bytes of no
// image type (no request).
QCoro::Task<QString> uploadImageByteToServer(MediaCallsRef calls, QByteArray bytes,
                                                            CancelToken cancelToken, UploadProgress onProgress = {});

// The image type of bytes ("png", "jpeg", "gif", "webp", ...), empty when none.
[[nodiscard]] QString imageSubtypeOf(const QByteArray& bytes);

}  // namespace selvo::ui
