#pragma once

// One item of a list slot (items joined by the unit separator), found
// without splitting the others.

#include <QChar>
#include <QString>

#include <optional>

namespace selvo::i18n {

// Item `item` (from 0) of `joined`; none out of range or for an empty slot.
[[nodiscard]] inline std::optional<QString> listItemOf(const QString& joined, qsizetype item)
{
    constexpr QChar separator = QChar(0x1F);
    if (joined.isEmpty() || item < 0)
        return std::nullopt;
    qsizetype from = 0;
    for (qsizetype i = 0; i < item; ++i) {
        from = joined.indexOf(separator, from);
        if (from < 0)
            return std::nullopt;
        ++from;
    }
    const qsizetype to = joined.indexOf(separator, from);
    return joined.mid(from, to < 0 ? -1 : to - from);
}

}  // namespace selvo::i18n
