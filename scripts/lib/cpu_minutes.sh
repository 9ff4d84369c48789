# Sourced by the test scripts: `cpu_minutes LABEL` prints the CPU time the
# calling shell's children used (what a 2-core CI machine pays). Call it from
# that shell itself (a trap on EXIT): a subshell would count only its own.
cpu_minutes() {
  local _ children record
  record="$(mktemp)"
  times >"$record"
  { read -r _; read -r children; } <"$record"
  rm -f "$record"
  awk -v t="$children" -v label="$1" 'BEGIN { split(t, a, " "); s = 0
    for (i = 1; i <= 2; i++) { split(a[i], m, "m"); s += m[1] * 60 + m[2] }
    printf "%s: %.1f CPU-minutes\n", label, s / 60 }'
}
