#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "codes/word_decoder.h"
#include "lab/input_text.h"

namespace rmcodes {

enum class DecodeFormat { Text, Csv, Jsonl };

struct DecodeOptions {
  int r = 0;
  int m = 0;
  DecoderKind decoder = DecoderKind::Reed;
  bool showErrors = false;  // the positions corrected, beside each result
  DecodeFormat format = DecodeFormat::Text;
  int threads = 1;  // at least 1
};

struct NamedInput {
  std::string name;  // for messages; "-" for standard input
  std::istream* stream = nullptr;
};

// Decodes every word of the inputs in turn, one per line (blank lines are passed over), and
// writes one result per word in the order of the input. The words are taken in chunks, each
// chunk read, decoded by the threads and written before the next is read, so memory does not
// grow with the input. At the first fault the results before it have been written, fault is
// set, and false comes back.
bool DecodeWords(const DecodeOptions& options, const std::vector<NamedInput>& inputs,
                 std::ostream& out, InputFault& fault);

}  // namespace rmcodes
