#include "sim/rm_encoder.h"

#include <array>
#include <bit>
#include <cstring>

#include "codes/contract.h"

namespace rmcodes {

namespace {

// The eight positions of every byte value, one 0 or 1 to a byte, lowest bit first.
using ByteSpread = std::array<std::array<std::uint8_t, 8>, 256>;
constexpr ByteSpread MakeByteSpread() {
  ByteSpread spread{};
  for (int value = 0; value < 256; ++value) {
    for (int bit = 0; bit < 8; ++bit) {
      spread[value][bit] = static_cast<std::uint8_t>((value >> bit) & 1);
    }
  }
  return spread;
}
constexpr ByteSpread kByteSpread = MakeByteSpread();

}  // namespace

RmEncoder::RmEncoder(int r, int m) : m_(m), words_(m >= 6 ? 1 << (m - 6) : 1) {
  RMCODES_EXPECTS(0 <= r && r <= m && m <= kMaxVariables);
  for (int p = 0; p < (1 << m); ++p) {
    if (std::popcount(static_cast<unsigned>(p)) <= r) {
      degreeMask_[p / 64] |= std::uint64_t{1} << (p % 64);
    }
  }
}

void RmEncoder::Encode(Xoshiro256StarStar& random, std::uint8_t* codeword) {
  std::array<std::uint64_t, kWords> word{};
  for (int w = 0; w < words_; ++w) {
    message_[w] = random.Next() & degreeMask_[w];
    word[w] = message_[w];
  }
  // Within a machine word: for each of the six low position bits, the positions with the bit
  // set take in the partner with it clear.
  static constexpr std::uint64_t kClear[6] = {0x5555555555555555ULL, 0x3333333333333333ULL,
                                              0x0f0f0f0f0f0f0f0fULL, 0x00ff00ff00ff00ffULL,
                                              0x0000ffff0000ffffULL, 0x00000000ffffffffULL};
  const int inWord = m_ < 6 ? m_ : 6;
  for (int w = 0; w < words_; ++w) {
    std::uint64_t x = word[w];
    for (int bit = 0; bit < inWord; ++bit) {
      x ^= (x & kClear[bit]) << (1 << bit);
    }
    word[w] = x;
  }
  // Across machine words, for the position bits above the sixth.
  for (int stride = 1; stride < words_; stride <<= 1) {
    for (int w = 0; w < words_; ++w) {
      if ((w & stride) != 0) {
        word[w] ^= word[w ^ stride];
      }
    }
  }
  const int positions = 1 << m_;
  if (positions < 8) {
    for (int j = 0; j < positions; ++j) {
      codeword[j] = static_cast<std::uint8_t>((word[0] >> j) & 1);
    }
    return;
  }
  for (int j = 0; j < positions; j += 8) {
    std::memcpy(codeword + j, kByteSpread[(word[j >> 6] >> (j & 63)) & 0xff].data(), 8);
  }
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
