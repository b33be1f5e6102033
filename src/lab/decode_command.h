// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "lab/input_files.h"
#include "lab/input_text.h"
#include "lab/lab_options.h"
#include "rmcodes/decoding/word_decoder.h"

namespace rmcodes {

enum class DecodeFormat { Text, Csv, Jsonl };

struct DecodeSettings {
  int r = 0;
  int m = 0;
  DecoderKind decoder = DecoderKind::Reed;
  bool showErrors = false;  // the positions corrected, beside each result
  DecodeFormat format = DecodeFormat::Text;
  int threads = 1;  // at least 1
  // The bytes the input is read in at a time; 0 chooses them for the code and the threads.
  // Tests make them small, to cross many block ends with few words.
  std::size_t blockBytes = 0;
  bool llrInput = false;  // each line n LLRs, not n bits
  bool showMessage = false;  // the decoded codeword's message (rows as in code_matrices.h)
};

// Decodes every word of the inputs in turn, one per line (n bits, or with llrInput n LLRs:
// the hard decoders take their signs, the soft ones the reals; blank lines are passed over, but
// counted in the lines' numbers, each input's from 1), and writes one result per word in the
// order of the input, the same whatever the number of threads. The threads take the input in
// turn in blocks of whole lines and leave each block's results in a ring of a few blocks to be
// written in order, so memory does not grow with the input. At the first fault the results before
// it have been written, fault is set, and false comes back; so too when an input cannot be read
// (after the results of the lines before) or the output cannot be written.
bool DecodeWords(const DecodeSettings& options, const std::vector<NamedInput>& inputs,
                 std::ostream& out, InputFault& fault);

// rmcodes-lab decode: the command line as typed.
struct DecodeOptions {
  CodeArguments code;
  std::string decoder;
  std::vector<std::string> show;  // errors, message
  std::string input = "bits";
  std::string format = "text";
  int threads = 0;  // 0: one per hardware thread
  std::vector<std::string> files;
};
CLI::App* AddDecodeCommand(CLI::App& app, DecodeOptions& options);
int RunDecodeCommand(const DecodeOptions& options);

}  // namespace rmcodes
