// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// The (u | u + v) construction: RM(r,m) = {(u | u + v) : u in RM(r,m-1), v in RM(r-1,m-1)}
// for 0 < r < m. A word's first half (the positions where v1 = 0) is u, the sum of its halves
// is v: written as a polynomial f = g + v1 h with g, h free of v1, u is g's truth vector and v
// is h's. The split goes on down to the leaves RM(0,m') (the two constant words) and
// RM(m',m') (every word); the word is a codeword when each leaf's word lies in its leaf's code.
struct RMCODES_API SplitNode {
  Code code;
  std::vector<std::uint8_t> word;
  std::int32_t u = -1;  // the nodes of u and v in the list, -1 at a leaf
  std::int32_t v = -1;
  bool inCode = true;  // the word lies in the node's code
};

// The nodes in preorder (a node, then its u's subtree, then its v's), the root first. Expects
// HasMatrices(code) and 2^m word entries, each 0 or 1.
RMCODES_API std::vector<SplitNode> SplitWord(Code code, std::span<const std::uint8_t> word);

}  // namespace rmcodes
