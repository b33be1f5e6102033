# SPDX-License-Identifier: MIT
# Batches of any leading shape, views, threads, and the interpreter free while decoding.
import pickle
import threading
import time

import numpy as np
import pytest

import rmcodes


def test_code_values():
    code = rmcodes.RM(2, 5)
    assert (code.r, code.m, code.n, code.k, code.d, code.t) == (2, 5, 32, 16, 8, 3)
    assert repr(code) == "RM(2,5)" and code == rmcodes.RM(2, 5) and code != rmcodes.RM(1, 5)
    assert pickle.loads(pickle.dumps(code)) == code and len({code, rmcodes.RM(2, 5)}) == 1
    assert code.monomials[:7] == ["1", "v1", "v2", "v3", "v4", "v5", "v1v2"]
    assert len(code.monomials) == code.k
    assert "RM(r, m)" in rmcodes.RM.__doc__ and "decoder" in rmcodes.RM.decode.__doc__


@pytest.mark.parametrize("r,m", [(0, 0), (1, 3), (2, 5), (3, 6), (10, 10)])
def test_encode_is_the_polynomial_and_decode_inverts_it(rng, r, m):
    code = rmcodes.RM(r, m)
    messages = rng.integers(0, 2, (50, code.k), dtype=np.uint8)
    words = code.encode(messages)
    # Each entry of a message is the coefficient of its monomial: the codeword is the truth
    # vector of the sum of those monomials.
    for message, word in zip(messages[:5] if m <= 9 else [], words):
        terms = [t for t, c in zip(code.monomials, message) if c] or ["0"]
        assert (rmcodes.polynomial_to_vector("+".join(terms), m) == word).all()
    result = code.decode(words)
    assert result.ok.all() and (result.codewords == words).all()
    assert (result.messages == messages).all()


def test_batch_shapes_and_views(rng):
    code = rmcodes.RM(2, 5)
    words = code.encode(rng.integers(0, 2, (6, 4, code.k), dtype=np.uint8))
    words[..., 7] ^= 1
    whole = code.decode(words)
    assert whole.codewords.shape == (6, 4, 32) and whole.ok.shape == (6, 4)
    assert whole.messages.shape == (6, 4, 16)
    flat = code.decode(words.reshape(-1, 32))
    assert (flat.codewords.reshape(6, 4, 32) == whole.codewords).all()
    one = code.decode(words[2, 3])
    assert one.codewords.shape == (32,) and one.ok.shape == ()
    assert (one.codewords == whole.codewords[2, 3]).all() and bool(one.ok)
    # Views that are not contiguous: every other word, and a Fortran-ordered copy.
    view = code.decode(words[::2, ::-1])
    assert (view.codewords == whole.codewords[::2, ::-1]).all()
    fortran = code.decode(np.asfortranarray(words.reshape(-1, 32)))
    assert (fortran.codewords == flat.codewords).all()
    assert (code.decode(words.astype(bool)).codewords == whole.codewords).all()
    for empty in (np.zeros((0, 32), np.uint8), np.zeros((3, 0, 32), np.uint8)):
        result = code.decode(empty)
        assert result.codewords.shape == empty.shape and result.ok.shape == empty.shape[:-1]
        assert result.messages.shape == empty.shape[:-1] + (16,)
    assert code.encode(np.zeros((0, 16), np.uint8)).shape == (0, 32)


def test_undecodable_words_hold_no_codeword():
    code = rmcodes.RM(1, 3)
    # Distance 2 from the codewords 0 and v1: a tied vote.
    word = np.array([1, 1, 0, 0, 0, 0, 0, 0], np.uint8)
    result = code.decode(np.stack([word, np.zeros(8, np.uint8)]))
    assert result.ok.tolist() == [False, True]
    assert (result.codewords[0] == 2).all() and (result.messages[0] == 2).all()
    assert (result.codewords[1] == 0).all() and (result.messages[1] == 0).all()


@pytest.mark.parametrize("decoder", ["reed", "second-type"])
def test_every_thread_count_gives_the_same(rng, decoder):
    code = rmcodes.RM(2, 6)
    words = rng.integers(0, 2, (5000, 64), dtype=np.uint8)
    one = code.decode(words, decoder, threads=1)
    for threads in (2, 7, None, 64):
        other = code.decode(words, decoder, threads=threads)
        assert (other.codewords == one.codewords).all() and (other.ok == one.ok).all()
    assert one.ok.any() and (decoder != "reed" or not one.ok.all())


def test_the_interpreter_runs_while_a_large_batch_decodes(rng):
    code = rmcodes.RM(2, 9)
    words = code.encode(rng.integers(0, 2, (3000, code.k), dtype=np.uint8))
    ticks = []
    stop = threading.Event()

    def count():
        while not stop.is_set():
            ticks.append(time.perf_counter())
            time.sleep(0.001)

    ticker = threading.Thread(target=count)
    ticker.start()
    time.sleep(0.01)
    start = time.perf_counter()
    result = code.decode(words, "second-type", threads=1)
    end = time.perf_counter()
    stop.set()
    ticker.join()
    assert result.ok.all()
    during = [t for t in ticks if start < t < end]
    # With the lock held for the whole decode the other thread could not tick at all.
    assert end - start > 0.02 and len(during) >= 3, (end - start, len(during))
