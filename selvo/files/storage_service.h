#pragma once

#include "selvo/core/http_types.h"
#include "selvo/files/selvo_upload_file.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace selvo {

class HttpClient;

// Single-file uploads whose public address is all the caller needs (profile
// photos, feedback screenshots and attachments).
class StorageService final {
public:
    explicit StorageService(HttpClient& client) : m_client(&client) {}

    // Into the "stores" folder; a .wav file travels as audio/wav. Returns the file's URL.
    QCoro::Task<QString> upload(std::optional<CancelToken> cancelToken, SelvoUploadFile file,
                                UploadProgress onProgress = {});
    QCoro::Task<QString> uploadBytes(QByteArray bytes, QString filename, std::optional<QString> folder = {},
                                     std::optional<CancelToken> cancelToken = {}, UploadProgress onProgress = {});

private:
    QCoro::Task<QString> send(std::vector<MultipartPart> parts, std::optional<CancelToken> cancelToken,
                              UploadProgress onProgress);

    HttpClient* m_client;
};

}  // namespace selvo
