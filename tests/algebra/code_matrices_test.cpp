// SPDX-License-Identifier: MIT
// The matrices under their convention: rows as the tool writes terms, columns as its
// positions, a message encoded as its polynomial's truth vector.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/boolean/monomial_term.h"
#include "rmcodes/boolean/polynomial_evaluation.h"
#include "rmcodes/boolean/polynomial_of_vector.h"
#include "rmcodes/reed/reed_decoder.h"

namespace rmcodes {
namespace {

std::vector<std::uint8_t> RandomBits(std::size_t count, std::mt19937& random) {
  std::vector<std::uint8_t> bits(count);
  for (auto& bit : bits) {
    bit = static_cast<std::uint8_t>(random() & 1);
  }
  return bits;
}

// The message times the generator matrix, the straightforward encoding.
std::vector<std::uint8_t> TimesMatrix(const std::vector<std::uint8_t>& message,
                                      const CodeMatrix& matrix) {
  std::vector<std::uint8_t> word(static_cast<std::size_t>(matrix.columns), 0);
  for (std::int32_t i = 0; i < matrix.Rows(); ++i) {
    if (message[static_cast<std::size_t>(i)] != 0) {
      for (std::int32_t j = 0; j < matrix.columns; ++j) {
        word[static_cast<std::size_t>(j)] ^= matrix.Row(i)[static_cast<std::size_t>(j)];
      }
    }
  }
  return word;
}

// The rows in the order the tool writes terms: the polynomial with every coefficient of degree
// at most r set is written as the rows' monomials joined by "+"; and each row is its term's
// truth vector as the tool evaluates the term.
TEST(CodeMatricesTest, RowsAreTheToolsTermsInItsOrder) {
  PolynomialOfVector anf;
  PolynomialEvaluator evaluator;
  for (int m = 0; m <= 9; ++m) {
    for (int r = 0; r <= m; ++r) {
      const CodeMatrix generator = GeneratorMatrix(Code{r, m});
      std::string joined;
      std::vector<std::uint8_t> all(1u << m, 0);
      for (std::int32_t i = 0; i < generator.Rows(); ++i) {
        const std::string term = MonomialTerm(m, generator.monomials[static_cast<std::size_t>(i)]);
        joined += (i > 0 ? "+" : "") + term;
        ASSERT_TRUE(evaluator.Evaluate(m, term));
        const auto row = generator.Row(i);
        ASSERT_TRUE(std::equal(row.begin(), row.end(), evaluator.Result().begin()))
            << "RM(" << r << "," << m << ") row " << term;
        for (std::size_t j = 0; j < all.size(); ++j) {
          all[j] ^= row[j];
        }
      }
      EXPECT_EQ(anf.Compute(m, all), joined) << "RM(" << r << "," << m << ")";
    }
  }
}

TEST(CodeMatricesTest, ParityChecksAreOrthogonalAndBothHaveFullRank) {
  for (int m = 1; m <= 8; ++m) {
    for (int r = 0; r <= m; ++r) {
      const Code code{r, m};
      const CodeParameters parameters = ParametersOf(code);
      const CodeMatrix g = GeneratorMatrix(code);
      const CodeMatrix h = ParityCheckMatrix(code);
      ASSERT_EQ(g.Rows(), parameters.k);
      ASSERT_EQ(h.Rows(), parameters.n - parameters.k);
      EXPECT_EQ(RankOverGf2(g), parameters.k) << "RM(" << r << "," << m << ")";
      EXPECT_EQ(RankOverGf2(h), parameters.n - parameters.k) << "RM(" << r << "," << m << ")";
      for (std::int32_t a = 0; a < g.Rows(); ++a) {
        for (std::int32_t b = 0; b < h.Rows(); ++b) {
          int dot = 0;
          for (std::int32_t j = 0; j < g.columns; ++j) {
            dot ^= g.Row(a)[static_cast<std::size_t>(j)] & h.Row(b)[static_cast<std::size_t>(j)];
          }
          ASSERT_EQ(dot, 0) << "RM(" << r << "," << m << ") rows " << a << ", " << b;
        }
      }
    }
  }
}

// Encoding is the message times G, Reed's decoder gives the codeword back with no error, and
// the word's message is the message; a word off the code has none.
TEST(CodeMatricesTest, EncodingDecodingAndTheMessageBack) {
  std::mt19937 random(27);
  ReedDecoder reed;
  for (int m = 1; m <= 10; ++m) {
    for (int r = 0; r <= m; ++r) {
      const Code code{r, m};
      const CodeMatrix g = GeneratorMatrix(code);
      for (int trial = 0; trial < 4; ++trial) {
        const std::vector<std::uint8_t> message =
            RandomBits(static_cast<std::size_t>(g.Rows()), random);
        std::vector<std::uint8_t> word(static_cast<std::size_t>(g.columns));
        EncodeMessage(code, message, word);
        ASSERT_EQ(word, TimesMatrix(message, g)) << "RM(" << r << "," << m << ")";
        ASSERT_TRUE(reed.Decode(code, word));
        ASSERT_TRUE(std::equal(word.begin(), word.end(), reed.Decoded().begin()));
        std::vector<std::uint8_t> back(message.size(), 9);
        ASSERT_TRUE(MessageOfWord(code, word, back));
        ASSERT_EQ(back, message);
        if (r < m) {
          word[random() % word.size()] ^= 1;
          EXPECT_FALSE(MessageOfWord(code, word, back)) << "RM(" << r << "," << m << ")";
          EXPECT_EQ(back, message) << "a refused word left a message";
        }
      }
    }
  }
}

// The positions of weight at least m - r are an information set (G's columns there have full
// rank), and the systematic encoder's codeword carries the information there.
TEST(CodeMatricesTest, SystematicPositionsCarryTheInformation) {
  std::mt19937 random(5);
  for (int m = 1; m <= 8; ++m) {
    for (int r = 0; r <= m; ++r) {
      const Code code{r, m};
      const CodeMatrix g = GeneratorMatrix(code);
      const std::vector<std::uint32_t> positions = InformationPositions(code);
      ASSERT_EQ(static_cast<std::int32_t>(positions.size()), g.Rows());
      CodeMatrix restricted;
      restricted.monomials = g.monomials;
      restricted.columns = static_cast<std::int32_t>(positions.size());
      for (std::int32_t i = 0; i < g.Rows(); ++i) {
        for (const std::uint32_t p : positions) {
          restricted.bits.push_back(g.Row(i)[p]);
        }
      }
      EXPECT_EQ(RankOverGf2(restricted), g.Rows()) << "RM(" << r << "," << m << ")";
      for (int trial = 0; trial < 4; ++trial) {
        const std::vector<std::uint8_t> information = RandomBits(positions.size(), random);
        std::vector<std::uint8_t> word(static_cast<std::size_t>(g.columns));
        EncodeSystematic(code, information, word);
        std::vector<std::uint8_t> message(positions.size());
        ASSERT_TRUE(MessageOfWord(code, word, message)) << "RM(" << r << "," << m << ")";
        for (std::size_t i = 0; i < positions.size(); ++i) {
          ASSERT_EQ(word[positions[i]], information[i]) << "RM(" << r << "," << m << ")";
        }
      }
    }
  }
}

TEST(CodeMatricesTest, DualAndEdges) {
  EXPECT_EQ(DualCode(Code{3, 7}), (Code{3, 7}));
  EXPECT_EQ(DualCode(Code{0, 5}), (Code{4, 5}));
  EXPECT_EQ(ParityCheckMatrix(Code{4, 4}).Rows(), 0);
  EXPECT_FALSE(HasMatrices(Code{1, 11}));
  EXPECT_FALSE(HasMatrices(Code{3, 2}));
}

TEST(CodeMatricesDeathTest, AMessageOfTheWrongLength) {
  std::vector<std::uint8_t> message(3), word(8);  // RM(1,3) has k = 4
  EXPECT_DEATH(EncodeMessage(Code{1, 3}, message, word), "precondition violated");
}

}  // namespace
}  // namespace rmcodes
