#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One dialogue per screen, typed in a real terminal (tmux) and piped in: both must leave the
# same final screen text. Usage: alike_test.sh path/to/rmcodes
set -u
tool=$(realpath "$1")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
source "$(dirname "$0")/tmux_helpers.sh"

# The screen as the pipe shows it: the text after the last clearing, or after the last
# clearing before a pause (in a pipe the pause reads nothing and the menu follows at once).
piped_screen() {
  printf '%s' "$1" | "$tool" 2>/dev/null | awk 'BEGIN { RS = "\f" } { screens[NR] = $0 }
    END { last = NR; for (i = NR; i >= 1; i--) if (index(screens[i], "Natisnete klavish...")) { last = i; break }
          printf "%s", screens[last] }'
}

# The screen in the terminal after typing the same lines, each followed by Enter.
typed_screen() {
  local expect_last=$2
  T kill-server 2>/dev/null
  socket="$work/tmux-$RANDOM.sock"  # a new server each time: an old one may still be closing
  T -f /dev/null new-session -d -s main -x 80 -y 30 "$tool; sleep 60"
  wait_for "Vashiat izbor:" >/dev/null || return
  local lines
  mapfile -t lines < <(printf '%s' "$1")
  local typed
  for typed in "${lines[@]}"; do
    [ -n "$typed" ] && keys -l "$typed"
    keys Enter
    sleep 0.1
  done
  wait_for "$expect_last" >/dev/null
  # -J joins wrapped lines and keeps the blanks that were written.
  T capture-pane -p -J -t main | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
  # This runs in a command substitution, whose socket the exit trap does not know.
  T kill-server 2>/dev/null
}

check() {
  local name=$1 input=$2 last=$3
  local piped typed
  piped=$(piped_screen "$input")
  typed=$(typed_screen "$input" "$last")
  if [[ "$piped" != *"$last"* ]]; then
    echo "FAIL: $name: the piped screen lacks '$last'"
    failures=$((failures + 1))
  fi
  if [ "$piped" != "$typed" ]; then
    echo "FAIL: $name differs"
    diff <(printf '%s\n' "$piped") <(printf '%s\n' "$typed")
    failures=$((failures + 1))
  fi
}

word128=$(printf '01%.0s' $(seq 1 40))
check "polynomial" $'1\n1\n3\nv1 + v2\nv1+v2v3\n' "Natisnete klavish..."
check "vector" $'1\n2\n\n0110x\n' "Natisnete klavish..."
check "listing" $'2\n1\n31\n4\n' "Natisnete klavish..."
check "search" $'2\n2\n1\n' "Natisnete klavish..."
check "reed" $'3\n3\n1\n01111010\n' "Natisnete klavish..."
check "reed over lines" $'3\n7\n2\n'"$word128"$'\n'"$word128"$'\n' "Natisnete klavish..."
check "second type" $'4\n4\n0011011100111100\n' "Natisnete klavish..."
check "second type undecodable" $'4\n2\n0110\n' "Natisnete klavish..."
check "bad choices" $'abc\n12x\n' "Nevalidno chislo! Opitaite otnovo."
check "typing rules" $'1\n2\n01\t10\x7f\x7f11x\x1b0110\n' "Natisnete klavish..."

if [ "$failures" -gt 0 ]; then
  echo "$failures dialogue(s) differ"
  exit 1
fi
echo "every dialogue shows the same screen in a terminal and through a pipe"
