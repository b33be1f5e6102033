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
  // memory decoding needs: about 2 n size doubles and 3 n size bytes.
  ListDecoder(Code code, int size);

  // llr holds 2^m finite LLRs. false on a tie.
  bool Decode(std::span<const double> llr);
  // After a success: the codeword, one bit to a byte.
  std::span<const std::uint8_t> Decoded() const;

  // After any Decode: the list found, its codewords' metrics (in increasing order), and the
  // place in it of the result.
  int ListLength() const { return levels_[0].outCount; }
  std::span<const std::uint8_t> ListWord(int i) const;
  double ListMetric(int i) const { return levels_[0].outMetric[static_cast<std::size_t>(i)]; }
  int Chosen() const { return chosen_; }

 private:
  // One depth of the recursion: the paths' LLRs handed to its node, the node's results, and
  // the v words kept while its u is decoded.
  struct Level {
    int positions = 0;
    int inCount = 0;
    std::vector<double> in;  // inCount x positions
    std::vector<double> inMetric;
    int outCount = 0;
    std::vector<std::uint8_t> out;  // outCount x positions
    std::vector<double> outMetric;
    std::vector<int> outParent;  // the input path each result extends
    int vCount = 0;
    std::vector<std::uint8_t> v;  // vCount x positions / 2
    std::vector<int> vParent;
    std::vector<double> scratch;        // positions doubles, for the repetition's sum
    std::vector<std::uint8_t> partial;  // the whole-space leaf's prefixes, as out
  };
  struct Candidate {
    double metric;
    int index;
  };

  void DecodeNode(int depth, int r, int m);
  void RepetitionLeaf(int depth, int m);
  void WholeSpaceLeaf(int depth, int m);
  // Keeps the `size_` least of candidates_[0..count), by metric and then index, in order.
  int KeepBest(int count);

  Code code_;
  int size_;
  std::vector<Level> levels_;
  std::vector<Candidate> candidates_;
  std::vector<double> prefixMetric_;  // the whole-space leaf's new prefixes
  std::vector<int> prefixParent_;
  int chosen_ = -1;
};

}  // namespace rmcodes
