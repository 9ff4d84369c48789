# Sourced by scripts/test, scripts/run and scripts/build-time: the configuration
# of build/, one for all three so that none rebuilds what another built.
test_tree_flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -D_GLIBCXX_ASSERTIONS" -DSELVO_BUILD_BENCH=OFF)
