# SPDX-License-Identifier: MIT
# The codes' matrices and weight distributions: what rmcodes-lab matrix and weights give.
import os
import re
import subprocess

import numpy as np
import pytest

import rmcodes
from conftest import bits_text

CODES = [(0, 1), (1, 3), (2, 4), (2, 5), (3, 6), (4, 4), (2, 7)]


def rank_mod2(matrix):
    rows = matrix.copy()
    rank = 0
    for column in range(rows.shape[1]):
        pivots = np.nonzero(rows[rank:, column])[0]
        if len(pivots) == 0:
            continue
        rows[[rank, rank + pivots[0]]] = rows[[rank + pivots[0], rank]]
        below = np.nonzero(rows[:, column])[0]
        rows[below[below != rank]] ^= rows[rank]
        rank += 1
        if rank == rows.shape[0]:
            break
    return rank


def lab_matrix(lab, code, *parity):
    lines = lab("matrix", "--code", repr(code), "--format", "csv", *parity).splitlines()
    return [line.split(",", 1)[0] for line in lines], [line.split(",", 1)[1] for line in lines]


@pytest.mark.parametrize("r,m", CODES)
def test_matrices_equal_lab(lab, rng, r, m):
    code = rmcodes.RM(r, m)
    g, h = code.generator_matrix(), code.parity_check_matrix()
    assert g.dtype == np.uint8 and g.shape == (code.k, code.n)
    assert h.dtype == np.uint8 and h.shape == (code.n - code.k, code.n)
    terms, rows = lab_matrix(lab, code)
    assert terms == code.monomials
    assert [",".join(map(str, row.tolist())) for row in g] == rows
    _, parity_rows = lab_matrix(lab, code, "--parity")
    assert [",".join(map(str, row.tolist())) for row in h] == parity_rows
    assert not ((g.astype(np.int64) @ h.T.astype(np.int64)) % 2).any()
    # encode is message @ G, and decode's messages give the message back, in the same order.
    messages = rng.integers(0, 2, (20, code.k), dtype=np.uint8)
    codewords = code.encode(messages)
    assert (codewords == (messages.astype(np.int64) @ g) % 2).all()
    assert (code.decode(codewords).messages == messages).all()
    info = code.information_set()
    assert len(info) == code.k and info == sorted(info)
    assert rank_mod2(g[:, info]) == code.k


def test_encode_equals_lab(lab, rng):
    code = rmcodes.RM(2, 5)
    messages = rng.integers(0, 2, (10, code.k), dtype=np.uint8)
    lines = lab("encode", "--code", repr(code), stdin="".join(bits_text(x) + "\n"
                                                              for x in messages)).split()
    assert [bits_text(w) for w in code.encode(messages)] == lines


@pytest.mark.parametrize("r,m,method", [(1, 3, None), (2, 6, None), (2, 5, "enumeration"),
                                        (3, 6, "dual-enumeration"), (8, 10, None)])
def test_weight_distribution_equals_lab(lab, r, m, method):
    code = rmcodes.RM(r, m)
    counts, used = code.weight_distribution(method, threads=3)
    lines = lab("weights", "--code", repr(code), "--format", "csv",
                *(["--method", method] if method else [])).splitlines()[1:]
    assert {int(w): int(c) for w, c in (line.split(",") for line in lines)} == counts
    assert all(type(c) is int for c in counts.values()) and sum(counts.values()) == 2**code.k
    assert used == (method or lab.json("weights", "--code", repr(code), "--format",
                                       "json")["method"])


@pytest.mark.parametrize("r,m,method,message", [
    (4, 9, None, "RM(4,9): no method here reaches its weight distribution (closed-form: "),
    (3, 8, "enumeration", "method enumeration cannot reach RM(3,8): enumeration walks 2^k"),
    (1, 3, "fast", "method: 'fast' is none of closed-form"),
    (2, 11, None, "RM(2,11): weight_distribution is for words of 2^m bits, m <= 10")])
def test_weight_distribution_out_of_reach(lab, r, m, method, message):
    with pytest.raises(ValueError, match=re.escape(message)):
        rmcodes.RM(r, m).weight_distribution(method)
    if method is None and m <= 10:
        # The lab's words, and its minimum-weight count beside them.
        done = subprocess.run([os.environ["RMCODES_LAB"], "weights", "--code", f"RM({r},{m})"],
                              capture_output=True, text=True)
        assert message in done.stderr
