# Sourced by scripts/test, scripts/run and scripts/build-time: the configuration
# of build/, one for all three so that none rebuilds what another built.
# Undefined behaviour that runs on silently (a signed overflow, a shift or an
# index out of range, a bool or enum out of range, a float cast out of range, a
# division by zero, a function ending without its return) traps where it
# happens, without a runtime library: the test fails as an illegal instruction,
# and scripts/test --sanitize tells which check it was. These checks cost the
# build a few per cent; the pointer checks (null, alignment, object size),
# which add a fifth, are left to scripts/test --sanitize.
undefined_checks=signed-integer-overflow,shift,bounds,bool,enum,float-cast-overflow,integer-divide-by-zero,vla-bound,unreachable,return,builtin
undefined_traps="-fsanitize=$undefined_checks -fsanitize-undefined-trap-on-error"
test_tree_flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -D_GLIBCXX_ASSERTIONS $undefined_traps"
  -DSELVO_BUILD_BENCH=OFF)
