// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace rmcodes::testing {

struct DialogueRun {
  std::string output;  // screens separated by form feeds
  int status = 0;
  bool inputEnded = false;
};

// The whole dialogue from the main menu over the stream port, in this process.
DialogueRun RunDialogue(const std::string& input);

// The screens of a run's output: what stood on the screen between two clearings.
std::vector<std::string> Screens(const std::string& output);

struct ToolRun {
  std::string output;
  std::string errors;
  int status = -1;
};

// The built executable, given input through a pipe.
ToolRun RunTool(const std::string& input);

}  // namespace rmcodes::testing
