# Sourced by the test scripts: `failure_summary BUILD_DIR` prints, for each test
# the last ctest run there failed, its failures and crash reports, short. The
# whole output of a failed test is printed as it fails, among all the others;
# this comes last, where a run's end shows it.
failure_summary() {
  local log="$1/Testing/Temporary/LastTest.log"
  [ -f "$log" ] || return 0
  awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $3; n = 0; delete kept; next }
    / Failure$/ || /^\*\*\* / || /^terminate called/ || /^=+[0-9]+=+ ?ERROR/ || /runtime error:/ || /Assertion .* failed/ { more = /^\*\*\* / ? 12 : 4 }
    more > 0 { if (n < 40) kept[n++] = $0; more--; next }
    /^\[  FAILED  \] [^ ]+\.[^ ]+/ && !/ tests?, listed below/ { if (n < 40) kept[n++] = $0; next }
    /^Test Failed\./ || /^Test Passed\./ {
      if (/Failed/) {
        if (!shown++) print "\nWhat the failed tests reported:"
        print "- " name
        for (i = 0; i < n; i++) print "    " kept[i]
      }
    }
  ' "$log"
}
