// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/sim/point_runner.h"

namespace rmcodes {

// A code as the command line names it: --code 'RM(r,m)', or --r R --m M.
struct CodeArguments {
  std::string code;
  int r = -1;
  int m = -1;
};
void AddCodeOptions(CLI::App& command, CodeArguments& arguments);

// Reads a whole number of decimal digits, no sign, at most max; false when the text is
// anything else or the number is larger (never wrapped).
bool ReadWholeNumber(std::string_view text, std::uint64_t max, std::uint64_t& value);

// Reads "RM(r,m)" (blanks allowed around the numbers, each a whole number that fits an int);
// false when it is not one.
bool ParseCodeName(const std::string& text, int& r, int& m);

// The code named by either form; false with a message (a usage fault) when none is, or the
// name is no code's.
bool ResolveCodeArguments(const CodeArguments& arguments, int& r, int& m, std::string& fault);

// The code and the decoder, checked against each other; false with a message (a usage
// fault) when either is missing or the decoder does not decode the code.
bool ResolveCode(const CodeArguments& arguments, const std::string& decoderName, int& r, int& m,
                 DecoderKind& decoder, std::string& fault);

// A list of values, "0.001,0.01,0.1", or "start:step:stop" with both ends included; false
// with a message when it is neither.
bool ParseValueList(const std::string& text, std::vector<double>& values, std::string& fault);

// Everything simulate takes but the seed and the stop rules, checked.
bool ResolveSimulation(const CodeArguments& code, const std::string& decoders,
                       const std::string& channel, const std::string& p, const std::string& ebn0,
                       const std::string& shard, SimulationOptions& options, std::string& fault);

// "point 2/10 p=0.01: 65536 words; reed 12 word errors (1.8e-04)", for standard error.
std::string ProgressLine(const SimulationOptions& options, const SimulationProgress& progress);

}  // namespace rmcodes
