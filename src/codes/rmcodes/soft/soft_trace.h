// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"
#include "rmcodes/soft/recursive_decoder.h"
#include "rmcodes/soft/soft_decoder.h"

namespace rmcodes {

// What one soft decoding saw: its result; for recursive and list the recursion's tree along the
// result (ReplayRecursion); for list the metrics of the list found and the place of the result
// in it; for ml the largest correlation.
struct RMCODES_API SoftTrace {
  SoftChoice choice;
  Code code;
  bool decoded = false;
  std::vector<std::uint8_t> word;  // when decoded
  std::vector<RecursionNode> nodes;
  std::vector<double> listMetrics;  // increasing
  int chosen = -1;                  // the result's place in the list
  double correlation = 0;           // of the result (ml: the largest, tied or not)
};

// Expects SoftRangeFault(choice, code) empty and 2^m finite LLRs.
RMCODES_API SoftTrace TraceSoft(SoftChoice choice, Code code, std::span<const double> llr);

// The trace as one JSON object without a line end, as the workbench reads it:
// {"decoder":"list:4","code":"RM(1,3)","decoded":true,"word":"0101..","correlation":3.5,
//  "nodes":[{"code":"RM(1,3)","depth":0,"magnitude":7.5,"decision":"0101.."},..],
//  "list":{"metrics":[0,1.5,..],"chosen":0,"chosenLeast":true}}
// ("nodes" for recursive and list, "list" for list alone).
RMCODES_API std::string SoftTraceJson(const SoftTrace& trace);

}  // namespace rmcodes
