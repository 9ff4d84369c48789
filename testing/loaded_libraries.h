#pragma once

// Whether a shared library whose file name holds `name` is loaded in this
// process: what tests of libraries loaded late look at.

#include <QFile>

namespace selvo::testing {

inline bool libraryLoaded(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

}  // namespace selvo::testing
