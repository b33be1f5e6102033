// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace rmcodes::packed {

// The Moebius transform over GF(2) of a word of 2^m bits held 64 to a machine word, m <= 10,
// in place: position p gets the sum of the bits at the positions whose set bits are all within
// p's. It takes the coefficients of a polynomial (bit p that of the monomial of p's variables)
// to its truth vector, and back.
void MoebiusTransformPacked(int m, std::uint64_t* words);

// True when the word of 2^m bits held 64 to a machine word, m <= 10, is a codeword of RM(r,m):
// its polynomial, one Moebius transform away, has no monomial of degree above r. The word is
// left as it is.
bool InReedMullerCodePacked(int m, int r, const std::uint64_t* word);

// The same for a polynomial of degree at most 1, at a fraction of the cost: the truth vector of
// the affine function `constant` + the variables of `linear` (named like a monomial by the set
// bits of a position), written to the ceil(2^m / 64) machine words of words, the bits past 2^m 0.
void AffineTruthVectorPacked(int m, bool constant, unsigned linear, std::uint64_t* words);

// The linear part of a polynomial given by its coefficients as bits (the monomials of one
// variable, at the positions 2^i): the monomial-named set of the variables whose coefficient
// is 1.
unsigned LinearPartPacked(int m, const std::uint64_t* coefficients);

}  // namespace rmcodes::packed
