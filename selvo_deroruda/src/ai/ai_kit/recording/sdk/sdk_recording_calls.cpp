// The recording kit's request through the SDK: the one place of the folder
// that reaches the SDK root.
#include "selvo_deroruda/src/ai/ai_kit/recording/recording_calls.h"

#include "selvo/files/file_service.h"
#include "selvo/selvo.h"

namespace selvo::ui {

RecordingCallsRef sdkRecordingCalls()
{
    auto calls = std::make_shared<RecordingCalls>();
    calls->upload = [](SelvoUploadFile file, QString folder) { return sv.files.upload(std::move(file), std::move(folder)); };
    return calls;
}

}  // namespace selvo::ui
