#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# rmcodes-lab's subcommands of the codes' algebra as a script meets them: what they write, each
# kind of fault with its message and exit status (1 bad data, 2 bad usage), and encode and
# decode round the same messages.
set -uo pipefail
lab=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# expect STATUS MESSAGE-PART -- ARGUMENTS... (standard input from $input)
input=/dev/null
expect() {
  local status=$1 message=$2
  shift 3
  local errors got
  errors=$("$lab" "$@" <"$input" 2>&1 >/dev/null)
  got=$?
  if [ "$got" != "$status" ] || [[ "$errors" != *"$message"* ]]; then
    fail "rmcodes-lab $* -> status $got, '$errors' (wanted $status, '$message')"
  fi
}

for command in matrix encode weights flats split bound; do
  expect 0 "" -- "$command" --help
done

# Matrices: k rows of the generator, n - k of the parity check, a bitmap of n by k.
[ "$("$lab" matrix --code 'RM(2,5)' --format csv | wc -l)" = 16 ] || fail "RM(2,5) has 16 rows"
[ "$("$lab" matrix --code 'RM(2,5)' --parity --format csv | head -n 1 | cut -d, -f1)" = 1 ] ||
  fail "the parity check's first row is the constant"
[ "$("$lab" matrix --code 'RM(2,5)' --parity --format csv | wc -l)" = 16 ] || fail "RM(2,5)'s dual has 16 rows"
[ "$("$lab" matrix --code 'RM(1,3)' --format pbm | head -n 2 | tr '\n' ' ')" = "P1 8 4 " ] ||
  fail "the P1 header"
[ "$("$lab" matrix --code 'RM(1,4)' --format pbm-raw --scale 2 | wc -c)" = $((9 + 4 * 10)) ] ||
  fail "the P4 bitmap's size"
expect 2 "RM(1,11): the codes' algebra takes 0 <= r <= m <= 10" -- matrix --code 'RM(1,11)'

# Encoding: faults by file, line and column; the results before a fault are written.
printf '1010\n\n101\n' >"$scratch/messages.txt"
expect 1 "messages.txt:3:4: the message holds 3 bits, not 4" -- encode --code 'RM(1,3)' "$scratch/messages.txt"
got=$("$lab" encode --code 'RM(1,3)' "$scratch/messages.txt" 2>/dev/null)
[ "$got" = 11001100 ] || fail "the codeword before a fault: '$got'"
head -c 70000 /dev/zero | tr '\0' 0 >"$scratch/long.txt"
expect 1 "long.txt:1:65537: the line is longer than 65536 bytes" -- encode --code 'RM(1,3)' "$scratch/long.txt"
input=$scratch/messages.txt
printf 'v1 + v2v3\n1+v1v2v3\n' >"$scratch/polynomials.txt"
expect 1 "polynomials.txt:2:3: a term of degree 3 in RM(2,3)" -- encode --code 'RM(2,3)' --polynomial "$scratch/polynomials.txt"
expect 2 "--systematic takes the bits" -- encode --code 'RM(2,3)' --polynomial --systematic
input=/dev/null
got=$(printf 'v1+v2v3\n' | "$lab" encode --code 'RM(2,4)' --polynomial)
[ "$got" = 0000001111111100 ] || fail "v1+v2v3 encoded as '$got'"

# A hundred messages of RM(2,4) through encode and back through decode's message.
for i in $(seq 0 99); do
  bits=""
  for b in 10 9 8 7 6 5 4 3 2 1 0; do bits+=$(((i * 20 + 7) >> b & 1)); done
  echo "$bits"
done >"$scratch/all.txt"
"$lab" encode --code 'RM(2,4)' "$scratch/all.txt" |
  "$lab" decode --code 'RM(2,4)' --decoder reed --show message | cut -d' ' -f3 >"$scratch/back.txt"
cmp -s "$scratch/all.txt" "$scratch/back.txt" || fail "encode then decode does not give the messages back"
# Systematic codewords carry their bits at positions 3 5 6 7 of RM(1,3).
got=$(printf '1011\n' | "$lab" encode --code 'RM(1,3)' --systematic)
[ "${got:3:1}${got:5:1}${got:6:1}${got:7:1}" = 1011 ] || fail "systematic codeword '$got'"

# Weights: reached, out of reach (and A_d still given), a method that cannot reach.
got=$("$lab" weights --code 'RM(2,5)' --format csv 2>/dev/null | tr '\n' ' ')
[ "$got" = "weight,count 0,1 8,620 12,13888 16,36518 20,13888 24,620 32,1 " ] || fail "RM(2,5): '$got'"
expect 1 "RM(3,9): no method here reaches its weight distribution" -- weights --code 'RM(3,9)'
expect 1 "A_64 = 6304280" -- weights --code 'RM(3,9)'
expect 2 "--method enumeration cannot reach RM(3,8)" -- weights --code 'RM(3,8)' --method enumeration
expect 2 "--method: 'fast' is none of" -- weights --code 'RM(3,8)' --method fast

# Flats: the listing cut by --limit says so.
[ "$("$lab" flats --code 'RM(1,3)' --limit 0 | wc -l)" = 15 ] || fail "RM(1,3) has 14 flats"
"$lab" flats --code 'RM(2,10)' --limit 2 | tail -n 1 | grep -q "listed 2 of" || fail "a cut listing says so"

# Split: a word off the code says it is none.
"$lab" split --code 'RM(1,3)' 01100111 | tail -n 1 | grep -q "^not a codeword of RM(1,3)$" ||
  fail "split of a word off the code"
expect 1 "word:1:5: 'x' is not a bit" -- split --code 'RM(1,3)' 0110x111

# Bound: the simulation's header and its 25 columns.
header=$("$lab" simulate --code 'RM(1,4)' --decoder reed --channel bsc --p 0.1 --max-words 10 | head -n 1)
"$lab" bound --code 'RM(1,4)' --channel bsc --p 0.01,0.1 >"$scratch/bound.csv"
[ "$(head -n 1 "$scratch/bound.csv")" = "$header" ] || fail "bound's header"
[ "$(tail -n 1 "$scratch/bound.csv" | awk -F, '{print NF, $7, $8, $9, $22}')" = "25 bound bsc 0.1 0" ] ||
  fail "bound's row: $(tail -n 1 "$scratch/bound.csv")"
expect 2 "--channel awgn takes --ebn0 and only it" -- bound --code 'RM(1,4)' --channel awgn --p 0.1
expect 1 "no method here reaches" -- bound --code 'RM(3,9)' --channel awgn --ebn0 3

# Maximum-likelihood decoders over AWGN, the Hadamard decoder's soft decoding of RM(1,m) and
# ml: the simulated word error rate lies below the bound wherever the bound is below 1 (the
# low end of its interval, for the chance in a simulation).
below_bound() {  # CODE DECODER POINTS-BELOW-1
  "$lab" simulate --code "$1" --decoder "$2" --channel awgn --ebn0 0:1:5 --max-words 20000 \
    --seed 3 --threads 2 >"$scratch/simulated.csv"
  "$lab" bound --code "$1" --channel awgn --ebn0 0:1:5 >"$scratch/bound.csv"
  local above
  above=$(paste -d, <(tail -n +2 "$scratch/simulated.csv" | cut -d, -f9,18,19) \
    <(tail -n +2 "$scratch/bound.csv" | cut -d, -f18) |
    awk -F, '$4 < 1 { n++; if ($3 > $4) bad = bad " " $1 } END { print n + 0 ":" bad }')
  [ "$above" = "$3:" ] || fail "$2 on $1 against the bound (points below 1: points above): $above"
}
below_bound 'RM(1,5)' hadamard 6
below_bound 'RM(2,5)' ml 4

[ "$failures" = 0 ] && echo "all checks of the codes' algebra on the command line passed"
exit $((failures > 0))
