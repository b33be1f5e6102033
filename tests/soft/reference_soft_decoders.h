// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "rmcodes/params/code.h"

namespace rmcodes::reference {

// The (u | u + v) recursion as first written: vectors in, vectors out, the sum of a repetition
// leaf by the recursion itself.
std::vector<std::uint8_t> RecursiveDecode(Code code, const std::vector<double>& llr);

// Every codeword of RM(r,m), by the sums of its monomials; k <= 20.
std::vector<std::vector<std::uint8_t>> AllCodewords(Code code);

// The codeword of largest correlation with llr among all of them; nullopt when two reach it.
std::optional<std::vector<std::uint8_t>> BruteForceMl(
    const std::vector<std::vector<std::uint8_t>>& codewords, const std::vector<double>& llr);

// Maximum likelihood by the cosets of RM(1,m) taken one after the other, each leader's signs
// applied to the LLRs afresh and one Walsh-Hadamard transform scoring its coset: the sums are
// those of the fast decoder, so the two tie alike. nullopt when two codewords reach the largest
// correlation.
std::optional<std::vector<std::uint8_t>> CosetSearchMl(Code code, const std::vector<double>& llr);

// True when the word's polynomial (its Moebius transform) has degree at most r.
bool IsCodeword(Code code, const std::vector<std::uint8_t>& word);

}  // namespace rmcodes::reference
