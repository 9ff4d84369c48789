#pragma once

// A value changed on both sides of a three-way merge, to different values:
// taking either side's would drop the other's without a word, so a form tells
// the merchant instead of picking one.

#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace selvo::model {

template <typename T>
[[nodiscard]] bool changedOnBoth(const T& base, const T& mine, const T& theirs)
{
    return !(mine == base) && !(theirs == base) && !(mine == theirs);
}

// A save that found fields it changed changed elsewhere meanwhile too: it sent
// nothing. The form takes the other side's copy as its base, keeping what was
// typed, so the next save sends it.
class ChangedOnBoth final : public std::runtime_error {
public:
    explicit ChangedOnBoth(std::set<std::string> fields)
        : std::runtime_error("fields changed here were changed elsewhere meanwhile"), m_fields(std::move(fields))
    {
    }
    [[nodiscard]] const std::set<std::string>& fields() const { return m_fields; }

private:
    std::set<std::string> m_fields;
};

}  // namespace selvo::model
