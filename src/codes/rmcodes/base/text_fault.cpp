// SPDX-License-Identifier: MIT
#include "rmcodes/base/text_fault.h"

namespace rmcodes {

// Builds the text of a fault as file:line:column: message, giving the column only after a positive
// line, and has helpers that show raw bytes as printable ASCII.
std::string FaultText(const TextFault& fault) {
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

namespace {

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

std::string ShownCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // A space is shown as byte 0x20 here, although ShownText keeps it as it is.
  if (byte >= 0x21 && byte < 0x7F) {
    return std::string("'") + c + "'";
  }
  return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
}

std::string ShownText(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    // As unsigned, bytes from 0x80 up cannot give a negative index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
    }
  }
  return shown;
}

}  // namespace rmcodes
