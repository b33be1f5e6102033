// SPDX-License-Identifier: MIT
#include "rmcodes/soft/recursive_decoder.h"

#include <cmath>
#include <cstddef>

#include "rmcodes/base/contract.h"
#include "rmcodes/base/clones.h"
#include "rmcodes/soft/llr.h"
#include "rmcodes/soft/recursion_steps.h"

namespace rmcodes {

namespace {

// The nodes of 2^M positions, M small, with their sizes known to the compiler: their loops are
// unrolled whole, where a loop of a few iterations would cost more in its setting up than in
// its work. The same steps as DecodeNode, inlined into each of its builds.
template <int M>
[[gnu::always_inline]] inline void DecodeSmall(int r, const double* l, double* scratch,
                                               std::uint8_t* out) {
  constexpr int n = 1 << M;
  if (r == M) {
    soft_steps::HardBits(l, n, out);
    return;
  }
  if constexpr (M > 0) {
    if (r == 0) {
      const std::uint8_t bit = llr::HardBit(soft_steps::HalvingSum(l, M, scratch));
      for (int j = 0; j < n; ++j) {
        out[j] = bit;
      }
      return;
    }
    constexpr int half = n / 2;
    double* child = scratch;
    soft_steps::CombineForV(l, half, child);
    DecodeSmall<M - 1>(r - 1, child, scratch + half, out + half);
    soft_steps::CombineForU(l, out + half, half, child);
    DecodeSmall<M - 1>(r, child, scratch + half, out);
    soft_steps::JoinHalves(half, out);
  }
}

constexpr int kSmall = 4;

// Decodes the node RM(r,m) of LLRs l (2^m values) into out; scratch holds room for 2^m - 1
// values, for the nodes below. Built for AVX2 and the baseline (no fused multiply-add in
// either, so both round alike and decide alike).
RMCODES_AVX2_CLONES
void DecodeNode(int r, int m, const double* l, double* scratch, std::uint8_t* out) {
  switch (m) {
    case 0:
      return DecodeSmall<0>(r, l, scratch, out);
    case 1:
      return DecodeSmall<1>(r, l, scratch, out);
    case 2:
      return DecodeSmall<2>(r, l, scratch, out);
    case 3:
      return DecodeSmall<3>(r, l, scratch, out);
    case kSmall:
      return DecodeSmall<kSmall>(r, l, scratch, out);
    default:
      break;
  }
  const int n = 1 << m;
  if (r == m) {
    soft_steps::HardBits(l, n, out);
    return;
  }
  if (r == 0) {
    const std::uint8_t bit = llr::HardBit(soft_steps::HalvingSum(l, m, scratch));
    for (int j = 0; j < n; ++j) {
      out[j] = bit;
    }
    return;
  }
  const int half = n / 2;
  double* child = scratch;
  soft_steps::CombineForV(l, half, child);
  DecodeNode(r - 1, m - 1, child, scratch + half, out + half);
  soft_steps::CombineForU(l, out + half, half, child);
  DecodeNode(r, m - 1, child, scratch + half, out);
  soft_steps::JoinHalves(half, out);
}

void ReplayNode(int r, int m, int depth, const double* l, const std::uint8_t* word,
                std::vector<RecursionNode>& nodes) {
  const int n = 1 << m;
  RecursionNode node;
  node.code = Code{r, m};
  node.depth = depth;
  for (int j = 0; j < n; ++j) {
    node.magnitude += std::fabs(l[j]);
  }
  node.decision.assign(word, word + n);
  nodes.push_back(std::move(node));
  if (r == 0 || r == m) {
    return;
  }
  const int half = n / 2;
  std::vector<double> child(static_cast<std::size_t>(half));
  std::vector<std::uint8_t> v(static_cast<std::size_t>(half));
  for (int j = 0; j < half; ++j) {
    v[j] = word[j] ^ word[half + j];
  }
  soft_steps::CombineForV(l, half, child.data());
  ReplayNode(r - 1, m - 1, depth + 1, child.data(), v.data(), nodes);
  soft_steps::CombineForU(l, v.data(), half, child.data());
  ReplayNode(r, m - 1, depth + 1, child.data(), word, nodes);
}

}  // namespace

RecursiveDecoder::RecursiveDecoder(Code code)
    : code_(code),
      scratch_(IsCode(code) && code.m <= kMaxVariables ? std::size_t{1} << code.m : 1),
      decoded_(scratch_.size()) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= kMaxVariables);
}

void RecursiveDecoder::Decode(std::span<const double> llr) {
  RMCODES_EXPECTS(llr.size() == decoded_.size());
  DecodeNode(code_.r, code_.m, llr.data(), scratch_.data(), decoded_.data());
}

std::vector<RecursionNode> ReplayRecursion(Code code, std::span<const double> llr,
                                           std::span<const std::uint8_t> codeword) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= RecursiveDecoder::kMaxVariables);
  RMCODES_EXPECTS(llr.size() == std::size_t{1} << code.m && codeword.size() == llr.size());
  std::vector<RecursionNode> nodes;
  ReplayNode(code.r, code.m, 0, llr.data(), codeword.data(), nodes);
  return nodes;
}

}  // namespace rmcodes
