// SPDX-License-Identifier: MIT
#include "rmcodes/sim/run_identity.h"

#include <cstdio>

#include "rmcodes/sim/simulation_csv.h"

namespace rmcodes {

std::string_view DrawsVersion() {
  return RMCODES_DRAWS_VERSION;
}

std::string PointListIdentity(const std::vector<double>& points) {
  // FNV-1a over the bytes of the list as typed back: enough to tell two lists apart, which is
  // all merge asks of it.
  std::uint64_t hash = 0xcbf29ce484222325;
  std::string text;
  for (std::size_t i = 0; i < points.size(); ++i) {
    text += (i == 0 ? "" : ",") + ShortestDecimal(points[i]);
  }
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::to_string(points.size()) + ":" + hex;
}

std::string RunCsvHeader() {
  return std::string(SimulationCsvHeader()) + ",max_words,target_errors,points,version";
}

std::string RunColumnsText(const RunIdentity& run) {
  return "," + std::to_string(run.maxWords) + "," + std::to_string(run.targetErrors) + "," +
         run.points + "," + run.version;
}

}  // namespace rmcodes
