// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "lab/lab_options.h"

namespace rmcodes {

// rmcodes-lab split: a word of RM(r,m) split as (u | u + v) down to the leaves RM(0,m') and
// RM(m',m'), and whether it is a codeword.
struct SplitOptions {
  CodeArguments code;
  std::string format = "text";  // text or json
  std::string word;             // "-": read from standard input
};

CLI::App* AddSplitCommand(CLI::App& app, SplitOptions& options);
int RunSplitCommand(const SplitOptions& options);

}  // namespace rmcodes
