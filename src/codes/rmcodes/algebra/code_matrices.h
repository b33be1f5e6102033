// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// The matrices of RM(r,m), m <= 10, and encoding, under one convention that every part of the
// codes' algebra (and rmcodes-lab's matrix, encode and weights) follows:
//
//  - a row is a monomial, the rows in the order the tool writes the terms of a polynomial:
//    degree by degree, and within a degree by the highest variable, then the next highest
//    (1, v1, ..., vm, v1v2, v1v3, v2v3, v1v4, ...). A monomial is named by a position, as in
//    MonomialTerm: bit m - i is set for vi.
//  - a column is a position in the tool's order: position j gives vi the value of bit m - i of
//    j, so v1 is the most significant bit.
//  - a message is the list of the coefficients of the rows' monomials, in the rows' order; the
//    codeword of a message is its polynomial's truth vector, message times the generator matrix.
//
// Row i of the generator matrix is the truth vector of monomial i: entry j is 1 when every
// variable of the monomial is 1 at j, that is when (j & monomial) == monomial.

inline constexpr std::int32_t kMatrixMaxVariables = 10;

// True when IsCode(code) and code.m <= kMatrixMaxVariables.
RMCODES_API bool HasMatrices(Code code);

// The monomials of degree at most r in the rows' order above, k of them. Expects
// HasMatrices(code).
RMCODES_API std::vector<std::uint32_t> MessageMonomials(Code code);

// A matrix of bits with its rows named by monomials: entry (i, j) is bits[i * columns + j].
struct RMCODES_API CodeMatrix {
  std::vector<std::uint32_t> monomials;
  std::int32_t columns = 0;
  std::vector<std::uint8_t> bits;

  std::int32_t Rows() const { return static_cast<std::int32_t>(monomials.size()); }
  std::span<const std::uint8_t> Row(std::int32_t i) const {
    return std::span<const std::uint8_t>(bits).subspan(
        static_cast<std::size_t>(i) * static_cast<std::size_t>(columns),
        static_cast<std::size_t>(columns));
  }
};

// The generator matrix of RM(r,m): k rows, n columns. Expects HasMatrices(code).
RMCODES_API CodeMatrix GeneratorMatrix(Code code);

// The dual of RM(r,m) is RM(m - r - 1, m): a polynomial of degree a and one of degree b with
// a + b < m multiply to a polynomial of degree below m, whose truth vector has even weight.
// Expects IsCode(code) and r < m (the dual of RM(m,m) is the zero word alone).
RMCODES_API Code DualCode(Code code);

// The parity-check matrix of RM(r,m): the generator matrix of its dual, n - k rows (none for
// RM(m,m)), so that G H^T = 0. Expects HasMatrices(code).
RMCODES_API CodeMatrix ParityCheckMatrix(Code code);

// Gaussian elimination over GF(2) to reduced echelon form, in place: the independent rows come
// first (their monomials moved with them), each with a 1 in its pivot column and every other
// row 0 there; returns the pivot columns, one per independent row. The other rows end 0.
RMCODES_API std::vector<std::int32_t> ReduceOverGf2(CodeMatrix& matrix);

// The rank over GF(2) of a matrix: its number of pivots.
RMCODES_API std::int32_t RankOverGf2(const CodeMatrix& matrix);

// The codeword of a message: expects HasMatrices(code), k message bits and n word entries,
// each 0 or 1.
RMCODES_API void EncodeMessage(Code code, std::span<const std::uint8_t> message,
                               std::span<std::uint8_t> word);

// The message of a word: false, and message untouched, when the word is no codeword (its
// polynomial has a term of degree above r). Expects HasMatrices(code), n word entries, each 0
// or 1, and room for k message bits.
RMCODES_API bool MessageOfWord(Code code, std::span<const std::uint8_t> word,
                               std::span<std::uint8_t> message);

// An information set of RM(r,m): the k positions whose binary weight is at least m - r, in
// increasing order. The positions of weight at most r are one, as the monomials' truth vectors
// restricted to them form the zeta matrix of the subsets of at most r elements, which is
// triangular with ones on its diagonal; complementing every variable (j to j ^ (n - 1))
// preserves the code and takes them to these. Expects HasMatrices(code).
RMCODES_API std::vector<std::uint32_t> InformationPositions(Code code);

// The codeword that carries the k bits of `information` at InformationPositions(code), in
// their order. Expects HasMatrices(code), k information bits and n word entries, each 0 or 1.
RMCODES_API void EncodeSystematic(Code code, std::span<const std::uint8_t> information,
                                  std::span<std::uint8_t> word);

}  // namespace rmcodes
