// SPDX-License-Identifier: MIT
#include "rmcodes/algebra/weight_closed_forms.h"

#include "rmcodes/base/contract.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// Computes exact weight counts from formulas instead of listing codewords. Binomial rows serve the
// codes with r >= m - 1, while the rest start from the two constant words and, for r = 2, add the
// counts by rank of the quadratic part, leaving the middle weight to a subtraction.
std::vector<BigInteger> BinomialRow(std::int32_t n) {
  RMCODES_EXPECTS(n >= 0 && n <= (1 << 16));
  std::vector<BigInteger> row(static_cast<std::size_t>(n) + 1);
  row[0] = 1;
  for (std::int32_t w = 0; w < n; ++w) {
    // C(n, w + 1) = C(n, w) (n - w) / (w + 1), each a whole number.
    BigInteger next = row[static_cast<std::size_t>(w)];
    next.MultiplySmall(static_cast<std::uint32_t>(n - w));
    // Multiplying comes first because the ratio alone need not be whole: C(4, 2) = 4 * 3 / 2 = 6.
    next.DivideSmall(static_cast<std::uint32_t>(w + 1));
    row[static_cast<std::size_t>(w) + 1] = std::move(next);
  }
  return row;
}

BigInteger QuadraticRankCount(int m, int h) {
  RMCODES_EXPECTS(m >= 0 && m <= 16 && h >= 0 && 2 * h <= m);
  BigInteger count = BigInteger::PowerOfTwo(h * (h + 1));
  for (int i = m - 2 * h + 1; i <= m; ++i) {
    count.MultiplySmall((std::uint32_t{1} << i) - 1);
  }
  for (int i = 1; i <= h; ++i) {
    // Dividing after the whole product keeps each step exact. For m = 4 and h = 1: 4 * 7 * 15 =
    // 420, divided by 3, is 140.
    const std::uint32_t remainder = count.DivideSmall((std::uint32_t{1} << (2 * i)) - 1);
    RMCODES_EXPECTS(remainder == 0);
  }
  return count;
}

bool HasClosedFormWeights(Code code) {
  RMCODES_EXPECTS(IsCode(code));
  return code.r <= 2 || code.r >= code.m - 1;
}

std::vector<BigInteger> ClosedFormWeights(Code code) {
  RMCODES_EXPECTS(IsCode(code) && HasClosedFormWeights(code) && code.m <= 16);
  const int m = code.m;
  const std::int32_t n = std::int32_t{1} << m;
  std::vector<BigInteger> counts(static_cast<std::size_t>(n) + 1);
  // This case must come first: RM(2,3), for one, also has r = 2 but is counted here as the
  // even-weight words.
  if (code.r >= m - 1) {
    counts = BinomialRow(n);
    if (code.r == m - 1) {
      for (std::int32_t w = 1; w <= n; w += 2) {
        counts[static_cast<std::size_t>(w)] = 0;
      }
    }
    return counts;
  }
  counts[0] = 1;
  counts[static_cast<std::size_t>(n)] += 1;
  if (code.r == 0) {
    return counts;
  }
  const std::int32_t half = n / 2;
  counts[static_cast<std::size_t>(half)] = BigInteger(2 * std::int64_t{n} - 2);
  if (code.r == 1) {
    return counts;
  }
  const CodeParameters parameters = ParametersOf(code);
  // The 2 taken off are the zero word and the all-one word, already counted at weights 0 and n.
  BigInteger rest = BigInteger::PowerOfTwo(static_cast<int>(parameters.k)) - 2;
  for (int h = 1; 2 * h <= m; ++h) {
    const BigInteger count = QuadraticRankCount(m, h);
    const std::size_t offset = std::size_t{1} << (m - 1 - h);
    counts[static_cast<std::size_t>(half) - offset] += count;
    counts[static_cast<std::size_t>(half) + offset] += count;
    rest -= count;
    rest -= count;
  }
  // Replaces the value set for r = 1. In RM(2,4), 2^11 - 2 - 2 * 140 - 2 * 448 leaves 870 words of
  // weight 8.
  counts[static_cast<std::size_t>(half)] = std::move(rest);
  return counts;
}

}  // namespace rmcodes
