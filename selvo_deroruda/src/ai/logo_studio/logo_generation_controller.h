#pragma once

#include "selvo/actions/actions.h"
#include "selvo/core/json.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_calls.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/unsettled_generations.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace selvo::ui::logo_studio {

// A generation record that says the generation failed; what() is its text.
class LogoGenerationFailed final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LogoPollLimits {
    std::chrono::milliseconds pollInterval{2000};
    std::chrono::milliseconds submitLimit{std::chrono::minutes(10)};
    int completedReadsMax = 30;
};

// Starts one logo generation at a time and follows its record on the clock:
// one read in flight, the next one `pollInterval` after its answer, for as
// long as the run takes. Following ends with an image address, a failed
// record, a refused read (401, 403, 404), or `completedReadsMax` completed
// reads without an image. Answers for a generation no longer followed are
// dropped; a run left before it ended (a reset, a newer submission, the
// controller's end, a start answered after `submitLimit`) is kept among the
// application's unsettled starts, so the next submission of the same logo, in
// this studio or one opened later, follows that run instead of paying again.
class LogoStudioGenerationController final : public QObject {
    Q_OBJECT
public:
    using Limits = LogoPollLimits;
    struct SubmitResult {
        std::optional<Wording> error;
        std::optional<QString> id;
        bool success = false;
        // Answered after a reset or a newer submission: nothing of it applied.
        bool superseded = false;
    };

    LogoStudioGenerationController(LogoCallsRef calls, Clock* clock, QObject* parent = nullptr, Limits limits = {});
    ~LogoStudioGenerationController() override;

    // Stops following the previous generation first. A submission left
    // unanswered for `submitLimit` is refused.
    QCoro::Task<SubmitResult> submitGenerateLogo(LogoRequest request);
    // Stops following and clears the outcome.
    void resetOutcome();

    // The record's image address, none while it runs; throws
    // LogoGenerationFailed for a failed record.
    [[nodiscard]] static std::optional<QString> imageUrlFromRecord(const Json& record);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString>& generationId() const { return m_generationId; }
    [[nodiscard]] const std::optional<QString>& resultUrl() const { return m_resultUrl; }
    [[nodiscard]] const std::optional<QString>& errorText() const { return m_errorText; }
    [[nodiscard]] bool pollInFlight() const { return m_pollInFlight; }

signals:
    void changed();

private:
    struct SubmitWait;
    void stopFollowing();
    void leaveRun();
    void startPolling();
    void pollNow(const ScopedRequest& follow);
    QCoro::Task<> pollOnce(ScopedRequest follow, QString id);
    void finish(std::optional<QString> url, std::optional<QString> error);

    LogoCallsRef m_calls;
    Clock* m_clock;
    Limits m_limits;
    std::shared_ptr<SubmitWait> m_submitting;
    // The application's starts whose run was never seen to end.
    std::shared_ptr<UnsettledGenerations> m_unsettled;
    // The start that finds the run followed, kept there when it is left.
    std::optional<GenerationRun> m_run;
    bool m_busy = false;
    std::optional<QString> m_generationId;
    std::optional<QString> m_resultUrl;
    std::optional<QString> m_errorText;
    RequestScope m_submission;  // a newer submission or a reset overtakes it
    RequestScope m_following;   // ended whenever following starts or stops
    bool m_pollInFlight = false;
    int m_completedReads = 0;
    std::unique_ptr<ClockTimer> m_nextPoll;
};

}  // namespace selvo::ui::logo_studio
