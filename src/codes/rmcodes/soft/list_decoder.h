// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// List decoding of RM(r,m), m <= 10, by the (u | u + v) recursion of RecursiveDecoder that
// keeps up to `size` paths (size a power of two, 1..1024). A path is a sequence of decisions
// at the recursion's leaves; its metric is the sum, over its leaves, of the magnitude of every
// leaf decision that goes against the leaf's LLRs (0 for the hard decision, |S| for the other
// word of a repetition leaf whose LLRs sum to S, |L| for each position of a whole-space leaf
// set against its LLR L). At every leaf each path is extended both ways and the `size` least
// metrics are kept, ties to the path listed first and to its hard decision. At the end the
// codeword of the list with the largest correlation sum (1 - 2 c[j]) L[j] with the received
// LLRs is the result; two with the same largest correlation are a tie, and the word
// undecodable. With size 1 it decides as RecursiveDecoder does; with size >= 2^k nothing is
// ever dropped, the list is the whole code, and the result is the maximum-likelihood codeword.
class RMCODES_API ListDecoder {
 public:
  static constexpr int kMaxVariables = 10;
  static constexpr int kMaxSize = 1024;

  // Expects IsCode(code), code.m <= 10 and size a power of two in 1..1024. Takes all the
  // memory decoding needs: about 2 n size doubles and (2 n + 3 2^r) size bytes.
  ListDecoder(Code code, int size);

  // llr holds 2^m finite LLRs. false on a tie.
  bool Decode(std::span<const double> llr);
  // After a success: the codeword, one bit to a byte.
  std::span<const std::uint8_t> Decoded() const;

  // After any Decode: the list found, its codewords' metrics (in increasing order), and the
  // place in it of the result.
  int ListLength() const { return count_; }
  std::span<const std::uint8_t> ListWord(int i) const;
  double ListMetric(int i) const { return metric_[static_cast<std::size_t>(i)]; }
  int Chosen() const { return chosen_; }

 private:
  // One depth of the recursion, for the node being decoded there: the LLRs of its input paths,
  // and where the results of the node last finished there came from.
  struct Level {
    std::vector<double> llr;          // size rows of the depth's 2^(m - depth) positions
    std::vector<std::uint8_t> words;  // size rows: the results of a v node of this depth
    std::vector<int> parent;          // of each result of the last node: its input path
    std::vector<int> vParent;         // the same for the node's v, kept while u is decoded
  };

  // Each writes its results, one row of its positions for each path of the list that leaves
  // it, at out + i stride, and sets count_, metric_ and its level's parent.
  // vInputReady: the rows of the node's v are in the depth below already.
  void DecodeNode(int depth, int r, int m, std::uint8_t* out, int stride, bool vInputReady);
  void RepetitionLeaf(int depth, int m, std::uint8_t* out, int stride);
  void WholeSpaceLeaf(int depth, int m, std::uint8_t* out, int stride);
  void RepetitionWholeSpaceNode(int depth, std::uint8_t* out, int stride);  // RM(1,2)
  // Of the candidates "path c as decided" (metric_[c]) and "path c the other way" (metric_[c] +
  // cost_[c]), c < count, keeps the least in order; see the .cpp.
  // inOrder_ when it kept the list as it was, each path as decided (then selected_ is stale).
  int Select(int count);
  bool inOrder_ = false;
  // Of Select's i-th kept candidate: its path, 1 if it goes the other way, its metric.
  int SelectedPath(int i) const {
    return inOrder_ ? i : selected_[static_cast<std::size_t>(i)] >> 1;
  }
  int SelectedFlip(int i) const {
    return inOrder_ ? 0 : selected_[static_cast<std::size_t>(i)] & 1;
  }
  double SelectedMetric(int i) const {
    const auto at = static_cast<std::size_t>(i);
    return inOrder_ ? metric_[at] : selectedMetric_[at];
  }

  Code code_;
  int size_;
  int count_ = 0;                   // the paths in the list
  std::vector<Level> levels_;       // by depth, 0 the whole code
  std::vector<double> metric_;      // the paths' metrics, increasing
  std::vector<double> cost_;        // at a leaf: what each path's other decision costs
  std::vector<std::uint8_t> hard_;  // at a leaf: each path's hard decision
  // Select's: the other decisions that may be kept, and the result (2 c + 1 for path c the
  // other way, 2 c as decided; their metrics).
  struct Flip {
    double metric;
    int path;
  };
  std::vector<Flip> flips_;
  std::vector<int> selected_;
  std::vector<double> selectedMetric_;
  // The whole-space leaf's prefixes: their input paths, and for each position and prefix the
  // prefix it extends and its bit there.
  std::vector<int> prefixPath_;
  std::vector<int> nextPrefixPath_;
  std::vector<std::uint16_t> trailFrom_;
  std::vector<std::uint8_t> trailBit_;
  // RepetitionWholeSpaceNode's v paths: their bits and u's two LLRs.
  std::vector<std::uint8_t> pairBit_;
  std::vector<double> pairLlr_;
  std::vector<std::uint8_t> words_;  // the list's codewords, size rows of 2^m
  int chosen_ = -1;
};

}  // namespace rmcodes
