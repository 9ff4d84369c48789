#pragma once

// An AI run started once: a start whose answer was lost may have begun the run
// (and spent its credits), so the next start of the same request looks for its
// record among the user's newest generations of the tag before it goes again,
// through the kit's writeOnceListed. `R` is an action's result (`success`, `id`,
// `failure`): its `failure` (a request that got no answer to read) counts as thrown.
//
//   std::shared_ptr<LostGenerationStart> m_lost = std::make_shared<...>();
//   LogoResult r = co_await startGenerationOnce<LogoResult>(list, m_lost, "logo", holds, [=] { return calls->generateLogo(request); });

#include "selvo/image_generations/landed_generation.h"
#include "selvo_deroruda/src/kit/core/lost_listed.h"
#include "selvo_deroruda/src/kit/core/lost_write.h"
#include "selvo_deroruda/src/kit/core/unsettled_generations.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace selvo::ui {

using LostGenerationStart = LostWrite<GenerationRun>;

// Where a start stands: the newest generations of its tag, through `list`.
inline auto newestOfStart(GenerationsCall list)
{
    return [list = std::move(list)](const GenerationStart& sent) { return newestGenerations(list, sent.tag); };
}

// Whether `record` is of the values `sent` holds.
inline bool startHolds(const Json& record, const GenerationStart& sent)
{
    return generationHolds(record, sent.holds);
}

// The shared step: `found(record)` turns the record found into the start's answer.
template <class T, class Found, class Write>
QCoro::Task<T> landedStartOnce(GenerationsCall list, std::shared_ptr<LostGenerationStart> lost, GenerationStart start,
                               Found found, Write write)
{
    auto starting = writeOnceListed<T>(std::move(lost), std::move(start), newestOfStart(std::move(list)), &startHolds, found,
                                       [write](const GenerationStart&) { return write(); });
    co_return co_await std::move(starting);
}

// An action's answer for the record of the run it started.
template <class R>
R actionStartedAs(const Json& record)
{
    R started;
    started.success = true;
    started.id = listedId(record);
    return started;
}

// An action's start whose `failure` is thrown.
template <class R, class Start>
auto actionStart(Start start)
{
    return [start]() -> QCoro::Task<R> {
        auto sending = start();
        R answer = co_await std::move(sending);
        if (answer.failure)
            std::rethrow_exception(answer.failure);
        co_return answer;
    };
}

template <class R, class Start>
QCoro::Task<R> startGenerationOnce(GenerationsCall list, std::shared_ptr<LostGenerationStart> lost, QString tag,
                                   Json holds, Start start)
{
    try {
        GenerationStart sent{.tag = std::move(tag), .holds = std::move(holds)};
        auto starting = landedStartOnce<R>(std::move(list), std::move(lost), std::move(sent), &actionStartedAs<R>,
                                           actionStart<R>(std::move(start)));
        co_return co_await std::move(starting);
    } catch (...) {
        R failed;
        failed.failure = std::current_exception();
        co_return failed;
    }
}

// A start through the application's unsettled starts, and the start that finds
// the run its answer names (to keep when that run is left before it ends).
template <class R>
struct KeptStart {
    R answer;
    std::optional<GenerationRun> run;
};

// As startGenerationOnce, the request's unsettled start looked for first (its
// run, found among the newest of the tag, is the answer) and a start whose
// outcome stays unknown kept for the next.
template <class R, class Start>
QCoro::Task<KeptStart<R>> startGenerationKept(GenerationsCall list, std::shared_ptr<UnsettledGenerations> unsettled,
                                              QString tag, Json holds, Start start)
{
    KeptStart<R> out;
    GenerationStart body{.tag = std::move(tag), .holds = std::move(holds)};
    auto lost = std::make_shared<LostGenerationStart>();
    lost->key = unsettled->take(body);
    const std::optional<GenerationRun> earlier = lost->key;
    auto wrote = std::make_shared<bool>(false);
    try {
        auto listing = listedWrite(std::move(body), newestOfStart(list));
        GenerationRun sent = co_await std::move(listing);
        auto write = [wrote, send = actionStart<R>(std::move(start))](const GenerationStart&) {
            *wrote = true;
            return send();
        };
        auto starting = writeListedOnce<R>(lost, sent, newestOfStart(std::move(list)), &startHolds, &actionStartedAs<R>,
                                           std::move(write));
        out.answer = co_await std::move(starting);
        out.run = *wrote ? std::optional<GenerationRun>(std::move(sent)) : earlier;
    } catch (...) {
        out.answer.failure = std::current_exception();
    }
    if (lost->key)
        unsettled->keep(*lost->key);  // still unknown: the next start looks for it first
    co_return out;
}

// The first run of an image generation (a start without an id) started once:
// its record holds the run's values in `configs` and carries no tag, so it is
// looked for among all the user's generations. The answer is the start's JSON,
// or the record as found, as a start answers it (`id`, `status`, `configs.runId`).
template <class Start>
QCoro::Task<Json> startImageGenerationOnce(GenerationsCall list, std::shared_ptr<LostGenerationStart> lost,
                                           const ImageGenerationRequest& request, Start start)
{
    auto found = [](const Json& record) {
        return Json::object()
            .with("id", record["id"])
            .with("status", record["status"])
            .with("configs", Json::object().with("runId", record["configs"]["runId"]));
    };
    GenerationStart sent{.tag = QString(), .holds = Json::object().with("configs", imageRunHolds(request))};
    auto starting = landedStartOnce<Json>(std::move(list), std::move(lost), std::move(sent), found, std::move(start));
    co_return co_await std::move(starting);
}

// One more run of a generation started once, the same way: a start whose answer
// was lost is looked for in the generation itself, read again by `find` (and
// read first when the run it held before is not known). The answer is the
// start's JSON, or the run's as found.
template <class Find, class Start>
QCoro::Task<Json> rerunGenerationOnce(Find find, std::shared_ptr<LostWrite<RerunWrite>> lost, RerunWrite sent, Start start)
{
    if (lost->key && (lost->key->id != sent.id || lost->key->holds != sent.holds))
        lost->key.reset();  // another request
    if (!sent.before) {
        // A generation opened, not run here: its run now is not the one a lost start made.
        auto reading = find(sent.id);
        const Json record = co_await std::move(reading);
        sent.before = heldRun(record);
    }
    auto look = [find](RerunWrite earlier) -> QCoro::Task<std::optional<Json>> {
        auto reading = find(earlier.id);
        const Json record = co_await std::move(reading);
        co_return landedRerun(record, earlier);
    };
    auto starting = writeOnce<Json>(std::move(lost), std::move(sent), look, std::move(start));
    co_return co_await std::move(starting);
}

}  // namespace selvo::ui
