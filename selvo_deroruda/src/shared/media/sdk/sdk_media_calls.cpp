// The media pieces' requests through the SDK: the one place of the folder
// that reaches the SDK root.
#include "selvo_deroruda/src/shared/media/media_calls.h"

#include "selvo/files/file_service.h"
#include "selvo/files/storage_service.h"
#include "selvo/selvo.h"

namespace selvo::ui {

namespace {

MediaCallsRef makeSdkMediaCalls()
{
    auto calls = std::make_shared<MediaCalls>();
    calls->listObjects = [](std::optional<QString> path, std::optional<QString> token) {
        return sv.files.objects(std::move(path), std::move(token));
    };
    calls->listFiles = [](std::optional<QString> path, std::optional<QString> token) {
        return sv.files.list(std::move(path), std::move(token));
    };
    calls->uploadFile = [](SelvoUploadFile file, QString folder, std::optional<int> width, std::optional<int> height,
                           std::optional<int> quality, UploadProgress onProgress, std::optional<CancelToken> cancel) {
        return sv.files.upload(std::move(file), std::move(folder), width, height, quality, std::move(onProgress),
                               std::move(cancel));
    };
    calls->removeFile = [](QString path) { return sv.files.remove(std::move(path)); };
    calls->removeFiles = [](std::vector<QString> paths) { return sv.files.deleteMany(std::move(paths)); };
    calls->storeFile = [](std::optional<CancelToken> cancel, SelvoUploadFile file, UploadProgress onProgress) {
        return sv.storage.upload(std::move(cancel), std::move(file), std::move(onProgress));
    };
    calls->storeBytes = [](QByteArray bytes, QString name, std::optional<QString> folder,
                           std::optional<CancelToken> cancel, UploadProgress onProgress) {
        return sv.storage.uploadBytes(std::move(bytes), std::move(name), std::move(folder), std::move(cancel),
                                      std::move(onProgress));
    };
    return calls;
}

}  // namespace

MediaCallsRef sdkMediaCalls()
{
    static const MediaCallsRef calls = makeSdkMediaCalls();
    return calls;
}

}  // namespace selvo::ui
