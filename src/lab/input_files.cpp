// SPDX-License-Identifier: MIT
#include "lab/input_files.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace rmcodes {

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

}  // namespace rmcodes
