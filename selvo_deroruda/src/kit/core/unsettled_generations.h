#pragma once

// AI starts whose run was never seen to end: a start whose answer was lost, a
// run left while it still went (its screen closed, a reset, a newer start), a
// start answered after its caller stopped waiting. Their credits may be spent,
// so the next start of the same request, on any screen, looks for that run
// first (`startGenerationKept`, lost_generation.h).

#include "selvo/image_generations/landed_generation.h"
#include "selvo_deroruda/src/kit/core/lost_listed.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace selvo::ui {

class RootScope;

// A start as it went: its request and the ids of its tag listed just before.
using GenerationRun = ListedWrite<GenerationStart>;

class UnsettledGenerations final {
public:
    // One start per request: an earlier one kept finds later runs too.
    void keep(GenerationRun run);
    // The start kept for this request, no longer kept.
    [[nodiscard]] std::optional<GenerationRun> take(const GenerationStart& start);
    [[nodiscard]] std::size_t size() const { return m_runs.size(); }
    // The starts are the signed-in user's: another user signed in drops them
    // (their runs are not among that user's, whose own earlier run with the
    // same values would pass for the one started).
    void signedIn(const std::string& userId);

    // The application's, held by the root scope above `object`; outside any
    // scope a new one.
    [[nodiscard]] static std::shared_ptr<UnsettledGenerations> of(const QObject* object);
    [[nodiscard]] static std::shared_ptr<UnsettledGenerations> of(RootScope& scope);

private:
    std::vector<GenerationRun> m_runs;  // oldest first
    std::string m_userId;
};

// The root scope's holder of the application's unsettled starts.
class UnsettledGenerationsHolder final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const std::shared_ptr<UnsettledGenerations> starts = std::make_shared<UnsettledGenerations>();
};

}  // namespace selvo::ui
