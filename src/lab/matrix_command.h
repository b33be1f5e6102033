// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "lab/lab_options.h"

namespace rmcodes {

// rmcodes-lab matrix: the generator matrix of RM(r,m), or with --parity its parity-check
// matrix (the generator matrix of the dual RM(m-r-1, m)), rows named by their monomials in the
// order the tool writes terms, columns the positions 0 .. n-1 (v1 the most significant bit).
struct MatrixOptions {
  CodeArguments code;
  bool parity = false;
  std::string format = "text";  // text, csv, json, pbm (plain P1) or pbm-raw (P4)
  int scale = 1;                // pbm: pixels per entry, each way
};

CLI::App* AddMatrixCommand(CLI::App& app, MatrixOptions& options);
int RunMatrixCommand(const MatrixOptions& options);

}  // namespace rmcodes
