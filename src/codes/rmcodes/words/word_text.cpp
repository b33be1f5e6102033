// SPDX-License-Identifier: MIT
#include "rmcodes/words/word_text.h"

#include <string>

namespace rmcodes {

namespace {

// Takes the bits of text into `into`, passing over blanks and tabs (and line ends when
// lineEnds), up to `most` of them; a stray character, or one bit more, is a fault.
bool ReadBits(std::string_view text, int most, bool lineEnds, const std::string& tooMany,
              std::uint8_t* into, int& bits, TextFault& fault) {
  bits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsTextBlank(c) || (lineEnds && (c == '\r' || c == '\n'))) {
      continue;
    }
    const bool stray = c != '0' && c != '1';
    if (stray || bits == most) {
      fault.column = static_cast<int>(i) + 1;
      fault.message = stray ? ShownCharacter(c) + " is not a bit" : tooMany;
      fault.code = stray ? "not-a-bit" : "bit-count";
      fault.detail = stray ? ShownCharacter(c) : "";
      return false;
    }
    into[bits++] = static_cast<std::uint8_t>(c - '0');
  }
  return true;
}

}  // namespace

bool IsBlankLine(std::string_view line) {
  for (const char c : line) {
    if (!IsTextBlank(c) && c != '\r') {
      return false;
    }
  }
  return true;
}

bool ReadWord(std::string_view line, int positions, std::uint8_t* into, TextFault& fault) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  // Most words are written whole, as bits only: checked and taken in one pass that the
  // compiler turns into vector operations; anything else is read character by character.
  if (static_cast<int>(line.size()) == positions) {
    unsigned char stray = 0;
    for (int i = 0; i < positions; ++i) {
      const auto bit = static_cast<unsigned char>(line[i] - '0');
      stray |= bit & 0xFE;
      into[i] = bit;
    }
    if (stray == 0) {
      return true;
    }
  }
  int bits = 0;
  if (!ReadBits(line, positions, false,
                "the word is longer than its " + Counted(positions, "bit"), into, bits,
                fault)) {
    return false;
  }
  if (bits != positions) {
    fault.column = static_cast<int>(line.size()) + 1;
    fault.message = "the word holds " + Counted(bits, "bit") + ", not " + std::to_string(positions);
    fault.code = "bit-count";
    fault.detail.clear();
    return false;
  }
  return true;
}

bool ReadVector(std::string_view text, int maxVariables, std::uint8_t* into, int& m,
                TextFault& fault) {
  const int most = 1 << maxVariables;
  int bits = 0;
  if (!ReadBits(text, most, true, "a vector holds at most " + std::to_string(most) + " bits", into,
                bits, fault)) {
    return false;
  }
  m = 0;
  while ((1 << m) < bits) {
    ++m;
  }
  if (bits == 0 || (1 << m) != bits) {
    fault.column = 0;
    fault.message = "the vector holds " + Counted(bits, "bit") +
                    ": its length must be a power of two, 1 to " + std::to_string(most);
    fault.code = "bit-count";
    fault.detail.clear();
    return false;
  }
  return true;
}

}  // namespace rmcodes
