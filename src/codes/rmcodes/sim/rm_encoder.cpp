// SPDX-License-Identifier: MIT
#include "rmcodes/sim/rm_encoder.h"

#include <algorithm>
#include <array>
#include <bit>

#include "rmcodes/words/bit_packing.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/words/packed_moebius.h"

namespace rmcodes {

RmEncoder::RmEncoder(int r, int m) : r_(r), m_(m), words_(m >= 6 ? 1 << (m - 6) : 1) {
  RMCODES_EXPECTS(0 <= r && r <= m && m <= kMaxVariables);
  for (int p = 0; p < (1 << m); ++p) {
    if (std::popcount(static_cast<unsigned>(p)) <= r) {
      degreeMask_[p / 64] |= std::uint64_t{1} << (p % 64);
    }
  }
}

void RmEncoder::EncodePacked(Xoshiro256StarStar& random, std::uint64_t* codeword) {
  // The generator's state and the words in local copies, which no store can alias: the draws
  // stay in registers.
  Xoshiro256StarStar local = random;
  std::array<std::uint64_t, kWords> word;
  for (int w = 0; w < words_; ++w) {
    // A machine word without a monomial of degree <= r draws nothing.
    word[w] = degreeMask_[w] != 0 ? local.Next() & degreeMask_[w] : 0;
    message_[w] = word[w];
  }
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

void RmEncoder::Encode(Xoshiro256StarStar& random, std::uint8_t* codeword) {
  std::array<std::uint64_t, kWords> word;
  EncodePacked(random, word.data());
  packed::UnpackPositions(word.data(), 1 << m_, codeword);
}

void RmEncoder::Message(std::uint8_t* coefficients) const {
  for (int p = 0; p < (1 << m_); ++p) {
    coefficients[p] = static_cast<std::uint8_t>((message_[p >> 6] >> (p & 63)) & 1);
  }
}

void MoebiusTransform(int m, std::uint8_t* bits) {
  RMCODES_EXPECTS(0 <= m && m <= RmEncoder::kMaxVariables);
  for (int h = 1; h < (1 << m); h <<= 1) {
    for (int j = 0; j < (1 << m); ++j) {
      if ((j & h) != 0) {
        bits[j] ^= bits[j ^ h];
      }
    }
  }
}

}  // namespace rmcodes
