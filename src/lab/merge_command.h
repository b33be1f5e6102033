// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace rmcodes {

// rmcodes-lab merge: the command line as typed.
struct MergeOptions {
  std::vector<std::string> files;  // - or none: standard input
};
CLI::App* AddMergeCommand(CLI::App& app, MergeOptions& options);
int RunMergeCommand(const MergeOptions& options);

}  // namespace rmcodes
