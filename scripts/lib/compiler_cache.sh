# Sourced by the build scripts with the checkout's root: compiler cache entries
# made in one clone serve another (paths kept relative to the root), and units
# built over the shared precompiled headers are cached at all. ccache refuses
# those unless told to ignore their macros and time macros; the header's own
# file is part of each entry's key, so a rebuilt header misses as it should.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$1}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
