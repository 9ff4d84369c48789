#include "selvo_deroruda/src/ai/logo_studio/logo_generation_controller.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_brief.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_texts.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/lost_generation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

#include <coroutine>
#include <utility>

namespace selvo::ui::logo_studio {

namespace {

Q_LOGGING_CATEGORY(logoLog, "selvo.ui.logoStudio")

// What a logo's record holds of its request, as the action stores it.
Json logoHolds(const LogoRequest& request)
{
    nlohmann::ordered_json colors = nlohmann::ordered_json::array();
    for (const std::uint32_t colour : request.colors)
        colors.push_back(colour);
    nlohmann::ordered_json configs{{"logoName", request.logoName.trimmed().toStdString()}, {"colors", std::move(colors)}};
    if (!request.aspectRatio.isEmpty())
        configs["aspectRatio"] = request.aspectRatio.toStdString();
    return Json(nlohmann::ordered_json{{"configs", std::move(configs)}});
}

bool stopsFollowing(const HttpException& error)
{
    const auto status = error.statusCode();
    return status && (*status == 401 || *status == 403 || *status == 404);
}

}  // namespace

// The answer of a submission or its time limit, whichever comes first.
struct LogoStudioGenerationController::SubmitWait {
    std::optional<LogoResult> answer;
    std::optional<GenerationRun> run;  // the start that finds the run the answer names
    bool settled = false;
    std::coroutine_handle<> waiter;

    void settle()
    {
        if (std::exchange(settled, true))
            return;
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
    struct Awaiter {
        std::shared_ptr<SubmitWait> wait;
        [[nodiscard]] bool await_ready() const noexcept { return wait->settled; }
        void await_suspend(std::coroutine_handle<> handle) { wait->waiter = handle; }
        void await_resume() const noexcept {}
    };
};

LogoStudioGenerationController::LogoStudioGenerationController(LogoCallsRef calls, Clock* clock, QObject* parent,
                                                               Limits limits)
    : QObject(parent)
    , m_calls(std::move(calls))
    , m_clock(clock ? clock : Clock::system())
    , m_limits(limits)
{
}

LogoStudioGenerationController::~LogoStudioGenerationController()
{
    // Ended first: a submission resumed by the settle below finds itself superseded.
    m_submission.cancel();
    leaveRun();
    m_following.cancel();
    m_nextPoll.reset();
    if (auto waiting = std::exchange(m_submitting, {}))
        waiting->settle();
}

QCoro::Task<LogoStudioGenerationController::SubmitResult>
LogoStudioGenerationController::submitGenerateLogo(LogoRequest request)
{
    leaveRun();
    stopFollowing();
    m_errorText.reset();
    m_resultUrl.reset();
    m_generationId.reset();
    m_busy = true;
    emit changed();

    const ScopedRequest attempt = m_submission.start();
    auto wait = std::make_shared<SubmitWait>();
    m_submitting = wait;
    auto limit = m_clock->start(m_limits.submitLimit, false, this, [wait] { wait->settle(); });
    if (!m_unsettled)
        m_unsettled = UnsettledGenerations::of(this);  // placed by now, under the window's scope
    const std::shared_ptr<UnsettledGenerations> unsettled = m_unsettled;
    auto send = [](std::shared_ptr<SubmitWait> wait, std::shared_ptr<UnsettledGenerations> unsettled,
                   QCoro::Task<KeptStart<LogoResult>> task) -> QCoro::Task<> {
        KeptStart<LogoResult> started = co_await std::move(task);
        if (!wait->settled) {
            wait->answer = std::move(started.answer);
            wait->run = std::move(started.run);
        } else if (started.answer.success && started.run) {
            unsettled->keep(*std::move(started.run));  // answered past the limit or the controller's end
        }
        wait->settle();
    };
    // A second run of a logo whose start's answer was lost, or whose run was
    // left before it ended, would spend its credits twice.
    Json holds = logoHolds(request);
    send(wait, unsettled,
         startGenerationKept<LogoResult>(m_calls->listGenerations, unsettled, QStringLiteral("logo"), std::move(holds),
                                         [calls = m_calls, request = std::move(request)] {
                                             return calls->generateLogo(request);
                                         }));
    // A named awaiter: GCC 12 can destroy a temporary of a co_await twice,
    // and this one holds a share of the wait the send still writes to.
    SubmitWait::Awaiter settled{wait};
    co_await settled;

    // Unanswered or failed on the server, its words else the system's; refused, the
    // server's words (the SDK's own checks are not); without them the caller tells
    // it in its own.
    std::optional<Wording> why;
    if (wait->answer && wait->answer->failure)
        why = failureWording(wait->answer->failure);
    else if (std::optional<QString> words = wait->answer ? actionServerWords(wait->answer->error) : std::nullopt)
        why = *std::move(words);
    const SubmitResult refused{.error = why, .id = std::nullopt, .success = false};
    if (!attempt) {
        if (wait->answer && wait->answer->success && wait->run)
            unsettled->keep(*wait->run);  // its run is not followed
        SubmitResult superseded = refused;  // closed, reset or replaced meanwhile: nothing of it applies
        superseded.superseded = true;
        co_return superseded;
    }
    limit.reset();
    m_submitting.reset();
    if (!wait->answer)
        qCWarning(logoLog) << "The logo generation was not answered in time";
    if (wait->answer && wait->answer->success && wait->answer->id && !wait->answer->id->empty()) {
        const QString id = QString::fromStdString(*wait->answer->id);
        m_generationId = id;
        m_run = wait->run;
        emit changed();
        startPolling();
        co_return SubmitResult{.error = std::nullopt, .id = id, .success = true};
    }
    m_busy = false;
    emit changed();
    co_return refused;
}

void LogoStudioGenerationController::resetOutcome()
{
    m_submission.cancel();
    leaveRun();
    stopFollowing();
    m_generationId.reset();
    m_resultUrl.reset();
    m_errorText.reset();
    m_busy = false;
    emit changed();
}

std::optional<QString> LogoStudioGenerationController::imageUrlFromRecord(const Json& record)
{
    const LogoRecordReading reading = readLogoRecord(record);
    if (reading.kind == LogoRecordReading::Kind::failed)
        throw LogoGenerationFailed(reading.text.toStdString());
    if (reading.kind == LogoRecordReading::Kind::finished)
        return reading.text;
    return std::nullopt;
}

void LogoStudioGenerationController::stopFollowing()
{
    m_following.cancel();
    m_nextPoll.reset();
    m_pollInFlight = false;
}

void LogoStudioGenerationController::leaveRun()
{
    if (auto run = std::exchange(m_run, std::nullopt))
        m_unsettled->keep(*std::move(run));
}

void LogoStudioGenerationController::startPolling()
{
    if (!m_generationId)
        return;
    stopFollowing();
    const ScopedRequest follow = m_following.start();
    m_completedReads = 0;
    pollNow(follow);
}

void LogoStudioGenerationController::pollNow(const ScopedRequest& follow)
{
    if (!follow || !m_generationId || m_pollInFlight)
        return;
    m_pollInFlight = true;
    pollOnce(follow, *m_generationId);
}

QCoro::Task<> LogoStudioGenerationController::pollOnce(ScopedRequest follow, QString id)
{
    std::optional<Json> record;
    std::optional<QString> failure;
    bool stop = false;
    try {
        auto task = m_calls->findGeneration(id);
        record = co_await std::move(task);
    } catch (const HttpException& error) {
        failure = failureWording(std::current_exception()).in(RootScope::translationsOf(this));
        stop = stopsFollowing(error);
    } catch (const std::exception&) {
        failure = failureWording(std::current_exception()).in(RootScope::translationsOf(this));
    }
    if (!follow)
        co_return;  // no longer followed, or the controller went
    m_pollInFlight = false;
    if (record && !record->isObject())
        failure = logoTexts(this).generationFailed();
    if (failure) {
        if (stop) {
            finish(std::nullopt, failure);
            co_return;
        }
        m_errorText = failure;
    } else {
        const LogoRecordReading reading = readLogoRecord(*record);
        switch (reading.kind) {
        case LogoRecordReading::Kind::finished:
            finish(reading.text, std::nullopt);
            co_return;
        case LogoRecordReading::Kind::failed:
            finish(std::nullopt, reading.text.isEmpty() ? logoTexts(this).generationFailed() : reading.text);
            co_return;
        case LogoRecordReading::Kind::completedWithoutUrl:
            if (++m_completedReads >= m_limits.completedReadsMax) {
                finish(std::nullopt, logoTexts(this).generationFailed());
                co_return;
            }
            break;
        case LogoRecordReading::Kind::running:
            break;
        }
        m_errorText.reset();
    }
    emit changed();
    m_nextPoll = m_clock->start(m_limits.pollInterval, false, this, [this, follow] { pollNow(follow); });
}

void LogoStudioGenerationController::finish(std::optional<QString> url, std::optional<QString> error)
{
    m_run.reset();  // ended: nothing left to find
    stopFollowing();
    m_resultUrl = std::move(url);
    m_errorText = std::move(error);
    m_busy = false;
    emit changed();
}

}  // namespace selvo::ui::logo_studio
