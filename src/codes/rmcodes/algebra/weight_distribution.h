// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rmcodes/algebra/big_integer.h"
#include "rmcodes/algebra/weight_enumeration.h"
#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// The ways to the weight distribution A_0 .. A_n of RM(r,m), m <= 10 (positions and rows as
// in code_matrices.h; the counts do not depend on them):
//   ClosedForm        the closed forms of weight_closed_forms.h;
//   DualClosedForm    the closed form of the dual RM(m-r-1, m), through MacWilliams;
//   Enumeration       every codeword walked, k <= kEnumerationMaxDimension;
//   DualEnumeration   every word of the dual walked, through MacWilliams;
//   Split             the (u | u + v) split of weight_split.h (RM(3,7), RM(3,8));
//   DualSplit         the split of the dual, through MacWilliams (RM(4,8)).
enum class WeightMethod {
  ClosedForm,
  DualClosedForm,
  Enumeration,
  DualEnumeration,
  Split,
  DualSplit
};

// "closed-form", "dual-closed-form", "enumeration", "dual-enumeration", "split", "dual-split".
RMCODES_API std::string_view WeightMethodName(WeightMethod method);
RMCODES_API bool WeightMethodFromName(std::string_view name, WeightMethod& method);

// Empty when the method reaches the code; else why not, in a sentence without its period
// ("enumeration walks 2^k codewords, k <= 36: RM(3,8) has k = 93"). Expects
// HasMatrices(code).
RMCODES_API std::string WeightMethodReach(Code code, WeightMethod method);

// The first method that reaches the code, in the order above (the closed forms are immediate);
// false when none does.
RMCODES_API bool ChooseWeightMethod(Code code, WeightMethod& method);

// Why no method reaches the code, each method's reason in the order above ("closed-form: ...;
// dual-closed-form: ...; ..."), for a code where ChooseWeightMethod is false. Expects
// HasMatrices(code).
RMCODES_API std::string NoWeightMethodReach(Code code);

struct RMCODES_API WeightDistribution {
  Code code;
  WeightMethod method = WeightMethod::ClosedForm;
  std::vector<BigInteger> counts;  // A_0 .. A_n
};

// Expects WeightMethodReach(code, method) empty and threads >= 1 (used by the enumerations,
// with progress, which may be empty).
RMCODES_API WeightDistribution ComputeWeightDistribution(Code code, WeightMethod method,
                                                         int threads,
                                                         const EnumerationProgress& progress);

// The number of minimum-weight codewords of RM(r,m), the number of (m - r)-flats of the affine
// space of dimension m:
//   A_d = 2^r prod_(i=0..m-r-1) (2^(m-i) - 1) / (2^(m-r-i) - 1).
// Expects IsCode(code).
RMCODES_API BigInteger MinimumWeightCount(Code code);

}  // namespace rmcodes
