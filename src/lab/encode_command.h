// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "lab/decode_command.h"
#include "lab/input_files.h"
#include "lab/input_text.h"
#include "lab/lab_options.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// rmcodes-lab encode: messages to codewords, one a line. A message is k bits, the coefficients
// of the monomials in the rows' order of `matrix`; with --polynomial it is the polynomial
// itself, terms of degree at most r; with --systematic it is the k bits that the codeword
// carries at its information positions (those of weight >= m - r, in increasing order).
struct EncodeOptions {
  CodeArguments code;
  bool polynomial = false;
  bool systematic = false;
  std::string format = "text";  // text, csv or jsonl
  std::vector<std::string> files;
};

CLI::App* AddEncodeCommand(CLI::App& app, EncodeOptions& options);
int RunEncodeCommand(const EncodeOptions& options);

// The encoding itself, over inputs read line by line: blank lines are passed over but counted,
// each input's lines from 1; at the first fault the codewords before it have been written and
// false comes back with the fault (file, line, column).
struct EncodeRequest {
  Code code;
  bool polynomial = false;
  bool systematic = false;
  DecodeFormat format = DecodeFormat::Text;
};
bool EncodeMessages(const EncodeRequest& request, const std::vector<NamedInput>& inputs,
                    std::ostream& out, InputFault& fault);

}  // namespace rmcodes
