// SPDX-License-Identifier: MIT
// Terms written as the polynomial of a vector writes them.
#include <gtest/gtest.h>

#include <vector>

#include "rmcodes/boolean/monomial_term.h"
#include "rmcodes/boolean/polynomial_of_vector.h"

namespace rmcodes {
namespace {

TEST(MonomialTermTest, KnownTerms) {
  EXPECT_EQ(MonomialTerm(0, 0), "1");
  EXPECT_EQ(MonomialTerm(4, 0), "1");
  EXPECT_EQ(MonomialTerm(4, 0b1010), "v1v3");
  EXPECT_EQ(MonomialTerm(3, 0b001), "v3");
  EXPECT_EQ(MonomialTerm(10, 1023), "v1v2v3v4v5v6v7v8v9v10");
}

// A monomial's truth vector has that monomial as its whole polynomial.
TEST(MonomialTermTest, AsThePolynomialOfItsTruthVector) {
  PolynomialOfVector polynomial;
  for (int m = 0; m <= 6; ++m) {
    for (unsigned monomial = 0; monomial < (1u << m); ++monomial) {
      std::vector<std::uint8_t> vector(1 << m);
      for (unsigned j = 0; j < (1u << m); ++j) {
        vector[j] = (j & monomial) == monomial ? 1 : 0;
      }
      EXPECT_EQ(MonomialTerm(m, monomial), polynomial.Compute(m, vector))
          << "m " << m << " monomial " << monomial;
    }
  }
}

}  // namespace
}  // namespace rmcodes
