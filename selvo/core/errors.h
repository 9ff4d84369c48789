#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace selvo {

// A value that could not be read as the type asked for: wrong JSON kind, missing
// required member, a text that does not parse, an enum value outside its table.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bounds of what a reader holds: an answer or document longer than this, or
// nested deeper, is refused with JsonReadError instead of exhausting memory or
// the stack. Real answers stay far below both.
inline constexpr std::size_t kMaxJsonBytes = std::size_t{256} << 20;
inline constexpr int kMaxJsonDepth = 1024;

// Reading a member of the root client that init has not set yet.
class UninitializedError final : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A failure of the SDK that is neither an HTTP answer nor a read error.
class SelvoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace selvo
