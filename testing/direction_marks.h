#pragma once

#include <QString>

namespace selvo::testing {

// A shown text without the direction marks the kit embeds it in, for
// comparing it with the text it was made from.
inline QString withoutDirectionMarks(QString text)
{
    for (const char16_t mark : {u'\u200E', u'\u200F', u'\u202A', u'\u202B', u'\u202C', u'\u202D', u'\u202E', u'\u2066', u'\u2067', u'\u2068', u'\u2069'})
        text.remove(QChar(mark));
    return text;
}

}  // namespace selvo::testing
