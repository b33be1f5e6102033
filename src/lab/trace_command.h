// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "lab/input_text.h"
#include "lab/lab_options.h"
#include "rmcodes/decoding/word_decoder.h"

namespace rmcodes {

struct TraceRequest {
  int r = 0;
  int m = 0;
  DecoderKind decoder = DecoderKind::Reed;
  bool json = false;
  bool checkSums = false;  // reed: the positions each check sum adds
  bool llrInput = false;   // the word is 2^m LLRs, not bits
};

// Decodes one word (its text as typed; "-" reads it from standard input) and writes every
// step of the decoding, as text or as one JSON object. false, with fault set, when the word
// cannot be read.
bool WriteTrace(const TraceRequest& request, std::string_view wordText, std::ostream& out,
                InputFault& fault);

// rmcodes-lab trace: the command line as typed.
struct TraceOptions {
  CodeArguments code;
  std::string decoder;
  std::string format = "text";
  std::string input = "bits";
  bool checkSums = false;
  std::string word;
};
CLI::App* AddTraceCommand(CLI::App& app, TraceOptions& options);
int RunTraceCommand(const TraceOptions& options);

}  // namespace rmcodes
