#include "selvo_deroruda/src/ai/image_studio/image_generation.h"

#include "selvo/core/errors.h"
#include "selvo/core/json_number.h"
#include "selvo/image_generations/image_generations_repository.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace selvo::ui {

namespace {

// A text member, none when absent or null; another kind fails the reading.
std::optional<std::string> textMember(const OrderedJson& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        throw JsonReadError(std::string("ImageGeneration.") + key + ": expected a text");
    return found->get<std::string>();
}

// A value's text form: texts as they stand, anything else as JSON.
std::string textForm(const OrderedJson& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::optional<std::int64_t> wholeNumber(const OrderedJson& meta, const char* key)
{
    const auto found = meta.find(key);
    if (found == meta.end() || found->is_null())
        return std::nullopt;
    if (!found->is_number())
        throw JsonReadError(std::string("ImageGenerationsPage.meta.") + key + ": expected a number");
    return jsonInt64(*found);
}

}  // namespace

ImageGeneration ImageGeneration::fromJson(const Json& json)
{
    if (!json.isObject())
        throw JsonReadError("ImageGeneration: expected an object");
    const OrderedJson& object = json.value();
    ImageGeneration out;
    if (const auto id = object.find("id"); id != object.end() && !id->is_null())
        out.id = textForm(*id);
    if (std::optional<std::string> title = textMember(object, "title"))
        out.title = QString::fromStdString(*title).trimmed().toStdString();
    out.generatedImageUrl = textMember(object, "generated_image_url");
    if (!out.generatedImageUrl)
        out.generatedImageUrl = textMember(object, "generatedImageUrl");
    out.status = textMember(object, "status");
    if (const auto configs = object.find("configs"); configs != object.end() && configs->is_object())
        out.configs = Json(*configs);
    auto created = object.find("createdAt");
    if (created == object.end() || created->is_null())
        created = object.find("created_at");
    if (created != object.end() && !created->is_null()) {
        const QDateTime at = QDateTime::fromString(QString::fromStdString(textForm(*created)), Qt::ISODateWithMs);
        if (at.isValid())
            out.createdAt = at;
    }
    return out;
}

Json ImageGeneration::toJson() const
{
    const auto text = [](const std::optional<std::string>& value) { return value ? Json(*value) : Json(); };
    return Json::object({{"id", Json(id)},
                         {"title", text(title)},
                         {"generated_image_url", text(generatedImageUrl)},
                         {"status", text(status)},
                         {"configs", configs ? *configs : Json()},
                         {"created_at", createdAt ? Json(createdAt->toString(Qt::ISODateWithMs).toStdString()) : Json()}});
}

QString ImageGeneration::displayTitle() const
{
    if (title && !title->empty())
        return QString::fromStdString(*title);
    for (const char* key : {"originalText", "prompt"}) {
        if (!configs || !configs->contains(key))
            continue;
        const Json entry = (*configs)[key];
        if (entry.isNull())
            continue;
        const QString text = QString::fromStdString(textForm(entry.value())).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral("#") + QString::fromStdString(id).left(6);
}

bool ImageGeneration::isProcessing() const { return status == "pending" || status == "processing"; }

std::vector<QString> imageGenerationTags(const Json& params)
{
    std::vector<QString> out;
    const Json tags = params.isObject() ? params["tags"] : Json();
    const auto add = [&](const QString& tag) {
        if (!tag.trimmed().isEmpty())
            out.push_back(tag.trimmed());
    };
    if (tags.isArray()) {
        for (const OrderedJson& item : tags.value())
            add(QString::fromStdString(textForm(item)));
    } else if (tags.isString()) {
        for (const QString& part : QString::fromStdString(tags->get<std::string>()).split(QLatin1Char(',')))
            add(part);
    }
    return out;
}

std::int64_t imageGenerationsTotal(const Json& meta, int requestedPage, int limit, std::size_t itemsOnPage)
{
    if (!meta.isObject())
        return 0;
    const OrderedJson& object = meta.value();
    if (const std::optional<std::int64_t> total = wholeNumber(object, "total"))
        return std::max<std::int64_t>(0, *total);
    const std::optional<std::int64_t> last = wholeNumber(object, "last_page");
    if (!last)
        return 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int64_t lastPage = std::clamp<std::int64_t>(*last, 0, kMax);
    const std::int64_t current = wholeNumber(object, "current_page").value_or(requestedPage);
    // Before the last page every page is full; on it, the items it holds count.
    const std::int64_t total = current < lastPage ? lastPage * limit
                                                  : std::max<std::int64_t>(0, lastPage - 1) * limit
                                                        + std::int64_t(itemsOnPage);
    return std::clamp<std::int64_t>(total, 0, kMax);
}

QCoro::Task<ListResponse<ImageGeneration>> ImageGenerationRepository::list(std::optional<int> page,
                                                                           std::optional<int> limit, Json params)
{
    const int pageNumber = page.value_or(1);
    const int pageSize = limit.value_or(10);
    std::vector<QString> tags = imageGenerationTags(params);
    std::optional<std::vector<QString>> sent;
    if (!tags.empty())
        sent = std::move(tags);
    const ImageGenerationsPage answer = co_await m_generations->list(pageSize, pageNumber, std::move(sent));
    ListResponse<ImageGeneration> out;
    out.data.reserve(answer.data.size());
    for (const Json& item : answer.data)
        out.data.push_back(ImageGeneration::fromJson(item));
    out.total = imageGenerationsTotal(answer.meta, pageNumber, pageSize, answer.data.size());
    out.currentPage = pageNumber;
    out.perPage = pageSize;
    co_return out;
}

}  // namespace selvo::ui
