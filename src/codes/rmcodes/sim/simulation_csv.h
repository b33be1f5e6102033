// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rmcodes/base/export.h"

#include "rmcodes/sim/block_runner.h"

namespace rmcodes {

// The Wilson score interval at 95 % (z = 1.959963984540054) for `successes` in `trials`;
// [0, 1] when trials is 0. successes <= trials.
struct RMCODES_API Interval {
  double low = 0;
  double high = 1;
};
RMCODES_API Interval WilsonInterval(std::uint64_t successes, std::uint64_t trials);

// One row of the simulation's CSV: one decoder at one point of one run or shard.
struct RMCODES_API SimulationRow {
  Code code;
  DecoderKind decoder = DecoderKind::Reed;
  ChannelKind channel = ChannelKind::Bsc;
  double parameter = 0;
  std::uint64_t seed = 0;
  int shardIndex = 1;  // K of K/N, 1-based; 1/1 for a whole run
  int shardCount = 1;
  DecoderCounts counts;
};

// The shortest text of %g form with up to 17 significant digits that reads back as value
// ("0.015", "-1.5", "1e-09"); the C locale's decimal point.
RMCODES_API std::string ShortestDecimal(double value);

// "bsc" or "awgn".
RMCODES_API std::string_view ChannelName(ChannelKind channel);
RMCODES_API bool ChannelFromName(std::string_view name, ChannelKind& channel);

// The header line, without its line end.
RMCODES_API std::string_view SimulationCsvHeader();
// The row, without its line end: param as the shortest text that reads back as the same
// double; ber = bit_errors / (words n) over the code's positions, wer = word_errors / words,
// wer_low and wer_high the Wilson interval, each with 6 significant digits; us_per_word the
// decoder's time per word in microseconds with 3 decimals. The rates are 0 (the interval
// [0, 1]) for no word. Expects IsCode(row.code).
RMCODES_API std::string SimulationCsvRow(const SimulationRow& row);

}  // namespace rmcodes
