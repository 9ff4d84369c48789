#pragma once

#include "testing/stand_in/stand_in_wallet.h"

#include <chrono>

namespace selvo::testing {

class StandInServer;

// How long a landing image run takes on the stand-in's run clock.
inline constexpr std::chrono::milliseconds kLandingImageRunTime{15000};

// POST /actions/generateImageLandingPage keeps a pending image generation of
// the signed-in user tagged "image_landing_page"; it ends once its run time
// has passed on the run clock: completed with a tall picture this server
// serves, or failed when the request's text asks for "fail". Every change of
// the record reaches users/<userId>/image_generations. The answer quotes
// `metadata.quotedUserCostDzd` by `imageSize` (none without a size); a text
// asking to "refuse" is refused (without an error text when also "quietly");
// one asking to be "slow" answers after 1.5 s.
// GET /image_generations lists the signed-in user's own records, newest
// first, by `page` and `limit` (401 without a user); with `tags`, those
// holding one of them, then the seed's demo records ("__landing_images"; a
// picture path starting with "/" is on this server).
void installLandingImagesRoutes(StandInServer& server, CurrentUserOf currentUser);

// Moves the run clock of every landing image run still going on; the local
// run's program calls it as time passes, tests when they choose.
void advanceLandingImageRuns(StandInServer& server, std::chrono::milliseconds by);

}  // namespace selvo::testing
