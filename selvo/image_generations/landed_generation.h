#pragma once

// A generation started through an action whose answer was lost carries no id
// of ours: what it started is told by the user's generations of its tag,
// newest first, listed just before it went and after.

#include "selvo/core/json.h"
#include "selvo/image_generations/image_generations_repository.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace selvo {

using GenerationsCall =
    std::function<QCoro::Task<ImageGenerationsPage>(int limit, int page, std::optional<std::vector<QString>> tags)>;

// A start as it goes: its tag (empty for an image generation's first run,
// which has none) and the members its record holds as sent (an object,
// matched member by member at any depth).
struct GenerationStart final {
    QString tag;
    Json holds = Json::object();
    [[nodiscard]] Json toJson() const { return Json::object().with("tag", Json(tag.toStdString())).with("holds", holds); }
};

// One more run of a generation as it went: the run the generation held before
// (none when not known) and the members its configs hold as sent.
struct RerunWrite final {
    QString id;
    std::optional<QString> before;
    Json holds = Json::object();
};

// Whether `record` holds `holds`, member by member at any depth.
[[nodiscard]] bool generationHolds(const Json& record, const Json& holds);

// The run a generation holds now (`configs.runId`), none when it holds none.
[[nodiscard]] std::optional<QString> heldRun(const Json& record);

// The run `sent` started, as a start answers it (`id`, `status`,
// `configs.runId`), when `record` (the generation read after) holds it: a run
// other than the one before, of the values sent.
[[nodiscard]] std::optional<Json> landedRerun(const Json& record, const RerunWrite& sent);

// What the configs of an image generation's run hold of `request`, as the
// start stores them.
[[nodiscard]] Json imageRunHolds(const ImageGenerationRequest& request);

// The newest generations of `tag`, or of every tag when it is empty: where a
// start made a moment ago stands.
inline QCoro::Task<ImageGenerationsPage> newestGenerations(const GenerationsCall& list, const QString& tag)
{
    constexpr int kNewest = 20;
    if (tag.isEmpty())
        return list(kNewest, 1, std::nullopt);
    return list(kNewest, 1, std::vector<QString>{tag});
}

}  // namespace selvo
