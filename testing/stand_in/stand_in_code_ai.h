#pragma once

#include <chrono>

namespace selvo::testing {

class StandInServer;

// How long the two code actions (a custom component, a piece of content)
// take to answer until the next reset; 0 by default.
void setCodeAiReplyDelay(StandInServer& server, std::chrono::milliseconds delay);
// The demo component comes with one slot (a rich text in "content") until the
// next reset; without it, none. The demo server turns it on.
void setCodeAiDemoSlot(StandInServer& server, bool withSlot);

}  // namespace selvo::testing
