// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace rmcodes::testing {

// Maximum-likelihood decoding of RM(1,m) by trying all 2^(m+1) codewords, each built from the
// definition of the code as a constant plus a sum of variables: the reference the transform
// decoder must agree with. The correlation of a codeword c with the received values s is the
// sum of s_j (-1)^c_j (hard: s_j = (-1)^received_j); the nearest codeword has the largest, and
// two codewords sharing the largest are a tie.
struct ExhaustiveResult {
  bool decoded = false;
  std::vector<std::uint8_t> word;  // the codeword of the largest correlation, when decoded
  double best = 0;                 // the largest correlation
  // The largest correlation of the codewords whose linear part differs from the best one's.
  double bestOfOtherLinearParts = 0;
};

ExhaustiveResult ExhaustiveDecodeHard(int m, const std::uint8_t* received);
ExhaustiveResult ExhaustiveDecodeSoft(int m, const double* received);

}  // namespace rmcodes::testing
