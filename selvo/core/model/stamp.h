#pragma once

#include "selvo/core/model/date_time.h"

namespace selvo::model {

// Whether `copy` was written before `held`: both stamped ("updatedAt" read,
// not the empty default) and `copy`'s stamp the earlier. A late answer or read
// of a record the holder has a later copy of would undo that later write.
template <class Record>
[[nodiscard]] bool writtenBefore(const Record& copy, const Record& held)
{
    return copy.updatedAt != DateTime() && held.updatedAt != DateTime() && copy.updatedAt < held.updatedAt;
}

// The copy to hold: `coming` unless it was written before `held`.
template <class Record>
[[nodiscard]] const Record& newerOf(const Record& held, const Record& coming)
{
    return writtenBefore(coming, held) ? held : coming;
}

}  // namespace selvo::model
