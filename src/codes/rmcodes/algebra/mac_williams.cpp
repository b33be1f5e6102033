// SPDX-License-Identifier: MIT
#include "rmcodes/algebra/mac_williams.h"

#include "rmcodes/base/contract.h"

namespace rmcodes {

namespace {

// Turns a code's weight counts into its dual's by running the Krawtchouk recurrence once for each
// pair of weights w and n - w, adding each value times the pair's counts into a shared list. The
// factor 2^-k is taken out only at the end, so the running sums stay whole numbers and may be
// negative on the way.
void MultiplySigned(BigInteger& value, std::int64_t factor) {
  value.MultiplySmall(static_cast<std::uint32_t>(factor < 0 ? -factor : factor));
  if (factor < 0) {
    value = -value;
  }
}

}  // namespace

std::vector<BigInteger> MacWilliamsTransform(std::int32_t k, std::span<const BigInteger> weights) {
  RMCODES_EXPECTS(weights.size() >= 2 && weights.size() <= (std::size_t{1} << 16) + 1);
  const std::int64_t n = static_cast<std::int64_t>(weights.size()) - 1;
  RMCODES_EXPECTS(k >= 0 && k <= n);
  std::vector<BigInteger> dual(weights.size());
  // K_j(n - w) = (-1)^j K_j(w): the weights w and n - w share their polynomials.
  for (std::int64_t w = 0; 2 * w <= n; ++w) {
    const BigInteger& low = weights[static_cast<std::size_t>(w)];
    const BigInteger zero;
    // For even n the middle weight is its own mirror, so its partner is taken as zero; otherwise
    // its count would enter twice.
    const BigInteger& high = 2 * w < n ? weights[static_cast<std::size_t>(n - w)] : zero;
    if (low.IsZero() && high.IsZero()) {
      continue;
    }
    const BigInteger even = low + high;  // the factor of K_j(w) for even j
    const BigInteger odd = low - high;   // and for odd j
    BigInteger previous = 1;             // K_(j-1)(w)
    BigInteger current = n - 2 * w;      // K_j(w)
    dual[0] += even;
    for (std::int64_t j = 1; j <= n; ++j) {
      dual[static_cast<std::size_t>(j)] += (j % 2 == 0 ? even : odd) * current;
      if (j == n) {
        break;
      }
      BigInteger next = current;
      MultiplySigned(next, n - 2 * w);
      MultiplySigned(previous, n - j + 1);
      next -= previous;
      // With n = 4 and w = 1, j = 2 gives (2 * 0 - 3 * 2) / 3 = -2, which is K_3(1).
      const std::uint32_t remainder = next.DivideSmall(static_cast<std::uint32_t>(j + 1));
      RMCODES_EXPECTS(remainder == 0);
      previous = std::move(current);
      current = std::move(next);
    }
  }
  for (BigInteger& count : dual) {
    // The weights 1, 0, 1 with k = 1 have summed to 2, 0, 2 here and become 1, 0, 1.
    const bool exact = count.DivideByPowerOfTwo(k);
    RMCODES_EXPECTS(exact && !count.IsNegative());
  }
  return dual;
}

}  // namespace rmcodes
