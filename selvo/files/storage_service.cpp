#include "selvo/files/storage_service.h"

#include "selvo/core/http_client.h"
#include "selvo/core/parsed_json.h"

namespace selvo {

QCoro::Task<QString> StorageService::send(std::vector<MultipartPart> parts, std::optional<CancelToken> cancelToken,
                                          UploadProgress onProgress)
{
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/services/storage/upload");
    request.multipart = std::move(parts);
    request.cancelToken = std::move(cancelToken);
    request.onSendProgress = std::move(onProgress);
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return withParsedJson(response.body, [](simdjson::dom::element root) {
        std::string_view url;
        if (!root.is_object() || root["url"].get(url) != simdjson::SUCCESS)
            throw JsonReadError("Storage upload: expected an object with a text \"url\"");
        return QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()));
    });
}

QCoro::Task<QString> StorageService::upload(std::optional<CancelToken> cancelToken, SelvoUploadFile file,
                                            UploadProgress onProgress)
{
    const QByteArray contentType =
        file.name.toLower().endsWith(QLatin1String(".wav")) ? QByteArray("audio/wav") : QByteArray();
    std::vector<MultipartPart> parts;
    parts.push_back({"file", std::move(file.bytes), file.name, contentType});
    parts.push_back({"folder", "stores", {}, {}});
    co_return co_await send(std::move(parts), std::move(cancelToken), std::move(onProgress));
}

QCoro::Task<QString> StorageService::uploadBytes(QByteArray bytes, QString filename, std::optional<QString> folder,
                                                 std::optional<CancelToken> cancelToken, UploadProgress onProgress)
{
    std::vector<MultipartPart> parts;
    parts.push_back({"file", std::move(bytes), filename, {}});
    if (folder)
        parts.push_back({"folder", folder->toUtf8(), {}, {}});
    co_return co_await send(std::move(parts), std::move(cancelToken), std::move(onProgress));
}

}  // namespace selvo
