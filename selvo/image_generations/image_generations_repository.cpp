#include "selvo/image_generations/image_generations_repository.h"

#include "selvo/core/http_client.h"
#include "selvo/core/model/number.h"
#include "selvo/core/parsed_json.h"

#include <QDateTime>

#include <nlohmann/json.hpp>


namespace selvo {

namespace {

std::optional<std::int64_t> pageNumber(simdjson::dom::element meta, const char* key)
{
    simdjson::dom::element value;
    if (meta[key].get(value) != simdjson::SUCCESS || value.is_null())
        return std::nullopt;
    if (!value.is_number())
        throw JsonReadError(std::string("ImageGenerationsPage.meta.") + key + ": expected a number");
    double number = 0;
    if (value.get(number) != simdjson::SUCCESS)
        throw JsonReadError(std::string("ImageGenerationsPage.meta.") + key + ": expected a number");
    return truncateToInt64(number);
}

void addText(std::vector<MultipartPart>& parts, const char* name, const std::optional<QString>& value)
{
    if (!value)
        return;
    const QString trimmed = value->trimmed();
    if (!trimmed.isEmpty())
        parts.push_back({name, trimmed.toUtf8(), {}, {}});
}

void addBool(std::vector<MultipartPart>& parts, const char* name, std::optional<bool> value)
{
    if (value)
        parts.push_back({name, *value ? "true" : "false", {}, {}});
}

}  // namespace

ImageGenerationsPage ImageGenerationsRepository::readPage(const QByteArray& body, int requestedPage)
{
    return withParsedJson(body, [requestedPage](simdjson::dom::element root) {
        if (!root.is_object())
            throw JsonReadError("ImageGenerationsPage: expected an object");
        ImageGenerationsPage page;
        std::optional<std::int64_t> current;
        std::optional<std::int64_t> last;
        simdjson::dom::element meta;
        if (root["meta"].get(meta) == simdjson::SUCCESS && meta.is_object()) {
            page.meta = Json::fromElement(meta);
            current = pageNumber(meta, "current_page");
            last = pageNumber(meta, "last_page");
        }
        simdjson::dom::element data;
        if (root["data"].get(data) == simdjson::SUCCESS && !data.is_null()) {
            if (!data.is_array())
                throw JsonReadError("ImageGenerationsPage.data: expected a list");
            simdjson::dom::array items = data.get_array().value_unsafe();
            for (simdjson::dom::element item : items) {
                if (item.is_object())
                    page.data.push_back(Json::fromElement(item));
            }
        }
        const std::int64_t currentPage = current.value_or(requestedPage);
        page.hasMore = currentPage < last.value_or(currentPage);
        return page;
    });
}

QCoro::Task<Json> ImageGenerationsRepository::find(QString id)
{
    QString path = QStringLiteral("/image_generations/") + pathSegment(id);
    const HttpResponse response = co_await m_client->get(std::move(path));
    co_return objectAnswer(response.body, "Image generation");
}

QCoro::Task<ImageGenerationsPage> ImageGenerationsRepository::list(int limit, int page,
                                                                    std::optional<std::vector<QString>> tags)
{
    HttpRequest request;
    request.path = QStringLiteral("/image_generations");
    request.query.emplace_back(QStringLiteral("page"), QString::number(page));
    request.query.emplace_back(QStringLiteral("limit"), QString::number(limit));
    if (tags) {
        for (const auto& tag : *tags)
            request.query.emplace_back(QStringLiteral("tags"), tag);
    }
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return readPage(response.body, page);
}

QCoro::Task<ImageGenerationsPage> ImageGenerationsRepository::gallery(int page)
{
    HttpRequest request;
    request.path = QStringLiteral("/image_generations/gallery");
    request.query.emplace_back(QStringLiteral("page"), QString::number(page));
    request.query.emplace_back(QStringLiteral("limit"), QStringLiteral("24"));
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return readPage(response.body, page);
}

QCoro::Task<Json> ImageGenerationsRepository::setPublished(QString id, bool published)
{
    HttpRequest request;
    request.method = "PATCH";
    request.path = QStringLiteral("/image_generations/") + pathSegment(id);
    request.json = Json::object().with("status", Json(published ? "published" : "completed"));
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return objectAnswer(response.body, "Image generation");
}

QCoro::Task<Json> ImageGenerationsRepository::generateImageGeneration(ImageGenerationRequest r)
{
    std::vector<MultipartPart> parts;
    addText(parts, "id", r.id);
    addText(parts, "storeId", r.storeId);
    addText(parts, "prompt", r.prompt);
    parts.push_back({"aspectRatio", r.aspectRatio.toUtf8(), {}, {}});
    addText(parts, "imageSize", r.imageSize);
    parts.push_back({"resolution", r.resolution.toUtf8(), {}, {}});
    if (r.attachments && !r.attachments->empty()) {
        OrderedJson list = OrderedJson::array();
        for (const auto& attachment : *r.attachments)
            list.push_back(attachment.toJson().value());
        parts.push_back({"attachments", QByteArray::fromStdString(list.dump()), {}, {}});
    }
    addText(parts, "model", r.model);
    addBool(parts, "googleSearch", r.googleSearch);
    addBool(parts, "imageSearch", r.imageSearch);
    addText(parts, "background", r.background);
    addText(parts, "quality", r.quality);
    addText(parts, "outputFormat", r.outputFormat);
    if (r.imageBytes) {
        const QString name = QStringLiteral("image_%1.png").arg(QDateTime::currentMSecsSinceEpoch());
        parts.push_back({"imageFile", std::move(*r.imageBytes), name, "image/png"});
    }

    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/image_generations/generate");
    request.multipart = std::move(parts);
    const HttpResponse response = co_await m_client->send(std::move(request));
    co_return objectAnswer(response.body, "Image generation");
}

}  // namespace selvo
