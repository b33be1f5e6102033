#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "rmcodes/decoding/word_decoder.h"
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
  // The bytes the input is read in at a time; 0 chooses them for the code and the threads.
  // Tests make them small, to cross many block ends with few words.
  std::size_t blockBytes = 0;
  bool showMessage = false;  // the decoded codeword's message (rows as in code_matrices.h)
};

struct NamedInput {
  std::string name;  // for messages; "-" for standard input
  std::istream* stream = nullptr;
};

// Decodes every word of the inputs in turn, one per line (blank lines are passed over, but
// counted in the lines' numbers, each input's from 1), and writes one result per word in the
// order of the input, the same whatever the number of threads. The threads take the input in
// turn in blocks of whole lines and leave each block's results in a ring of a few blocks to be
// written in order, so memory does not grow with the input. At the first fault the results before
// it have been written, fault is set, and false comes back; so too when an input cannot be read
// (after the results of the lines before) or the output cannot be written.
bool DecodeWords(const DecodeOptions& options, const std::vector<NamedInput>& inputs,
                 std::ostream& out, InputFault& fault);

}  // namespace rmcodes
