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
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace selvo {

using GenerationsCall =
    std::function<QCoro::Task<ImageGenerationsPage>(int limit, int page, std::optional<std::vector<QString>> tags)>;

// A start as it went: its tag (empty for an image generation's first run, which has none), the members its record holds as sent (an object,
// matched member by member at any depth), and the ids of its tag listed before.
struct GenerationWrite final {
    QString tag;
    Json holds = Json::object();
    std::set<std::string> before;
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

// The run `sent` started, as a start answers it (`id`, `status`,
// `configs.runId`), when `record` (the generation read after) holds it: a run
// other than the one before, of the values sent.
[[nodiscard]] std::optional<Json> landedRerun(const Json& record, const RerunWrite& sent);

// What the configs of an image generation's run hold of `request`, as the
// start stores them.
[[nodiscard]] Json imageRunHolds(const ImageGenerationRequest& request);

// A record's id, empty when it has none.
[[nodiscard]] std::string generationId(const Json& record);
[[nodiscard]] std::set<std::string> generationIds(const std::vector<Json>& listed);

// The record `sent` started among `listed` (newest first): of its values, and
// not listed before it went.
[[nodiscard]] std::optional<Json> landedGeneration(const std::vector<Json>& listed, const GenerationWrite& sent);

// The newest generations of `tag`, or of every tag when it is empty: where a
// start made a moment ago stands.
inline QCoro::Task<ImageGenerationsPage> newestGenerations(const GenerationsCall& list, const QString& tag)
{
    constexpr int kNewest = 20;
    if (tag.isEmpty())
        return list(kNewest, 1, std::nullopt);
    return list(kNewest, 1, std::vector<QString>{tag});
}

// The start of a record holding `holds`, its tag's newest listed first.
inline QCoro::Task<GenerationWrite> generationWrite(GenerationsCall list, QString tag, Json holds)
{
    auto listing = newestGenerations(list, tag);
    const ImageGenerationsPage listed = co_await std::move(listing);
    co_return GenerationWrite{.tag = std::move(tag), .holds = std::move(holds), .before = generationIds(listed.data)};
}

// The look of a lost start for the kit's writeOnce, through `list`.
inline auto landedGenerationLook(GenerationsCall list)
{
    return [list = std::move(list)](GenerationWrite sent) -> QCoro::Task<std::optional<Json>> {
        auto listing = newestGenerations(list, sent.tag);
        const ImageGenerationsPage listed = co_await std::move(listing);
        co_return landedGeneration(listed.data, sent);
    };
}

}  // namespace selvo
