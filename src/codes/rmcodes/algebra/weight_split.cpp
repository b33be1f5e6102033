// SPDX-License-Identifier: MIT
#include "rmcodes/algebra/weight_split.h"

#include <algorithm>

#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/algebra/mac_williams.h"
#include "rmcodes/algebra/weight_closed_forms.h"
#include "rmcodes/base/contract.h"

namespace rmcodes {

namespace {

// Computes the weight distribution of RM(r,m) by taking one v from each class of RM(r-1, m-1) and
// finding the weights of all u on the zeros of v. ClassesOf supplies the representatives and class
// sizes, and PlanFor decides how the weights for one representative are found. SplitWeightsReach
// only makes the plans, while SplitWeights makes the same plans again and carries them out, so the
// two must go through the same classes. For v = 0 the WholeReach and WholeWeights pair takes over
// and may come back to the split with m one smaller.
struct VClass {
  std::vector<std::uint8_t> word;  // a representative v, 2^(m-1) entries
  BigInteger size;                 // the words of its class
};

// Dickson's classes of RM(s, mv), s <= 2, each with a representative and its size.
std::vector<VClass> ClassesOf(int s, int mv) {
  const std::uint32_t positions = std::uint32_t{1} << mv;
  // vi is bit mv - i of a position.
  const auto variable = [&](int i, std::uint32_t j) -> std::uint8_t {
    return (j >> (mv - i)) & 1u;
  };
  std::vector<VClass> classes;
  // Below degree 2 only h = 0 is left: the words 0 and 1, and for s = 1 the balanced class of v1
  // as well.
  const int most = s == 2 ? mv / 2 : 0;
  for (int h = 0; h <= most; ++h) {
    std::vector<std::uint8_t> quadratic(positions, 0);
    for (std::uint32_t j = 0; j < positions; ++j) {
      for (int t = 1; t <= h; ++t) {
        quadratic[j] ^= variable(2 * t - 1, j) & variable(2 * t, j);
      }
    }
    const BigInteger size = QuadraticRankCount(mv, h);
    std::vector<std::uint8_t> complement = quadratic;
    for (std::uint8_t& bit : complement) {
      bit ^= 1;
    }
    classes.push_back(VClass{quadratic, size});
    classes.push_back(VClass{complement, size});
    // The balanced word needs a variable that Q_h does not use; with mv = 4 and h = 2 there is
    // none.
    if (s >= 1 && 2 * h < mv) {
      std::vector<std::uint8_t> balanced = quadratic;
      for (std::uint32_t j = 0; j < positions; ++j) {
        balanced[j] ^= variable(2 * h + 1, j);
      }
      BigInteger balancedSize = size;
      // 2^(2h) divides the bracket because 2h < mv, so the division is exact. For mv = 3 and h = 0
      // this gives 2 * (8 - 1) = 14, the non-constant affine words on 8 positions.
      balancedSize.MultiplySmall(2 * (positions - (std::uint32_t{1} << (2 * h))));
      const bool exact = balancedSize.DivideByPowerOfTwo(2 * h);
      RMCODES_EXPECTS(exact);
      classes.push_back(VClass{balanced, balancedSize});
    }
  }
  return classes;
}

// The restriction of RM(r, m-1)'s generator matrix to the positions where v is 0.
CodeMatrix Restricted(const CodeMatrix& generator, const std::vector<std::uint8_t>& v) {
  CodeMatrix restricted;
  restricted.monomials = generator.monomials;
  for (const std::uint8_t bit : v) {
    restricted.columns += bit == 0 ? 1 : 0;
  }
  // Bits are appended row by row, which keeps the row-major layout; v = 0110 keeps entries 0 and 3
  // of each row.
  for (std::int32_t i = 0; i < generator.Rows(); ++i) {
    const auto row = generator.Row(i);
    for (std::size_t j = 0; j < v.size(); ++j) {
      if (v[j] == 0) {
        restricted.bits.push_back(row[j]);
      }
    }
  }
  return restricted;
}

// How a restricted code's weights are found.
enum class Way { Empty, Walk, DualWalk, Whole, None };

struct Plan {
  Way way = Way::None;
  CodeMatrix basis;  // of the code (Walk) or of its dual (DualWalk)
  // The rank of the restricted code even for DualWalk, where basis has columns - rank rows
  // instead; SplitWeights needs it for the multiplicity of each restricted word.
  std::int32_t rank = 0;
};

Plan PlanFor(const CodeMatrix& generator, const std::vector<std::uint8_t>& v) {
  Plan plan;
  // The rows of the full generator are independent, so the rank is known without a reduction.
  if (std::none_of(v.begin(), v.end(), [](std::uint8_t bit) { return bit != 0; })) {
    plan.way = Way::Whole;
    plan.rank = generator.Rows();
    return plan;
  }
  CodeMatrix reduced = Restricted(generator, v);
  // v is 1 everywhere, so every u restricts to the same empty word; rank stays 0.
  if (reduced.columns == 0) {
    plan.way = Way::Empty;
    return plan;
  }
  // Afterwards the first rank rows are a basis and row i has its pivot at pivots[i]; both branches
  // below depend on this.
  const std::vector<std::int32_t> pivots = ReduceOverGf2(reduced);
  plan.rank = static_cast<std::int32_t>(pivots.size());
  const std::int32_t columns = reduced.columns;
  // Whichever of the code and its dual has the fewer words is walked.
  if (plan.rank <= kSplitWalkMaxDimension && plan.rank <= columns - plan.rank) {
    plan.way = Way::Walk;
    plan.basis.columns = columns;
    plan.basis.monomials.assign(pivots.size(), 0);
    // Only the independent rows are copied, so that the walk meets each restricted word once.
    plan.basis.bits.assign(
        reduced.bits.begin(),
        reduced.bits.begin() + static_cast<std::ptrdiff_t>(pivots.size()) * columns);
    return plan;
  }
  // RM(3,7) on the 96 zeros of v1v2 has rank 58, so its dual of dimension 96 - 58 = 38 just fits.
  // A code passed over above for its rank alone fails here too, since its dual is no smaller.
  if (columns - plan.rank <= kSplitWalkMaxDimension) {
    // The dual's basis from the reduced form: for each free column f, the word with a 1 at f
    // and, at each pivot column, that pivot row's entry at f.
    plan.way = Way::DualWalk;
    plan.basis.columns = columns;
    std::vector<std::uint8_t> isPivot(static_cast<std::size_t>(columns), 0);
    for (const std::int32_t p : pivots) {
      isPivot[static_cast<std::size_t>(p)] = 1;
    }
    for (std::int32_t f = 0; f < columns; ++f) {
      if (isPivot[static_cast<std::size_t>(f)] != 0) {
        continue;
      }
      std::vector<std::uint8_t> word(static_cast<std::size_t>(columns), 0);
      word[static_cast<std::size_t>(f)] = 1;
      // Row i then meets the word at f and at its own pivot with equal entries, which cancel. Rows
      // 101 and 011 with f = 2 give the word 111, orthogonal to both.
      for (std::size_t i = 0; i < pivots.size(); ++i) {
        word[static_cast<std::size_t>(pivots[i])] =
            reduced.bits[i * static_cast<std::size_t>(columns) + static_cast<std::size_t>(f)];
      }
      plan.basis.monomials.push_back(0);
      plan.basis.bits.insert(plan.basis.bits.end(), word.begin(), word.end());
    }
    return plan;
  }
  return plan;
}

// r <= 3 keeps v at degree 2 or less, which is all ClassesOf covers; r >= 1 and r < m make both
// RM(r-1, m-1) and RM(r, m-1) exist.
bool SplitApplies(Code code) {
  return code.r >= 1 && code.r <= 3 && code.r < code.m;
}

// RM(r, m-1)'s own weights, for v = 0: empty when nothing here reaches them.
std::string WholeReach(Code code) {
  if (HasClosedFormWeights(code) || (code.r < code.m && HasClosedFormWeights(DualCode(code)))) {
    return "";
  }
  // The recursion ends because m drops each time: RM(3,7) leads to RM(3,6), whose dual RM(2,6) has
  // a closed form.
  return SplitWeightsReach(code);
}

// Tries the same ways in the same order as WholeReach, so an empty answer there means that one of
// them works here.
std::vector<BigInteger> WholeWeights(Code code, int threads, const EnumerationProgress& progress) {
  if (HasClosedFormWeights(code)) {
    return ClosedFormWeights(code);
  }
  if (code.r < code.m && HasClosedFormWeights(DualCode(code))) {
    const Code dual = DualCode(code);
    return MacWilliamsTransform(static_cast<std::int32_t>(ParametersOf(dual).k),
                                ClosedFormWeights(dual));
  }
  return SplitWeights(code, threads, progress);
}

std::string Name(Code code) {
  return "RM(" + std::to_string(code.r) + "," + std::to_string(code.m) + ")";
}

}  // namespace

std::string SplitWeightsReach(Code code) {
  RMCODES_EXPECTS(HasMatrices(code));
  if (!SplitApplies(code)) {
    return "the (u | u+v) split counts RM(r,m) for 1 <= r <= 3 and r < m, not " + Name(code);
  }
  const Code half{code.r, code.m - 1};
  const CodeMatrix generator = GeneratorMatrix(half);
  for (const VClass& c : ClassesOf(code.r - 1, code.m - 1)) {
    const Plan plan = PlanFor(generator, c.word);
    if (plan.way == Way::Whole) {
      const std::string whole = WholeReach(half);
      if (!whole.empty()) {
        return "the split needs the weights of " + Name(half) + ": " + whole;
      }
    } else if (plan.way == Way::None) {
      return "the split of " + Name(code) + " meets a restriction of " + Name(half) +
             " whose code and dual both pass dimension " + std::to_string(kSplitWalkMaxDimension);
    }
  }
  return "";
}

std::vector<BigInteger> SplitWeights(Code code, int threads, const EnumerationProgress& progress) {
  RMCODES_EXPECTS(SplitWeightsReach(code).empty() && threads >= 1);
  const Code half{code.r, code.m - 1};
  const CodeMatrix generator = GeneratorMatrix(half);
  const std::int32_t k = generator.Rows();
  const std::size_t n = std::size_t{1} << code.m;
  std::vector<BigInteger> counts(n + 1);
  BigInteger classesTotal;
  // RM(1,2) shows the sum: v = 00 adds the weights 1, 2, 1 of RM(1,1) at 0, 2 and 4, and v = 11
  // adds all 4 words u at weight 2, giving the counts 1, 0, 6, 0, 1.
  for (const VClass& c : ClassesOf(code.r - 1, code.m - 1)) {
    classesTotal += c.size;
    const Plan plan = PlanFor(generator, c.word);
    // The weights of u on Z, over every u of RM(r, m-1): each word of the restricted code
    // 2^(k - rank) times.
    std::vector<BigInteger> restricted;
    switch (plan.way) {
      case Way::Empty:
        // The empty word is the only one, with weight 0; the factor 2^k below then accounts for
        // every u.
        restricted = {BigInteger(1)};
        break;
      case Way::Whole:
        restricted = WholeWeights(half, threads, progress);
        break;
      case Way::Walk:
        restricted = ExactCounts(EnumerateSpanWeights(plan.basis, threads, progress));
        break;
      case Way::DualWalk:
        // The walk counted the dual, so its dimension goes into the transform, not plan.rank.
        restricted = MacWilliamsTransform(
            plan.basis.Rows(), ExactCounts(EnumerateSpanWeights(plan.basis, threads, progress)));
        break;
      case Way::None:
        RMCODES_EXPECTS(plan.way != Way::None);
        break;
    }
    // Every v of the class contributes alike, and 2^(k - rank) different u share each restriction.
    BigInteger factor = c.size * BigInteger::PowerOfTwo(k - plan.rank);
    const auto weightOfV = static_cast<std::size_t>(std::count(c.word.begin(), c.word.end(), 1));
    for (std::size_t j = 0; j < restricted.size(); ++j) {
      if (!restricted[j].IsZero()) {
        // j is at most 2^(m-1) - w(v), so the index is at most 2^m - w(v) and stays inside counts.
        counts[weightOfV + 2 * j] += factor * restricted[j];
      }
    }
  }
  // The classes partition RM(r-1, m-1).
  RMCODES_EXPECTS(classesTotal == BigInteger::PowerOfTwo(static_cast<int>(
                                      ParametersOf(Code{code.r - 1, code.m - 1}).k)));
  return counts;
}

}  // namespace rmcodes
