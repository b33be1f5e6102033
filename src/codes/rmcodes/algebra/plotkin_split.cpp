// SPDX-License-Identifier: MIT
#include "rmcodes/algebra/plotkin_split.h"

#include <algorithm>

#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/base/contract.h"

namespace rmcodes {

namespace {

// Splits a word recursively into its halves' u and v, appending one node per call to a shared
// list, and decides membership on the way back up from the leaves. A node is appended before its
// children, which gives the preorder and fixes its index early.
std::int32_t AddNode(Code code, std::vector<std::uint8_t> word, std::vector<SplitNode>& nodes) {
  const auto index = static_cast<std::int32_t>(nodes.size());
  nodes.push_back(SplitNode{code, std::move(word)});
  if (code.r == code.m) {
    return index;
  }
  // This reference holds only until the recursion appends to the list, so u and v are copied out
  // first.
  const std::vector<std::uint8_t>& whole = nodes[static_cast<std::size_t>(index)].word;
  if (code.r == 0) {
    nodes[static_cast<std::size_t>(index)].inCode =
        std::all_of(whole.begin(), whole.end(), [&](std::uint8_t bit) { return bit == whole[0]; });
    return index;
  }
  const std::size_t half = whole.size() / 2;
  std::vector<std::uint8_t> u(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(half));
  std::vector<std::uint8_t> v(half);
  for (std::size_t j = 0; j < half; ++j) {
    // For 0110 in RM(1,2), u is 01 and v is 01 ^ 10 = 11; v is constant, so the word is in the
    // code.
    v[j] = whole[j] ^ whole[half + j];
  }
  const std::int32_t uNode = AddNode(Code{code.r, code.m - 1}, std::move(u), nodes);
  const std::int32_t vNode = AddNode(Code{code.r - 1, code.m - 1}, std::move(v), nodes);
  // The node is looked up again by index, as the recursive calls may have reallocated the list.
  SplitNode& node = nodes[static_cast<std::size_t>(index)];
  node.u = uNode;
  node.v = vNode;
  node.inCode = nodes[static_cast<std::size_t>(uNode)].inCode &&
                nodes[static_cast<std::size_t>(vNode)].inCode;
  return index;
}

}  // namespace

std::vector<SplitNode> SplitWord(Code code, std::span<const std::uint8_t> word) {
  RMCODES_EXPECTS(HasMatrices(code) && word.size() == (std::size_t{1} << code.m));
  for (const std::uint8_t bit : word) {
    RMCODES_EXPECTS(bit <= 1);
  }
  std::vector<SplitNode> nodes;
  AddNode(code, std::vector<std::uint8_t>(word.begin(), word.end()), nodes);
  return nodes;
}

}  // namespace rmcodes
