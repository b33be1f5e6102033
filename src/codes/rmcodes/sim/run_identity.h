// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rmcodes/base/export.h"

namespace rmcodes {

// What identifies a simulation run beyond the keys of its rows (code, decoder, channel, point,
// seed): its stop rules, its list of points and the version of the program that drew its
// words. rmcodes-lab simulate and the page's simulation write them as the last columns of
// every row, after those of the library's CSV, so that plots that take the columns by name or
// by number keep working; merge refuses shards whose rows differ in them.
struct RMCODES_API RunIdentity {
  std::uint64_t maxWords = 0;      // 0: no such rule
  std::uint64_t targetErrors = 0;  // as given for the whole run, not a shard's share
  std::string points;              // "COUNT:HASH", see PointListIdentity
  std::string version;             // the program's, DrawsVersion()

  bool operator==(const RunIdentity&) const = default;
};

inline constexpr int kRunColumns = 4;

// The version of the library whose draws made a run's words, the project's: "0.4.0". Another
// version may draw other words from the same seed, so merge refuses to mix them.
RMCODES_API std::string_view DrawsVersion();

// The points' count and the 64-bit FNV-1a hash of their shortest decimals joined by commas,
// in hexadecimal: "3:af63bd4c8601b7df". Equal lists give equal texts.
RMCODES_API std::string PointListIdentity(const std::vector<double>& points);

// The header of a run's CSV: the rows' columns (SimulationCsvHeader) and then
// ",max_words,target_errors,points,version".
RMCODES_API std::string RunCsvHeader();
// The run's columns as they follow a row: ",1000,0,3:af63bd4c8601b7df,0.4.0".
RMCODES_API std::string RunColumnsText(const RunIdentity& run);

}  // namespace rmcodes
