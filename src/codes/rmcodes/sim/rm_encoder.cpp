// SPDX-License-Identifier: MIT
#include "rmcodes/sim/rm_encoder.h"

#include <algorithm>
#include <array>
#include <bit>

#include "rmcodes/words/packed_words.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/words/packed_moebius.h"

namespace rmcodes {

// Draws random messages and turns them into codewords, packed 64 positions to a machine word. The
// constructor marks the monomials of degree at most r in a mask; EncodePacked masks the
// generator's output with it, keeps the result as the message and transforms a copy. Encode
// unpacks that codeword to bytes, and Message reads back the coefficients of the latest draw.
RmEncoder::RmEncoder(Code code)
    : r_(code.r), m_(code.m), words_(packed::WordsFor(1 << (code.m & 15))) {
  // The initializers run before this check; their & 15 keeps the shift defined for an m refused
  // here.
  RMCODES_EXPECTS(IsCode(code) && code.m <= kMaxVariables);
  const int m = code.m;
  const int r = code.r;
  for (int p = 0; p < (1 << m); ++p) {
    // The set bits of p are its variables, so their number is the degree: RM(1,3) keeps p = 0, 1,
    // 2 and 4, mask 0x17.
    if (std::popcount(static_cast<unsigned>(p)) <= r) {
      degreeMask_[p / 64] |= std::uint64_t{1} << (p % 64);
    }
  }
}

void RmEncoder::EncodePacked(Xoshiro256StarStar& random, std::span<std::uint64_t> codeword) {
  RMCODES_EXPECTS(codeword.size() == static_cast<std::size_t>(words_));
  // The generator's state and the words in local copies, which no store can alias: the draws
  // stay in registers.
  Xoshiro256StarStar local = random;
  std::array<std::uint64_t, kWords> word;
  for (int w = 0; w < words_; ++w) {
    // A machine word without a monomial of degree <= r draws nothing.
    word[w] = degreeMask_[w] != 0 ? local.Next() & degreeMask_[w] : 0;
    message_[w] = word[w];
  }
  // Without this write-back the next call would draw the same message again.
  random = local;
  if (r_ <= 1) {
    packed::AffineTruthVectorPacked(m_, (word[0] & 1) != 0,
                                    packed::LinearPartPacked(m_, word.data()), word.data());
  } else {
    packed::MoebiusTransformPacked(m_, word.data());
  }
  for (int w = 0; w < words_; ++w) {
    codeword[w] = word[w];
  }
}

void RmEncoder::Encode(Xoshiro256StarStar& random, std::span<std::uint8_t> codeword) {
  RMCODES_EXPECTS(codeword.size() == (std::size_t{1} << m_));
  std::array<std::uint64_t, kWords> word;
  EncodePacked(random, std::span(word.data(), words_));
  packed::UnpackPositions(std::span(word.data(), words_), codeword);
}

void RmEncoder::Message(std::span<std::uint8_t> coefficients) const {
  RMCODES_EXPECTS(coefficients.size() == (std::size_t{1} << m_));
  for (int p = 0; p < (1 << m_); ++p) {
    coefficients[p] = static_cast<std::uint8_t>((message_[p >> 6] >> (p & 63)) & 1);
  }
}

}  // namespace rmcodes
