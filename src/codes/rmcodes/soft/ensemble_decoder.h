// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"
#include "rmcodes/soft/recursive_decoder.h"

namespace rmcodes {

// An ensemble of `size` recursive decoders of RM(r,m), m <= 10, each on the received word with
// its positions permuted by an affine automorphism of the code, x -> A x + b (positions as
// vectors of F_2^m, A invertible): RM(r,m) is mapped onto itself by every such map, so each
// decoder's codeword, mapped back, is a codeword of the code. The maps are drawn once from a
// fixed seed, the identity first; of the results the one of the largest correlation with the
// LLRs is kept, the first of them when several codewords tie (the ensemble of 1 is the
// recursive decoder itself). Always a codeword.
class RMCODES_API EnsembleDecoder {
 public:
  static constexpr int kMaxSize = 64;

  // Expects IsCode(code), code.m <= 10 and size a power of two in 1..64.
  EnsembleDecoder(Code code, int size);

  // llr holds 2^m finite LLRs. Always decodes.
  void Decode(std::span<const double> llr);
  std::span<const std::uint8_t> Decoded() const { return decoded_; }

 private:
  Code code_;
  std::vector<std::vector<int>> maps_;  // maps_[i][j]: the position A j + b of map i
  RecursiveDecoder recursive_;
  std::vector<double> permuted_;
  std::vector<std::uint8_t> candidate_;
  std::vector<std::uint8_t> decoded_;
};

}  // namespace rmcodes
