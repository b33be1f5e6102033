// SPDX-License-Identifier: MIT
#include "rmcodes/algebra/code_matrices.h"

#include <algorithm>
#include <bit>

#include "rmcodes/base/contract.h"
#include "rmcodes/boolean/moebius_transform.h"

namespace rmcodes {

namespace {

int Positions(Code code) {
  return 1 << code.m;
}

// The coefficients of a message at their monomials' positions, 2^m of them.
std::vector<std::uint8_t> CoefficientsOf(Code code, std::span<const std::uint8_t> message) {
  const std::vector<std::uint32_t> monomials = MessageMonomials(code);
  RMCODES_EXPECTS(message.size() == monomials.size());
  std::vector<std::uint8_t> coefficients(static_cast<std::size_t>(Positions(code)), 0);
  for (std::size_t i = 0; i < monomials.size(); ++i) {
    RMCODES_EXPECTS(message[i] <= 1);
    coefficients[monomials[i]] = message[i];
  }
  return coefficients;
}

}  // namespace

bool HasMatrices(Code code) {
  return IsCode(code) && code.m <= kMatrixMaxVariables;
}

std::vector<std::uint32_t> MessageMonomials(Code code) {
  RMCODES_EXPECTS(HasMatrices(code));
  const int m = code.m;
  // A monomial read with vi as bit i - 1 (its bits reversed): as numbers these compare the
  // highest variables first, then the next highest, ...
  const auto reversedBits = [m](std::uint32_t monomial) {
    std::uint32_t reversed = 0;
    for (int b = 0; b < m; ++b) {
      reversed |= ((monomial >> b) & 1u) << (m - 1 - b);
    }
    return reversed;
  };
  std::vector<std::uint32_t> monomials;
  for (int degree = 0; degree <= code.r; ++degree) {
    const std::size_t start = monomials.size();
    for (std::uint32_t monomial = 0; monomial < (1u << m); ++monomial) {
      if (std::popcount(monomial) == degree) {
        monomials.push_back(monomial);
      }
    }
    // Within a degree: the lower highest variable first, then the lower next highest, ...
    std::sort(monomials.begin() + static_cast<std::ptrdiff_t>(start), monomials.end(),
              [&](std::uint32_t a, std::uint32_t b) { return reversedBits(a) < reversedBits(b); });
  }
  return monomials;
}

CodeMatrix GeneratorMatrix(Code code) {
  RMCODES_EXPECTS(HasMatrices(code));
  CodeMatrix matrix;
  matrix.monomials = MessageMonomials(code);
  matrix.columns = Positions(code);
  matrix.bits.resize(matrix.monomials.size() * static_cast<std::size_t>(matrix.columns));
  for (std::size_t i = 0; i < matrix.monomials.size(); ++i) {
    const std::uint32_t monomial = matrix.monomials[i];
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(matrix.columns); ++j) {
      matrix.bits[i * static_cast<std::size_t>(matrix.columns) + j] = (j & monomial) == monomial;
    }
  }
  return matrix;
}

Code DualCode(Code code) {
  RMCODES_EXPECTS(IsCode(code) && code.r < code.m);
  return Code{code.m - code.r - 1, code.m};
}

CodeMatrix ParityCheckMatrix(Code code) {
  RMCODES_EXPECTS(HasMatrices(code));
  if (code.r == code.m) {
    CodeMatrix empty;
    empty.columns = Positions(code);
    return empty;
  }
  return GeneratorMatrix(DualCode(code));
}

std::vector<std::int32_t> ReduceOverGf2(CodeMatrix& matrix) {
  const std::int32_t rows = matrix.Rows();
  const std::int32_t columns = matrix.columns;
  RMCODES_EXPECTS(matrix.bits.size() == static_cast<std::size_t>(rows) * columns);
  const auto at = [&](std::int32_t i, std::int32_t j) -> std::uint8_t& {
    return matrix.bits[static_cast<std::size_t>(i) * columns + j];
  };
  std::vector<std::int32_t> pivots;
  for (std::int32_t j = 0; j < columns && static_cast<std::int32_t>(pivots.size()) < rows; ++j) {
    const auto rank = static_cast<std::int32_t>(pivots.size());
    std::int32_t pivot = rank;
    while (pivot < rows && at(pivot, j) == 0) {
      ++pivot;
    }
    if (pivot == rows) {
      continue;
    }
    for (std::int32_t c = 0; c < columns; ++c) {
      std::swap(at(pivot, c), at(rank, c));
    }
    std::swap(matrix.monomials[static_cast<std::size_t>(pivot)],
              matrix.monomials[static_cast<std::size_t>(rank)]);
    for (std::int32_t i = 0; i < rows; ++i) {
      if (i != rank && at(i, j) != 0) {
        for (std::int32_t c = j; c < columns; ++c) {
          at(i, c) ^= at(rank, c);
        }
      }
    }
    pivots.push_back(j);
  }
  return pivots;
}

std::int32_t RankOverGf2(const CodeMatrix& matrix) {
  CodeMatrix reduced = matrix;
  return static_cast<std::int32_t>(ReduceOverGf2(reduced).size());
}

void EncodeMessage(Code code, std::span<const std::uint8_t> message, std::span<std::uint8_t> word) {
  RMCODES_EXPECTS(HasMatrices(code) && word.size() == static_cast<std::size_t>(Positions(code)));
  std::vector<std::uint8_t> values = CoefficientsOf(code, message);
  // The truth vector of a polynomial: value[j] = sum of the coefficients of the monomials
  // within j, the Moebius transform over GF(2).
  MoebiusTransform(code.m, values);
  std::copy(values.begin(), values.end(), word.begin());
}

bool MessageOfWord(Code code, std::span<const std::uint8_t> word, std::span<std::uint8_t> message) {
  RMCODES_EXPECTS(HasMatrices(code) && word.size() == static_cast<std::size_t>(Positions(code)));
  const std::vector<std::uint32_t> monomials = MessageMonomials(code);
  RMCODES_EXPECTS(message.size() == monomials.size());
  std::vector<std::uint8_t> coefficients(word.begin(), word.end());
  for (const std::uint8_t bit : coefficients) {
    RMCODES_EXPECTS(bit <= 1);
  }
  // The transform is its own inverse: the truth vector back to the coefficients.
  MoebiusTransform(code.m, coefficients);
  for (std::uint32_t p = 0; p < coefficients.size(); ++p) {
    if (coefficients[p] != 0 && std::popcount(p) > code.r) {
      return false;
    }
  }
  for (std::size_t i = 0; i < monomials.size(); ++i) {
    message[i] = coefficients[monomials[i]];
  }
  return true;
}

std::vector<std::uint32_t> InformationPositions(Code code) {
  RMCODES_EXPECTS(HasMatrices(code));
  std::vector<std::uint32_t> positions;
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(Positions(code)); ++j) {
    if (std::popcount(j) >= code.m - code.r) {
      positions.push_back(j);
    }
  }
  return positions;
}

void EncodeSystematic(Code code, std::span<const std::uint8_t> information,
                      std::span<std::uint8_t> word) {
  RMCODES_EXPECTS(HasMatrices(code) && word.size() == static_cast<std::size_t>(Positions(code)));
  const std::vector<std::uint32_t> positions = InformationPositions(code);
  RMCODES_EXPECTS(information.size() == positions.size());
  const std::uint32_t all = static_cast<std::uint32_t>(Positions(code)) - 1;
  // Complemented, the information lies on the positions of weight at most r. There the
  // coefficient of a monomial S of degree <= r is the sum of the values at the subsets of S
  // (all of weight <= r), so the transform of the values (0 elsewhere), cut to degree <= r,
  // is the one codeword that takes them; transformed back and complemented, it is the word.
  std::vector<std::uint8_t> values(static_cast<std::size_t>(Positions(code)), 0);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    RMCODES_EXPECTS(information[i] <= 1);
    values[positions[i] ^ all] = information[i];
  }
  MoebiusTransform(code.m, values);
  for (std::uint32_t p = 0; p <= all; ++p) {
    if (std::popcount(p) > code.r) {
      values[p] = 0;
    }
  }
  MoebiusTransform(code.m, values);
  for (std::uint32_t j = 0; j <= all; ++j) {
    word[j] = values[j ^ all];
  }
}

}  // namespace rmcodes
