// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rmcodes/boolean/polynomial_evaluation.h"
#include "rmcodes/boolean/polynomial_of_vector.h"

namespace rmcodes {
namespace {

// Checks the conversion between Boolean polynomials and truth vectors in both directions, first on
// worked examples and then by round trips. Digits turns the first 2^m values of a vector into
// text, so that expected vectors can be written as strings and failures read easily. One evaluator
// or converter serves many cases in a row, which also shows that nothing of an earlier polynomial
// leaks into the next. Results, bad terms and coefficients belong to the latest call, so they are
// read before the next one.
std::string Digits(const std::uint8_t* vector, int m) {
  std::string digits;
  for (int j = 0; j < (1 << m); ++j) {
    digits.push_back(static_cast<char>('0' + vector[j]));
  }
  return digits;
}

TEST(PolynomialEvaluationTest, WorkedResults) {
  struct Case {
    int m;
    const char* polynomial;
    const char* vector;
  };
  // Variable numbers are read from the 2nd, 4th and later even places of a term, one digit each:
  // x1y3 is v1v3, and v12 is v1. An empty term counts as 1, so "v1++v2" is v1+1+v2, the complement
  // of 00111100. A variable above m makes its term 0.
  const std::vector<Case> cases = {
      {3, "v1+v2v3", "00011110"},
      {3, "v3+v2+v1", "01101001"},
      {3, "v1v2v3", "00000001"},
      {3, "v1v2v3+v1v2+v1", "00001101"},
      {3, "1+1", "00000000"},
      {3, "v1+v1", "00000000"},
      {3, "0", "00000000"},
      {3, "", "11111111"},
      {3, "v1+", "11110000"},
      {3, "+v1", "11110000"},
      {3, "v1++v2", "11000011"},
      {3, "v2v1", "00000011"},
      {3, "v12", "00001111"},
      {3, "x1y3", "00000101"},
      {3, "v5", "00000000"},
      {3, "v", "11111111"},
      {3, "v1+x", "11110000"},
      {2, "1+v1+v2+v1v2", "1000"},
      {2, "v1+v2", "0110"},
      {1, "v1", "01"},
      {0, "1", "1"},
      {0, "v1", "0"},
      {0, "1+1+1", "1"},
      {4, "v1v2+v3v4", "0001000100011110"},
      {3, "v1 ", "00001111"},  // a last character in an odd place is not looked at
      {3, "v1v1", "00001111"},
      {3, "v1v2+v3x", "01010110"},  // x stands in an odd place
  };
  PolynomialEvaluator evaluator;
  for (const auto& c : cases) {
    ASSERT_TRUE(evaluator.Evaluate(c.m, c.polynomial)) << c.polynomial;
    EXPECT_EQ(Digits(evaluator.Result().data(), c.m), c.vector) << c.m << " " << c.polynomial;
  }
  // v9 is the least significant bit of a position when m = 9, so the value changes at every step.
  ASSERT_TRUE(evaluator.Evaluate(9, "v9"));
  std::string alternating;
  for (int j = 0; j < 512; ++j) {
    alternating.push_back(j % 2 == 0 ? '0' : '1');
  }
  EXPECT_EQ(Digits(evaluator.Result().data(), 9), alternating);
}

TEST(PolynomialEvaluationTest, RefusesTermsWithoutAVariableNumberInAnEvenPlace) {
  struct Case {
    const char* polynomial;
    const char* badTerm;
  };
  // The even place holds 0, v, a blank, v and x in turn. In "v1 + v2" the first term "v1 " passes,
  // since its blank stands in place 3.
  const std::vector<Case> cases = {
      {"v0", "v0"}, {"v1 + v2", " v2"}, {"1 ", "1 "}, {"v1+vv", "vv"}, {"v1v2+v3vx", "v3vx"},
  };
  PolynomialEvaluator evaluator;
  for (const auto& c : cases) {
    EXPECT_FALSE(evaluator.Evaluate(3, c.polynomial)) << c.polynomial;
    EXPECT_EQ(evaluator.BadTerm(), c.badTerm) << c.polynomial;
  }
}

TEST(PolynomialOfVectorTest, PrintsTermsByDegreeInEnumerationOrder) {
  struct Case {
    int m;
    std::string vector;
    const char* polynomial;
  };
  // Within a degree, terms are ordered by their highest variable first, so v2v3 comes before v1v4.
  // A vector whose single 1 is at position 0 has every coefficient 1, so the last case prints all
  // 16 terms and fixes the whole order.
  const std::vector<Case> cases = {
      {0, "1", "1"},
      {0, "0", "0"},
      {1, "01", "v1"},
      {1, "10", "1+v1"},
      {2, "0111", "v1+v2+v1v2"},
      {3, "10000000", "1+v1+v2+v3+v1v2+v1v3+v2v3+v1v2v3"},
      {4, "1" + std::string(15, '0'),
       "1+v1+v2+v3+v4+v1v2+v1v3+v2v3+v1v4+v2v4+v3v4+v1v2v3+v1v2v4+v1v3v4+v2v3v4+v1v2v3v4"},
  };
  PolynomialOfVector converter;
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bits;
    for (char ch : c.vector) {
      bits.push_back(ch == '1' ? 1 : 0);
    }
    EXPECT_EQ(converter.Compute(c.m, bits), c.polynomial) << c.vector;
  }
}

// Vector to polynomial and back gives the vector again, and each coefficient agrees with the
// Moebius transform worked out directly from its definition.
void ExpectRoundTrip(const std::vector<std::uint8_t>& bits, int m) {
  PolynomialOfVector converter;
  PolynomialEvaluator evaluator;
  const std::string polynomial = converter.Compute(m, bits);
  ASSERT_TRUE(evaluator.Evaluate(m, polynomial)) << polynomial;
  ASSERT_EQ(Digits(evaluator.Result().data(), m), Digits(bits.data(), m)) << polynomial;
  for (int p = 0; p < (1 << m); ++p) {
    int coefficient = 0;
    for (int q = 0; q < (1 << m); ++q) {
      // The coefficient at p is the XOR of the bits at every q whose ones all lie within p. For
      // 0111 and p = 3 that is 0^1^1^1 = 1, the term v1v2.
      if ((q & p) == q) {
        coefficient ^= bits[q];
      }
    }
    ASSERT_EQ(converter.Coefficient(p), coefficient) << "position " << p;
  }
}

TEST(PolynomialRoundTripTest, EveryFunctionOfUpToFourVariables) {
  for (int m = 0; m <= 4; ++m) {
    const int positions = 1 << m;
    // There are 2^(2^m) functions, 65536 of them for m = 4. At m = 5 the shift would be by 32,
    // which a 32-bit unsigned does not allow.
    for (std::uint32_t function = 0; function < (1u << positions); ++function) {
      std::vector<std::uint8_t> bits(positions);
      for (int j = 0; j < positions; ++j) {
        bits[j] = (function >> j) & 1;
      }
      ExpectRoundTrip(bits, m);
      // A failed ASSERT returns from ExpectRoundTrip alone, so the loop has to stop itself or it
      // would go on reporting failures.
      if (::testing::Test::HasFatalFailure()) {
        return;
      }
    }
  }
}

TEST(PolynomialRoundTripTest, RandomFunctionsOfUpToNineVariables) {
  // The fixed seed gives the same words on every run, so a failure can be repeated.
  std::mt19937 random(20261222);
  // Nine is the limit of the notation, as a variable number is a single digit: v10 would be read
  // as v1.
  for (int m = 5; m <= 9; ++m) {
    for (int round = 0; round < 20; ++round) {
      std::vector<std::uint8_t> bits(1 << m);
      for (auto& bit : bits) {
        bit = random() & 1;
      }
      ExpectRoundTrip(bits, m);
      if (::testing::Test::HasFatalFailure()) {
        return;
      }
    }
  }
}

}  // namespace
}  // namespace rmcodes
