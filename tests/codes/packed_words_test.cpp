// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "codewords.h"
#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/words/packed_moebius.h"
#include "rmcodes/words/packed_words.h"

namespace rmcodes {
namespace {

std::vector<std::uint64_t> PackedByDefinition(const std::vector<std::uint8_t>& bits) {
  std::vector<std::uint64_t> words((bits.size() + 63) / 64, 0);
  for (std::size_t j = 0; j < bits.size(); ++j) {
    words[j / 64] |= std::uint64_t{bits[j]} << (j % 64);
  }
  return words;
}

// Every length from 1 to 1024, so that each tail (whole bytes, lone bits) is met.
TEST(BitPackingTest, PackingAndUnpackingAreTheDefinitionAtEveryLength) {
  std::mt19937 random(3);
  for (int positions = 1; positions <= 1024; ++positions) {
    std::vector<std::uint8_t> bits(positions);
    for (auto& bit : bits) {
      bit = static_cast<std::uint8_t>(random() & 1);
    }
    std::vector<std::uint64_t> packed(packed::WordsFor(positions), ~std::uint64_t{0});
    packed::PackPositions(bits, packed);
    ASSERT_EQ(packed, PackedByDefinition(bits)) << positions;
    // Bits past the last position are not read back.
    packed.back() |= ~packed::LastWordMask(positions);
    std::vector<std::uint8_t> unpacked(positions + 1, 7);
    packed::UnpackPositions(packed, std::span(unpacked.data(), positions));
    ASSERT_EQ(std::vector<std::uint8_t>(unpacked.begin(), unpacked.end() - 1), bits) << positions;
    ASSERT_EQ(unpacked.back(), 7) << "wrote past the end at " << positions;
  }
}

// In RM(r,m) by the definition: the Moebius transform one position at a time, on bytes, and no
// coefficient of a monomial of more than r variables.
bool InCodeByDefinition(int m, int r, std::vector<std::uint8_t> word) {
  for (int bit = 0; bit < m; ++bit) {
    for (std::size_t p = 0; p < word.size(); ++p) {
      if ((p >> bit) & 1) {
        word[p] ^= word[p ^ (std::size_t{1} << bit)];
      }
    }
  }
  for (std::size_t p = 0; p < word.size(); ++p) {
    if (word[p] != 0 && std::popcount(p) > r) {
      return false;
    }
  }
  return true;
}

// The packed membership test agrees with the definition on every word up to m = 4 for every r,
// and on codewords with and without a flipped position and random words up to m = 10.
TEST(PackedMoebiusTest, MembershipOfRmCodesIsTheDefinition) {
  const auto check = [](int m, int r, const std::vector<std::uint8_t>& word) {
    std::vector<std::uint64_t> packed(packed::WordsFor(1 << m));
    packed::PackPositions(word, packed);
    const std::vector<std::uint64_t> before = packed;
    ASSERT_EQ(packed::InReedMullerCodePacked(m, r, packed.data()), InCodeByDefinition(m, r, word))
        << "m " << m << " r " << r;
    ASSERT_EQ(packed, before);  // the word is left as it is
  };
  for (int m = 0; m <= 4; ++m) {
    for (std::uint32_t bits = 0; bits < (1u << (1 << m)); ++bits) {
      std::vector<std::uint8_t> word(1 << m);
      for (int x = 0; x < (1 << m); ++x) {
        word[x] = static_cast<std::uint8_t>((bits >> x) & 1);
      }
      for (int r = 0; r <= m; ++r) {
        check(m, r, word);
      }
    }
  }
  std::mt19937 random(41);
  for (int m = 5; m <= 10; ++m) {
    for (int r = 0; r <= m; ++r) {
      for (int trial = 0; trial < 8; ++trial) {
        std::vector<std::uint8_t> word = testing::RandomCodeword(m, r, random);
        check(m, r, word);
        word[random() % word.size()] ^= 1;
        check(m, r, word);
        for (auto& bit : word) {
          bit = static_cast<std::uint8_t>(random() & 1);
        }
        check(m, r, word);
      }
    }
  }
}

// The packed path of each decoder gives the byte path's answer, on every word for m <= 4 and on
// codewords with up to d + 1 errors beyond; bits past 2^m in the packed word are ignored, and
// those of the result are 0.
TEST(PackedDecodingTest, EqualsDecodingByBytes) {
  struct DecodedCode {
    DecoderKind decoder;
    int r;
    int m;
  };
  std::vector<DecodedCode> codes;
  for (int m = 0; m <= 10; ++m) {
    for (int r = 0; r <= m; ++r) {
      codes.push_back({DecoderKind::Reed, r, m});
    }
    if (m >= 1) {
      codes.push_back({DecoderKind::Hadamard, 1, m});
    }
    if (m >= 3 && m <= 9) {
      codes.push_back({DecoderKind::SecondType, 2, m});
    }
  }
  std::mt19937 random(8);
  for (const DecodedCode& code : codes) {
    const int positions = 1 << code.m;
    WordDecoder bytes(code.decoder, Code{code.r, code.m});
    WordDecoder bits(code.decoder, Code{code.r, code.m});
    const auto check = [&](const std::vector<std::uint8_t>& word) {
      std::vector<std::uint64_t> packed = PackedByDefinition(word);
      packed.back() |= ~packed::LastWordMask(positions);  // garbage past the word
      const bool decoded = bytes.Decode(word);
      EXPECT_EQ(bits.DecodePacked(packed), decoded);
      if (decoded) {
        const std::vector<std::uint8_t> result(bytes.Decoded().begin(), bytes.Decoded().end());
        const std::vector<std::uint64_t> expected = PackedByDefinition(result);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bits.DecodedPacked().begin()));
      }
      return !::testing::Test::HasFailure();
    };
    if (code.m <= 4) {
      for (int value = 0; value < (1 << positions); ++value) {
        std::vector<std::uint8_t> word(positions);
        for (int j = 0; j < positions; ++j) {
          word[j] = static_cast<std::uint8_t>((value >> j) & 1);
        }
        ASSERT_TRUE(check(word)) << DecoderName(code.decoder) << " RM(" << code.r << "," << code.m
                                 << ") word " << value;
      }
      continue;
    }
    const int d = 1 << (code.m - code.r);
    const int words = code.decoder == DecoderKind::SecondType && code.m >= 8 ? 20 : 200;
    for (int w = 0; w < words; ++w) {
      std::vector<std::uint8_t> word = testing::RandomCodeword(code.m, code.r, random);
      const int errors = static_cast<int>(random() % static_cast<unsigned>(d + 2));
      for (int e = 0; e < errors; ++e) {
        word[random() % positions] ^= 1;
      }
      ASSERT_TRUE(check(word)) << DecoderName(code.decoder) << " RM(" << code.r << "," << code.m
                               << ") word " << w;
    }
  }
}

}  // namespace
}  // namespace rmcodes
