// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "rmcodes/base/export.h"

namespace rmcodes {

// SplitMix64 (Steele, Lea and Flood): a 64-bit counter passed through a mixing function. Used
// here only to seed xoshiro256** and to derive the seeds of blocks.
class RMCODES_API SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t state) : state_(state) {}
  std::uint64_t Next() {
    state_ += 0x9e3779b97f4a7c15ULL;
    return Mix(state_);
  }
  // The finaliser alone: a bijection of 64-bit values that spreads every input bit.
  static std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

// xoshiro256** 1.0 (Blackman and Vigna), its 256-bit state filled by four outputs of
// SplitMix64 from the seed, as its authors advise. Integer arithmetic only, so a seed draws
// the same numbers on every platform, WebAssembly included.
class RMCODES_API Xoshiro256StarStar {
 public:
  explicit Xoshiro256StarStar(std::uint64_t seed) {
    SplitMix64 seeder(seed);
    for (auto& word : s_) {
      word = seeder.Next();
    }
  }
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  // A uniform real in [0, 1) from the top 53 bits.
  double NextUnit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

// The seed of block `block` of point `point` of a run with seed `seed`: the words of a block
// depend on these three numbers alone, never on which thread or shard draws them.
inline std::uint64_t BlockSeed(std::uint64_t seed, std::uint64_t point, std::uint64_t block) {
  std::uint64_t key = SplitMix64::Mix(seed);
  key = SplitMix64::Mix(key ^ (point * 0x9e3779b97f4a7c15ULL + 1));
  return SplitMix64::Mix(key ^ (block * 0xd1b54a32d192ed03ULL + 2));
}

}  // namespace rmcodes
