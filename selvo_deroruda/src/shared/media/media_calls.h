#pragma once

// The server requests of the media library, the pickers' uploads, the upload
// zone and the image uploads, for every screen that shows them. The app
// installs them once in the root scope (`installScopeCalls`); each piece reads
// them with `mediaCallsOf`. `sdkMediaCalls` sends them through the SDK.

#include "selvo/core/cancel_token.h"
#include "selvo/files/file_list_response.h"
#include "selvo/files/file_object.h"
#include "selvo/files/selvo_upload_file.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace selvo::ui {

// Each returns the request's task; the function object is not needed once it
// has returned.
struct MediaCalls final {
    // The stored files below `path`: as they are (`objects`) or with the
    // folders' "/" (`list`), a page after `paginationToken`.
    std::function<QCoro::Task<FileListResponse>(std::optional<QString> path, std::optional<QString> paginationToken)>
        listObjects;
    std::function<QCoro::Task<FileListResponse>(std::optional<QString> path, std::optional<QString> paginationToken)>
        listFiles;
    // Into the files of `folder`; width, height and quality ask the server to
    // resize or re-encode an image.
    std::function<QCoro::Task<FileObject>(SelvoUploadFile file, QString folder, std::optional<int> width,
                                          std::optional<int> height, std::optional<int> quality,
                                          UploadProgress onProgress, std::optional<CancelToken> cancel)>
        uploadFile;
    std::function<QCoro::Task<>(QString path)> removeFile;
    std::function<QCoro::Task<>(std::vector<QString> paths)> removeFiles;
    // The storage uploads, answering the stored address: a file into the
    // "stores" folder, bytes under `name` (in `folder` when given).
    std::function<QCoro::Task<QString>(std::optional<CancelToken> cancel, SelvoUploadFile file,
                                       UploadProgress onProgress)>
        storeFile;
    std::function<QCoro::Task<QString>(QByteArray bytes, QString name, std::optional<QString> folder,
                                       std::optional<CancelToken> cancel, UploadProgress onProgress)>
        storeBytes;
};

using MediaCallsRef = std::shared_ptr<const MediaCalls>;

[[nodiscard]] MediaCallsRef sdkMediaCalls();

// The calls of the scope above `object`; a scope without any (a test's bare
// window) and a widget outside one send through the SDK's.
[[nodiscard]] MediaCallsRef mediaCallsOf(const QObject* object);

}  // namespace selvo::ui
