// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "lab/lab_options.h"
#include "rmcodes/params/code.h"
#include "rmcodes/sim/channel.h"

namespace rmcodes {

// rmcodes-lab bound: the union bound on maximum-likelihood decoding's word error rate, as rows
// of the simulation's CSV (its header and columns): the bound in wer, the decoder "bound",
// and the columns of counts, which a bound has not, empty; so a simulated curve and its bound
// are drawn from one file.
struct BoundOptions {
  CodeArguments code;
  std::string channel;
  std::string p;
  std::string ebn0;
  std::string method = "auto";  // of the weight distribution
  int threads = 0;
};

CLI::App* AddBoundCommand(CLI::App& app, BoundOptions& options);
int RunBoundCommand(const BoundOptions& options);

}  // namespace rmcodes
