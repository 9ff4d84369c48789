#pragma once

#include <exception>

namespace selvo {

// Whether a failed request's answer was lost: none came (no connection, a
// time-out, a cut) or the one that came could not be read, so what it asked
// may have been done. An HTTP answer of any status, or a refusal found before
// sending, tells what happened and is no lost answer.
[[nodiscard]] bool answerLost(const std::exception_ptr& failure);

}  // namespace selvo
