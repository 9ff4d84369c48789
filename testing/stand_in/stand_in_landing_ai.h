#pragma once

#include <string>

namespace selvo::testing {

class StandInServer;

// How one AI landing page job of the stand-in runs: it answers "pending" for
// `pendingReads` status reads, then ends as `outcome` ("completed" with a new
// page in the product's store, or "failed" with `error`, which may be empty).
struct AiLandingRun {
    std::string outcome = "completed";
    int pendingReads = 1;
    std::string error = "The AI could not build this page";
};

// Scripts the run of the `ordinal`-th job started after the last reset (1 is
// the first); unscripted jobs run the default.
void scriptAiLandingRun(StandInServer& server, int ordinal, const AiLandingRun& run);

}  // namespace selvo::testing
