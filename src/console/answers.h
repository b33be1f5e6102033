// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "console/console.h"

namespace rmcodes {

struct NumberRange {
  std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  std::int32_t highest = std::numeric_limits<std::int32_t>::max();
};

// What a prompt takes, and the bounds its refusal names (they can differ: a listing takes
// every negative number but names 0 as the lowest).
struct NumberBounds {
  NumberRange accepted;
  NumberRange shown = accepted;
};

// A number answer: writes the prompt, takes one number from the line and discards the rest.
// A line that holds no readable number, or a value outside the accepted range, gets a message
// on a line of its own and the prompt again. Empty only when the console has finished.
std::optional<std::int32_t> ReadNumberAnswer(Console& console, std::string_view prompt,
                                             NumberBounds bounds = {});

// A vector answer: one character per position; "1" is 1 and every other character,
// the two of a line end included, is 0. Returns false when the console finished first.
bool ReadVectorAnswer(Console& console, std::uint8_t* positions, int count);

}  // namespace rmcodes
