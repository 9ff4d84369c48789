#include "selvo/files/file_service.h"

#include "selvo/core/http_client.h"
#include "selvo/core/parsed_json.h"

namespace selvo {

namespace {

template <typename T>
T readAnswerObject(const QByteArray& body, const char* what)
{
    return withParsedJson(body, [what](simdjson::dom::element root) {
        if (!root.is_object())
            throw JsonReadError(std::string(what) + ": expected an object");
        return T::fromJson(root);
    });
}

void addNumberField(std::vector<MultipartPart>& parts, const char* name, std::optional<int> value)
{
    if (value)
        parts.push_back({name, QByteArray::number(*value), {}, {}});
}

}  // namespace

QCoro::Task<FileListResponse> FileService::listAt(QString endpoint, std::optional<QString> path,
                                                  std::optional<QString> paginationToken)
{
    HttpRequest request;
    request.path = std::move(endpoint);
    if (path)
        request.query.emplace_back(QStringLiteral("path"), *path);
    if (paginationToken)
        request.query.emplace_back(QStringLiteral("paginationToken"), *paginationToken);
    request.query.emplace_back(QStringLiteral("limit"), QStringLiteral("50"));
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return readAnswerObject<FileListResponse>(response.body, "FileListResponse");
}

QCoro::Task<FileListResponse> FileService::list(std::optional<QString> path, std::optional<QString> paginationToken)
{
    if (path && !path->endsWith(QLatin1Char('/')))
        path->append(QLatin1Char('/'));
    QString endpoint = QStringLiteral("/services/files");
    co_return co_await listAt(std::move(endpoint), std::move(path), std::move(paginationToken));
}

QCoro::Task<FileListResponse> FileService::objects(std::optional<QString> path, std::optional<QString> paginationToken)
{
    QString endpoint = QStringLiteral("/services/files/objects");
    co_return co_await listAt(std::move(endpoint), std::move(path), std::move(paginationToken));
}

QCoro::Task<FileMetadata> FileService::metadata(QString path)
{
    QueryPairs query{{QStringLiteral("path"), std::move(path)}};
    QString endpoint = QStringLiteral("/services/files/metadata");
    const HttpResponse response = co_await m_client->get(std::move(endpoint), std::move(query));
    co_return readAnswerObject<FileMetadata>(response.body, "FileMetadata");
}

QCoro::Task<FileObject> FileService::upload(SelvoUploadFile file, QString folder, std::optional<int> width,
                                            std::optional<int> height, std::optional<int> quality,
                                            UploadProgress onProgress, std::optional<CancelToken> cancelToken)
{
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/services/files");
    request.multipart.push_back({"file", std::move(file.bytes), file.name, {}});
    request.multipart.push_back({"folder", folder.toUtf8(), {}, {}});
    addNumberField(request.multipart, "width", width);
    addNumberField(request.multipart, "height", height);
    addNumberField(request.multipart, "quality", quality);
    request.onSendProgress = std::move(onProgress);
    request.cancelToken = std::move(cancelToken);
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return readAnswerObject<FileObject>(response.body, "FileObject");
}

QCoro::Task<> FileService::remove(QString path)
{
    HttpRequest request;
    request.method = "DELETE";
    request.path = QStringLiteral("/services/files");
    request.query.emplace_back(QStringLiteral("path"), std::move(path));
    co_await m_client->send(std::move(request));
}

QCoro::Task<> FileService::deleteMany(std::vector<QString> paths)
{
    HttpRequest request;
    request.method = "DELETE";
    request.path = QStringLiteral("/services/files/many");
    for (auto& path : paths)
        request.query.emplace_back(QStringLiteral("paths"), std::move(path));
    co_await m_client->send(std::move(request));
}

}  // namespace selvo
