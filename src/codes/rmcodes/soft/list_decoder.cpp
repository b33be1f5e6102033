// SPDX-License-Identifier: MIT
#include "rmcodes/soft/list_decoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "rmcodes/base/contract.h"
#include "rmcodes/soft/llr.h"
#include "rmcodes/soft/recursion_steps.h"

namespace rmcodes {

namespace {

// The correlation sum (1 - 2 c[j]) L[j] of a word with the LLRs, in four running sums (of the
// positions j = 0, 1, 2, 3 mod 4) added as (s0 + s1) + (s2 + s3): a fixed order, which the
// compiler may run on vectors, where one running sum would wait on each addition.
double Correlation(const double* llr, const std::uint8_t* word, int n) {
  if (n < 4) {
    double sum = 0;
    for (int j = 0; j < n; ++j) {
      sum += word[j] != 0 ? -llr[j] : llr[j];
    }
    return sum;
  }
  // The sign as a factor of +-1, exact, and without a branch on a bit that is a coin toss.
  double sums[4] = {0, 0, 0, 0};
  for (int j = 0; j < n; j += 4) {
    for (int k = 0; k < 4; ++k) {
      sums[k] += llr[j + k] * (1.0 - 2.0 * static_cast<double>(word[j + k]));
    }
  }
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

bool IsListSize(int size) {
  return size >= 1 && size <= ListDecoder::kMaxSize &&
         std::has_single_bit(static_cast<unsigned>(size));
}

}  // namespace

ListDecoder::ListDecoder(Code code, int size) : code_(code), size_(size) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= kMaxVariables && IsListSize(size));
  levels_.resize(static_cast<std::size_t>(code.m) + 1);
  const auto paths = static_cast<std::size_t>(size);
  for (int d = 0; d <= code.m; ++d) {
    Level& level = levels_[d];
    level.positions = 1 << (code.m - d);
    const auto n = static_cast<std::size_t>(level.positions);
    level.in.resize(paths * n);
    level.inMetric.resize(paths);
    level.out.resize(paths * n);
    level.outMetric.resize(paths);
    level.outParent.resize(paths);
    level.v.resize(paths * std::max<std::size_t>(n / 2, 1));
    level.vParent.resize(paths);
    level.scratch.resize(n);
    level.partial.resize(paths * n);
  }
  candidates_.resize(2 * paths);
  prefixMetric_.resize(paths);
  prefixParent_.resize(paths);
}

int ListDecoder::KeepBest(int count) {
  const auto less = [](const Candidate& a, const Candidate& b) {
    return a.metric < b.metric || (a.metric == b.metric && a.index < b.index);
  };
  const int kept = std::min(count, size_);
  if (count > 64) {
    std::partial_sort(candidates_.begin(), candidates_.begin() + kept, candidates_.begin() + count,
                      less);
    return kept;
  }
  // A few candidates, as at most leaves: sorted in place by insertion, which costs less than a
  // heap's setting up.
  for (int i = 1; i < count; ++i) {
    const Candidate next = candidates_[i];
    int j = i;
    for (; j > 0 && less(next, candidates_[j - 1]); --j) {
      candidates_[j] = candidates_[j - 1];
    }
    candidates_[j] = next;
  }
  return kept;
}

void ListDecoder::RepetitionLeaf(int depth, int m) {
  Level& level = levels_[depth];
  const int n = level.positions;
  for (int p = 0; p < level.inCount; ++p) {
    const double sum = soft_steps::HalvingSum(level.in.data() + static_cast<std::size_t>(p) * n, m,
                                              level.scratch.data());
    const std::uint8_t hard = llr::HardBit(sum);
    // Candidate 2p + b: path p extended by the word of all b.
    candidates_[2 * p] = {level.inMetric[p] + (hard == 0 ? 0.0 : std::fabs(sum)), 2 * p};
    candidates_[2 * p + 1] = {level.inMetric[p] + (hard == 1 ? 0.0 : std::fabs(sum)), 2 * p + 1};
  }
  level.outCount = KeepBest(2 * level.inCount);
  for (int i = 0; i < level.outCount; ++i) {
    const int index = candidates_[i].index;
    level.outMetric[i] = candidates_[i].metric;
    level.outParent[i] = index / 2;
    std::memset(level.out.data() + static_cast<std::size_t>(i) * n, index & 1, n);
  }
}

void ListDecoder::WholeSpaceLeaf(int depth, int m) {
  // Position by position: the positions are independent, so the best words are found by
  // extending the best prefixes; a prefix's metric never falls as it grows.
  Level& level = levels_[depth];
  const int n = 1 << m;
  int count = level.inCount;
  std::vector<double>& metric = level.outMetric;
  std::vector<int>& parent = level.outParent;
  for (int p = 0; p < count; ++p) {
    metric[p] = level.inMetric[p];
    parent[p] = p;
  }
  // Prefixes in out, rebuilt in partial at each position and swapped back.
  std::vector<double>& newMetric = prefixMetric_;
  std::vector<int>& newParent = prefixParent_;
  for (int j = 0; j < n; ++j) {
    for (int c = 0; c < count; ++c) {
      const double l = level.in[static_cast<std::size_t>(parent[c]) * n + j];
      // Candidate 2c + f: prefix c extended by its hard decision (f = 0) or against it.
      candidates_[2 * c] = {metric[c], 2 * c};
      candidates_[2 * c + 1] = {metric[c] + std::fabs(l), 2 * c + 1};
    }
    const int kept = KeepBest(2 * count);
    for (int i = 0; i < kept; ++i) {
      const int c = candidates_[i].index / 2;
      const int flip = candidates_[i].index & 1;
      std::uint8_t* to = level.partial.data() + static_cast<std::size_t>(i) * n;
      const std::uint8_t* from = level.out.data() + static_cast<std::size_t>(c) * n;
      std::memcpy(to, from, static_cast<std::size_t>(j));
      const double l = level.in[static_cast<std::size_t>(parent[c]) * n + j];
      to[j] = static_cast<std::uint8_t>(llr::HardBit(l) ^ flip);
      newMetric[i] = candidates_[i].metric;
      newParent[i] = parent[c];
    }
    count = kept;
    std::swap(level.out, level.partial);
    std::copy(newMetric.begin(), newMetric.begin() + count, metric.begin());
    std::copy(newParent.begin(), newParent.begin() + count, parent.begin());
  }
  level.outCount = count;
}

void ListDecoder::DecodeNode(int depth, int r, int m) {
  if (r == m) {
    WholeSpaceLeaf(depth, m);
    return;
  }
  if (r == 0) {
    RepetitionLeaf(depth, m);
    return;
  }
  Level& level = levels_[depth];
  Level& child = levels_[depth + 1];
  const int n = level.positions;
  const int half = n / 2;
  const auto in = [&](int p) { return level.in.data() + static_cast<std::size_t>(p) * n; };
  const auto childIn = [&](int p) { return child.in.data() + static_cast<std::size_t>(p) * half; };
  for (int p = 0; p < level.inCount; ++p) {
    soft_steps::CombineForV(in(p), half, childIn(p));
    child.inMetric[p] = level.inMetric[p];
  }
  child.inCount = level.inCount;
  DecodeNode(depth + 1, r - 1, m - 1);
  level.vCount = child.outCount;
  std::memcpy(level.v.data(), child.out.data(), static_cast<std::size_t>(child.outCount) * half);
  for (int q = 0; q < level.vCount; ++q) {
    level.vParent[q] = child.outParent[q];
    soft_steps::CombineForU(in(child.outParent[q]),
                            level.v.data() + static_cast<std::size_t>(q) * half, half, childIn(q));
    child.inMetric[q] = child.outMetric[q];
  }
  child.inCount = level.vCount;
  DecodeNode(depth + 1, r, m - 1);
  level.outCount = child.outCount;
  for (int s = 0; s < child.outCount; ++s) {
    const int q = child.outParent[s];
    std::uint8_t* word = level.out.data() + static_cast<std::size_t>(s) * n;
    const std::uint8_t* u = child.out.data() + static_cast<std::size_t>(s) * half;
    const std::uint8_t* v = level.v.data() + static_cast<std::size_t>(q) * half;
    for (int j = 0; j < half; ++j) {
      word[j] = u[j];
      word[half + j] = u[j] ^ v[j];
    }
    level.outMetric[s] = child.outMetric[s];
    level.outParent[s] = level.vParent[q];
  }
}

bool ListDecoder::Decode(std::span<const double> llr) {
  Level& root = levels_[0];
  RMCODES_EXPECTS(llr.size() == static_cast<std::size_t>(root.positions));
  const int n = root.positions;
  std::copy(llr.begin(), llr.end(), root.in.begin());
  root.inMetric[0] = 0;
  root.inCount = 1;
  DecodeNode(0, code_.r, code_.m);
  chosen_ = -1;
  double best = 0;
  bool tied = false;
  for (int i = 0; i < root.outCount; ++i) {
    const std::uint8_t* word = root.out.data() + static_cast<std::size_t>(i) * n;
    const double correlation = Correlation(llr.data(), word, n);
    if (chosen_ < 0 || correlation > best) {
      best = correlation;
      chosen_ = i;
      tied = false;
    } else if (correlation == best) {
      tied = true;
    }
  }
  return !tied;
}

std::span<const std::uint8_t> ListDecoder::Decoded() const {
  return ListWord(chosen_);
}

std::span<const std::uint8_t> ListDecoder::ListWord(int i) const {
  const Level& root = levels_[0];
  RMCODES_EXPECTS(i >= 0 && i < root.outCount);
  return {root.out.data() + static_cast<std::size_t>(i) * root.positions,
          static_cast<std::size_t>(root.positions)};
}

}  // namespace rmcodes
