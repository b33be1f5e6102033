// SPDX-License-Identifier: MIT
#include "lab/input_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace rmcodes {

// Opens the inputs a command names and reads standard input whole when a word is given there.
// OpenInputs keeps the order of the names and gives each a stream pointer; files are owned by the
// OpenedInputs, while std::cin is only borrowed. On failure, the inputs opened so far stay in it.
bool OpenInputs(const std::vector<std::string>& names, OpenedInputs& opened, InputFault& fault) {
  if (names.empty()) {
    opened.inputs.push_back(NamedInput{"-", &std::cin});
    return true;
  }
  for (const std::string& name : names) {
    if (name == "-") {
      opened.inputs.push_back(NamedInput{"-", &std::cin});
      continue;
    }
    std::error_code error;
    // Asked first because on some platforms a directory opens as a file and fails only when read.
    // A missing name gives false here and is reported by the open below.
    if (std::filesystem::is_directory(name, error)) {
      fault = InputFault{name, 0, 0, "cannot be read: it is a directory"};
      return false;
    }
    auto file = std::make_unique<std::ifstream>(name, std::ios::binary);
    if (!*file) {
      fault = InputFault{name, 0, 0, "cannot be read: " + std::generic_category().message(errno)};
      return false;
    }
    opened.inputs.push_back(NamedInput{name, file.get()});
    opened.files.push_back(std::move(file));
  }
  return true;
}

bool StandardInputFailed(const std::istream& stream) {
  return &stream == &std::cin && std::ferror(stdin) != 0;
}

bool ReadStandardInputText(std::string& text, InputFault& fault) {
  text.clear();
  fault.file = "-";
  char piece[1 << 14];
  // The last piece is usually short: read then fails, but gcount still tells what came. 20000
  // bytes arrive as 16384, then 3616, then nothing.
  while (std::cin.read(piece, sizeof piece) || std::cin.gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(std::cin.gcount()));
    // Tested after each piece, so the text never exceeds the bound by more than one piece.
    if (text.size() > kMaxStandardInputBytes) {
      fault.line = 1;
      fault.column = 0;
      fault.message = "standard input holds more than " + std::to_string(kMaxStandardInputBytes) +
                      " bytes, more than any word";
      return false;
    }
  }
  if (std::cin.bad() || StandardInputFailed(std::cin)) {
    fault.line = 0;
    fault.column = 0;
    fault.message = "cannot be read";
    return false;
  }
  for (char& c : text) {
    if (c == '\n' || c == '\r') {
      c = ' ';  // a word may be written over several lines
    }
  }
  return true;
}

}  // namespace rmcodes
