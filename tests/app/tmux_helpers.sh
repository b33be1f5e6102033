# SPDX-License-Identifier: MIT
# Shared by the real-terminal tests: a private tmux server, its screen, and waiting for text.
# Needs: tool (the executable's path). Sets: failures.
# The server's socket lies in a directory under RMCODES_TERMINAL_WORK when given (the test
# suite's own), where the suite's cleanup finds what a test killed before its exit trap left.
base=${RMCODES_TERMINAL_WORK:-${TMPDIR:-/tmp}}
mkdir -p "$base"
work=$(mktemp -d -p "$base")
socket="$work/tmux.sock"
failures=0
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

T() { tmux -S "$socket" "$@"; }

screen() { T capture-pane -p -t main; }

fail() {
  echo "FAIL: $*"
  echo "----- screen -----"
  screen
  echo "------------------"
  failures=$((failures + 1))
}

# Waits until the screen holds the text (a fixed string), up to ten seconds.
wait_for() {
  local i
  for i in $(seq 1 200); do
    if screen | grep -qF -- "$1"; then
      return 0
    fi
    sleep 0.05
  done
  fail "waited for: $1"
  return 1
}

# The screen's line N (1-based), as tmux shows it: trailing blanks dropped.
line() { screen | sed -n "${1}p"; }

expect_line() {
  local got
  got=$(line "$1")
  [ "$got" = "$2" ] || fail "line $1 is '$got', expected '$2'"
}

keys() { T send-keys -t main "$@"; }

