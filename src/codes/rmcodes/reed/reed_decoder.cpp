// SPDX-License-Identifier: MIT
#include "rmcodes/reed/reed_decoder.h"

#include "rmcodes/base/clones.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/base/variables_dispatch.h"
#include "rmcodes/words/packed_moebius.h"
#include "rmcodes/words/packed_translate.h"
#include "rmcodes/words/packed_words.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rmcodes {

namespace {

using packed::kLowHalves;

using packed::WordsOfVariables;

// The bits of the last machine word that are positions of a word of 2^m.
std::uint64_t PositionMask(int m) {
  return packed::LastWordMask(1 << m);
}

// The voting is inlined whole into one function per instruction set (RMCODES_POPCNT_CLONES):
// the folds and popcounts are all its cost.

// The word index w with a 0 put in at bit b: the first of the pair of words that differ in b.
RMCODES_ALWAYS_INLINE inline int WithZeroBit(int w, int b) {
  const int below = (1 << b) - 1;
  return ((w & ~below) << 1) | (w & below);
}

// Folding along variable v adds the half of the array where v is 1 to the half where it is
// 0. Variables are taken in increasing order, that is from the highest position bit down, so
// a fold need only keep the bits below its own in place: the later folds of its monomials are
// along lower bits, and the numbering of the classes does not matter to their count.
template <int Words>
RMCODES_ALWAYS_INLINE inline void Fold(const std::uint64_t* from, int bit, std::uint64_t* to) {
  constexpr int kHalf = Words / 2;
  if (bit >= 6) {
    // Along a bit of the word index: word pairs are added, and the bit leaves the index.
    const int wordBit = bit - 6;
    for (int w = 0; w < kHalf; ++w) {
      const int zero = WithZeroBit(w, wordBit);
      to[w] = from[zero] ^ from[zero + (1 << wordBit)];
    }
    return;
  }
  // Along a bit inside the words: the parity lands on the position whose bit is 0, and the
  // upper half of the array moves into the positions so freed (the top bit of the word index
  // takes this bit's place).
  const int shift = 1 << bit;
  for (int w = 0; w < kHalf; ++w) {
    const std::uint64_t low = (from[w] ^ (from[w] >> shift)) & kLowHalves[bit];
    const std::uint64_t high = (from[w + kHalf] ^ (from[w + kHalf] >> shift)) & kLowHalves[bit];
    to[w] = low | (high << shift);
  }
}

// How many class parities would be odd after a fold along a bit of the word index.
template <int Words>
RMCODES_ALWAYS_INLINE inline int OddClassesAcrossWords(const std::uint64_t* from, int wordBit) {
  int odd = 0;
  for (int w = 0; w < Words / 2; ++w) {
    const int zero = WithZeroBit(w, wordBit);
    odd += std::popcount(from[zero] ^ from[zero + (1 << wordBit)]);
  }
  return odd;
}

// The same for a fold along a bit inside the words.
template <int Words>
RMCODES_ALWAYS_INLINE inline int OddClassesWithinWords(const std::uint64_t* from, int bit) {
  int odd = 0;
  for (int w = 0; w < Words; ++w) {
    odd += std::popcount((from[w] ^ (from[w] >> (1 << bit))) & kLowHalves[bit]);
  }
  return odd;
}

// The votes of one degree. The check sums of a monomial are the parities of its classes,
// found by folding the residual along the monomial's variables; monomials with a common prefix
// share its folds, by a walk over the subsets of the variables in increasing order.
struct DegreeVotes {
  int m;
  int classes;  // of each monomial of the degree
  std::uint64_t* decided;
  bool tied = false;

  // Each class casts 2^degree equal votes, so counting classes decides the same way.
  RMCODES_ALWAYS_INLINE inline void Vote(unsigned monomial, int oddClasses) {
    tied |= 2 * oddClasses == classes;
    decided[monomial >> 6] |= std::uint64_t{2 * oddClasses > classes} << (monomial & 63);
  }

  // Votes on the monomials that extend the variables chosen so far by `remaining` more, taken
  // from variable `from` onwards (bit m - i of a position is variable vi). folded: the
  // residual folded along the chosen ones, one class parity per bit, in Words machine words.
  template <int Words>
  RMCODES_ALWAYS_INLINE inline void InWords(const std::uint64_t* folded, int remaining, int from,
                                            unsigned monomial) {
    const int last = m - remaining + 1;
    if (remaining == 1) {
      LastVariable<Words>(folded, from, monomial);
      return;
    }
    for (int i = from; i <= last; ++i) {
      std::array<std::uint64_t, Words / 2> next;
      Fold<Words>(folded, m - i, next.data());
      if constexpr (Words == 2) {
        InWord(remaining - 1, next[0], ~std::uint64_t{0}, i + 1, monomial | (1u << (m - i)));
      } else {
        InWords<Words / 2>(next.data(), remaining - 1, i + 1, monomial | (1u << (m - i)));
      }
    }
  }

  // The last variable of each monomial: its fold is only counted, never stored. It runs over
  // every bit below the lowest one chosen; all bits the array can hold are counted and those
  // out of range masked off, which costs less than a loop of varying length.
  template <int Words>
  RMCODES_ALWAYS_INLINE inline void LastVariable(const std::uint64_t* folded, int from,
                                                 unsigned monomial) {
    const int top = m - from;  // the highest bit left
    // Bits of the word index are left only while no bit inside the words has been folded,
    // and then they are the low bits of the index, in place.
    for (int wordBit = 0; (2 << wordBit) <= Words; ++wordBit) {
      if (wordBit + 6 <= top) {
        Vote(monomial | (1u << (wordBit + 6)), OddClassesAcrossWords<Words>(folded, wordBit));
      }
    }
    std::uint64_t ones = 0;
    bool tie = false;
    for (int bit = 0; bit < 6; ++bit) {
      const int odd = OddClassesWithinWords<Words>(folded, bit);
      const bool counted = bit <= top;
      tie |= counted && 2 * odd == classes;
      ones |= std::uint64_t{counted && 2 * odd > classes} << ((monomial | (1u << bit)) & 63);
    }
    tied |= tie;
    decided[monomial >> 6] |= ones;
  }

  // The same once the class parities fit in one machine word: the bits of word in mask. Only
  // bits inside the word are left to fold, so at most six variables.
  RMCODES_ALWAYS_INLINE inline void InWord(int remaining, std::uint64_t word, std::uint64_t mask,
                                           int from, unsigned monomial) {
    switch (remaining) {
      case 1:
        return InWord<1>(word, mask, from, monomial);
      case 2:
        return InWord<2>(word, mask, from, monomial);
      case 3:
        return InWord<3>(word, mask, from, monomial);
      case 4:
        return InWord<4>(word, mask, from, monomial);
      case 5:
        return InWord<5>(word, mask, from, monomial);
      default:
        return InWord<6>(word, mask, from, monomial);
    }
  }

  template <int Remaining>
  RMCODES_ALWAYS_INLINE inline void InWord(std::uint64_t word, std::uint64_t mask, int from,
                                           unsigned monomial) {
    // Inside one word the parities stay in place, and the mask keeps the meaningful ones.
    if constexpr (Remaining > 1) {
      for (int i = from; i <= m - Remaining + 1; ++i) {
        const int bit = m - i;
        InWord<Remaining - 1>(word ^ (word >> (1 << bit)), mask & kLowHalves[bit], i + 1,
                              monomial | (1u << bit));
      }
    } else {
      // The last variable runs over every bit below the lowest one chosen: all six are counted
      // and those out of range masked off, which costs less than a loop of varying length.
      // The monomials voted here differ in one bit below 64, so their coefficients share a
      // word.
      const int below = m - from + 1;
      std::uint64_t ones = 0;
      bool tie = false;
      for (int bit = 0; bit < 6; ++bit) {
        const int odd = std::popcount((word ^ (word >> (1 << bit))) & mask & kLowHalves[bit]);
        const bool counted = bit < below;
        tie |= counted && 2 * odd == classes;
        ones |= std::uint64_t{counted && 2 * odd > classes} << ((monomial | (1u << bit)) & 63);
      }
      tied |= tie;
      decided[monomial >> 6] |= ones;
    }
  }
};

// The set bits of `count` machine words. Built twice for the popcounts, here rather than in the
// decoder's entry point: a function called from other files cannot be, with every compiler.
RMCODES_POPCNT_CLONES
int CountOnes(const std::uint64_t* words, int count) {
  int ones = 0;
  for (int i = 0; i < count; ++i) {
    ones += std::popcount(words[i]);
  }
  return ones;
}

// Votes on every monomial of `degree`, on the residual as it stands; sets their bits in
// decided, and returns false when a vote tied. A free function of this file: a member built
// as run-time clones would be exported whatever its visibility says.
RMCODES_POPCNT_CLONES
bool VoteDegree(int m, int degree, const std::uint64_t* residual, std::uint64_t* decided) {
  DegreeVotes votes{m, 1 << (m - degree), decided};
  // Above six variables the word is 2^(m - 6) whole machine words; up to six, one.
  DispatchVariables<7, ReedDecoder::kMaxVariables>(
      m,
      [&]<int M>()
          RMCODES_ALWAYS_INLINE { votes.InWords<WordsOfVariables(M)>(residual, degree, 1, 0); },
      [&]() RMCODES_ALWAYS_INLINE { votes.InWord(degree, residual[0], PositionMask(m), 1, 0); });
  return !votes.tied;
}

}  // namespace

bool ReedDecoder::DecodePacked(Code code, std::span<const std::uint64_t> received) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= kMaxVariables);
  RMCODES_EXPECTS(received.size() == static_cast<std::size_t>(WordsOfVariables(code.m)));
  return DecodeChecked(code, received.data());
}

bool ReedDecoder::DecodeChecked(Code code, const std::uint64_t* received) {
  const int m = code.m;
  m_ = m;
  const int positions = 1 << m;
  const int words = WordsOfVariables(m);
  residual_.fill(0);
  std::copy(received, received + words, residual_.begin());
  residual_[words - 1] &= PositionMask(m);
  // A degree above m has no monomials.
  for (degree_ = code.r; degree_ >= 1; --degree_) {
    // Subtracting a decided monomial changes no other vote of its degree: its sum over a class
    // of another monomial of that degree is even (the class runs freely over the other
    // monomial's variables, of which it holds fewer than all). So the whole degree is voted on
    // one residual, and the decided monomials are subtracted together afterwards; a tie
    // anywhere in the degree is a tie whatever the order of the votes.
    decided_.fill(0);
    if (!VoteDegree(m, degree_, residual_.data(), decided_.data())) {
      return false;
    }
    SubtractDecided();
  }
  const int ones = CountOnes(residual_.data(), words);
  if (2 * ones == positions) {
    return false;
  }
  // What is left is the constant term plus the errors: a position is in error where the
  // residual differs from the constant, and the decoded word is the received one without them.
  const std::uint64_t constant = 2 * ones > positions ? ~std::uint64_t{0} : 0;
  for (int w = 0; w < words; ++w) {
    decodedPacked_[w] = received[w] ^ residual_[w] ^ constant;
  }
  decodedPacked_[words - 1] &= PositionMask(m);
  return true;
}

bool ReedDecoder::Decode(Code code, std::span<const std::uint8_t> received) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= kMaxVariables);
  const int m = code.m;
  RMCODES_EXPECTS(received.size() == (std::size_t{1} << m) && packed::AreBits(received));
  Packed packed;
  packed::PackPositions(received, std::span(packed.data(), packed::WordsOfVariables(m)));
  if (!DecodeChecked(code, packed.data())) {
    return false;
  }
  packed::UnpackPositions(DecodedPacked(), std::span(decoded_.data(), std::size_t{1} << m));
  return true;
}

void ReedDecoder::SubtractDecided() {
  // The sum of the decided monomials is their Moebius transform: position p gets the sum of
  // the coefficients of the monomials whose variables p all sets.
  if (degree_ == 1) {
    packed::AffineTruthVectorPacked(m_, false, packed::LinearPartPacked(m_, decided_.data()),
                                    decided_.data());
  } else {
    packed::MoebiusTransformPacked(m_, decided_.data());
  }
  for (int w = 0; w < WordsOfVariables(m_); ++w) {
    residual_[w] ^= decided_[w];
  }
}

}  // namespace rmcodes
