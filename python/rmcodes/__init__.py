# SPDX-License-Identifier: MIT
"""Reed-Muller codes RM(r, m) on numpy arrays: the codes library of rmcodes.

    >>> import numpy as np, rmcodes
    >>> code = rmcodes.RM(2, 5)
    >>> words = code.encode(np.random.default_rng(1).integers(0, 2, (1000, code.k), np.uint8))
    >>> result = code.decode(words, decoder="second-type")
    >>> bool(result.ok.all()), bool((result.codewords == words).all())
    (True, True)

Decoders report a tied vote as undecodable (ok False) instead of deciding it silently.
simulate() runs the error-rate simulation of rmcodes-lab and returns its CSV rows; merge()
sums the rows of the shards of one run (rmcodes.dask spreads them over a Dask cluster).
"""

import collections as _collections
import json as _json

from . import _rmcodes
from ._rmcodes import RM, DecodeResult, polynomial_to_vector, vector_to_polynomial

__all__ = ["RM", "DecodeResult", "CodeParameters", "polynomial_to_vector",
           "vector_to_polynomial", "parameters", "search", "walsh", "trace", "simulate",
           "merge", "to_csv", "from_csv", "COLUMNS"]

for _type in (RM, DecodeResult, polynomial_to_vector, vector_to_polynomial):
    _type.__module__ = __name__  # help() and repr() name the package, not the extension

CodeParameters = _collections.namedtuple("CodeParameters", "r m n k d t")
CodeParameters.__doc__ = "The parameters of RM(r, m): length n, dimension k, distance d, t errors."

#: The columns of simulate's rows, those of rmcodes-lab simulate's CSV, in order.
COLUMNS = tuple(_rmcodes._csv_header().split(","))
_INTEGER_COLUMNS = {"r", "m", "n", "k", "d", "t", "seed", "words", "bit_errors", "word_errors",
                    "detected_failures", "undetected_errors", "max_words", "target_errors"}
_TEXT_COLUMNS = {"decoder", "channel", "shard", "points", "version"}


def parameters(m):
    """The codes RM(0, m) .. RM(m, m), 0 <= m <= 30, as CodeParameters (rmcodes-lab params --m)."""
    return [CodeParameters(*row) for row in _rmcodes._parameters(m)]


def search(t, limit=10):
    """The first `limit` codes (None: all) with m <= 30 that correct at least t errors, in the
    tool's order (rmcodes-lab params --t), as CodeParameters."""
    return [CodeParameters(*row) for row in _rmcodes._search(t, limit)]


def walsh(bits):
    """The Walsh spectrum of a truth vector of 2^m bits, m <= 10 (uint8 array or string of 0
    and 1): a dict with m, spectrum (spectrum[u] = sum over j of (-1)^(f(j) + u.j)),
    nonlinearity and nearest_affine, as rmcodes-lab walsh --format json writes it."""
    return _json.loads(_rmcodes._walsh_json(bits))


def trace(word, code, decoder="reed", check_sums=False):
    """Every step of the decoding of one word (uint8 array of n bits, or a string of 0 and 1,
    blanks passed over) by the decoder named, as dicts and lists: rmcodes-lab trace --format
    json parsed. check_sums (reed only) adds the positions each check sum adds."""
    return _json.loads(_rmcodes._trace_json(word, code, decoder, check_sums))


def _row(line):
    row = {}
    for name, text in zip(COLUMNS, line.split(",")):
        if name in _INTEGER_COLUMNS:
            row[name] = int(text)
        elif name in _TEXT_COLUMNS:
            row[name] = text
        else:
            row[name] = float(text)
    return row


def simulate(code, decoders, channel="bsc", points=(), *, seed=1, max_words=0, target_errors=0,
             shard=(1, 1), threads=None):
    """Error rates of decoders over a channel: the rows of rmcodes-lab simulate.

    code: an RM; decoders: names, a list or one comma-separated string ("reed,second-type");
    channel: "bsc" (points are crossover probabilities p) or "awgn" (points are Eb/N0 in dB);
    points: numbers, or the lab's text ("0.005:0.005:0.05", "0.01,0.02"). A point ends after
    max_words words or once every decoder has made target_errors word errors (at least one of
    them set). shard=(K, N) runs the K-th of N parts of the run (merge() sums them); threads:
    None for every core. The words depend on seed alone, not on threads or shards.

    Returns one dict per decoder and point with the CSV's columns (COLUMNS): the same rows as
    rmcodes-lab simulate with the same arguments, us_per_word (time) aside. Ctrl+C stops it.
    """
    if isinstance(decoders, str):
        decoders = decoders.split(",")
    lines = _rmcodes._simulate(code.r, code.m, list(decoders), channel, points, seed, max_words,
                               target_errors, tuple(shard), threads)
    return [_row(line) for line in lines]


def merge(*row_lists):
    """The rows of one whole run from the rows of its shards 1/N .. N/N, one list each (or
    lists holding shards one after the other), as rmcodes-lab merge sums their CSV files:
    counts added, rates and intervals worked out again. ValueError names a row that does not
    belong (a missing or repeated shard, counts that do not add up)."""
    return [_row(line) for line in _rmcodes._merge(*row_lists)]


def to_csv(rows):
    """The CSV text of rows, header line first, as rmcodes-lab writes it."""
    return _rmcodes._to_csv(rows)


def from_csv(text):
    """The rows of a CSV text of simulate or merge (header lines and blank lines skipped)."""
    header = ",".join(COLUMNS)
    return [_row(line) for line in text.splitlines() if line.strip() and line != header]
