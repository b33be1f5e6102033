#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tool in a real terminal: tmux on a private socket, 80 x 30, a plain shell without line
# editing in the pane, so that the terminal's mode seen between commands is the cooked one.
# Usage: terminal_test.sh path/to/rmcodes
set -u
tool=$(realpath "$1")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$(dirname "$0")/tmux_helpers.sh"

# A fresh pane with a shell that shows "$ " and runs the tool when asked.
start_shell() {
  T kill-server 2>/dev/null
  # A new session must not reach the server that is still going away.
  local i
  for i in $(seq 1 40); do
    T list-sessions >/dev/null 2>&1 || break
    sleep 0.05
  done
  T -f /dev/null new-session -d -s main -x 80 -y 30 "env PS1='$ ' bash --norc --noprofile --noediting"
  wait_for '$' || exit 1
  pane_tty=$(T display -p -t main '#{pane_tty}')
  cooked=$(stty -F "$pane_tty" -g)
}

run_tool() {
  keys "clear; $tool" Enter
  wait_for "Vashiat izbor:" || return 1
}

# Waits for the shell's prompt on a line of its own, then asks it for the last status.
expect_status() {
  local i
  for i in $(seq 1 200); do
    screen | grep -qx '\$' && break
    sleep 0.05
  done
  keys "echo status=\$?" Enter
  wait_for "status=$1"
}

mode_is_cooked() { [ "$(stty -F "$pane_tty" -g)" = "$cooked" ]; }

expect_raw_mode() {
  stty -F "$pane_tty" -a | grep -q -- '-icanon' || fail "the terminal is not in raw mode: $(stty -F "$pane_tty" -a)"
}

expect_cooked_mode() {
  mode_is_cooked || fail "the terminal's mode was not restored: $(stty -F "$pane_tty" -a)"
}

# --- The main menu, line editing, and choice 5 ---------------------------------------------
start_shell
run_tool
expect_line 1 "                  Kodove na Rid-Maler"
expect_line 2 ""
expect_line 3 "      1 -- Bulevi polinomi"
expect_line 4 "      2 -- Kodove na Rid-Maler (parametri)"
expect_line 5 "      3 -- Dekodirane na Rid"
expect_line 6 "      4 -- Dekodirane ot vtori tip"
expect_line 7 "      5 -- Izhod"
expect_line 8 ""
expect_line 9 "Vashiat izbor:"
expect_raw_mode

# Backspace and Esc.
keys -l "12345"
keys BSpace BSpace
wait_for "Vashiat izbor: 123"
keys Escape
sleep 0.2
expect_line 9 "Vashiat izbor:"

# A function key and cursor keys leave nothing in the line.
keys -l "4"
keys F5 Up Left C-Right
keys -l "2"
wait_for "Vashiat izbor: 42"
expect_line 9 "Vashiat izbor: 42"

# Backspace over a line that has wrapped: 15 + 66 characters, then two erased.
keys Escape
sleep 0.2
keys -l "$(printf 'a%.0s' $(seq 1 66))"
wait_for "$(printf 'a%.0s' $(seq 1 65))"
keys BSpace BSpace
sleep 0.2
expect_line 9 "Vashiat izbor: $(printf 'a%.0s' $(seq 1 64))"
expect_line 10 ""

# The 127th key is neither stored nor echoed; Backspace then removes the 126th.
keys Escape
sleep 0.2
keys -l "$(printf 'a%.0s' $(seq 1 125))b"
keys -l "c"
wait_for "aaab"
expect_line 9 "Vashiat izbor: $(printf 'a%.0s' $(seq 1 65))"
expect_line 10 "$(printf 'a%.0s' $(seq 1 60))b"
keys BSpace
sleep 0.2
expect_line 10 "$(printf 'a%.0s' $(seq 1 60))"
keys Escape
sleep 0.2
expect_line 9 "Vashiat izbor:"
expect_line 10 ""

keys -l "5"
keys Enter
expect_status 0
expect_line 7 "      5 -- Izhod"
expect_line 9 "Vashiat izbor: 5"
expect_cooked_mode

# --- A polynomial screen whose pause is ended by a function key ----------------------------
run_tool
keys -l "1"; keys Enter
wait_for "1 -- Namirane na vektor"
keys -l "1"; keys Enter
wait_for "Vavedete broia na promenlivite (mejdu 0 i 9):"
keys -l "2"; keys Enter
wait_for "Vavedete bulev polinom na promenlivite v1, v2"
keys -l "v1+v2"; keys Enter
wait_for "Natisnete klavish..."
expect_line 6 "Vektorut na polinoma e: 0110"
keys F5
wait_for "1 -- Namirane na vektor"
sleep 0.2
expect_line 7 "Vashiat izbor:"
keys -l "3"; keys Enter
wait_for "5 -- Izhod"
keys -l "5"; keys Enter
expect_status 0
expect_cooked_mode

# --- Ctrl+C ends the run with status 130 and restores the terminal -------------------------
run_tool
keys -l "12"
keys C-c
expect_status 130
expect_cooked_mode

# --- SIGTERM and SIGHUP end the run with their own status and restore the terminal ---------
for signal_and_status in "TERM 143" "HUP 129"; do
  set -- $signal_and_status
  run_tool
  shell_pid=$(T display -p -t main '#{pane_pid}')
  kill -"$1" "$(pgrep -P "$shell_pid" -f rmcodes)"
  expect_status "$2"
  expect_cooked_mode
done

# --- SIGUSR1 and SIGPIPE too: the real cause as status, the terminal restored ---------------
run_tool
shell_pid=$(T display -p -t main '#{pane_pid}')
kill -USR1 "$(pgrep -P "$shell_pid" -f rmcodes)"
expect_status 138
expect_cooked_mode

# head takes the first 300 bytes and leaves: the next write meets SIGPIPE.
keys "clear; $tool | head -c 300; echo pipe=\${PIPESTATUS[0]}" Enter
wait_for "5 -- Izhod"  # head holds the prompt, which ends no line
for choice in 2 1; do
  keys -l "$choice"; keys Enter
  sleep 0.2
done
wait_for "pipe=141"
expect_cooked_mode

# --- Ctrl+Z suspends with the terminal restored; fg resumes in raw mode and redraws ---------
run_tool
keys -l "12"
keys C-z
wait_for "Stopped"
expect_status 148
expect_cooked_mode
keys "clear" Enter
sleep 0.2
keys "fg" Enter
wait_for "Vashiat izbor: 12"
expect_line 1 "                  Kodove na Rid-Maler"
expect_line 9 "Vashiat izbor: 12"
expect_raw_mode
keys BSpace BSpace
keys -l "5"; keys Enter
expect_status 0
expect_cooked_mode

# --- A resize in the middle of a wrapped line: drawn again at the new width, and Backspace
# and Esc go on as before ---------------------------------------------------------------------
run_tool
keys -l "$(printf 'a%.0s' $(seq 1 66))"
wait_for "$(printf 'a%.0s' $(seq 1 65))"
T resize-window -t main -x 60 -y 30
sleep 0.3
expect_line 9 "Vashiat izbor: $(printf 'a%.0s' $(seq 1 45))"
expect_line 10 "$(printf 'a%.0s' $(seq 1 21))"
keys BSpace BSpace BSpace
sleep 0.2
expect_line 9 "Vashiat izbor: $(printf 'a%.0s' $(seq 1 45))"
expect_line 10 "$(printf 'a%.0s' $(seq 1 18))"
T resize-window -t main -x 100 -y 30
sleep 0.3
expect_line 9 "Vashiat izbor: $(printf 'a%.0s' $(seq 1 63))"
expect_line 10 ""
keys BSpace
sleep 0.2
expect_line 9 "Vashiat izbor: $(printf 'a%.0s' $(seq 1 62))"
T resize-window -t main -x 44 -y 30
sleep 0.3
expect_line 9 "Vashiat izbor: $(printf 'a%.0s' $(seq 1 29))"
expect_line 10 "$(printf 'a%.0s' $(seq 1 33))"
keys Escape
sleep 0.2
expect_line 9 "Vashiat izbor:"
expect_line 10 ""
expect_line 3 "      1 -- Bulevi polinomi"
keys -l "5"; keys Enter
expect_status 0
expect_cooked_mode
T resize-window -t main -x 80 -y 30

# --- Ctrl+D is an ordinary control key at a prompt: ignored ---------------------------------
run_tool
keys C-d
keys -l "5"; keys Enter
expect_status 0
expect_line 9 "Vashiat izbor: 5"

# --- Ctrl+Z where nothing does job control: the tool is the first program of its session, so
# the stop is dropped; it is in raw mode again at once and types as before -----------------
T -f /dev/null new-session -d -s solo -x 80 -y 30 "exec $tool"
solo_tty=$(T display -p -t solo '#{pane_tty}')
for i in $(seq 1 200); do
  T capture-pane -p -t solo | grep -qF "Vashiat izbor:" && break
  sleep 0.05
done
T send-keys -t solo C-z
sleep 0.3
stty -F "$solo_tty" -a | grep -q -- '-icanon' ||
  fail "a dropped stop left the terminal cooked: $(stty -F "$solo_tty" -a)"
T send-keys -t solo -l "12"
sleep 0.3
[ "$(T capture-pane -p -t solo | sed -n 9p)" = "Vashiat izbor: 12" ] ||
  fail "after a dropped stop line 9 is '$(T capture-pane -p -t solo | sed -n 9p)'"
T kill-session -t solo

# --- Started in the background with SIGTTOU ignored: it waits for the foreground, touching
# neither the screen nor the mode; fg brings it in. Without the trap, SIGTTOU stops it. -----
start_shell
keys "clear; echo before; (trap '' TTOU; exec $tool) &" Enter
sleep 0.5
expect_line 1 "before"
screen | grep -qF "Vashiat izbor:" && fail "drawn from the background"
expect_cooked_mode
keys "fg" Enter
wait_for "Vashiat izbor:"
expect_line 1 "                  Kodove na Rid-Maler"
expect_raw_mode
keys -l "5"; keys Enter
expect_status 0
expect_cooked_mode

keys "clear; $tool &" Enter
sleep 0.3
keys "jobs" Enter
wait_for "Stopped"
expect_cooked_mode
keys "fg" Enter
wait_for "Vashiat izbor:"
expect_raw_mode
keys -l "5"; keys Enter
expect_status 0

# --- Esc in a resize storm (about 30 resizes a second) still stands alone, and a cursor key
# whose bytes come 60 ms apart is still one key ----------------------------------------------
run_tool
keys -l "abc"
keys Escape
for i in $(seq 1 20); do
  stty -F "$pane_tty" cols $((60 + i % 2))
  sleep 0.03
done
stty -F "$pane_tty" cols 80
sleep 0.2
keys -l "xyz"
wait_for "xyz"
expect_line 9 "Vashiat izbor: xyz"
keys Escape
sleep 0.2
keys -l "12"
keys Escape
sleep 0.06
keys -l "[A"
sleep 0.3
expect_line 9 "Vashiat izbor: 12"
keys BSpace BSpace
keys -l "5"; keys Enter
expect_status 0

# --- A redraw after many refused answers writes one screenful: the scrollback grows by at
# most the one screen the clearing moves into it -----------------------------------------------
run_tool
keys -l "$(printf 'x\r%.0s' $(seq 1 200))"
sleep 1
wait_for "Vashiat izbor:"
history_before=$(T display -p -t main '#{history_size}')
T resize-window -t main -x 70 -y 30
sleep 0.3
history_after=$(T display -p -t main '#{history_size}')
[ $((history_after - history_before)) -le 30 ] ||
  fail "a redraw added $((history_after - history_before)) lines to the scrollback"
expect_line 30 "Vashiat izbor:"
T resize-window -t main -x 80 -y 30
keys -l "5"; keys Enter
expect_status 0

# --- A key refused at the cap rings the bell -------------------------------------------------
start_shell
run_tool
keys -l "$(printf 'a%.0s' $(seq 1 126))"
wait_for "$(printf 'a%.0s' $(seq 1 61))"
sleep 0.2
[ "$(T display -p -t main '#{window_bell_flag}')" = 0 ] || fail "a bell before the line was full"
keys -l "b"
sleep 0.3
[ "$(T display -p -t main '#{window_bell_flag}')" = 1 ] || fail "no bell for the 127th key"
keys Escape
sleep 0.2
keys -l "5"; keys Enter
expect_status 0

# --- Backspace back onto a wrapped row leaves no wrap behind: copying the screen keeps the
# typed line and the message after it on lines of their own ---------------------------------
run_tool
keys -l "$(printf 'a%.0s' $(seq 1 66))"
wait_for "$(printf 'a%.0s' $(seq 1 65))"
keys BSpace BSpace Enter
wait_for "Opitaite otnovo."
joined=$(T capture-pane -p -J -t main | sed -n 10p)
[ "$joined" = "Nevalidno chislo! Opitaite otnovo." ] || fail "copied line 10 is '$joined'"
keys -l "5"; keys Enter
expect_status 0

# --- A window lower than the prompt and the typed line: Esc and Backspace bring the line's
# start back into view instead of blanking the screen -----------------------------------------
# The pane of its own session, its rows joined by "|".
rows_of() { T capture-pane -p -t "$1" | tr '\n' '|'; }
start_sized() {  # session, columns, rows, text to wait for in the joined rows
  T -f /dev/null new-session -d -s "$1" -x "$2" -y "$3" "exec $tool"
  local i
  for i in $(seq 1 200); do
    rows_of "$1" | tr -d '|' | grep -qF "$4" && return 0
    sleep 0.05
  done
  fail "$1: waited for $4"
}
digits=123456789012345678901234567890123456
start_sized tiny 10 4 "Vashiat izbor:"
T send-keys -t tiny -l "$digits"
sleep 0.3
T send-keys -t tiny Escape
sleep 0.3
[ "$(rows_of tiny)" = " Izhod||Vashiat iz|bor:|" ] || fail "10 x 4 after Esc: $(rows_of tiny)"
[ "$(T display -p -t tiny '#{cursor_x},#{cursor_y}')" = "5,3" ] ||
  fail "10 x 4 after Esc: the cursor at $(T display -p -t tiny '#{cursor_x},#{cursor_y}')"
T send-keys -t tiny -l "$digits"
sleep 0.3
for i in $(seq 1 30); do T send-keys -t tiny BSpace; done
sleep 0.3
[ "$(rows_of tiny)" = "Vashiat iz|bor: 12345|6||" ] || fail "10 x 4 after 30 Backspaces: $(rows_of tiny)"
T kill-session -t tiny
start_sized narrow 1 24 "Vashiatizbor:"
T send-keys -t narrow -l "${digits:0:30}"
sleep 0.3
T send-keys -t narrow Escape
sleep 0.3
rows_of narrow | tr -d '|' | grep -q 'Vashiatizbor:$' || fail "1 x 24 after Esc: $(rows_of narrow)"
T kill-session -t narrow

# --- A terminal left without output processing: the screens' lines still start in the first
# column, and the mode is given back as it was ------------------------------------------------
for flag in -opost -onlcr; do
  keys "clear; stty $flag; $tool; s=\$?; m=\$(stty -a | grep -c -e '$flag'); stty ${flag#-}; echo status=\$s kept=\$m" Enter
  wait_for "Vashiat izbor:"
  expect_line 3 "      1 -- Bulevi polinomi"
  expect_line 9 "Vashiat izbor:"
  keys -l "5"; keys Enter
  wait_for "status=0 kept=1"
done
expect_cooked_mode

# --- A closed standard output: the screens are drawn once, and the closed output is a failed
# write, as in the piped mode ---------------------------------------------------------------------
keys "clear; $tool >&-; echo status=\$?" Enter
wait_for "status=1"
[ "$(screen | grep -c 'Vashiat izbor:')" = 1 ] || fail "the menu is drawn more than once"
screen | grep -qF "rmcodes: cannot write the output: Bad file descriptor" || fail "no message"
expect_cooked_mode

# --- A clipboard string of 8,000 bytes is swallowed whole ------------------------------------
run_tool
keys -l $'\e]52;c;'"$(printf 'QUJD%.0s' $(seq 1 2000))"$'\a'
keys -l "5"; keys Enter
expect_status 0
expect_line 9 "Vashiat izbor: 5"

# --- Notes on a standard error left non-blocking, the terminal not read for a while: every one
# arrives, and the last message ---------------------------------------------------------------
start_shell
T set -g history-limit 10000  # for the windows made from now on
# The server is stopped for a second, so that the terminal is not read while the notes come.
T new-session -d -s notes -x 80 -y 30 \
  "sleep 0.3; printf '%0200d\n' \$(seq 1 2000) | { perl -MFcntl -e 'open(my \$f, \"+<&=\", 2) or die; fcntl(\$f, F_SETFL, fcntl(\$f, F_GETFL, 0) | O_NONBLOCK) or die'; exec $tool >/dev/null; }; echo status=\$?; sleep 60"
server=$(T display -p '#{pid}')
kill -STOP "$server"
# Continued from a process of its own, so that a cleanup after this script was killed does not
# wait for ever on a stopped server.
(sleep 1; kill -CONT "$server") &
wait $!
for i in $(seq 1 200); do
  T capture-pane -p -t notes | grep -q "status=" && break
  sleep 0.05
done
notes=$(T capture-pane -p -J -S - -t notes | grep -c "holds more than 126 characters")
[ "$notes" = 2000 ] || fail "$notes notes of 2000 on a non-blocking standard error"
T capture-pane -p -J -t notes | grep -qx "rmcodes: end of input before the dialogue was finished" ||
  fail "the last message is lost: $(T capture-pane -p -t notes | tail -3)"

# --- Keys from a terminal that is not the controlling one, standard output a file: the screens
# go to the terminal the keys come from, the file gets the piped transcript -------------------
start_shell
T new-window -d -t main -n keys "exec sleep 600"
keys_tty=$(T display -p -t main:keys '#{pane_tty}')
keys "clear; $tool < $keys_tty > $work/other.txt; echo status=\$?" Enter
for i in $(seq 1 200); do
  T capture-pane -p -t main:keys | grep -qF "Vashiat izbor:" && break
  sleep 0.05
done
[ "$(T capture-pane -p -t main:keys | sed -n 9p)" = "Vashiat izbor:" ] ||
  fail "no menu on the terminal of the keys: $(T capture-pane -p -t main:keys | head -3)"
T send-keys -t main:keys -l "5"
T send-keys -t main:keys Enter
wait_for "status=0"
screen | grep -qF "Vashiat izbor:" && fail "the screens went to the controlling terminal"
printf '5\n' | "$tool" > "$work/piped5.txt"
cmp -s "$work/other.txt" "$work/piped5.txt" ||
  fail "the file is not the piped transcript: $(od -c "$work/other.txt" | head -3)"
T kill-window -t main:keys

# --- Output to a file: the screens on the terminal, the piped mode's transcript in the file --
start_shell
keys "clear; $tool > $work/out.txt" Enter
wait_for "Vashiat izbor:"
expect_line 1 "                  Kodove na Rid-Maler"
keys -l "x"; keys Enter
wait_for "Opitaite otnovo."
T resize-window -t main -x 60 -y 30
sleep 0.3
T resize-window -t main -x 80 -y 30
sleep 0.3
keys -l "5"; keys Enter
expect_status 0
printf 'x\n5\n' | "$tool" > "$work/piped.txt"
cmp -s "$work/out.txt" "$work/piped.txt" ||
  fail "the file is not the piped transcript: $(od -c "$work/out.txt" | head -5)"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all terminal checks passed"
