// SPDX-License-Identifier: MIT
#include "app/screen.h"

#include "console/answers.h"

namespace rmcodes {

// Frames the dialogue's screens: a common opening, a numbered menu built on it, and a closing
// pause, all written through the caller's console.
void OpenScreen(Console& console) {
  console.ClearScreen();
  console.WriteText(kScreenHeader);
  console.WriteLineEnd();
  console.WriteLineEnd();
}

std::optional<std::int32_t> ShowMenu(Console& console,
                                     std::initializer_list<std::string_view> lines) {
  // Tested before OpenScreen, so a finished console is not cleared and its last screen stays.
  if (console.Finished()) {
    return std::nullopt;  // the screen that returned here met the end of the input
  }
  OpenScreen(console);
  for (std::string_view line : lines) {
    console.WriteText(line);
    console.WriteLineEnd();
  }
  console.WriteLineEnd();
  const auto choice = ReadNumberAnswer(console, "Vashiat izbor: ");
  if (!choice) {
    return std::nullopt;
  }
  // 7 passes unchanged and 40000 becomes 0; callers must still handle unlisted numbers.
  return *choice >= -32768 && *choice <= 32767 ? *choice : 0;
}

void PauseForKey(Console& console) {
  console.WriteText("Natisnete klavish...");
  console.ReadKeyPress();
}

}  // namespace rmcodes
