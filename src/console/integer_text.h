// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rmcodes {

// The value of one number as typed: an optional sign, then decimal digits or "$" and
// hexadecimal digits, within the 32-bit signed range; nothing else.
std::optional<std::int32_t> ParseInteger(std::string_view text);

}  // namespace rmcodes
