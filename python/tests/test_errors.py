# SPDX-License-Identifier: MIT
# Every bad argument is a Python exception with its message; none reaches the library's aborts.
import numpy as np
import pytest

import rmcodes

CODE = rmcodes.RM(2, 5)
BAD_WORDS = np.zeros((5, 32), np.uint8)
BAD_WORDS[3, 17] = 2
BAD_GRID = np.zeros((2, 3, 32), np.uint8)
BAD_GRID[1, 2, 0] = 9
SIM = dict(seed=1, max_words=100)

CASES = [
    (lambda: rmcodes.RM(3, 2), ValueError, "RM(3,2) is no code"),
    (lambda: rmcodes.RM(0, 31), ValueError, "RM(0,31) is no code"),
    (lambda: rmcodes.RM(2, 11).decode(np.zeros(2048, np.uint8)), ValueError,
     "RM(2,11): decode is for words of 2^m bits, m <= 10"),
    (lambda: CODE.decode(BAD_WORDS), ValueError, "words: word 3, position 17: 2 is not a bit"),
    (lambda: CODE.decode(BAD_GRID), ValueError, "word (1, 2), position 0: 9 is not a bit"),
    (lambda: CODE.decode(BAD_WORDS[3]), ValueError, "words: position 17: 2 is not a bit"),
    (lambda: CODE.decode(np.zeros((4, 31), np.uint8)), TypeError,
     "shape [..., 32], got shape [4, 31]"),
    (lambda: CODE.decode(np.zeros((4, 32), np.int64)), TypeError, "got dtype int64"),
    (lambda: CODE.decode([[0] * 32]), TypeError, "expected a numpy array of uint8 bits"),
    (lambda: CODE.decode(np.zeros(32, np.uint8), decoder="fast"), ValueError,
     "decoder: 'fast' is none of reed, second-type, hadamard"),
    (lambda: CODE.decode(np.zeros(32, np.uint8), decoder="hadamard"), ValueError,
     "RM(2,5): hadamard decodes RM(1,m), 1 <= m <= 10"),
    (lambda: CODE.decode(np.where(BAD_WORDS == 2, np.nan, 1.0)), ValueError,
     "llrs: word 3, position 17: nan is not a finite LLR"),
    (lambda: CODE.decode(np.where(BAD_GRID == 9, -np.inf, 1.0), decoder="soft-reed"),
     ValueError, "llrs: word (1, 2), position 0: -inf is not a finite LLR"),
    (lambda: CODE.decode(np.where(BAD_WORDS == 2, -1.7e308, 1.0), decoder="ml"), ValueError,
     "llrs: word 3, position 17: -1.7e+308 is beyond the bound of an LLR, |L| <= 1e300"),
    (lambda: CODE.decode(np.zeros((4, 31)), decoder="recursive"), TypeError,
     "llrs: expected a numpy array of LLRs of shape [..., 32], got shape [4, 31]"),
    (lambda: rmcodes.RM(3, 9).decode(np.zeros(512), decoder="ml"), ValueError, "RM(3,9): ml"),
    (lambda: CODE.decode(np.zeros(32, np.uint8), threads=0), ValueError,
     "threads: 0 is not in 1..4096"),
    (lambda: CODE.encode(np.ones((2, 15), np.uint8)), TypeError, "shape [..., 16]"),
    (lambda: CODE.encode(np.full(16, 3, np.uint8)), ValueError, "position 0: 3 is not a bit"),
    (lambda: rmcodes.polynomial_to_vector("v1+v4", 3), ValueError, "polynomial, column 4: v4 is not a variable of v1..v3"),
    (lambda: rmcodes.polynomial_to_vector("v1", 10), ValueError, "m: 10 is not in 0..9"),
    (lambda: rmcodes.vector_to_polynomial("0110a"), ValueError, "bits, column 5"),
    (lambda: rmcodes.vector_to_polynomial(np.zeros(3, np.uint8)), TypeError, "[2^m], m <= 9"),
    (lambda: rmcodes.vector_to_polynomial(np.zeros((2, 2), np.uint8)), TypeError,
     "got shape [2, 2]"),
    (lambda: rmcodes.walsh(np.zeros(2048, np.uint8)), TypeError, "m <= 10"),
    (lambda: rmcodes.parameters(31), ValueError, "m: 31 is not in 0..30"),
    (lambda: rmcodes.search(1, limit=-1), ValueError, "limit: -1 is negative"),
    (lambda: rmcodes.trace("0101", CODE), ValueError, "the word holds 4 bits, not 32"),
    (lambda: rmcodes.trace(np.zeros(32, np.uint8), CODE, "hadamard"), ValueError,
     "hadamard decodes RM(1,m)"),
    (lambda: rmcodes.trace(np.zeros(32, np.uint8), CODE, "second-type", check_sums=True),
     ValueError, "check_sums lists the check sums of the reed decoder"),
    (lambda: rmcodes.trace(np.zeros((2, 32), np.uint8), CODE), TypeError, "one word of shape [32]"),
    (lambda: rmcodes.simulate(CODE, "reed", "bsc", [0.1]), ValueError,
     "simulate needs max_words, target_errors or both"),
    (lambda: rmcodes.simulate(CODE, "reed", "bsc", [1.5], **SIM), ValueError,
     "point 0, 1.5 is not a probability"),
    (lambda: rmcodes.simulate(CODE, "reed", "awgn", [float("nan")], **SIM), ValueError,
     "is not a finite number"),
    (lambda: rmcodes.simulate(CODE, "reed", "bsc", "0.1:0:0.2", **SIM), ValueError,
     "points (p): '0.1:0:0.2', column"),
    (lambda: rmcodes.simulate(CODE, "reed", "bsc", [], **SIM), ValueError, "no point given"),
    (lambda: rmcodes.simulate(CODE, "reed", "bsc", ["0.1"], **SIM), TypeError,
     "points (p): '0.1' is not a number"),
    (lambda: rmcodes.simulate(CODE, "reed", "radio", [0.1], **SIM), ValueError,
     "channel: 'radio' is neither bsc nor awgn"),
    (lambda: rmcodes.simulate(CODE, "reed,reed", "bsc", [0.1], **SIM), ValueError,
     "decoder: reed is named twice"),
    (lambda: rmcodes.simulate(CODE, [], "bsc", [0.1], **SIM), ValueError, "no decoder named"),
    (lambda: rmcodes.simulate(CODE, "reed", "bsc", [0.1], shard=(3, 2), **SIM), ValueError,
     "shard: (3, 2) is not (K, N) with 1 <= K <= N"),
    (lambda: rmcodes.simulate(CODE, "reed", "bsc", [0.1], seed=-1, max_words=1), ValueError,
     "seed: -1 is not a whole number from 0 to 10^18 - 1"),
    (lambda: rmcodes.simulate(CODE, "reed", "bsc", [0.1], threads=0, **SIM), ValueError,
     "threads: 0 is not in 1..4096"),
    (lambda: rmcodes.merge(), ValueError, "merge: no row list given"),
    (lambda: rmcodes.to_csv([{"r": 2}]), ValueError, "row 0: no column 'm'"),
    (lambda: rmcodes.to_csv(["2,5"]), TypeError, "row 0: expected a dict"),
]


@pytest.mark.parametrize("call,error,message", CASES, ids=[c[2][:40] for c in CASES])
def test_error(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert message in str(raised.value)


def test_rows_that_do_not_belong():
    rows = rmcodes.simulate(CODE, "reed", "bsc", [0.1], shard=(1, 2), **SIM)
    other = rmcodes.simulate(CODE, "reed", "bsc", [0.1], shard=(2, 2), **SIM)
    with pytest.raises(ValueError, match="row list 0"):
        rmcodes.merge(rows)  # shard 2/2 missing
    with pytest.raises(ValueError, match="row list 1, row 0"):
        rmcodes.merge(rows, rows)  # 1/2 twice
    assert len(rmcodes.merge(rows, other)) == 1
    broken = dict(rows[0], word_errors=rows[0]["words"] + 1)
    with pytest.raises(ValueError, match="row 0: the counts do not add up"):
        rmcodes.to_csv([broken])
    with pytest.raises(ValueError, match="row 0: bad param nan"):
        rmcodes.to_csv([dict(rows[0], param=float("nan"))])
    with pytest.raises(ValueError, match="bad shard 'x'"):
        rmcodes.to_csv([dict(rows[0], shard="x")])
