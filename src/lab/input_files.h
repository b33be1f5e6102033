// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "lab/input_text.h"

namespace rmcodes {

struct NamedInput {
  std::string name;  // for messages; "-" for standard input
  std::istream* stream = nullptr;
};

// The files named, "-" for standard input (also when none is named), opened for reading.
struct OpenedInputs {
  std::vector<std::unique_ptr<std::ifstream>> files;
  std::vector<NamedInput> inputs;
};

// false, with fault set, at the first file that cannot be opened or read (bad data).
bool OpenInputs(const std::vector<std::string>& names, OpenedInputs& opened, InputFault& fault);

// True when stream is standard input and a read of it failed, though the stream saw only its
// end: a buffer that reads through the C library's stdin (libc++'s does) gives a failed read as
// the end of the file, and only stdin's error flag tells the two apart. Every reader of
// standard input asks at its end, so that a failed read is never a short input.
bool StandardInputFailed(const std::istream& stream);

// A word or a vector given as "-": the whole of standard input, its line ends taken as
// blanks. At most kMaxStandardInputBytes (1 MiB, far more than the longest word of 1024 bits
// with its blanks); more is a fault of "-", never cut.
inline constexpr std::size_t kMaxStandardInputBytes = std::size_t{1} << 20;
bool ReadStandardInputText(std::string& text, InputFault& fault);

}  // namespace rmcodes
