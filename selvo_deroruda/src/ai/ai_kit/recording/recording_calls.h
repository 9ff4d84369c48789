#pragma once

// The server request of the recording kit, handed in when it is installed;
// `sdkRecordingCalls` sends it through the SDK.

#include "selvo/files/file_object.h"
#include "selvo/files/selvo_upload_file.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace selvo::ui {

// The request returns its task; the function object is not needed once it
// has returned.
struct RecordingCalls final {
    // Stores a recording in `folder`.
    std::function<QCoro::Task<FileObject>(SelvoUploadFile file, QString folder)> upload;
};

using RecordingCallsRef = std::shared_ptr<const RecordingCalls>;

[[nodiscard]] RecordingCallsRef sdkRecordingCalls();

}  // namespace selvo::ui
