#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The module's batch decode against the decoder's own time per word.

For each code of the simulation benchmark, 100,000 received words (random codewords through a
BSC of p = 0.03, as that benchmark draws them) are decoded as one numpy batch on one thread
and on every core; the decoder's own time per word is DecoderAloneOnBytes of
rmcodes_bench_sim, the same entry point on bytes, over the same kind of words (256 of them,
held in the cache). A batch streams its words from memory and its codewords back, a byte per
position: "copy" is the time numpy takes for a copy of the batch alone, the floor of what a
decode of it can take on one thread. Run by hand:

    PYTHONPATH=build/python /usr/bin/python3 bench/python/decode_bench.py build/bench/rmcodes_bench_sim
"""

import json
import os
import subprocess
import sys
import time

import numpy as np

import rmcodes

WORDS = 100_000
CODES = [("reed", 1, 10), ("reed", 2, 10), ("reed", 4, 10), ("second-type", 2, 9),
         ("hadamard", 1, 10)]
KINDS = {"reed": 0, "second-type": 1, "hadamard": 2}


def own_times(bench):
    out = subprocess.run([bench, "--benchmark_filter=DecoderAloneOnBytes",
                          "--benchmark_format=json", "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True).stdout
    times = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") != "median":
            continue
        # DecoderAloneOnBytes/decoder:0/r:1/m:10_median
        fields = dict(part.split(":") for part in entry["run_name"].split("/")[1:])
        key = (int(fields["decoder"]), int(fields["r"]), int(fields["m"]))
        scale = {"us": 1.0, "ns": 1e-3, "ms": 1e3}[entry["time_unit"]]
        times[key] = entry["cpu_time"] * scale
    return times


def best(call, repeats=5):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else "build/bench/rmcodes_bench_sim"
    own = own_times(bench)
    cores = os.cpu_count()
    rng = np.random.default_rng(1)
    print(f"{WORDS:,} words a batch, {cores} cores; times in microseconds per word")
    print("| code | decoder | own | copy | batch, 1 thread | ratio to own | all cores | speed-up |")
    print("|---|---|---|---|---|---|---|---|")
    for decoder, r, m in CODES:
        code = rmcodes.RM(r, m)
        sent = code.encode(rng.integers(0, 2, (WORDS, code.k), dtype=np.uint8))
        received = sent ^ (rng.random(sent.shape) < 0.03).astype(np.uint8)
        one = best(lambda: code.decode(received, decoder, threads=1)) / WORDS * 1e6
        many = best(lambda: code.decode(received, decoder, threads=cores)) / WORDS * 1e6
        copy = best(received.copy) / WORDS * 1e6
        mine = own[(KINDS[decoder], r, m)]
        print(f"| {code} | {decoder} | {mine:.3f} | {copy:.3f} | {one:.3f} | {one / mine:.2f} | "
              f"{many:.3f} | {one / many:.1f} |")


if __name__ == "__main__":
    main()
