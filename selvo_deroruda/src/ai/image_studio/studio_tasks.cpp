#include "selvo_deroruda/src/ai/image_studio/studio_tasks.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace selvo::ui {

StudioTaskStatus studioTaskStatusOf(const std::optional<QString>& serverStatus)
{
    const QString status = serverStatus.value_or(QString());
    if (status == QLatin1String("processing"))
        return StudioTaskStatus::processing;
    if (status == QLatin1String("completed") || status == QLatin1String("published"))
        return StudioTaskStatus::completed;
    if (status == QLatin1String("failed"))
        return StudioTaskStatus::failed;
    return StudioTaskStatus::pending;
}

int findStudioTask(const std::vector<StudioTask>& tasks, const QString& id, const std::optional<QString>& runId)
{
    for (int i = int(tasks.size()) - 1; i >= 0; --i) {
        const StudioTask& task = tasks[std::size_t(i)];
        if (task.id == id && (!runId || task.runId == runId))
            return i;
    }
    return -1;
}

bool isGenerationIdBusy(const std::vector<StudioTask>& tasks, const QString& id)
{
    for (const StudioTask& task : tasks)
        if (task.id == id
            && (task.status == StudioTaskStatus::sending || task.status == StudioTaskStatus::pending
                || task.status == StudioTaskStatus::processing))
            return true;
    return false;
}

std::optional<QString> jsonMemberText(const Json& object, const char* key)
{
    if (!object.isObject())
        return std::nullopt;
    const OrderedJson& value = object.value();
    const auto found = value.find(key);
    if (found == value.end() || found->is_null())
        return std::nullopt;
    return QString::fromStdString(found->is_string() ? found->get<std::string>() : found->dump());
}

Wording generateFailureWording(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& http) {
        const Json body = http.body();
        if (body.isObject()) {
            for (const char* key : {"error", "message"})
                if (auto text = jsonMemberText(body, key))
                    return *text;
        }
    } catch (...) {
    }
    return failureWording(error);
}

}  // namespace selvo::ui
