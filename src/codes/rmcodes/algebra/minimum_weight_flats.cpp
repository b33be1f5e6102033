// SPDX-License-Identifier: MIT
#include "rmcodes/algebra/minimum_weight_flats.h"

#include <algorithm>
#include <bit>

#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/base/contract.h"

namespace rmcodes {

// Lists the flats by choosing a set of leading bits, then filling the free bits of the directions,
// then running through the base points that are 0 at the leading bits. Because this form is unique
// to a flat, no record of flats already seen is needed. FlatWord goes the other way, from such a
// description to the set of points it covers.
std::uint64_t ForEachMinimumWeightFlat(Code code,
                                       const std::function<bool(const AffineFlat&)>& visit) {
  RMCODES_EXPECTS(HasMatrices(code));
  const int m = code.m;
  const int dimension = m - code.r;
  const std::uint32_t all = (std::uint32_t{1} << m) - 1;
  std::uint64_t visited = 0;
  // One object is reused for all visits, so a visitor that wants to keep a flat must copy it.
  AffineFlat flat;
  for (std::uint32_t pivots = 0; pivots <= all; ++pivots) {
    if (std::popcount(pivots) != dimension) {
      continue;
    }
    // Direction i leads with the i-th highest pivot bit; its free bits are the bits below
    // it that lead no direction.
    std::vector<std::uint32_t> leads;
    for (int b = m - 1; b >= 0; --b) {
      if ((pivots >> b) & 1u) {
        leads.push_back(std::uint32_t{1} << b);
      }
    }
    std::vector<std::vector<std::uint32_t>> free(leads.size());
    int freeBits = 0;
    for (std::size_t i = 0; i < leads.size(); ++i) {
      for (std::uint32_t bit = 1; bit < leads[i]; bit <<= 1) {
        // Skipping the other leading bits keeps the form reduced: for pivots 101 in binary, the
        // lead 100 may only add 010, and the lead 001 has nothing to add.
        if ((pivots & bit) == 0) {
          free[i].push_back(bit);
        }
      }
      freeBits += static_cast<int>(free[i].size());
    }
    const std::uint32_t others = all & ~pivots;
    flat.directions.assign(leads.size(), 0);
    // There are dimension * (m - dimension) free bits at most, 25 for m = 10, so the shift stays
    // within 64 bits.
    for (std::uint64_t choice = 0; choice < (std::uint64_t{1} << freeBits); ++choice) {
      int used = 0;
      for (std::size_t i = 0; i < leads.size(); ++i) {
        flat.directions[i] = leads[i];
        for (const std::uint32_t bit : free[i]) {
          // The counter runs on across the directions, giving each free bit its own bit of the
          // choice.
          if ((choice >> used++) & 1u) {
            flat.directions[i] |= bit;
          }
        }
      }
      // Every base point that is 0 at the leading bits, each subset of the others in turn.
      std::uint32_t base = 0;
      do {
        flat.base = base;
        ++visited;
        if (!visit(flat)) {
          return visited;
        }
        // Subtracting the mask and masking again steps to the next subset, and wraps to 0 after
        // the last: for others = 101 in binary, base goes 000, 001, 100, 101, 000.
        base = (base - others) & others;
      } while (base != 0);
    }
  }
  return visited;
}

void FlatWord(Code code, const AffineFlat& flat, std::span<std::uint8_t> word) {
  RMCODES_EXPECTS(HasMatrices(code) && word.size() == (std::size_t{1} << code.m));
  const int dimension = code.m - code.r;
  RMCODES_EXPECTS(flat.directions.size() == static_cast<std::size_t>(dimension) &&
                  flat.base < word.size());
  std::fill(word.begin(), word.end(), std::uint8_t{0});
  for (std::uint32_t combination = 0; combination < (std::uint32_t{1} << dimension);
       ++combination) {
    std::uint32_t point = flat.base;
    for (int i = 0; i < dimension; ++i) {
      if ((combination >> i) & 1u) {
        RMCODES_EXPECTS(flat.directions[static_cast<std::size_t>(i)] < word.size());
        // Addition in GF(2)^m is XOR, so independent directions give a different point for each
        // combination.
        point ^= flat.directions[static_cast<std::size_t>(i)];
      }
    }
    word[point] = 1;
  }
}

}  // namespace rmcodes
