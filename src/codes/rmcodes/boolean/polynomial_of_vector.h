// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "rmcodes/base/export.h"

namespace rmcodes {

// The algebraic normal form of a truth vector of m <= 9 variables. Degree by degree, every
// monomial's coefficient is its vector value plus (mod 2) the coefficients of all its proper
// sub-monomials, which a lower degree has already stored: the Moebius transform over GF(2).
// The terms come out in the order the enumeration completes them.
class RMCODES_API PolynomialOfVector {
 public:
  static constexpr int kMaxVariables = 9;
  static constexpr int kPositions = 1 << kMaxVariables;

  // Expects m in 0..9 and vector with 2^m entries, each 0 or 1. Returns the polynomial as printed,
  // "0" when no coefficient is 1.
  std::string Compute(int m, std::span<const std::uint8_t> vector);
  // The coefficient of the monomial of position p (bit m - i of p set for each vi in it).
  std::uint8_t Coefficient(int p) const {
    return coefficients_[static_cast<std::size_t>(p)];
  }

 private:
  RMCODES_LOCAL void VisitMonomials(int p);
  RMCODES_LOCAL void AddSubMonomials(int q);

  int m_ = 0;
  int degree_ = 0;
  int subsetSize_ = 0;
  int sum_ = 0;
  std::array<std::uint8_t, kPositions> vector_{};
  std::array<std::uint8_t, kPositions> coefficients_{};
  // Slot 0 is a fixed 0, the start value of the increasing lists behind it.
  std::array<int, kMaxVariables + 2> monomial_{};  // bit indices w: bit w-1, variable v(m+1-w)
  std::array<int, kMaxVariables + 2> subset_{};    // places in monomial_
  std::string text_;
};

}  // namespace rmcodes
