# The small test vocabulary of the project's shell tests; sourced, not run.
#   check "what it shows" COMMAND...   runs COMMAND, counts and prints ok or FAIL
#   same_lines EXPECTED ACTUAL         a unified diff when two files differ
#   wait_for SECONDS COMMAND...        COMMAND until it succeeds, or false after SECONDS
#   finish_checks                      prints "N passed, N failed" and fails if any did

passed=0
failed=0

check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok   $what"
  else
    failed=$((failed + 1))
    echo "FAIL $what"
  fi
}

same_lines() {
  diff -u --label expected --label actual "$1" "$2"
}

wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

finish_checks() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
