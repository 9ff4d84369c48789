#pragma once

#include <chrono>

namespace selvo::testing {

class StandInServer;

// How long the two code actions (a custom component, a piece of content)
// take to answer until the next reset; 0 by default.
void setCodeAiReplyDelay(StandInServer& server, std::chrono::milliseconds delay);

}  // namespace selvo::testing
