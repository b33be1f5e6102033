// SPDX-License-Identifier: MIT
#pragma once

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

}  // namespace rmcodes
