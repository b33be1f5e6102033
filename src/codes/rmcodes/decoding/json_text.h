// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace rmcodes {

// Text as a JSON string, quotes included: a quote and a backslash escaped by a backslash, a
// control character (below 0x20) as \u00XX; every other byte as it is, so UTF-8 passes whole.
// The one escaper of the project's JSON (the lab's decode, the page's workbench).
inline void AppendJsonString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

inline std::string JsonString(std::string_view text) {
  std::string out;
  AppendJsonString(text, out);
  return out;
}

}  // namespace rmcodes
