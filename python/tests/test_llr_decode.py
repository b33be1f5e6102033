# SPDX-License-Identifier: MIT
# Decoding LLRs: the module gives what rmcodes-lab decode --input llr gives for the same reals.
import subprocess
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import rmcodes

# Hard decoders decide on the LLRs' signs, the others weigh them.
DECODERS = [("soft-reed", 2, 5), ("recursive", 2, 6), ("list:4", 3, 6), ("ensemble:2", 2, 5),
            ("ml", 1, 4), ("hadamard", 1, 5), ("reed", 2, 5), ("second-type", 2, 6)]


def noisy_llrs(rng, code, count, ebn0_db):
    codewords = code.encode(rng.integers(0, 2, (count, code.k), dtype=np.uint8))
    sigma = np.sqrt(1 / (2 * code.k / code.n * 10 ** (ebn0_db / 10)))
    received = 1 - 2.0 * codewords + rng.normal(0, sigma, codewords.shape)
    return 2 * received / sigma**2


@pytest.mark.parametrize("decoder,r,m", DECODERS)
def test_llr_decode_equals_lab(lab, rng, tmp_path, decoder, r, m):
    code = rmcodes.RM(r, m)
    llrs = np.concatenate([noisy_llrs(rng, code, 60, db) for db in (-2, 1, 4)])
    llrs[0, :3] = [0.0, -0.0, 1e-300]  # no information decides 0
    result = code.decode(llrs, decoder=decoder, threads=3)
    # repr of a float64 gives back the same double when read.
    text = "".join(" ".join(repr(float(x)) for x in row) + "\n" for row in llrs)
    # From a file; test_llr_lines_piped_in_pieces gives them through a pipe.
    (tmp_path / "llrs.txt").write_text(text)
    lines = lab("decode", "--code", repr(code), "--decoder", decoder, "--input", "llr",
                "--format", "csv", str(tmp_path / "llrs.txt")).splitlines()[1:]
    assert len(lines) == len(llrs)
    for i, line in enumerate(lines):
        verdict, word = line.split(",")[-2:]
        assert result.ok[i] == (verdict == "decoded"), i
        if result.ok[i]:
            assert "".join(map(str, result.codewords[i].tolist())) == word, i
        else:
            assert (result.codewords[i] == 2).all()
    # float32 is converted, and leading axes are kept.
    grid = llrs[:12].astype(np.float32).reshape(3, 4, code.n)
    again = code.decode(grid, decoder=decoder)
    assert again.codewords.shape == (3, 4, code.n) and again.ok.shape == (3, 4)
    expected = code.decode(grid.astype(np.float64).reshape(12, code.n), decoder=decoder)
    assert (again.codewords.reshape(12, code.n) == expected.codewords).all()
    assert (again.messages.reshape(12, code.k) == expected.messages).all()



def test_llr_lines_piped_in_pieces(lab, rng, tmp_path):
    """LLR lines that reach the lab's standard input in pieces, cut anywhere, with pauses between
    them, while it writes the results of the lines before: every line's row, the same as from a
    file. Several runs at once, so that the reads and the writes overlap."""
    code = rmcodes.RM(2, 5)
    llrs = noisy_llrs(rng, code, 180, 1)
    text = "".join(" ".join(f"{x:.6f}" for x in row) + "\n" for row in llrs).encode()
    (tmp_path / "llrs.txt").write_bytes(text)
    command = ["decode", "--code", repr(code), "--decoder", "recursive", "--input", "llr"]
    expected = lab(*command, str(tmp_path / "llrs.txt"))
    assert expected.count("\n") == len(llrs)

    def piped(run, cuts):
        with subprocess.Popen([lab.path, *command], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE) as process:
            def feed():
                for start, end in zip([0, *cuts], [*cuts, len(text)]):
                    process.stdin.write(text[start:end])
                    process.stdin.flush()
                    time.sleep(0.05)
                process.stdin.close()

            feeder = threading.Thread(target=feed)
            feeder.start()
            output = process.stdout.read().decode()
            errors = process.stderr.read().decode()
            feeder.join()
        return run, process.returncode, output, errors

    cuts = [sorted(rng.choice(np.arange(1, len(text)), 6, replace=False).tolist())
            for _ in range(16)]
    with ThreadPoolExecutor(8) as runs:
        for run, status, output, errors in runs.map(piped, range(16), cuts):
            assert (status, errors) == (0, ""), run
            assert output == expected, f"run {run}: {output.count(chr(10))} rows"
