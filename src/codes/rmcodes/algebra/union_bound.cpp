// SPDX-License-Identifier: MIT
#include "rmcodes/algebra/union_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "rmcodes/base/contract.h"

namespace rmcodes {

namespace {

constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

// log(e^a + e^b) without leaving the range.
double AddLogs(double a, double b) {
  if (a == kMinusInfinity) {
    return b;
  }
  if (b == kMinusInfinity) {
    return a;
  }
  const double high = std::max(a, b);
  return high + std::log1p(std::exp(std::min(a, b) - high));
}

// log Q(x), x >= 0, Q the tail of the standard normal: from erfc while it is in range, then
// its asymptotic series Q(x) = e^(-x^2/2) / (x sqrt(2 pi)) (1 - 1/x^2 + 3/x^4 - 15/x^6 ...),
// whose error past x = 30 is below 10^-10 of the value.
double LogQ(double x) {
  if (x < 30) {
    return std::log(0.5 * std::erfc(x / std::sqrt(2.0)));
  }
  const double inverse = 1.0 / (x * x);
  return -0.5 * x * x - std::log(x) - 0.5 * std::log(2.0 * std::numbers::pi) +
         std::log1p(inverse * (-1.0 + inverse * (3.0 - 15.0 * inverse)));
}

void ExpectDistribution(Code code, std::span<const BigInteger> weights) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= 16 && weights.size() == (std::size_t{1} << code.m) + 1);
}

// The sum of A_w e^(logP2(w)) over w >= 1.
double UnionSum(std::span<const BigInteger> weights, const std::vector<double>& logP2) {
  double logSum = kMinusInfinity;
  for (std::size_t w = 1; w < weights.size(); ++w) {
    if (!weights[w].IsZero()) {
      logSum = AddLogs(logSum, weights[w].Log2Magnitude() * std::log(2.0) + logP2[w]);
    }
  }
  return std::exp(logSum);
}

}  // namespace

double AwgnUnionBound(Code code, std::span<const BigInteger> weights, double ebn0Db) {
  ExpectDistribution(code, weights);
  RMCODES_EXPECTS(std::isfinite(ebn0Db));
  const CodeParameters parameters = ParametersOf(code);
  const double rate = static_cast<double>(parameters.k) / static_cast<double>(parameters.n);
  const double ebn0 = std::pow(10.0, ebn0Db / 10.0);
  std::vector<double> logP2(weights.size(), kMinusInfinity);
  for (std::size_t w = 1; w < weights.size(); ++w) {
    logP2[w] = LogQ(std::sqrt(2.0 * static_cast<double>(w) * rate * ebn0));
  }
  return UnionSum(weights, logP2);
}

double BscUnionBound(Code code, std::span<const BigInteger> weights, double p) {
  ExpectDistribution(code, weights);
  RMCODES_EXPECTS(p >= 0 && p <= 1);
  const std::size_t n = weights.size() - 1;
  std::vector<double> logFactorial(n + 1, 0.0);
  for (std::size_t i = 1; i <= n; ++i) {
    logFactorial[i] = logFactorial[i - 1] + std::log(static_cast<double>(i));
  }
  const double logP = p > 0 ? std::log(p) : kMinusInfinity;
  const double logQ = p < 1 ? std::log1p(-p) : kMinusInfinity;
  // The log of C(w, e) p^e (1 - p)^(w - e); a power 0 of a probability 0 is 1.
  const auto logTerm = [&](std::size_t w, std::size_t e) {
    double value = logFactorial[w] - logFactorial[e] - logFactorial[w - e];
    value += e > 0 ? static_cast<double>(e) * logP : 0.0;
    value += w > e ? static_cast<double>(w - e) * logQ : 0.0;
    return value;
  };
  std::vector<double> logP2(weights.size(), kMinusInfinity);
  for (std::size_t w = 1; w <= n; ++w) {
    if (weights[w].IsZero()) {
      continue;
    }
    double sum = kMinusInfinity;
    for (std::size_t e = w / 2 + 1; e <= w; ++e) {
      sum = AddLogs(sum, logTerm(w, e));
    }
    if (w % 2 == 0) {
      sum = AddLogs(sum, std::log(0.5) + logTerm(w, w / 2));
    }
    logP2[w] = sum;
  }
  return UnionSum(weights, logP2);
}

}  // namespace rmcodes
