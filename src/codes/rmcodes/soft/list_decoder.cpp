// SPDX-License-Identifier: MIT
#include "rmcodes/soft/list_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "rmcodes/base/clones.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/base/variables_dispatch.h"
#include "rmcodes/soft/llr.h"
#include "rmcodes/soft/recursion_steps.h"

namespace rmcodes {

namespace {

// The loops over the paths of a node, each path a row of the node's positions, built for AVX2
// and the baseline. The steps of soft_steps (recursion_steps.h) on lanes of four doubles, bit
// for bit the same: fabs and negation are the sign bit cleared and flipped, the comparisons
// the same comparisons, and no fused multiply-add in either build. Written on vectors, since
// the compiler keeps the branches of the scalar steps when a row is short, and a branch on a
// decision is a coin toss.
using Reals = double __attribute__((vector_size(32)));
using Bits = std::uint64_t __attribute__((vector_size(32)));
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

// (The helpers take and give their lanes through memory or references: a vector passed by
// value would change the calling convention between the two builds.)

// The sign bits of four decisions (bytes of 0 and 1): bit 8 k of the four bytes read as one
// word, shifted to bit 63 of lane k.
RMCODES_ALWAYS_INLINE inline void LoadSigns(const std::uint8_t* bits, Bits& signs) {
  std::uint32_t four;
  std::memcpy(&four, bits, sizeof four);
  const Bits shift = {63, 55, 47, 39};
  signs = ((Bits{} + std::uint64_t{four}) << shift) & (Bits{} + kSignBit);
}

// to[k] = llr::BoxPlusMinSum(a[k], b[k]), k < 4: the smaller magnitude, negative where exactly
// one of a, b is below 0.
RMCODES_ALWAYS_INLINE inline void BoxPlusMinSum4(const double* a, const double* b, double* to) {
  Reals x;
  Reals y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  const Bits sign = Bits{} + kSignBit;
  const Reals zero = {};
  const Bits negative = (Bits)((x < zero) ^ (y < zero)) & sign;
  const Reals absX = (Reals)((Bits)x & ~sign);
  const Reals absY = (Reals)((Bits)y & ~sign);
  const Reals magnitude = absX < absY ? absX : absY;
  const Bits result = (Bits)magnitude ^ negative;
  std::memcpy(to, &result, sizeof result);
}

// to[k] = a[k] + (-1)^bits[k] b[k], k < 4.
RMCODES_ALWAYS_INLINE inline void AddFlipped4(const double* a, const double* b,
                                              const std::uint8_t* bits, double* to) {
  Reals x;
  Bits y;
  Bits signs;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  LoadSigns(bits, signs);
  const Reals sum = x + (Reals)(y ^ signs);
  std::memcpy(to, &sum, sizeof sum);
}

// A double's bits flipped by a mask. (By copies: the C++ library of some builds has no
// std::bit_cast.)
RMCODES_ALWAYS_INLINE inline double FlipBits(double l, std::uint64_t mask) {
  std::uint64_t bits;
  std::memcpy(&bits, &l, sizeof bits);
  bits ^= mask;
  std::memcpy(&l, &bits, sizeof l);
  return l;
}

// One lane of BoxPlusMinSum4, for rows shorter than four.
RMCODES_ALWAYS_INLINE inline double BoxPlusMinSumLane(double a, double b) {
  const double x = std::fabs(a);
  const double y = std::fabs(b);
  const double magnitude = x < y ? x : y;
  return FlipBits(magnitude, static_cast<std::uint64_t>((a < 0) != (b < 0)) << 63);
}

// (-1)^bit l, the sign bit flipped where bit is 1.
RMCODES_ALWAYS_INLINE inline double FlipLane(double l, std::uint8_t bit) {
  return FlipBits(l, static_cast<std::uint64_t>(bit) << 63);
}

// soft_steps::CombineForV of every path: child row p from row p of in (rows of 2 half).
template <int Half>
RMCODES_ALWAYS_INLINE inline void CombineForVRows(const double* in, int rows, int half,
                                                  double* child) {
  const int h = Half > 0 ? Half : half;
  for (int p = 0; p < rows; ++p) {
    const double* l = in + static_cast<std::ptrdiff_t>(p) * 2 * h;
    double* to = child + static_cast<std::ptrdiff_t>(p) * h;
    if (h < 4) {
      for (int j = 0; j < h; ++j) {
        to[j] = BoxPlusMinSumLane(l[j], l[h + j]);
      }
    } else {
      for (int j = 0; j < h; j += 4) {
        BoxPlusMinSum4(l + j, l + h + j, to + j);
      }
    }
  }
}

RMCODES_AVX2_CLONES
void CombineForVRows(const double* in, int rows, int half, double* child) {
  switch (half) {
    case 2:
      return CombineForVRows<2>(in, rows, half, child);
    case 4:
      return CombineForVRows<4>(in, rows, half, child);
    case 8:
      return CombineForVRows<8>(in, rows, half, child);
    default:
      return CombineForVRows<0>(in, rows, half, child);
  }
}

// soft_steps::CombineForU of every path once v is known: child row q from row parents[q] of
// in and row q of v.
template <int Half>
RMCODES_ALWAYS_INLINE inline void CombineForURows(const double* in, const int* parents,
                                                  const std::uint8_t* v, int rows, int half,
                                                  double* child) {
  const int h = Half > 0 ? Half : half;
  for (int q = 0; q < rows; ++q) {
    const double* l = in + static_cast<std::ptrdiff_t>(parents[q]) * 2 * h;
    const std::uint8_t* bits = v + static_cast<std::ptrdiff_t>(q) * h;
    double* to = child + static_cast<std::ptrdiff_t>(q) * h;
    if (h < 4) {
      for (int j = 0; j < h; ++j) {
        to[j] = l[j] + FlipLane(l[h + j], bits[j]);
      }
    } else {
      for (int j = 0; j < h; j += 4) {
        AddFlipped4(l + j, l + h + j, bits + j, to + j);
      }
    }
  }
}

RMCODES_AVX2_CLONES
void CombineForURows(const double* in, const int* parents, const std::uint8_t* v, int rows,
                     int half, double* child) {
  switch (half) {
    case 2:
      return CombineForURows<2>(in, parents, v, rows, half, child);
    case 4:
      return CombineForURows<4>(in, parents, v, rows, half, child);
    case 8:
      return CombineForURows<8>(in, parents, v, rows, half, child);
    default:
      return CombineForURows<0>(in, parents, v, rows, half, child);
  }
}

// CombineForURows, and at once soft_steps::CombineForV of each row it writes (uChild row q from
// child row q), for a u that is a node starting with its v: the rows are combined while they are
// in registers rather than read back. The same lanes as the two loops.
template <int Quarter>
RMCODES_ALWAYS_INLINE inline void CombineForURowsAndV(const double* in, const int* parents,
                                                      const std::uint8_t* v, int rows, int half,
                                                      double* child, double* uChild) {
  const int h = Quarter > 0 ? 2 * Quarter : half;
  const int quarter = h / 2;
  for (int q = 0; q < rows; ++q) {
    const double* l = in + static_cast<std::ptrdiff_t>(parents[q]) * 2 * h;
    const std::uint8_t* bits = v + static_cast<std::ptrdiff_t>(q) * h;
    double* to = child + static_cast<std::ptrdiff_t>(q) * h;
    double* toV = uChild + static_cast<std::ptrdiff_t>(q) * quarter;
    if (quarter < 4) {
      for (int j = 0; j < h; ++j) {
        to[j] = l[j] + FlipLane(l[h + j], bits[j]);
      }
      for (int j = 0; j < quarter; ++j) {
        toV[j] = BoxPlusMinSumLane(to[j], to[quarter + j]);
      }
    } else {
      for (int j = 0; j < quarter; j += 4) {
        AddFlipped4(l + j, l + h + j, bits + j, to + j);
        AddFlipped4(l + quarter + j, l + h + quarter + j, bits + quarter + j, to + quarter + j);
        BoxPlusMinSum4(to + j, to + quarter + j, toV + j);
      }
    }
  }
}

RMCODES_AVX2_CLONES
void CombineForURowsAndV(const double* in, const int* parents, const std::uint8_t* v, int rows,
                         int half, double* child, double* uChild) {
  switch (half) {
    case 8:
      return CombineForURowsAndV<4>(in, parents, v, rows, half, child, uChild);
    case 16:
      return CombineForURowsAndV<8>(in, parents, v, rows, half, child, uChild);
    default:
      return CombineForURowsAndV<0>(in, parents, v, rows, half, child, uChild);
  }
}

// The codewords (u | u + v): row s of out (at s stride) holds u in its first half; its second
// half becomes u + v, v row vRow[s] of v. Eight bytes at a time where a half has them.
RMCODES_AVX2_CLONES
void JoinRows(std::uint8_t* out, int stride, const int* vRow, const std::uint8_t* v, int rows,
              int half) {
  for (int s = 0; s < rows; ++s) {
    std::uint8_t* row = out + static_cast<std::ptrdiff_t>(s) * stride;
    const std::uint8_t* from = v + static_cast<std::ptrdiff_t>(vRow[s]) * half;
    if (half == 4) {
      std::uint32_t u;
      std::uint32_t other;
      std::memcpy(&u, row, sizeof u);
      std::memcpy(&other, from, sizeof other);
      u ^= other;
      std::memcpy(row + half, &u, sizeof u);
      continue;
    }
    if (half < 8) {
      for (int j = 0; j < half; ++j) {
        row[half + j] = row[j] ^ from[j];
      }
      continue;
    }
    for (int j = 0; j < half; j += 8) {
      std::uint64_t u;
      std::uint64_t other;
      std::memcpy(&u, row + j, sizeof u);
      std::memcpy(&other, from + j, sizeof other);
      u ^= other;
      std::memcpy(row + half + j, &u, sizeof u);
    }
  }
}

// The repetition leaf's sums of every path, in the recursion's order of addition.
template <int M>
RMCODES_ALWAYS_INLINE inline void HalvingSums(const double* in, int rows, int m, double* scratch,
                                              double* sums) {
  const int k = M >= 0 ? M : m;
  for (int p = 0; p < rows; ++p) {
    sums[p] = soft_steps::HalvingSum(in + (static_cast<std::ptrdiff_t>(p) << k), k, scratch);
  }
}

RMCODES_AVX2_CLONES
void HalvingSums(const double* in, int rows, int m, double* scratch, double* sums) {
  DispatchVariables<1, 6>(
      m, [&]<int M>() RMCODES_ALWAYS_INLINE { HalvingSums<M>(in, rows, m, scratch, sums); },
      [&]() RMCODES_ALWAYS_INLINE { HalvingSums<-1>(in, rows, m, scratch, sums); });
}

// The correlation sum (1 - 2 c[j]) L[j] of a word with the LLRs, in four running sums (of the
// positions j = 0, 1, 2, 3 mod 4) added as (s0 + s1) + (s2 + s3): a fixed order, one lane of
// a vector for each sum. (1 - 2 c[j]) L[j] is L[j] with its sign bit flipped where c[j] = 1.
RMCODES_AVX2_CLONES
double Correlation(const double* llr, const std::uint8_t* word, int n) {
  if (n < 4) {
    double sum = 0;
    for (int j = 0; j < n; ++j) {
      sum += FlipLane(llr[j], word[j]);
    }
    return sum;
  }
  Reals sums = {};
  for (int j = 0; j < n; j += 4) {
    Bits l;
    Bits signs;
    std::memcpy(&l, llr + j, sizeof l);
    LoadSigns(word + j, signs);
    sums += (Reals)(l ^ signs);
  }
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

bool IsListSize(int size) {
  return size >= 1 && size <= ListDecoder::kMaxSize &&
         std::has_single_bit(static_cast<unsigned>(size));
}

// Of count words of the list (one after the other in words), the one of largest correlation
// with the LLRs, and a tie when another word's comes within llr::TieTolerance of it
// (llr::BestOf).
llr::BestScore ChooseWord(std::span<const double> llr, const std::uint8_t* words, int count) {
  const int n = static_cast<int>(llr.size());
  std::array<double, ListDecoder::kMaxSize> correlations;
  for (int i = 0; i < count; ++i) {
    correlations[static_cast<std::size_t>(i)] =
        Correlation(llr.data(), words + static_cast<std::ptrdiff_t>(i) * n, n);
  }
  return llr::BestOf(std::span(correlations.data(), static_cast<std::size_t>(count)),
                     llr::TieTolerance(llr));
}

}  // namespace

ListDecoder::ListDecoder(Code code, int size) : code_(code), size_(size) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= kMaxVariables && IsListSize(size));
  levels_.resize(static_cast<std::size_t>(code.m) + 1);
  const auto paths = static_cast<std::size_t>(size);
  for (int d = 0; d <= code.m; ++d) {
    Level& level = levels_[d];
    const std::size_t n = std::size_t{1} << (code.m - d);
    level.llr.resize(paths * n);
    level.words.resize(d == 0 ? 0 : paths * n);
    level.parent.resize(paths);
    level.vParent.resize(paths);
  }
  // The metrics and the flips with room for Select's sentinel.
  metric_.resize(paths + 1);
  cost_.resize(paths);
  hard_.resize(paths);
  flips_.resize(paths + 1);
  selected_.resize(paths);
  selectedMetric_.resize(paths);
  prefixPath_.resize(paths);
  pairBit_.resize(paths);
  pairLlr_.resize(2 * paths);
  nextPrefixPath_.resize(paths);
  // The largest whole-space leaf: RM(r,r), or the whole code when r = m.
  const std::size_t wholeSpace = std::size_t{1} << code.r;
  trailFrom_.resize(wholeSpace * paths);
  trailBit_.resize(wholeSpace * paths);
  words_.resize(paths << code.m);
}

// The candidates are ordered by metric, then by path, the decision as taken before the other
// one: the order of the recursion's candidates 2 c + (0 as decided, 1 the other way), since
// the two of one path are equal only when the other way costs 0, and then the decision as taken
// is 0 (a sum or an LLR of 0 decides 0). Of the 2 count candidates the least min(2 count, size)
// are kept, in order, in selected_ and selectedMetric_.
//
// The metrics of the list increase along it (every leaf leaves it in order, and a node between
// leaves keeps its order), so the candidates as decided are in order already: only those the
// other way need sorting, and of them only the ones below the last candidate as decided that
// could be kept (when count >= kept, the kept - 1-th), since that many candidates are below it
// already.
int ListDecoder::Select(int count) {
  const int kept = std::min(2 * count, size_);
  inOrder_ = false;
  // Branch-free: whether a candidate is taken is a coin toss for the processor.
  int flipCount = 0;
  if (count >= kept) {
    // Four at a time: most often none of the four may be kept.
    const double bound = metric_[kept - 1];
    const auto take = [&](int c, double metric) {
      flips_[flipCount] = {metric, c};
      flipCount +=
          static_cast<int>(metric < bound) | static_cast<int>(metric == bound && c < kept - 1);
    };
    int c = 0;
    for (; c + 4 <= count; c += 4) {
      Reals metrics;
      Reals costs;
      std::memcpy(&metrics, metric_.data() + c, sizeof metrics);
      std::memcpy(&costs, cost_.data() + c, sizeof costs);
      const Reals sums = metrics + costs;
      const Bits atMost = (Bits)(sums <= (Reals{} + bound));
      if ((atMost[0] | atMost[1] | atMost[2] | atMost[3]) == 0) {
        continue;
      }
      for (int k = 0; k < 4; ++k) {
        take(c + k, sums[k]);
      }
    }
    for (; c < count; ++c) {
      take(c, metric_[c] + cost_[c]);
    }
    if (flipCount == 0) {
      // The list as it was, each path as decided; selected_ is not written.
      inOrder_ = true;
      return kept;
    }
  } else {
    for (int c = 0; c < count; ++c) {
      flips_[c] = {metric_[c] + cost_[c], c};
    }
    flipCount = count;
  }
  const auto less = [](const Flip& a, const Flip& b) {
    return a.metric < b.metric || (a.metric == b.metric && a.path < b.path);
  };
  if (flipCount > 24) {
    std::sort(flips_.begin(), flips_.begin() + flipCount, less);
  } else {
    // A few, as at most leaves: sorted in place by insertion, which costs less than setting up
    // a sort.
    for (int i = 1; i < flipCount; ++i) {
      const Flip next = flips_[i];
      int j = i;
      for (; j > 0 && less(next, flips_[j - 1]); --j) {
        flips_[j] = flips_[j - 1];
      }
      flips_[j] = next;
    }
  }
  // The merge of the two ordered sequences, each ended by a sentinel that is never taken before
  // a candidate: an infinite metric, and for the flips a path past every other.
  constexpr double kNone = std::numeric_limits<double>::infinity();
  flips_[flipCount] = {kNone, size_};
  metric_[count] = kNone;
  int h = 0;
  int f = 0;
  for (int i = 0; i < kept; ++i) {
    const Flip next = flips_[f];
    const double hardMetric = metric_[h];
    const bool flip = next.metric < hardMetric || (next.metric == hardMetric && next.path < h);
    selected_[i] = flip ? 2 * next.path + 1 : 2 * h;
    selectedMetric_[i] = flip ? next.metric : hardMetric;
    f += static_cast<int>(flip);
    h += static_cast<int>(!flip);
  }
  return kept;
}

void ListDecoder::RepetitionLeaf(int depth, int m, std::uint8_t* out, int stride) {
  Level& level = levels_[depth];
  const int n = 1 << m;
  // cost_ holds the sums first, then their magnitudes. The sums' scratch is the depth below's
  // LLRs, unused at a leaf (there is one: a repetition leaf has m >= 1).
  HalvingSums(level.llr.data(), count_, m, levels_[depth + 1].llr.data(), cost_.data());
  for (int p = 0; p < count_; ++p) {
    hard_[p] = llr::HardBit(cost_[p]);
    cost_[p] = std::fabs(cost_[p]);
  }
  const int kept = Select(count_);
  for (int i = 0; i < kept; ++i) {
    const int p = SelectedPath(i);
    const auto bit = static_cast<std::uint8_t>(hard_[p] ^ SelectedFlip(i));
    std::uint8_t* row = out + static_cast<std::ptrdiff_t>(i) * stride;
    if (n <= 8) {
      for (int j = 0; j < n; ++j) {
        row[j] = bit;
      }
    } else {
      std::memset(row, bit, static_cast<std::size_t>(n));
    }
    level.parent[i] = p;
    metric_[i] = SelectedMetric(i);
  }
  count_ = kept;
}

void ListDecoder::WholeSpaceLeaf(int depth, int m, std::uint8_t* out, int stride) {
  // Position by position: the positions are independent, so the best words are found by
  // extending the best prefixes; a prefix's metric never falls as it grows. Each position's
  // choices are kept in the trail, and the words read back from it at the end.
  Level& level = levels_[depth];
  const int n = 1 << m;
  const auto paths = static_cast<std::size_t>(size_);
  int count = count_;
  for (int c = 0; c < count; ++c) {
    prefixPath_[c] = c;
  }
  for (int j = 0; j < n; ++j) {
    for (int c = 0; c < count; ++c) {
      const double l = level.llr[(static_cast<std::size_t>(prefixPath_[c]) << m) + j];
      hard_[c] = llr::HardBit(l);
      cost_[c] = std::fabs(l);
    }
    const int kept = Select(count);
    std::uint16_t* from = trailFrom_.data() + static_cast<std::size_t>(j) * paths;
    std::uint8_t* bit = trailBit_.data() + static_cast<std::size_t>(j) * paths;
    if (inOrder_) {
      for (int i = 0; i < kept; ++i) {
        from[i] = static_cast<std::uint16_t>(i);
        bit[i] = hard_[i];
      }
      continue;
    }
    for (int i = 0; i < kept; ++i) {
      const int c = SelectedPath(i);
      from[i] = static_cast<std::uint16_t>(c);
      bit[i] = static_cast<std::uint8_t>(hard_[c] ^ SelectedFlip(i));
      nextPrefixPath_[i] = prefixPath_[c];
      metric_[i] = SelectedMetric(i);
    }
    prefixPath_.swap(nextPrefixPath_);
    count = kept;
  }
  for (int i = 0; i < count; ++i) {
    std::uint8_t* row = out + static_cast<std::ptrdiff_t>(i) * stride;
    int at = i;
    for (int j = n - 1; j >= 0; --j) {
      const std::size_t place = static_cast<std::size_t>(j) * paths + static_cast<std::size_t>(at);
      row[j] = trailBit_[place];
      at = trailFrom_[place];
    }
    level.parent[i] = prefixPath_[i];
  }
  count_ = count;
}

// RM(1,2), the most frequent node at the bottom of the recursion, in one pass over its rows of
// four: v is the repetition leaf RM(0,1) of (l0 [+] l2, l1 [+] l3) (min-sum), u the whole-space
// leaf RM(1,1) of (l0 + (-1)^v l2, l1 + (-1)^v l3), the word (u0, u1, u0 + v, u1 + v). The
// same lanes, sums and choices as DecodeNode's steps and the two leaves, without the rows of
// the depths below or the trail.
void ListDecoder::RepetitionWholeSpaceNode(int depth, std::uint8_t* out, int stride) {
  Level& level = levels_[depth];
  const double* in = level.llr.data();
  for (int p = 0; p < count_; ++p) {
    const double* l = in + static_cast<std::ptrdiff_t>(p) * 4;
    const double sum = BoxPlusMinSumLane(l[0], l[2]) + BoxPlusMinSumLane(l[1], l[3]);
    hard_[p] = llr::HardBit(sum);
    cost_[p] = std::fabs(sum);
  }
  const int vCount = Select(count_);
  for (int i = 0; i < vCount; ++i) {
    const int p = SelectedPath(i);
    const auto v = static_cast<std::uint8_t>(hard_[p] ^ SelectedFlip(i));
    const double* l = in + static_cast<std::ptrdiff_t>(p) * 4;
    pairBit_[i] = v;
    level.vParent[i] = p;
    pairLlr_[2 * i] = l[0] + FlipLane(l[2], v);
    pairLlr_[2 * i + 1] = l[1] + FlipLane(l[3], v);
    metric_[i] = SelectedMetric(i);
  }
  // u's first position, each v path extended both ways.
  for (int c = 0; c < vCount; ++c) {
    const double l = pairLlr_[2 * c];
    hard_[c] = llr::HardBit(l);
    cost_[c] = std::fabs(l);
  }
  const int firstCount = Select(vCount);
  for (int i = 0; i < firstCount; ++i) {
    const int c = SelectedPath(i);
    prefixPath_[i] = c;
    trailBit_[i] = static_cast<std::uint8_t>(hard_[c] ^ SelectedFlip(i));
    metric_[i] = SelectedMetric(i);
  }
  // Its second.
  for (int c = 0; c < firstCount; ++c) {
    const double l = pairLlr_[2 * prefixPath_[c] + 1];
    hard_[c] = llr::HardBit(l);
    cost_[c] = std::fabs(l);
  }
  const int kept = Select(firstCount);
  for (int i = 0; i < kept; ++i) {
    const int c = SelectedPath(i);
    const auto second = static_cast<std::uint8_t>(hard_[c] ^ SelectedFlip(i));
    const std::uint8_t first = trailBit_[c];
    const int vPath = prefixPath_[c];
    const std::uint8_t v = pairBit_[vPath];
    std::uint8_t* row = out + static_cast<std::ptrdiff_t>(i) * stride;
    row[0] = first;
    row[1] = second;
    row[2] = first ^ v;
    row[3] = second ^ v;
    level.parent[i] = level.vParent[vPath];
    metric_[i] = SelectedMetric(i);
  }
  count_ = kept;
}

void ListDecoder::DecodeNode(int depth, int r, int m, std::uint8_t* out, int stride,
                             bool vInputReady) {
  if (r == 1 && m == 2) {
    RepetitionWholeSpaceNode(depth, out, stride);
    return;
  }
  if (r == m) {
    WholeSpaceLeaf(depth, m, out, stride);
    return;
  }
  if (r == 0) {
    RepetitionLeaf(depth, m, out, stride);
    return;
  }
  Level& level = levels_[depth];
  Level& child = levels_[depth + 1];
  const int half = 1 << (m - 1);
  if (!vInputReady) {
    CombineForVRows(level.llr.data(), count_, half, child.llr.data());
  }
  DecodeNode(depth + 1, r - 1, m - 1, child.words.data(), half, false);
  std::copy(child.parent.begin(), child.parent.begin() + count_, level.vParent.begin());
  // u's v input with u's rows, while they are at hand, where u is a node that starts with it.
  const bool uStartsWithV = r < m - 1 && !(r == 1 && m - 1 == 2);
  if (uStartsWithV) {
    CombineForURowsAndV(level.llr.data(), level.vParent.data(), child.words.data(), count_, half,
                        child.llr.data(), levels_[depth + 2].llr.data());
  } else {
    CombineForURows(level.llr.data(), level.vParent.data(), child.words.data(), count_, half,
                    child.llr.data());
  }
  // u in the first half of each of this node's rows.
  DecodeNode(depth + 1, r, m - 1, out, stride, uStartsWithV);
  JoinRows(out, stride, child.parent.data(), child.words.data(), count_, half);
  for (int s = 0; s < count_; ++s) {
    level.parent[s] = level.vParent[child.parent[s]];
  }
}

bool ListDecoder::Decode(std::span<const double> llr) {
  const int n = 1 << code_.m;
  RMCODES_EXPECTS(llr.size() == static_cast<std::size_t>(n));
  std::copy(llr.begin(), llr.end(), levels_[0].llr.begin());
  metric_[0] = 0;
  count_ = 1;
  DecodeNode(0, code_.r, code_.m, words_.data(), n, false);
  const llr::BestScore best = ChooseWord(llr, words_.data(), count_);
  chosen_ = best.place;
  return !best.tied;
}

std::span<const std::uint8_t> ListDecoder::Decoded() const {
  return ListWord(chosen_);
}

std::span<const std::uint8_t> ListDecoder::ListWord(int i) const {
  RMCODES_EXPECTS(i >= 0 && i < count_);
  const std::size_t n = std::size_t{1} << code_.m;
  return {words_.data() + static_cast<std::size_t>(i) * n, n};
}

}  // namespace rmcodes
