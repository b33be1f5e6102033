// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "lab/lab_options.h"

namespace rmcodes {

// rmcodes-lab simulate: the command line as typed.
struct SimulateOptions {
  CodeArguments code;
  std::string decoders;
  std::string channel;
  std::string p;
  std::string ebn0;
  std::uint64_t seed = 1;
  std::uint64_t maxWords = 0;
  std::uint64_t targetErrors = 0;
  int threads = 0;  // 0: one per hardware thread
  std::string shard = "1/1";
};
CLI::App* AddSimulateCommand(CLI::App& app, SimulateOptions& options);
// Writes the CSV header and each point's rows as the point ends; Ctrl+C ends the run at the
// next committed block, with the rows until then written (status 130). Output that is gone
// ends it too (status 1): a pipe whose reader left within a tenth of a second, between blocks.
int RunSimulateCommand(const SimulateOptions& options);

}  // namespace rmcodes
