// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rmcodes {

// What identifies a simulation run beyond the keys of its rows (code, decoder, channel, point,
// seed): its stop rules, its list of points and the version of the program that drew its
// words. simulate writes them as the last columns of every row, after those of the library's
// CSV, so that plots that take the columns by name or by number keep working; merge refuses
// shards whose rows differ in them.
struct RunIdentity {
  std::uint64_t maxWords = 0;      // 0: no such rule
  std::uint64_t targetErrors = 0;  // as given for the whole run, not a shard's share
  std::string points;              // "COUNT:HASH", see PointListIdentity
  std::string version;             // the program's, LabVersion()

  bool operator==(const RunIdentity&) const = default;
};

inline constexpr int kRunColumns = 4;

// The version of rmcodes-lab, the project's: "0.4.0".
std::string_view LabVersion();

// The points' count and the 64-bit FNV-1a hash of their shortest decimals joined by commas,
// in hexadecimal: "3:af63bd4c8601b7df". Equal lists give equal texts.
std::string PointListIdentity(const std::vector<double>& points);

// The lab's CSV header: the library's and then ",max_words,target_errors,points,version".
std::string LabCsvHeader();
// The run's columns as they follow a row: ",1000,0,3:af63bd4c8601b7df,0.4.0".
std::string RunColumnsText(const RunIdentity& run);

}  // namespace rmcodes
