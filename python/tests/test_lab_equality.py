# SPDX-License-Identifier: MIT
# The module gives what rmcodes-lab gives for the same words, seeds and arguments.
import numpy as np
import pytest

import rmcodes
from conftest import bits_text

DECODERS = [("reed", 2, 5), ("reed", 3, 6), ("second-type", 2, 6), ("hadamard", 1, 5),
            ("reed", 0, 3)]


def noisy_words(rng, code, count, flips):
    words = code.encode(rng.integers(0, 2, (count, code.k), dtype=np.uint8))
    for _ in range(flips):
        words[np.arange(count), rng.integers(0, code.n, count)] ^= 1
    return words


@pytest.mark.parametrize("decoder,r,m", DECODERS)
def test_decode_equals_lab(lab, rng, decoder, r, m):
    code = rmcodes.RM(r, m)
    # From no error to many, so that decoded, undecodable and wrongly decoded words all occur.
    words = np.concatenate([noisy_words(rng, code, 100, flips) for flips in range(0, 8)])
    result = code.decode(words, decoder=decoder, threads=3)
    lines = lab("decode", "--code", repr(code), "--decoder", decoder, "--format", "csv",
                stdin="".join(bits_text(w) + "\n" for w in words)).splitlines()[1:]
    assert len(lines) == len(words)
    verdicts = set()
    for i, line in enumerate(lines):
        _, _, verdict, word = line.split(",")
        verdicts.add(verdict)
        assert result.ok[i] == (verdict == "decoded"), i
        if result.ok[i]:
            assert bits_text(result.codewords[i]) == word, i
        else:
            assert (result.codewords[i] == 2).all()
    if decoder == "reed" and r > 0:
        assert {"decoded", "undecodable"} <= verdicts


@pytest.mark.parametrize("decoder,r,m,check_sums", [("reed", 2, 4, True), ("reed", 2, 5, False),
                                                    ("second-type", 2, 5, False),
                                                    ("hadamard", 1, 4, False)])
def test_trace_equals_lab(lab, rng, decoder, r, m, check_sums):
    code = rmcodes.RM(r, m)
    word = noisy_words(rng, code, 1, 2)[0]
    expected = lab.json("trace", "--code", repr(code), "--decoder", decoder, "--format", "json",
                        *(["--check-sums"] if check_sums else []), bits_text(word))
    assert rmcodes.trace(word, code, decoder, check_sums=check_sums) == expected
    assert rmcodes.trace(bits_text(word), code, decoder, check_sums=check_sums) == expected


def test_tables_and_conversions_equal_lab(lab, rng):
    for m in (0, 3, 7, 30):
        assert [r._asdict() for r in rmcodes.parameters(m)] == lab.json("params", "--m", str(m),
                                                                         "--format", "json")
    for t in (0, 2, 100):
        assert [r._asdict() for r in rmcodes.search(t)] == lab.json("params", "--t", str(t),
                                                                     "--format", "json")
    for m, text in [(3, "v1+v2v3"), (0, "1"), (9, "v1v2v3v4v5v6v7v8v9 + v9 + 1"), (4, "0")]:
        vector = rmcodes.polynomial_to_vector(text, m)
        expected = lab.json("vector", "--m", str(m), "--format", "json", text)
        assert bits_text(vector) == expected["vector"]
        assert rmcodes.vector_to_polynomial(vector) == lab.json(
            "anf", "--format", "json", expected["vector"])["polynomial"]
    for m in (0, 1, 5, 10):
        bits = rng.integers(0, 2, 1 << m, dtype=np.uint8)
        assert rmcodes.walsh(bits) == lab.json("walsh", "--format", "json", bits_text(bits))


def rows_without_time(rows):
    return [{k: v for k, v in row.items() if k != "us_per_word"} for row in rows]


SIMULATIONS = [
    dict(code=(2, 5), decoders="reed,second-type", channel="bsc", points="0.02:0.02:0.1",
         seed=7, max_words=3000),
    dict(code=(1, 5), decoders="hadamard,reed", channel="awgn", points="-1,0.5,2", seed=3,
         max_words=2000, target_errors=40),
]


@pytest.mark.parametrize("run", SIMULATIONS)
def test_simulate_and_merge_equal_lab(lab, run):
    r, m = run["code"]
    arguments = ["simulate", "--code", f"RM({r},{m})", "--decoder", run["decoders"],
                 "--channel", run["channel"], "--p" if run["channel"] == "bsc" else "--ebn0",
                 run["points"], "--seed", str(run["seed"]), "--max-words", str(run["max_words"]),
                 "--target-errors", str(run.get("target_errors", 0))]
    kwargs = dict(seed=run["seed"], max_words=run["max_words"],
                  target_errors=run.get("target_errors", 0))
    code = rmcodes.RM(r, m)
    rows = rmcodes.simulate(code, run["decoders"], run["channel"], run["points"], **kwargs)
    assert list(rows[0]) == list(rmcodes.COLUMNS)
    assert rows_without_time(rows) == rows_without_time(rmcodes.from_csv(lab(*arguments)))
    # The points as numbers draw the same words as the lab's text.
    numbers = [float(p) for p in run["points"].split(",")] if ":" not in run["points"] else None
    if numbers:
        assert rows_without_time(rmcodes.simulate(code, run["decoders"].split(","), run["channel"],
                                                  numbers, **kwargs)) == rows_without_time(rows)

    shards = [rmcodes.simulate(code, run["decoders"], run["channel"], run["points"],
                               shard=(k, 3), threads=2, **kwargs) for k in (1, 2, 3)]
    texts = [lab(*arguments, "--shard", f"{k}/3") for k in (1, 2, 3)]
    assert [rows_without_time(s) for s in shards] == [
        rows_without_time(rmcodes.from_csv(t)) for t in texts]
    merged = rmcodes.merge(*shards)
    # merge reads one stream as the lab does; the times are the mean over the words.
    assert rmcodes.to_csv(merged) == lab("merge", stdin="".join(
        rmcodes.to_csv(s) for s in shards))
    if not run.get("target_errors"):
        assert rows_without_time(merged) == rows_without_time(rows)
    assert rmcodes.from_csv(rmcodes.to_csv(rows)) == rows
