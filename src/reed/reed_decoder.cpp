#include "reed/reed_decoder.h"

#include "codes/contract.h"
#include "codes/packed_bits.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rmcodes {

namespace {

using packed::kLowHalves;
constexpr std::uint64_t kByteOnes = 0x0101010101010101;

// Eight entries of 0 or 1, one byte each, as eight bits: byte k lands on bit 56 + k of the
// product and nothing else reaches bits 56..63.
std::uint64_t PackEight(const std::uint8_t* bytes) {
  std::uint64_t eight = 0;
  std::memcpy(&eight, bytes, sizeof eight);
  return ((eight & kByteOnes) * 0x0102040810204080) >> 56;
}

// The other way: byte k of the result is bit k of the eight.
std::uint64_t UnpackEight(std::uint64_t eight) {
  // Every byte a copy of the eight, then byte k keeps its bit k; adding 0x7F to a byte that is
  // 0 or a power of two sets its top bit exactly when it is not 0, with no carry between bytes.
  const std::uint64_t kept = ((eight & 0xFF) * kByteOnes) & 0x8040201008040201;
  return ((kept + 0x7F7F7F7F7F7F7F7F) >> 7) & kByteOnes;
}

// Whole machine words of entries, 32 bytes at a time in vectors of the compiler's own (GCC and
// Clang), which it lowers to the target's shifts and byte shuffles: on x86-64 built twice, for
// AVX2 and for the baseline, the copy for the processor at hand chosen when the program starts.
#if defined(__x86_64__) && defined(__GNUC__)
#define RMCODES_PACKING_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define RMCODES_PACKING_CLONES
#endif
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));
using Quads = std::uint64_t __attribute__((vector_size(32)));
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));

// Within each eight bytes of entries, the bits gathered into the lowest byte: three shifted
// ors move the bits of 1, 2 and 4 bytes up down beside it.
[[gnu::always_inline]] inline void GatherEights(Quads& eights) {
  eights &= kByteOnes;
  eights |= eights >> 7;
  eights |= eights >> 14;
  eights |= eights >> 28;
}

// Bit k of packed[w] is entry 64 w + k.
RMCODES_PACKING_CLONES
void PackWords(const std::uint8_t* entries, int words, std::uint64_t* packed) {
  for (int w = 0; w < words; ++w) {
    Quads low;
    Quads high;
    std::memcpy(&low, entries + 64 * w, sizeof low);
    std::memcpy(&high, entries + 64 * w + 32, sizeof high);
    GatherEights(low);
    GatherEights(high);
    const Bytes8 bits =
        __builtin_shufflevector(reinterpret_cast<Bytes32>(low), reinterpret_cast<Bytes32>(high), 0,
                                8, 16, 24, 32, 40, 48, 56);
    std::memcpy(&packed[w], &bits, sizeof bits);
  }
}

// decoded = received with the entries whose bit of errors is set inverted: byte k of every
// eight takes the eight's byte of errors, and keeps its bit k.
RMCODES_PACKING_CLONES
void UnpackWords(const std::uint64_t* errors, int words, const std::uint8_t* received,
                 std::uint8_t* decoded) {
  constexpr Bytes32 kBitOfByte = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128,
                                  1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  for (int w = 0; w < words; ++w) {
    // The eight bytes of errors in each half of the vector, where a byte shuffle reaches.
    const Bytes32 copies = reinterpret_cast<Bytes32>(Quads{errors[w], 0, errors[w], 0});
    const Bytes32 spread[2] = {
        __builtin_shufflevector(copies, copies, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 18,
                                18, 18, 18, 18, 18, 18, 18, 19, 19, 19, 19, 19, 19, 19, 19),
        __builtin_shufflevector(copies, copies, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 22,
                                22, 22, 22, 22, 22, 22, 22, 23, 23, 23, 23, 23, 23, 23, 23)};
    for (int half = 0; half < 2; ++half) {
      Bytes32 entries;
      std::memcpy(&entries, received + 64 * w + 32 * half, sizeof entries);
      entries ^= reinterpret_cast<Bytes32>((spread[half] & kBitOfByte) == kBitOfByte) & 1;
      std::memcpy(decoded + 64 * w + 32 * half, &entries, sizeof entries);
    }
  }
}

int WordCount(int m) {
  return m >= 6 ? 1 << (m - 6) : 1;
}

// The bits of one machine word that are positions of a word of 2^m.
std::uint64_t PositionMask(int m) {
  return m >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1 << m)) - 1;
}

// The voting is inlined whole into one function per instruction set: the folds and popcounts
// are all its cost, and on x86-64 a copy built for the POPCNT instruction is chosen at run
// time where the processor has it.
#define RMCODES_INLINE [[gnu::always_inline]] inline
#if defined(__x86_64__) && defined(__GNUC__)
#define RMCODES_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define RMCODES_POPCOUNT_CLONES
#endif

// The word index w with a 0 put in at bit b: the first of the pair of words that differ in b.
RMCODES_INLINE int WithZeroBit(int w, int b) {
  const int below = (1 << b) - 1;
  return ((w & ~below) << 1) | (w & below);
}

// Folding along variable v adds the half of the array where v is 1 to the half where it is
// 0. Variables are taken in increasing order, that is from the highest position bit down, so
// a fold need only keep the bits below its own in place: the later folds of its monomials are
// along lower bits, and the numbering of the classes does not matter to their count.
template <int Words>
RMCODES_INLINE void Fold(const std::uint64_t* from, int bit, std::uint64_t* to) {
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
RMCODES_INLINE int OddClassesAcrossWords(const std::uint64_t* from, int wordBit) {
  int odd = 0;
  for (int w = 0; w < Words / 2; ++w) {
    const int zero = WithZeroBit(w, wordBit);
    odd += std::popcount(from[zero] ^ from[zero + (1 << wordBit)]);
  }
  return odd;
}

// The same for a fold along a bit inside the words.
template <int Words>
RMCODES_INLINE int OddClassesWithinWords(const std::uint64_t* from, int bit) {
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
  RMCODES_INLINE void Vote(unsigned monomial, int oddClasses) {
    tied |= 2 * oddClasses == classes;
    decided[monomial >> 6] |= std::uint64_t{2 * oddClasses > classes} << (monomial & 63);
  }

  // Votes on the monomials that extend the variables chosen so far by `remaining` more, taken
  // from variable `from` onwards (bit m - i of a position is variable vi). folded: the
  // residual folded along the chosen ones, one class parity per bit, in Words machine words.
  template <int Words>
  RMCODES_INLINE void InWords(const std::uint64_t* folded, int remaining, int from,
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
  RMCODES_INLINE void LastVariable(const std::uint64_t* folded, int from, unsigned monomial) {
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
  RMCODES_INLINE void InWord(int remaining, std::uint64_t word, std::uint64_t mask, int from,
                             unsigned monomial) {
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
  RMCODES_INLINE void InWord(std::uint64_t word, std::uint64_t mask, int from, unsigned monomial) {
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

}  // namespace

RMCODES_POPCOUNT_CLONES
bool ReedDecoder::VoteDegree() {
  DegreeVotes votes{m_, 1 << (m_ - degree_), decided_.data()};
  switch (WordCount(m_)) {
    case 16:
      votes.InWords<16>(residual_.data(), degree_, 1, 0);
      break;
    case 8:
      votes.InWords<8>(residual_.data(), degree_, 1, 0);
      break;
    case 4:
      votes.InWords<4>(residual_.data(), degree_, 1, 0);
      break;
    case 2:
      votes.InWords<2>(residual_.data(), degree_, 1, 0);
      break;
    default:
      votes.InWord(degree_, residual_[0], PositionMask(m_), 1, 0);
      break;
  }
  return !votes.tied;
}

bool ReedDecoder::Decode(int m, int r, const std::uint8_t* received) {
  RMCODES_EXPECTS(m >= 0 && m <= kMaxVariables && received != nullptr);
  m_ = m;
  const int positions = 1 << m;
  const int words = WordCount(m);
  residual_.fill(0);
  if (m >= 6) {
    PackWords(received, words, residual_.data());
  } else if (m >= 3) {
    for (int w = 0; w < words; ++w) {
      std::uint64_t bits = 0;
      for (int k = 0; k < 64 && 64 * w + k < positions; k += 8) {
        bits |= PackEight(received + 64 * w + k) << k;
      }
      residual_[w] = bits;
    }
  } else {
    for (int p = 0; p < positions; ++p) {
      residual_[0] |= std::uint64_t{received[p] & 1u} << p;
    }
  }
  // A degree above m has no monomials.
  for (degree_ = std::min(r, m_); degree_ >= 1; --degree_) {
    // Subtracting a decided monomial changes no other vote of its degree: its sum over a class
    // of another monomial of that degree is even (the class runs freely over the other
    // monomial's variables, of which it holds fewer than all). So the whole degree is voted on
    // one residual, and the decided monomials are subtracted together afterwards; a tie
    // anywhere in the degree is a tie whatever the order of the votes.
    decided_.fill(0);
    if (!VoteDegree()) {
      return false;
    }
    SubtractDecided();
  }
  int ones = 0;
  for (int i = 0; i < words; ++i) {
    ones += std::popcount(residual_[i] & PositionMask(m));
  }
  if (2 * ones == positions) {
    return false;
  }
  // What is left is the constant term plus the errors: a position is in error where the
  // residual differs from the constant.
  const std::uint64_t constant = 2 * ones > positions ? ~std::uint64_t{0} : 0;
  if (m >= 6) {
    Packed errors;
    for (int w = 0; w < words; ++w) {
      errors[w] = residual_[w] ^ constant;
    }
    UnpackWords(errors.data(), words, received, decoded_.data());
  } else if (m >= 3) {
    for (int w = 0; w < words; ++w) {
      const std::uint64_t errors = residual_[w] ^ constant;
      for (int k = 0; k < 64 && 64 * w + k < positions; k += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, received + 64 * w + k, sizeof eight);
        eight ^= UnpackEight(errors >> k);
        std::memcpy(decoded_.data() + 64 * w + k, &eight, sizeof eight);
      }
    }
  } else {
    for (int p = 0; p < positions; ++p) {
      decoded_[p] = received[p] ^ (((residual_[0] ^ constant) >> p) & 1);
    }
  }
  return true;
}

void ReedDecoder::SubtractDecided() {
  // The sum of the decided monomials is their Moebius transform: position p gets the sum of
  // the coefficients of the monomials whose variables p all sets.
  const int words = WordCount(m_);
  for (int bit = 0; bit < std::min(m_, 6); ++bit) {
    const int shift = 1 << bit;
    for (int w = 0; w < kWords; ++w) {
      decided_[w] ^= (decided_[w] & kLowHalves[bit]) << shift;
    }
  }
  for (int step = 1; step < words; step *= 2) {
    for (int w = 0; w < kWords; ++w) {
      // Words beyond the used ones hold 0 and stay so.
      decided_[w] ^= (w & step) != 0 ? decided_[w ^ step] : 0;
    }
  }
  for (int w = 0; w < kWords; ++w) {
    residual_[w] ^= decided_[w];
  }
}

}  // namespace rmcodes
