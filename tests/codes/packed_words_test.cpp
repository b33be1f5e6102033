#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "rmcodes/words/packed_words.h"
#include "rmcodes/decoding/word_decoder.h"
#include "codewords.h"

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
