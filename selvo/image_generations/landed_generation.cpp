#include "selvo/image_generations/landed_generation.h"

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

bool holdsAll(const OrderedJson& record, const OrderedJson& holds)
{
    if (!holds.is_object())
        return record == holds;
    if (!record.is_object())
        return false;
    for (const auto& [key, value] : holds.items()) {
        const auto member = record.find(key);
        if (member == record.end() || !holdsAll(*member, value))
            return false;
    }
    return true;
}

}  // namespace

bool generationHolds(const Json& record, const Json& holds)
{
    return holdsAll(record.value(), holds.value());
}

std::optional<Json> landedRerun(const Json& record, const RerunWrite& sent)
{
    const Json configs = record["configs"];
    const Json runId = configs["runId"];
    if (!runId.isString() || (sent.before && runId->get<std::string>() == sent.before->toStdString()))
        return std::nullopt;  // no run, or the one it held before
    if (!generationHolds(configs, sent.holds))
        return std::nullopt;
    return Json::object()
        .with("id", Json(sent.id.toStdString()))
        .with("status", record["status"])
        .with("configs", Json::object().with("runId", runId));
}

Json imageRunHolds(const ImageGenerationRequest& request)
{
    Json holds = Json::object().with("aspectRatio", Json(request.aspectRatio.toStdString()));
    if (const QString prompt = request.prompt.value_or(QString()).trimmed(); !prompt.isEmpty())
        holds = holds.with("prompt", Json(prompt.toStdString()));
    return holds;
}

std::string generationId(const Json& record)
{
    const Json id = record["id"];
    return id.isString() ? id->get<std::string>() : std::string();
}

std::set<std::string> generationIds(const std::vector<Json>& listed)
{
    std::set<std::string> ids;
    for (const Json& record : listed)
        if (std::string id = generationId(record); !id.empty())
            ids.insert(std::move(id));
    return ids;
}

std::optional<Json> landedGeneration(const std::vector<Json>& listed, const GenerationWrite& sent)
{
    // One listed before is older than the start, wherever a tie of times puts it.
    for (const Json& record : listed)
        if (const std::string id = generationId(record);
            !id.empty() && !sent.before.contains(id) && holdsAll(record.value(), sent.holds.value()))
            return record;
    return std::nullopt;
}

}  // namespace selvo
