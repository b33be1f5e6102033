#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Failed reads and writes end the run with status 1 and one line naming the cause; a long
# input line is named on standard error; a descriptor that is only not ready is waited on. Usage: io_errors_test.sh path/to/rmcodes
set -u
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {
  local name=$1 status=$2 errors=$3 got_status=$4
  local got_errors
  got_errors=$(cat "$work/err")
  if [ "$got_status" != "$status" ] || [ "$got_errors" != "$errors" ]; then
    echo "FAIL: $name: status $got_status, errors '$got_errors'; expected $status, '$errors'"
    failures=$((failures + 1))
  fi
}

printf '1\n1\n3\nv1\n3\n5\n' | "$tool" >/dev/full 2>"$work/err"
expect "a full output" 1 "rmcodes: cannot write the output: No space left on device" $?

printf '5\n' | "$tool" >&- 2>"$work/err"
expect "a closed output" 1 "rmcodes: cannot write the output: Bad file descriptor" $?

"$tool" </tmp >/dev/null 2>"$work/err"
expect "a directory as input" 1 "rmcodes: cannot read the input: Is a directory" $?

# With SIGPIPE ignored, a reader that has gone gives EPIPE: the run ends, it does not spin.
{ sleep 0.5; printf '2\n1\n4\n'; sleep 0.5; printf '5\n'; } |
  (trap '' PIPE; exec "$tool" 2>"$work/err") | true
expect "a reader that has gone" 1 "rmcodes: cannot write the output: Broken pipe" "${PIPESTATUS[1]}"

{ printf '%0200d\n' 0; printf '5\n'; } | "$tool" >/dev/null 2>"$work/err"
expect "a long line" 0 \
  "rmcodes: input line 1 holds more than 126 characters; the rest of it was dropped" $?

# A descriptor left non-blocking is waited on, not taken for a failure: standard input a pipe
# whose data comes later, standard output a pipe whose reader is slow (more than a pipe holds).
nonblocking() {  # makes the descriptor given by number non-blocking for everyone who shares it
  perl -MFcntl -e 'open(my $f, "+<&=", $ARGV[0]) or die; fcntl($f, F_SETFL, fcntl($f, F_GETFL, 0) | O_NONBLOCK) or die' "$1"
}
{ sleep 0.3; printf '5\n'; } | { nonblocking 0; exec "$tool" >/dev/null 2>"$work/err"; }
expect "a non-blocking input" 0 "" $?

{ printf 'x\n%.0s' $(seq 1 3000); printf '5\n'; } |
  { nonblocking 1; exec "$tool" 2>"$work/err"; } | { sleep 0.5; wc -c >"$work/count"; }
expect "a non-blocking output" 0 "" "${PIPESTATUS[1]}"
[ "$(cat "$work/count")" -gt 100000 ] || {
  echo "FAIL: a non-blocking output: $(cat "$work/count") bytes"
  failures=$((failures + 1))
}

# Standard error left non-blocking and read late: every note arrives, and the last message.
printf '%0200d\n' $(seq 1 2000) |
  { nonblocking 1; exec "$tool" 2>&1 >/dev/null; } | { sleep 0.5; cat >"$work/notes"; }
status=${PIPESTATUS[1]}
notes=$(grep -c 'holds more than 126 characters' "$work/notes")
last=$(tail -n 1 "$work/notes")
if [ "$status" != 1 ] || [ "$notes" != 2000 ] ||
  [ "$last" != "rmcodes: end of input before the dialogue was finished" ]; then
  echo "FAIL: a non-blocking standard error: status $status, $notes notes of 2000, last '$last'"
  failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all input and output checks passed"
