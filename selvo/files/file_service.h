#pragma once

#include "selvo/files/file_list_response.h"
#include "selvo/files/file_metadata.h"
#include "selvo/files/file_object.h"
#include "selvo/files/selvo_upload_file.h"
#include "selvo/core/cancel_token.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace selvo {

class HttpClient;

// The merchant's media library under /services/files. Listings are paged by
// token, at most 50 entries an answer.
class FileService final {
public:
    explicit FileService(HttpClient& client) : m_client(&client) {}

    // The folder path always ends with "/".
    QCoro::Task<FileListResponse> list(std::optional<QString> path = {}, std::optional<QString> paginationToken = {});
    // The path is sent as it is.
    QCoro::Task<FileListResponse> objects(std::optional<QString> path = {}, std::optional<QString> paginationToken = {});
    QCoro::Task<FileMetadata> metadata(QString path);
    // width, height and quality ask the server to resize or re-encode an image.
    QCoro::Task<FileObject> upload(SelvoUploadFile file, QString folder, std::optional<int> width = {},
                                   std::optional<int> height = {}, std::optional<int> quality = {},
                                   UploadProgress onProgress = {}, std::optional<CancelToken> cancelToken = {});
    QCoro::Task<> remove(QString path);
    QCoro::Task<> deleteMany(std::vector<QString> paths);

private:
    QCoro::Task<FileListResponse> listAt(QString endpoint, std::optional<QString> path,
                                         std::optional<QString> paginationToken);

    HttpClient* m_client;
};

}  // namespace selvo
