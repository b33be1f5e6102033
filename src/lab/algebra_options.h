// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "lab/input_text.h"
#include "lab/lab_options.h"
#include "lab/lab_status.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// What the subcommands of the codes' algebra (matrix, encode, weights, flats, split, bound)
// share: the code they take, and how they write words and points.

// The code of the arguments, 0 <= r <= m <= 10; false with a usage fault's message.
bool ResolveAlgebraCode(const CodeArguments& arguments, Code& code, std::string& fault);

// The status after writing standard output: 0, or a data fault when it could not be written.
int OutputStatus();

// "RM(r,m)".
std::string CodeName(Code code);
// The bits of a word, "0110...".
std::string BitsText(std::span<const std::uint8_t> bits);
// A point (or direction) of the positions as its m coordinates v1..vm, v1 first.
std::string PointText(int m, std::uint32_t point);
// A text as a JSON string, quotes included.
std::string JsonQuoted(const std::string& text);

}  // namespace rmcodes
