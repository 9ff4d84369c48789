# Sourced by the build scripts with the checkout's root: compiler cache entries
# made in one clone serve another (paths kept relative to the root), and units
# built over the shared precompiled headers are cached at all. ccache refuses
# those unless told to ignore their macros and time macros; the header's own
# file is part of each entry's key, so a rebuilt header misses as it should.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$1}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
# A miss costs little over no cache at all in depend mode (no preprocessor
# run; the compiler's own dependency list keys the entry) with the inode
# cache (each header, the 300 MB shared ones among them, hashed once a
# build, not once a unit): 1 % over the plain compiler, against 8 % in the
# default mode, on a sample of the tree's units.
export CCACHE_DEPEND="${CCACHE_DEPEND:-true}"
export CCACHE_INODECACHE="${CCACHE_INODECACHE:-true}"
