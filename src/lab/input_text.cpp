// SPDX-License-Identifier: MIT
#include "lab/input_text.h"

#include <string>

namespace rmcodes {

namespace {

// Checks and converts typed text into bits, and words the faults found in it. ReadWord and
// ReadVector share ReadBits, which skips blanks and stops at the first bad character, while
// CheckPolynomial only validates and compacts its text. The readers set a fault's column and
// message but leave its file and line to the caller; FaultText joins all four.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A character as a message shows it: printable ones in quotes, others by their code.
std::string Shown(char c) {
  // Unsigned, so that bytes from 0x80 up compare and index as positive numbers. A tab is shown as
  // byte 0x09.
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x21 && byte < 0x7F) {
    return std::string("'") + c + "'";
  }
  static constexpr char kHex[] = "0123456789abcdef";
  return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
}

// Takes the bits of text into `into`, passing over blanks and tabs (and line ends when
// lineEnds), up to `most` of them; a stray character, or one bit more, is a fault.
bool ReadBits(std::string_view text, int most, bool lineEnds, const std::string& tooMany,
              std::uint8_t* into, int& bits, InputFault& fault) {
  bits = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsBlank(c) || (lineEnds && (c == '\r' || c == '\n'))) {
      continue;
    }
    const bool stray = c != '0' && c != '1';
    // The bound is tested before the store, so the buffer needs room for no more than `most` bits.
    // The column counts bytes of the text, blanks included.
    if (stray || bits == most) {
      fault.column = static_cast<int>(i) + 1;
      fault.message = stray ? Shown(c) + " is not a bit" : tooMany;
      return false;
    }
    into[bits++] = static_cast<std::uint8_t>(c - '0');
  }
  return true;
}

}  // namespace

std::string FaultText(const InputFault& fault) {
  std::string text = fault.file;
  if (fault.line > 0) {
    text += ":" + std::to_string(fault.line);
    if (fault.column > 0) {
      text += ":" + std::to_string(fault.column);
    }
  }
  if (!text.empty()) {
    text += ": ";
  }
  return text + fault.message;
}

// An empty line counts as blank, and so does one holding only the '\r' of a CRLF line end.
bool IsBlankLine(std::string_view line) {
  for (const char c : line) {
    if (!IsBlank(c) && c != '\r') {
      return false;
    }
  }
  return true;
}

bool ReadWord(std::string_view line, int positions, std::uint8_t* into, InputFault& fault) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  // Most words are written whole, as bits only: checked and taken in one pass that the
  // compiler turns into vector operations; anything else is read character by character.
  if (static_cast<int>(line.size()) == positions) {
    unsigned char stray = 0;
    for (int i = 0; i < positions; ++i) {
      const auto bit = static_cast<unsigned char>(line[i] - '0');
      // '0' and '1' give 0 and 1; any other character leaves a bit above the lowest, as '2' gives
      // 2. Gathering these bits avoids a branch for each character.
      stray |= bit & 0xFE;
      into[i] = bit;
    }
    if (stray == 0) {
      return true;
    }
  }
  // The slow pass starts again from the first position, overwriting whatever the fast one stored.
  // For 4 positions, "10 1" has the right length but holds 3 bits, a fault at column 5, just past
  // its end.
  int bits = 0;
  if (!ReadBits(line, positions, false,
                "the word is longer than its " + std::to_string(positions) + " bits", into, bits,
                fault)) {
    return false;
  }
  if (bits != positions) {
    fault.column = static_cast<int>(line.size()) + 1;
    fault.message =
        "the word holds " + std::to_string(bits) + " bits, not " + std::to_string(positions);
    return false;
  }
  return true;
}

bool ReadVector(std::string_view text, int maxVariables, std::uint8_t* into, int& m,
                InputFault& fault) {
  // The buffer must have room for this many bits: 10 variables need 1024.
  const int most = 1 << maxVariables;
  int bits = 0;
  if (!ReadBits(text, most, true, "a vector holds at most " + std::to_string(most) + " bits", into,
                bits, fault)) {
    return false;
  }
  m = 0;
  // Finds the least m with 2^m >= bits. 8 bits give m = 3; 6 bits also stop at 3 and are refused,
  // as 8 is not 6. No bits stop at 0, hence the separate test for them.
  while ((1 << m) < bits) {
    ++m;
  }
  if (bits == 0 || (1 << m) != bits) {
    fault.column = 0;
    fault.message = "the vector holds " + std::to_string(bits) +
                    " bits: its length must be a power of two, 1 to " + std::to_string(most);
    return false;
  }
  return true;
}

// Leaves the text in compact without its blanks, "v1 v2 + 1" becoming "v1v2+1". Neither the degree
// nor a variable repeated in a term is checked here.
bool CheckPolynomial(std::string_view text, int m, std::string& compact, InputFault& fault) {
  compact.clear();
  // Each term starts when a "+" or the start is passed; a term is "0", "1" or variables.
  bool termEmpty = true;
  bool termConstant = false;
  int termStart = 1;
  const auto fail = [&](std::size_t at, std::string message) {
    fault.column = static_cast<int>(at) + 1;
    fault.message = std::move(message);
    return false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsBlank(c)) {
      continue;
    }
    if (c == '+') {
      if (termEmpty) {
        return fail(i, "a term is missing before '+'");
      }
      compact += c;
      termEmpty = true;
      termConstant = false;
      // The column just after this '+', counted from 1, kept in case the text ends before a term
      // follows.
      termStart = static_cast<int>(i) + 2;
      continue;
    }
    if (c == '0' || c == '1') {
      if (!termEmpty) {
        return fail(i, Shown(c) + " cannot follow a variable or a constant in a term");
      }
      compact += c;
      termEmpty = false;
      termConstant = true;
      continue;
    }
    if (c == 'v') {
      // A constant stands alone in its term: "1v2" fails here, and "v21" is read as variable 21.
      if (termConstant) {
        return fail(i, "a variable cannot follow a constant in a term");
      }
      std::size_t j = i + 1;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
        ++j;
      }
      if (j == i + 1) {
        return fail(i, "'v' must be followed by the number of a variable");
      }
      const std::string number(text.substr(i + 1, j - i - 1));
      // More than three digits skip the conversion, which could overflow and throw, and take 1000,
      // above any m below that. Leading zeros count as digits, so "v0001" is refused.
      const long variable = number.size() > 3 ? 1000 : std::stol(number);
      if (variable < 1 || variable > m) {
        return fail(i, "v" + number + " is not a variable of v1..v" + std::to_string(m));
      }
      compact += text.substr(i, j - i);
      termEmpty = false;
      // The loop's own increment then moves on to the first character after the number.
      i = j - 1;
      continue;
    }
    return fail(i, Shown(c) + " has no place in a polynomial");
  }
  // An empty last term means either no term at all or a trailing '+': "v1+" gives column 4.
  if (termEmpty) {
    fault.column = compact.empty() ? 1 : termStart;
    fault.message = compact.empty() ? "the polynomial is empty" : "a term is missing after '+'";
    return false;
  }
  return true;
}

}  // namespace rmcodes
