# SPDX-License-Identifier: MIT
# A run spread over a Dask cluster of worker processes on the loopback address is one run.
import pytest

import rmcodes

distributed = pytest.importorskip("distributed")
import rmcodes.dask  # noqa: E402


def test_dask_shards_merge_into_one_run():
    code = rmcodes.RM(2, 5)
    kwargs = dict(seed=11, max_words=6000)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None,
                                  worker_dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        rows = rmcodes.dask.simulate(client, code, "reed,second-type", "bsc", "0.03,0.08",
                                     shards=5, threads=1, **kwargs)
        workers = client.scheduler_info()["workers"]
        assert all(address.startswith("tcp://127.0.0.1:") for address in workers)
    whole = rmcodes.simulate(code, "reed,second-type", "bsc", "0.03,0.08", **kwargs)
    drop = lambda rs: [{k: v for k, v in r.items() if k != "us_per_word"} for r in rs]
    assert drop(rows) == drop(whole)
    with pytest.raises(ValueError, match="shards: 0"):
        rmcodes.dask.simulate(None, code, "reed", "bsc", [0.1], shards=0, max_words=10)
