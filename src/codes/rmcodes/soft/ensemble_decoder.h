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
// LLRs is kept, the first of them when several tie by llr::Tied (the members add in different
// orders, so equal correlations round apart; the ensemble of 1 is the recursive decoder
// itself). Always a codeword.
//
// An ensemble of list decoders (listSize > 0) does the same with a ListDecoder of listSize
// paths in place of each recursive decoder: each list's choice (ListDecoder::Chosen) is that
// decoder's result, and of the results the first of the largest correlation is kept, as
// above. When a list whose result ties with the kept one tied there (its word undecodable on
// its own), so is the ensemble's. An ensemble of one list is that list decoder; of lists of one
// path it decides as the ensemble of recursive decoders.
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
  std::vector<std::uint8_t> words_;     // each member's codeword, mapped back, n bytes each
  std::vector<double> correlations_;    // each member's correlation with the LLRs
  std::vector<std::uint8_t> listTied_;  // 1 where the member's list tied
  std::vector<std::uint8_t> decoded_;
};

}  // namespace rmcodes
