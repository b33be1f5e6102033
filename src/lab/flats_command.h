// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "lab/lab_options.h"

namespace rmcodes {

// rmcodes-lab flats: the minimum-weight codewords of RM(r,m), each as its word and as its
// (m - r)-flat: a base point and m - r directions, each as its coordinates v1..vm.
struct FlatsOptions {
  CodeArguments code;
  std::uint64_t limit = 1000;   // 0: all
  std::string format = "text";  // text or json
};

CLI::App* AddFlatsCommand(CLI::App& app, FlatsOptions& options);
int RunFlatsCommand(const FlatsOptions& options);

}  // namespace rmcodes
