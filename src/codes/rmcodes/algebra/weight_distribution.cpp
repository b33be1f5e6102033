// SPDX-License-Identifier: MIT
#include "rmcodes/algebra/weight_distribution.h"

#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/algebra/mac_williams.h"
#include "rmcodes/algebra/weight_closed_forms.h"
#include "rmcodes/algebra/weight_split.h"
#include "rmcodes/base/contract.h"

namespace rmcodes {

namespace {

// Finds a way to the weight distribution of a Reed-Muller code and carries it out.
// WeightMethodReach is the gate for the rest: an empty string means the method works for the code,
// ChooseWeightMethod takes the first entry of this table that passes, and
// ComputeWeightDistribution insists on a pass before it dispatches. The dual methods find the
// counts of the dual code and turn them into the code's own with the MacWilliams transform. The
// order of the table is the order of preference, and a method left out of it could be neither
// chosen nor found by name.
constexpr WeightMethod kMethods[] = {WeightMethod::ClosedForm,  WeightMethod::DualClosedForm,
                                     WeightMethod::Enumeration, WeightMethod::DualEnumeration,
                                     WeightMethod::Split,       WeightMethod::DualSplit};

std::string CodeName(Code code) {
  return "RM(" + std::to_string(code.r) + "," + std::to_string(code.m) + ")";
}

}  // namespace

std::string_view WeightMethodName(WeightMethod method) {
  switch (method) {
    case WeightMethod::ClosedForm:
      return "closed-form";
    case WeightMethod::DualClosedForm:
      return "dual-closed-form";
    case WeightMethod::Enumeration:
      return "enumeration";
    case WeightMethod::DualEnumeration:
      return "dual-enumeration";
    case WeightMethod::Split:
      return "split";
    case WeightMethod::DualSplit:
      return "dual-split";
  }
  // Only a value outside the enumeration gets here.
  return "";
}

// The match is exact, and method keeps its old value when the name is unknown.
bool WeightMethodFromName(std::string_view name, WeightMethod& method) {
  for (const WeightMethod candidate : kMethods) {
    if (name == WeightMethodName(candidate)) {
      method = candidate;
      return true;
    }
  }
  return false;
}

std::string WeightMethodReach(Code code, WeightMethod method) {
  RMCODES_EXPECTS(HasMatrices(code));
  const CodeParameters parameters = ParametersOf(code);
  const std::string closedForms =
      "closed forms are known for RM(0,m), RM(1,m), RM(2,m), RM(m-1,m) and RM(m,m)";
  const std::string walked =
      "enumeration walks 2^k words, k <= " + std::to_string(kEnumerationMaxDimension);
  switch (method) {
    case WeightMethod::ClosedForm:
      return HasClosedFormWeights(code) ? "" : closedForms + ", not " + CodeName(code);
    case WeightMethod::DualClosedForm:
      // This test comes before DualCode, since r = m would give the dual the order m - r - 1 = -1.
      if (code.r == code.m) {
        return "RM(m,m) has no dual code of its kind";
      }
      return HasClosedFormWeights(DualCode(code))
                 ? ""
                 : closedForms + ", not the dual " + CodeName(DualCode(code));
    case WeightMethod::Enumeration:
      return parameters.k <= kEnumerationMaxDimension
                 ? ""
                 : walked + ": " + CodeName(code) + " has k = " + std::to_string(parameters.k);
    case WeightMethod::DualEnumeration:
      if (code.r == code.m) {
        return "RM(m,m) has no dual code of its kind";
      }
      // The dual has dimension n - k: for RM(4,7) that is 128 - 99 = 29, within the limit.
      return parameters.n - parameters.k <= kEnumerationMaxDimension
                 ? ""
                 : walked + ": the dual " + CodeName(DualCode(code)) +
                       " has k = " + std::to_string(parameters.n - parameters.k);
    case WeightMethod::Split:
      // Plans the split with matrix work only; no codewords are walked to answer.
      return SplitWeightsReach(code);
    case WeightMethod::DualSplit: {
      if (code.r == code.m) {
        return "RM(m,m) has no dual code of its kind";
      }
      const std::string reach = SplitWeightsReach(DualCode(code));
      return reach.empty() ? "" : "the dual: " + reach;
    }
  }
  return "no such method";
}

bool ChooseWeightMethod(Code code, WeightMethod& method) {
  // For RM(3,8) both closed forms fail, k = 93 and n - k = 163 are past the limit of the walks,
  // and the split is the first to pass.
  for (const WeightMethod candidate : kMethods) {
    if (WeightMethodReach(code, candidate).empty()) {
      method = candidate;
      return true;
    }
  }
  return false;
}

std::string NoWeightMethodReach(Code code) {
  std::string reasons;
  for (const WeightMethod method : kMethods) {
    // A method that did reach the code would leave a bare name and colon here, hence the condition
    // that none does.
    reasons += std::string(reasons.empty() ? "" : "; ") + std::string(WeightMethodName(method)) +
               ": " + WeightMethodReach(code, method);
  }
  return reasons;
}

WeightDistribution ComputeWeightDistribution(Code code, WeightMethod method, int threads,
                                             const EnumerationProgress& progress) {
  RMCODES_EXPECTS(WeightMethodReach(code, method).empty() && threads >= 1);
  WeightDistribution distribution;
  distribution.code = code;
  distribution.method = method;
  switch (method) {
    case WeightMethod::ClosedForm:
      distribution.counts = ClosedFormWeights(code);
      break;
    case WeightMethod::Enumeration:
      distribution.counts = ExactCounts(EnumerateWeights(code, threads, progress));
      break;
    case WeightMethod::Split:
      distribution.counts = SplitWeights(code, threads, progress);
      break;
    case WeightMethod::DualClosedForm:
    case WeightMethod::DualEnumeration:
    case WeightMethod::DualSplit: {
      const Code dual = DualCode(code);
      const std::vector<BigInteger> dualCounts =
          method == WeightMethod::DualClosedForm ? ClosedFormWeights(dual)
          : method == WeightMethod::DualSplit
              ? SplitWeights(dual, threads, progress)
              : ExactCounts(EnumerateWeights(dual, threads, progress));
      // The dimension passed is the dual's, because the counts going in are the dual's.
      distribution.counts =
          MacWilliamsTransform(static_cast<std::int32_t>(ParametersOf(dual).k), dualCounts);
      break;
    }
  }
  return distribution;
}

BigInteger MinimumWeightCount(Code code) {
  RMCODES_EXPECTS(IsCode(code));
  const int m = code.m;
  const int r = code.r;
  BigInteger count = BigInteger::PowerOfTwo(r);
  // Every factor is multiplied in before any division, since partial quotients need not be whole:
  // for RM(1,3), 2 * 7 / 3 is not, but 2 * 7 * 3 = 42 divided by 3 and then by 1 gives 14. With r
  // = m both loops are skipped and the count is 2^m, the words with a single 1.
  for (int i = 0; i < m - r; ++i) {
    count.MultiplySmall((std::uint32_t{1} << (m - i)) - 1);
  }
  // The quotient of the two products is the Gaussian binomial [m, m-r]_2, a whole number.
  for (int i = 0; i < m - r; ++i) {
    const std::uint32_t remainder = count.DivideSmall((std::uint32_t{1} << (m - r - i)) - 1);
    RMCODES_EXPECTS(remainder == 0);
  }
  return count;
}

}  // namespace rmcodes
