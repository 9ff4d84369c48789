#pragma once

// Whether a shared library whose file name holds `name` is loaded in this
// process: what tests of libraries loaded late look at. And, for the test
// mains, the libraries loaded kept until the process ends.

#include <QFile>

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace selvo::testing {

inline bool libraryLoaded(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// Under AddressSanitizer, called while the Qt application still exists: the
// libraries loaded then stay mapped until the process ends. On an X display
// the connection closes with the application and unloads the GL driver; what
// only the driver's globals still held would then be reported as leaked, from
// a module without a name that no suppression can match.
inline void keepLoadedLibraries()
{
#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && *info->dlpi_name != '\0')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace selvo::testing
