# The tests that skipped a part in a CTest run, read from the run's log: QtTest writes
# "SKIP   : Class::function(row) reason" for each. Prints each with its reason and
# adds their number to SKIPPED_TOTAL.
SKIPPED_TOTAL=${SKIPPED_TOTAL:-0}

report_skips() { # BUILD_FOLDER
  local log="$1/Testing/Temporary/LastTest.log" lines count
  [ -f "$log" ] || { echo "no test log in $1" >&2; return 1; }
  lines=$(grep -E '^SKIP   : ' "$log" || true)
  count=$(printf '%s' "$lines" | grep -c . || true)
  SKIPPED_TOTAL=$((SKIPPED_TOTAL + count))
  echo "Skipped in $1: $count"
  [ -z "$lines" ] || printf '%s\n' "$lines" | sed 's/^SKIP   : /  /'
}
