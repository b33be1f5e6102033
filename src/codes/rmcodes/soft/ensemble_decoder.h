// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"
#include "rmcodes/soft/list_decoder.h"
#include "rmcodes/soft/recursive_decoder.h"

namespace rmcodes {

// An ensemble of `size` recursive decoders of RM(r,m), m <= 10, each on the received word with
// its positions permuted by an affine automorphism of the code, x -> A x + b (positions as
// vectors of F_2^m, A invertible): RM(r,m) is mapped onto itself by every such map, so each
// decoder's codeword, mapped back, is a codeword of the code. The maps are drawn once from a
// fixed seed, the identity first; of the results the one of the largest correlation with the
// LLRs is kept, the first of them when several codewords tie (the ensemble of 1 is the
// recursive decoder itself). Always a codeword.
//
// An ensemble of list decoders (listSize > 0) does the same with a ListDecoder of listSize
// paths in place of each recursive decoder: each list's choice (ListDecoder::Chosen) is that
// decoder's result, and of the results the first of the largest correlation is kept, as
// above. When the list that gave it tied there (its word undecodable on its own), so is the
// ensemble's. An ensemble of one list is that list decoder; of lists of one path it decides as
// the ensemble of recursive decoders.
class RMCODES_API EnsembleDecoder {
 public:
  static constexpr int kMaxSize = 64;

  // Expects IsCode(code), code.m <= 10, size a power of two in 1..64, and listSize 0 or a
  // power of two in 1..ListDecoder::kMaxSize.
  EnsembleDecoder(Code code, int size, int listSize = 0);

  // llr holds 2^m finite LLRs. false when the word is undecodable: only for an ensemble of
  // lists, on a tie as above.
  bool Decode(std::span<const double> llr);
  // After a success: the codeword, one bit to a byte.
  std::span<const std::uint8_t> Decoded() const { return decoded_; }

 private:
  Code code_;
  std::vector<std::vector<int>> maps_;  // maps_[i][j]: the position A j + b of map i
  RecursiveDecoder recursive_;
  std::optional<ListDecoder> list_;
  std::vector<double> permuted_;
  std::vector<std::uint8_t> candidate_;
  std::vector<std::uint8_t> decoded_;
};

}  // namespace rmcodes
