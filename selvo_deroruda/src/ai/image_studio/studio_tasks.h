#pragma once

#include "selvo/core/json.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

#include <optional>
#include <vector>

namespace selvo::ui {

enum class StudioTaskStatus { sending, pending, processing, completed, failed };

// One generate request of the studio, found by its local id until the
// server answers, then by generation id and run id.
struct StudioTask final {
    QString localId;
    std::optional<QString> id;
    std::optional<QString> runId;
    StudioTaskStatus status = StudioTaskStatus::sending;
    bool operator==(const StudioTask&) const = default;
};

// "processing", "completed"/"published", "failed"; anything else (none and
// "pending" included) is pending.
[[nodiscard]] StudioTaskStatus studioTaskStatusOf(const std::optional<QString>& serverStatus);

// The last task with this generation id (and run id when given); -1 for none.
[[nodiscard]] int findStudioTask(const std::vector<StudioTask>& tasks, const QString& id,
                                 const std::optional<QString>& runId);
// A task of the generation is still sending, pending or processing.
[[nodiscard]] bool isGenerationIdBusy(const std::vector<StudioTask>& tasks, const QString& id);

// A member's text form: texts as they are, other values as written JSON,
// none for a missing or null member.
[[nodiscard]] std::optional<QString> jsonMemberText(const Json& object, const char* key);

// What a failed generate request tells: the answer's "error", else its
// "message" when the answer is a JSON object, else the kit's failureWording.
[[nodiscard]] Wording generateFailureWording(std::exception_ptr error);

}  // namespace selvo::ui
