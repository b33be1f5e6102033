# SPDX-License-Identifier: MIT
"""A simulation spread over a Dask cluster (dask.distributed): one task per shard.

    >>> from dask.distributed import Client
    >>> client = Client("tcp://scheduler:8786")
    >>> rows = rmcodes.dask.simulate(client, rmcodes.RM(2, 5), "reed,second-type", "bsc",
    ...                              "0.005:0.005:0.05", seed=7, max_words=10**8, shards=64)

Every worker needs the same rmcodes (the words of a seed belong to one version).
"""

from . import merge as _merge
from . import simulate as _simulate


def simulate(client, code, decoders, channel="bsc", points=(), *, shards, seed=1, max_words=0,
             target_errors=0, threads=None):
    """rmcodes.simulate split into `shards` shards, each a task on the client's cluster, and
    merged: with max_words alone exactly the rows of one run (us_per_word aside). With
    target_errors each shard stops at its own share, as rmcodes-lab's shards do. threads: per
    task (None: every core of the worker's machine)."""
    if not isinstance(shards, int) or shards < 1:
        raise ValueError(f"shards: {shards!r} is not a whole number of at least 1")
    futures = [client.submit(_simulate, code, decoders, channel, points, seed=seed,
                             max_words=max_words, target_errors=target_errors,
                             shard=(k, shards), threads=threads, pure=False)
               for k in range(1, shards + 1)]
    return _merge(*client.gather(futures))
