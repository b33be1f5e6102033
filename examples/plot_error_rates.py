#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Word and bit error rates of two decoders of RM(2,5) over the binary symmetric channel.

Simulates Reed's majority logic and the flat-vote decoder of the second type on the same
words, and plots each decoder's word error rate with its 95 % interval and its bit error
rate against the crossover probability, on log axes. Run it from a notebook cell or as

    PYTHONPATH=build/python /usr/bin/python3 examples/plot_error_rates.py [out.png]
"""

import sys

import matplotlib

matplotlib.use("Agg")  # no display needed; a notebook shows the figure itself
import matplotlib.pyplot as plt  # noqa: E402

import rmcodes  # noqa: E402

code = rmcodes.RM(2, 5)
decoders = ["reed", "second-type"]
rows = rmcodes.simulate(code, decoders, "bsc", "0.005:0.005:0.06", seed=7,
                        max_words=200_000, target_errors=2_000)

figure, axes = plt.subplots(figsize=(7, 4.5))
# The two word error rates lie close together: hollow circles keep the first one visible.
styles = [dict(color="tab:blue", marker="o", markersize=9, markerfacecolor="none"),
          dict(color="tab:orange", marker="o", markersize=4)]
for decoder, style in zip(decoders, styles):
    mine = [row for row in rows if row["decoder"] == decoder]
    p = [row["param"] for row in mine]
    wer = [row["wer"] for row in mine]
    interval = [[row["wer"] - row["wer_low"] for row in mine],
                [row["wer_high"] - row["wer"] for row in mine]]
    axes.errorbar(p, wer, yerr=interval, capsize=3, label=f"{decoder}: word error rate",
                  **style)
    axes.plot(p, [row["ber"] for row in mine], color=style["color"], marker="s", markersize=4,
              linestyle="--", label=f"{decoder}: bit error rate")
axes.set_xscale("log")
axes.set_yscale("log")
axes.set_xlabel("crossover probability p")
axes.set_ylabel("error rate")
most = max(row["words"] for row in rows)
axes.set_title(f"{code} over the BSC, up to {most:,} words a point (95 % intervals)")
axes.grid(True, which="both", alpha=0.3)
axes.legend()
figure.tight_layout()
out = sys.argv[1] if len(sys.argv) > 1 else "plot_error_rates.png"
figure.savefig(out, dpi=80)
print(f"wrote {out}")
