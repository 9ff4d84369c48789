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

std::optional<QString> heldRun(const Json& record)
{
    const Json runId = record["configs"]["runId"];
    if (!runId.isString())
        return std::nullopt;
    return QString::fromStdString(runId->get<std::string>());
}

std::optional<Json> landedRerun(const Json& record, const RerunWrite& sent)
{
    const std::optional<QString> run = heldRun(record);
    if (!run || run == sent.before)
        return std::nullopt;  // no run, or the one it held before
    if (!generationHolds(record["configs"], sent.holds))
        return std::nullopt;
    return Json::object()
        .with("id", Json(sent.id.toStdString()))
        .with("status", record["status"])
        .with("configs", Json::object().with("runId", record["configs"]["runId"]));
}

Json imageRunHolds(const ImageGenerationRequest& request)
{
    Json holds = Json::object().with("aspectRatio", Json(request.aspectRatio.toStdString()));
    if (const QString prompt = request.prompt.value_or(QString()).trimmed(); !prompt.isEmpty())
        holds = holds.with("prompt", Json(prompt.toStdString()));
    return holds;
}

}  // namespace selvo
