#pragma once

#include "testing/stand_in/stand_in_wallet.h"

#include <chrono>

namespace selvo::testing {

class StandInServer;

// How long an image studio run takes on the stand-in's run clock; it turns
// processing after a quarter of it.
inline constexpr std::chrono::milliseconds kAiImageRunTime{4000};

// POST /image_generations/generate: a new generation of the signed-in user,
// or one more run of the generation its "id" names; the answer carries the id,
// "pending" and configs.runId. Every change of the record reaches
// users/<userId>/image_generations. A run ends on the run clock: completed
// with one more picture in "generations" (served by this server), or failed
// when its prompt asks for "fail".
void installAiImageRunsRoutes(StandInServer& server, CurrentUserOf currentUser);

// Moves the run clock of every image studio run still going on; the local
// run's program calls it as time passes, tests when they choose.
void advanceAiImageRuns(StandInServer& server, std::chrono::milliseconds by);

}  // namespace selvo::testing
