// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "rmcodes/hadamard/affine_function.h"
#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// Every step of one decoding as one JSON object, without a line end: what `rmcodes-lab trace
// --format json` writes and what the page's workbench draws. Strings, no streams, so the page
// links them without the stream library. Each expects received with 2^m entries, each 0 or 1.

// Reed's majority logic on RM(r,m), IsCode(code) and m <= 10: per degree, each monomial's votes
// and decision and the word after the degree; with checkSums, the positions each check sum adds.
RMCODES_API std::string ReedTraceJson(Code code, std::span<const std::uint8_t> received,
                                      bool checkSums);
// The second type on RM(2,m), 3 <= m <= 9 (CodesOf): the counts per level and the pair votes of
// each corrected position; "codeword":false when the levels' word is not in the code. Empty
// when there is no memory for the pair table.
RMCODES_API std::string SecondTypeTraceJson(int m, std::span<const std::uint8_t> received);
// RM(1,m), m <= 10, by the Hadamard transform: the largest and second magnitudes, a tie. With
// soft (the 2^m received reals or LLRs, |L| <= llr::kMaxLlrMagnitude) the transform is of
// them, as WordDecoder decodes them, and received holds their signs (1 where L < 0): the
// errors are the positions where the result differs from the signs.
RMCODES_API std::string HadamardTraceJson(int m, std::span<const std::uint8_t> received,
                                          std::span<const double> soft = {});
// The Walsh spectrum of a truth vector of 2^m bits, m <= 10, its nonlinearity and a nearest
// affine function.
RMCODES_API std::string WalshJson(int m, std::span<const std::uint8_t> truthVector);

// An affine function as a polynomial: "1+v1+v3", "0" for the zero function.
RMCODES_API std::string AffineText(int m, const AffineFunction& function);

}  // namespace rmcodes
