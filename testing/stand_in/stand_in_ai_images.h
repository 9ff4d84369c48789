#pragma once

#include "testing/stand_in/stand_in_wallet.h"

#include <nlohmann/json_fwd.hpp>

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

// Moves the run clock of every image studio run and logo run still going on;
// the local run's program calls it as time passes, tests when they choose.
void advanceAiImageRuns(StandInServer& server, std::chrono::milliseconds by);

// POST /actions/generateLogo keeps a record tagged "logo" whose reads walk a
// script on the run clock: pending, processing after 1 s, published with a
// picture after 4 s (failed with "Content policy" for a name asking to
// "fail"). A name asking to "refuse" is refused; one asking for "noid" is
// accepted without an id. Tests give a record a script of their own: each
// step is {"atMs", "record": fields merged into the record} or {"atMs",
// "status": an error status answered instead}.
void scriptLogoRun(StandInServer& server, const std::string& generationId, const nlohmann::ordered_json& steps);

// GET /v1/screenshot answers at once unless given a time to take, as a
// service that renders the page would (until the server's next reset).
void setScreenshotDelay(StandInServer& server, std::chrono::milliseconds delay);

// `count` finished generations of `userId` ("older0"…), put before a test's
// own: more than a page of them leaves a list read oldest first without the
// newest.
void putOlderGenerations(StandInServer& server, const std::string& userId, int count);

}  // namespace selvo::testing
