#pragma once

// An AI run started once: a start whose answer was lost may have begun the run
// (and spent its credits), so the next start of the same request looks for its
// record among the user's generations of the tag before it goes again, through
// the kit's writeOnce. `R` is an action's result (`success`, `id`, `failure`):
// its `failure` (a request that got no answer to read) counts as thrown.
//
//   std::shared_ptr<LostWrite<GenerationWrite>> m_lost = std::make_shared<...>();
//   LogoResult r = co_await startGenerationOnce<LogoResult>(list, m_lost, "logo", holds, [=] { return calls->generateLogo(request); });

#include "selvo/image_generations/landed_generation.h"
#include "selvo_deroruda/src/kit/core/lost_write.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace selvo::ui {

// The shared steps: `found(record)` turns the record found into the start's answer.
template <class T, class Found, class Write>
QCoro::Task<T> landedStartOnce(GenerationsCall list, std::shared_ptr<LostWrite<GenerationWrite>> lost, QString tag,
                               Json holds, Found found, Write write)
{
    if (lost->key && (lost->key->tag != tag || lost->key->holds != holds))
        lost->key.reset();  // another request
    auto listing = generationWrite(list, std::move(tag), std::move(holds));
    GenerationWrite sent = co_await std::move(listing);
    auto look = [landed = landedGenerationLook(list), found](GenerationWrite earlier) -> QCoro::Task<std::optional<T>> {
        auto looking = landed(std::move(earlier));
        const std::optional<Json> record = co_await std::move(looking);
        if (!record)
            co_return std::nullopt;
        co_return found(*record);
    };
    auto starting = writeOnce<T>(std::move(lost), std::move(sent), look, std::move(write));
    co_return co_await std::move(starting);
}

template <class R, class Start>
QCoro::Task<R> startGenerationOnce(GenerationsCall list, std::shared_ptr<LostWrite<GenerationWrite>> lost, QString tag,
                                   Json holds, Start start)
{
    try {
        auto found = [](const Json& record) {
            R started;
            started.success = true;
            started.id = generationId(record);
            return started;
        };
        auto write = [start]() -> QCoro::Task<R> {
            auto sending = start();
            R answer = co_await std::move(sending);
            if (answer.failure)
                std::rethrow_exception(answer.failure);
            co_return answer;
        };
        auto starting = landedStartOnce<R>(std::move(list), std::move(lost), std::move(tag), std::move(holds), found, write);
        co_return co_await std::move(starting);
    } catch (...) {
        R failed;
        failed.failure = std::current_exception();
        co_return failed;
    }
}

// The first run of an image generation (a start without an id) started once:
// its record holds the run's values in `configs` and carries no tag, so it is
// looked for among all the user's generations. The answer is the start's JSON,
// or the record as found, as a start answers it (`id`, `status`, `configs.runId`).
template <class Start>
QCoro::Task<Json> startImageGenerationOnce(GenerationsCall list, std::shared_ptr<LostWrite<GenerationWrite>> lost,
                                           const ImageGenerationRequest& request, Start start)
{
    auto found = [](const Json& record) {
        return Json::object()
            .with("id", record["id"])
            .with("status", record["status"])
            .with("configs", Json::object().with("runId", record["configs"]["runId"]));
    };
    Json holds = Json::object().with("configs", imageRunHolds(request));
    auto starting = landedStartOnce<Json>(std::move(list), std::move(lost), QString(), std::move(holds), found, std::move(start));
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
        if (const Json runId = record["configs"]["runId"]; runId.isString())
            sent.before = QString::fromStdString(runId->get<std::string>());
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
