// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// Soft decoding of RM(r,m), m <= 10, by its (u | u + v) recursion (successive cancellation).
// A codeword of RM(r,m) is (u | u + v) with u in RM(r,m-1) and v in RM(r-1,m-1): its first
// half (positions j < n/2) is u and its second half (j + n/2) is u + v. With L' and L'' the
// LLRs of the two halves (rmcodes/soft/llr.h), v is decoded first, from L'[j] [+] L''[j] (the
// box-plus in its min-sum form), and then u, from L'[j] + (-1)^v[j] L''[j], each by the same
// recursion. It stops at the repetition code RM(0,k), whose two words are decided by the sign
// of the sum of the LLRs, and at the whole space RM(k,k), each position decided alone by its
// sign. The repetition's sum is taken by halving, L[j] + L[j + half] until one value is left,
// the order in which the recursion itself would add; a sum of exactly 0, like an LLR of 0,
// decides 0. The result is always a codeword.
class RMCODES_API RecursiveDecoder {
 public:
  static constexpr int kMaxVariables = 10;

  // Expects IsCode(code) and code.m <= 10.
  explicit RecursiveDecoder(Code code);

  // llr holds 2^m finite LLRs. Always decodes.
  void Decode(std::span<const double> llr);
  // After Decode: the codeword, one bit to a byte.
  std::span<const std::uint8_t> Decoded() const { return decoded_; }

 private:
  Code code_;
  std::vector<double> scratch_;  // the nodes' LLRs, n/2 + n/4 + ... values, skewed
  std::vector<std::uint8_t> decoded_;
};

// The recursion's nodes as decoding walks them, for a trace: the code of each node, its depth
// (0 for the whole code), the sum of the magnitudes of its LLRs and its decision.
struct RMCODES_API RecursionNode {
  Code code;
  int depth = 0;
  double magnitude = 0;
  std::vector<std::uint8_t> decision;
};

// Replays the recursion of RM(r,m) on llr along a given codeword of it: at every node the
// decision taken is the part of the codeword that node stands for, and the LLRs handed down are
// those the recursive decoder computes from it. For the recursive decoder's own result this is
// the tree of its decoding; for a list decoder's it is the path that led to its choice. Nodes
// in the order they are decoded: a node, then its v subtree, then its u subtree.
RMCODES_API std::vector<RecursionNode> ReplayRecursion(Code code, std::span<const double> llr,
                                                       std::span<const std::uint8_t> codeword);

}  // namespace rmcodes
