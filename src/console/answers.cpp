// SPDX-License-Identifier: MIT
#include "console/answers.h"

namespace rmcodes {

namespace {

// Asks the user for numbers and vectors through the console. A number is asked for again, each
// refusal on a line of its own, until one is accepted or the console finishes; a vector is taken
// character by character and never refused.
void WriteRefusal(Console& console, std::string_view first, std::string_view second = {}) {
  // Bad characters left over from an earlier answer were not echoed with a line end.
  if (!console.AtLineStart()) {
    console.WriteLineEnd();
  }
  console.WriteText(first);
  console.WriteText(second);
  console.WriteLineEnd();
}

}  // namespace

std::optional<std::int32_t> ReadNumberAnswer(Console& console, std::string_view prompt,
                                             NumberBounds bounds) {
  for (;;) {
    console.WriteText(prompt);
    const IntegerRead read = console.ReadInteger();
    if (console.Finished()) {
      return std::nullopt;
    }
    // Done before the value is judged, so the tail of a refused line is not read as the next try.
    console.SkipLine();
    if (!read.valid) {
      WriteRefusal(console, "Nevalidno chislo! Opitaite otnovo.");
      continue;
    }
    if (read.value < bounds.accepted.lowest || read.value > bounds.accepted.highest) {
      const std::string range = "Stoinostta triabva da e mejdu " +
                                std::to_string(bounds.shown.lowest) + " i " +
                                std::to_string(bounds.shown.highest) + ".";
      WriteRefusal(console, range);
      continue;
    }
    return read.value;
  }
}

// With count 4, a line of 10 gives 1, 0, then two 0s from its line end; characters past count stay
// for the next read.
bool ReadVectorAnswer(Console& console, std::uint8_t* positions, int count) {
  for (int i = 0; i < count; ++i) {
    const char c = console.ReadChar();
    if (console.Finished()) {
      return false;
    }
    positions[i] = c == '1' ? 1 : 0;
  }
  return true;
}

}  // namespace rmcodes
