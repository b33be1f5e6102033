# SPDX-License-Identifier: MIT
# The module's tests: rmcodes as the build made it (PYTHONPATH at <build>/python) against the
# lab of the same build (RMCODES_LAB), whose output is the reference.
import json
import os
import subprocess

import numpy as np
import pytest


@pytest.fixture(scope="session")
def lab():
    path = os.environ.get("RMCODES_LAB")
    if not path:
        pytest.skip("RMCODES_LAB does not name rmcodes-lab: nothing to compare with")

    def run(*arguments, stdin=None):
        done = subprocess.run([path, *arguments], input=stdin, capture_output=True, text=True,
                              check=True)
        return done.stdout

    run.json = lambda *arguments: json.loads(run(*arguments))
    run.path = path
    return run


@pytest.fixture
def rng():
    return np.random.default_rng(20261225)


def bits_text(word):
    return "".join(map(str, word.tolist()))
