#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# rmcodes-lab as a script meets it: every subcommand's --help, and each kind of fault with
# its message (naming the file, line and column where it lies) and its exit status: 1 for
# bad data, 2 for bad usage.
set -uo pipefail
lab=$1
version_expected=$2  # the project's version, which --version prints
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect STATUS MESSAGE-PART -- ARGUMENTS... (standard input from $input)
input=/dev/null
expect() {
  local status=$1 message=$2
  shift 3
  local errors got
  errors=$(timeout 60 "$lab" "$@" <"$input" 2>&1 >/dev/null)
  got=$?
  if [ "$got" != "$status" ] || [[ "$errors" != *"$message"* ]]; then
    echo "FAILED: rmcodes-lab $* -> status $got, '$errors' (wanted $status, '$message')"
    failures=$((failures + 1))
  fi
}

for command in decode trace simulate merge walsh params vector anf; do
  expect 0 "" -- "$command" --help
done
expect 2 "subcommand" --
expect 2 "not expected: bogus" -- bogus

printf '01100010\n0110 0011\n01100012\n' >"$scratch/words.txt"
expect 1 "words.txt:3:8: '2' is not a bit" -- decode --code 'RM(1,3)' --decoder reed "$scratch/words.txt"
printf '0110001\n' >"$scratch/short.txt"
expect 1 "short.txt:1:8: the word holds 7 bits, not 8" -- decode --code 'RM(1,3)' --decoder reed "$scratch/short.txt"
expect 1 "missing.txt: cannot be read" -- decode --code 'RM(1,3)' --decoder reed "$scratch/missing.txt"
expect 1 "cannot be read: it is a directory" -- decode --code 'RM(1,3)' --decoder reed "$scratch"
expect 2 "is not a code RM(r,m)" -- decode --code 'RM(1;3)' --decoder reed
expect 2 "second-type decodes RM(2,m)" -- decode --code 'RM(1,3)' --decoder second-type
expect 2 "reed decodes RM(r,m)" -- decode --r 4 --m 11 --decoder reed
expect 2 "a code is needed" -- decode --decoder reed
expect 2 "--decoder" -- decode --code 'RM(1,3)' --decoder fast
expect 2 "--p: '0.1:x:1', column 5" -- simulate --code 'RM(1,4)' --decoder reed --channel bsc --p 0.1:x:1 --max-words 10
expect 2 "--shard" -- simulate --code 'RM(1,4)' --decoder reed --channel bsc --p 0.1 --max-words 10 --shard 3/2
expect 2 "--max-words, --target-errors" -- simulate --code 'RM(1,4)' --decoder reed --channel bsc --p 0.1
expect 2 "'-5' is not a whole number" -- simulate --code 'RM(1,4)' --decoder reed --channel bsc --p 0.1 --max-words -5
expect 2 "'RM(4294967297,3)' is not a code RM(r,m)" -- decode --code 'RM(4294967297,3)' --decoder reed
expect 2 "'18446744073709551616' is not a whole number from 0 to 2^64 - 1" -- simulate --code 'RM(1,4)' --decoder reed --channel bsc --p 0.1 --max-words 10 --seed 18446744073709551616
expect 0 "" -- simulate --code 'RM(1,4)' --decoder reed --channel bsc --p 0.1 --max-words 10 --seed 18446744073709551615
expect 2 "--t: Value -1 not in range 0 to 2147483647" -- params --t -1
expect 2 "second-type decodes RM(2,m), 3 <= m <= 9" -- decode --r 2 --m 2 --decoder second-type
expect 2 "--check-sums lists the check sums of the reed decoder" -- trace --code 'RM(1,3)' --decoder hadamard --check-sums 01100010
expect 1 "polynomial:1:4: v4 is not a variable of v1..v3" -- vector --m 3 'v1+v4'
expect 1 "polynomial:1:4: v01: the number of a variable has no leading zero" -- vector --m 3 'v2+v01'
expect 1 "vector:1:3: 'x' is not a bit" -- anf 01x0
expect 1 "vector:1: the vector holds 3 bits" -- walsh 011
expect 1 "word:1:9: the word is longer" -- trace --code 'RM(1,3)' --decoder reed 011000101
printf 'r,m\n' >"$scratch/bad.csv"
expect 1 "bad.csv:1" -- merge "$scratch/bad.csv"

# Output that cannot be written is a failure of every subcommand, with the system's reason.
printf '01100010\n' >"$scratch/one.txt"
"$lab" simulate --code 'RM(1,3)' --decoder reed --channel bsc --p 0.1 --max-words 10 >"$scratch/rows.csv"
for command in "--help" "--help-all" "decode --code RM(1,3) --decoder reed $scratch/one.txt" \
  "trace --code RM(1,3) --decoder reed 01100010" "walsh 0110" "params --m 4" "params --t 1" \
  "vector --m 3 v1" "anf 0110" "merge $scratch/rows.csv" \
  "simulate --code RM(1,3) --decoder reed --channel bsc --p 0.1 --max-words 10"; do
  # shellcheck disable=SC2086
  errors=$("$lab" $command 2>&1 >/dev/full)
  got=$?
  if [ "$got" != 1 ] || [ "$errors" != "rmcodes-lab: standard output: cannot be written: No space left on device" ]; then
    echo "FAILED: rmcodes-lab $command into /dev/full -> status $got, '$errors'"
    failures=$((failures + 1))
  fi
done
# A standard input that cannot be read (open for writing only) is a fault of "-", never an
# empty input, in every subcommand that reads it, whichever C++ library reads it.
: >"$scratch/write-only"
for command in "decode --code RM(1,3) --decoder reed" "decode --code RM(1,3) --decoder reed --threads 1" \
  "encode --code RM(1,3)" "trace --code RM(1,3) --decoder reed -" "split --code RM(1,3) -" \
  "walsh -" "anf -" "merge"; do
  # shellcheck disable=SC2086
  errors=$("$lab" $command 2>&1 >/dev/null 0>>"$scratch/write-only")
  got=$?
  if [ "$got" != 1 ] || [[ "$errors" != "rmcodes-lab: -"*": cannot be read" ]]; then
    echo "FAILED: rmcodes-lab $command from an unreadable standard input -> status $got, '$errors'"
    failures=$((failures + 1))
  fi
done
# A reader that leaves ends a simulation at once, also with SIGPIPE ignored (the writes then
# fail with EPIPE instead of ending the program): one of many long points, and one point that
# would run for hours, which ends between its blocks.
for words in "--p 0.01:0.0001:0.5 --max-words 1000000" "--p 0.01 --max-words 999999999999999999"; do
  # shellcheck disable=SC2086
  (trap '' PIPE; timeout 120 "$lab" simulate --code 'RM(2,5)' --decoder reed,second-type \
    --channel bsc $words --threads 2 2>"$scratch/pipe.err" | head -c 10 >/dev/null; exit "${PIPESTATUS[0]}")
  status=$?
  if [ "$status" != 1 ] || [ "$(cat "$scratch/pipe.err")" != "rmcodes-lab: standard output: cannot be written: Broken pipe" ]; then
    echo "FAILED: a simulation ($words) into a closed pipe -> status $status, '$(cat "$scratch/pipe.err")'"
    failures=$((failures + 1))
  fi
done

# The smaller points: the CSV's exponent form is read back, a point given twice and a target
# alone at p = 0 are refused, walsh and anf read "-", --version names the project's version.
for p in 1e-05 1e-100 4.9406564584124654e-324; do
  param=$("$lab" simulate --code 'RM(1,4)' --decoder reed --channel bsc --p "$p" --max-words 10 |
    tail -n 1 | cut -d, -f9)
  [ "$param" = "${p/4.9406564584124654e-324/5e-324}" ] || { echo "FAILED: --p $p written as '$param'"; failures=$((failures + 1)); }
done
expect 2 "--p: '1e-400', column 1: '1e-400' is below the least double, 4.9e-324" -- simulate --code 'RM(1,4)' --decoder reed --channel bsc --p 1e-400 --max-words 10
expect 2 "--p: '0.1,0.1', column 5: the point 0.1 is given twice" -- simulate --code 'RM(1,4)' --decoder reed --channel bsc --p 0.1,0.1 --max-words 10
expect 2 "--target-errors alone never ends at p = 0" -- simulate --code 'RM(1,4)' --decoder reed --channel bsc --p 0,0.1 --target-errors 5
expect 2 "--target-errors alone never ends at p = 0 or a p too small to give an error (1e-20)" -- simulate --code 'RM(1,4)' --decoder reed --channel bsc --p 0.1,1e-20 --target-errors 5
expect 2 "--target-errors alone never ends at an Eb/N0 too large to give an error (30)" -- simulate --code 'RM(1,4)' --decoder reed --channel awgn --ebn0 0,30 --target-errors 5
expect 2 "--ebn0: -4000 dB is outside -100 to 100 dB" -- simulate --code 'RM(1,4)' --decoder reed --channel awgn --ebn0 -4000 --max-words 10
expect 2 "--ebn0: 4000 dB is outside -100 to 100 dB" -- simulate --code 'RM(1,4)' --decoder hadamard --channel awgn --ebn0 4000 --max-words 10
expect 0 "" -- simulate --code 'RM(1,4)' --decoder hadamard --channel awgn --ebn0 -100,100 --max-words 10
expect 2 "--p: -0.01 is not a probability" -- simulate --code 'RM(1,4)' --decoder reed --channel bsc --p -0.01 --max-words 10
got=$(printf '0110\n' | "$lab" walsh -; printf '1110\n1000\n' | "$lab" anf -)
[ "$got" = "$(printf 'spectrum: 0 0 0 4\nnonlinearity: 0\nnearest affine function: v1+v2\n1+v1v2+v1v3+v2v3')" ] ||
  { echo "FAILED: walsh and anf from standard input: '$got'"; failures=$((failures + 1)); }
printf '01x0\n' >"$scratch/vector.txt"
input=$scratch/vector.txt
expect 1 "-:1:3: 'x' is not a bit" -- anf -
input=/dev/null
version=$("$lab" --version)
[ "$version" = "rmcodes-lab $version_expected" ] ||
  { echo "FAILED: --version gave '$version', not 'rmcodes-lab $version_expected'"; failures=$((failures + 1)); }

# The results of a data fault's earlier lines are written before it.
got=$(printf '01100010\n0112\n' | "$lab" decode --code 'RM(1,3)' --decoder reed 2>/dev/null)
[ "$got" = "01100110" ] || { echo "FAILED: the results before a fault: '$got'"; failures=$((failures + 1)); }

# --show takes one argument (a list with commas): a word after it is a file of words.
printf '00000001\n' >"$scratch/w.txt"
got=$("$lab" decode --code 'RM(1,3)' --decoder reed --show errors "$scratch/w.txt" 2>&1)
[ "$got" = "00000000 corrected 7" ] || { echo "FAILED: --show then a file: '$got'"; failures=$((failures + 1)); }
got=$("$lab" decode --code 'RM(1,3)' --decoder reed --show errors,message --show errors "$scratch/w.txt" 2>&1)
[ "$got" = "00000000 message 0000 corrected 7" ] || { echo "FAILED: --show twice: '$got'"; failures=$((failures + 1)); }

# LLRs at the bound decide as their ratios say, ties included; beyond it, and nearer 0 than a
# normal double, they are refused at their place.
got=$(printf -- '-1e300 -1e300 1e300 9e299\n1e300 1e300 -1e300 -1e300\n' |
  "$lab" decode --code 'RM(0,2)' --decoder ml --input llr 2>&1)
[ "$got" = "$(printf '1111\nundecodable')" ] || { echo "FAILED: ml at the LLR bound: '$got'"; failures=$((failures + 1)); }
printf -- '-1.7e308 -1.7e308 1.7e308 1.6e308\n' >"$scratch/huge.txt"
expect 1 "huge.txt:1:1: '-1.7e308' is beyond the bound of an LLR, |L| <= 1e300" -- decode --code 'RM(0,2)' --decoder ml --input llr "$scratch/huge.txt"
printf -- '1 -1e-400\n' >"$scratch/tiny.txt"
expect 1 "tiny.txt:1:3: '-1e-400' is nearer 0 than the least normal double" -- decode --code 'RM(0,1)' --decoder recursive --input llr "$scratch/tiny.txt"

# A simulation run whole and in three shards merged: the same rows, the time column aside.
run=(simulate --code 'RM(2,5)' --decoder reed,second-type --channel bsc --p 0.02,0.05 --seed 9
  --max-words 3000 --threads 3)
"$lab" "${run[@]}" | cut -d, -f1-20 >"$scratch/whole.csv"
for k in 1 2 3; do "$lab" "${run[@]}" --shard "$k/3" >"$scratch/shard$k.csv"; done
"$lab" merge "$scratch"/shard{1,2,3}.csv | cut -d, -f1-20 >"$scratch/merged.csv"
if ! cmp -s "$scratch/whole.csv" "$scratch/merged.csv" || [ "$(wc -l <"$scratch/whole.csv")" != 5 ]; then
  echo "FAILED: merged shards differ from the whole run"
  diff "$scratch/whole.csv" "$scratch/merged.csv"
  failures=$((failures + 1))
fi

# Shard files written one after the other merge as well; a point of 10 dB is written 10.
cat "$scratch"/shard{1,2,3}.csv | "$lab" merge | cut -d, -f1-20 >"$scratch/concatenated.csv"
cmp -s "$scratch/whole.csv" "$scratch/concatenated.csv" ||
  { echo "FAILED: concatenated shards differ from the whole run"; failures=$((failures + 1)); }
param=$("$lab" simulate --code 'RM(1,4)' --decoder reed --channel awgn --ebn0 10 --max-words 10 |
  tail -n 1 | cut -d, -f9)
[ "$param" = 10 ] || { echo "FAILED: 10 dB written as '$param'"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "all rmcodes-lab command-line checks passed"
exit $((failures > 0))
