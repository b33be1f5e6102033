// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "lab/input_text.h"

namespace rmcodes {

// The Walsh spectrum of a truth vector of 2^m bits, m <= 10, its nonlinearity and a nearest
// affine function.
bool WriteWalsh(std::string_view vectorText, bool json, std::ostream& out, InputFault& fault);

// rmcodes-lab walsh: the command line as typed.
struct WalshOptions {
  std::string vector;
  std::string format = "text";
};
CLI::App* AddWalshCommand(CLI::App& app, WalshOptions& options);
int RunWalshCommand(const WalshOptions& options);

}  // namespace rmcodes
