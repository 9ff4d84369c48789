# Cross build of the whole program for 64-bit Windows with Debian's MinGW-w64
# (POSIX threads) against the libraries scripts/setup-windows built:
#   -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-qt.cmake -DSELVO_WINDOWS_PREFIX=<cache>
# where <cache> is what `scripts/setup-windows --print` prints (its mingw/ for
# Windows, its host/ for Qt's tools of the same version).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_OBJDUMP x86_64-w64-mingw32-objdump)

if(NOT SELVO_WINDOWS_PREFIX)
  set(SELVO_WINDOWS_PREFIX "$ENV{SELVO_WINDOWS_PREFIX}")
endif()
if(NOT SELVO_WINDOWS_PREFIX)
  message(FATAL_ERROR "SELVO_WINDOWS_PREFIX: the folder scripts/setup-windows --print names")
endif()
set(ENV{SELVO_WINDOWS_PREFIX} "${SELVO_WINDOWS_PREFIX}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SELVO_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH ${SELVO_WINDOWS_PREFIX}/mingw /usr/x86_64-w64-mingw32)
set(CMAKE_PREFIX_PATH ${SELVO_WINDOWS_PREFIX}/mingw)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ICU_ROOT ${SELVO_WINDOWS_PREFIX}/mingw)
set(QT_HOST_PATH ${SELVO_WINDOWS_PREFIX}/host)
set(ENV{PKG_CONFIG_LIBDIR} ${SELVO_WINDOWS_PREFIX}/mingw/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Tests run under Wine (scripts/wine-run).
get_filename_component(_selvo_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_selvo_root}/scripts/wine-run)
