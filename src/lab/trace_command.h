// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string_view>

#include "rmcodes/decoding/word_decoder.h"
#include "lab/input_text.h"

namespace rmcodes {

struct TraceRequest {
  int r = 0;
  int m = 0;
  DecoderKind decoder = DecoderKind::Reed;
  bool json = false;
  bool checkSums = false;  // reed: the positions each check sum adds
};

// Decodes one word (its text as typed; "-" reads it from standard input) and writes every
// step of the decoding, as text or as one JSON object. false, with fault set, when the word
// cannot be read.
bool WriteTrace(const TraceRequest& request, std::string_view wordText, std::ostream& out,
                InputFault& fault);

// The Walsh spectrum of a truth vector of 2^m bits, m <= 10, its nonlinearity and a nearest
// affine function.
bool WriteWalsh(std::string_view vectorText, bool json, std::ostream& out, InputFault& fault);

}  // namespace rmcodes
