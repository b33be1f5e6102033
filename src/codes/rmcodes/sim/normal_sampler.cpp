// SPDX-License-Identifier: MIT
#include "rmcodes/sim/normal_sampler.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "rmcodes/base/contract.h"
#include "rmcodes/base/clones.h"

namespace rmcodes {

namespace {

constexpr int kLayers = 256;
constexpr double kTailStart = 3.6541528853610088;  // r: where the base layer's tail begins
constexpr double kLayerArea = 0.00492867323399;    // v: the area of each layer

struct Ziggurat {
  // x[i] is the outer edge of layer i, x[0] the width of a rectangle of the base's area,
  // x[kLayers] = 0; f[i] = exp(-x[i]^2 / 2).
  std::array<double, kLayers + 1> x{};
  std::array<double, kLayers + 1> f{};

  Ziggurat() {
    const double tailHeight = std::exp(-0.5 * kTailStart * kTailStart);
    x[0] = kLayerArea / tailHeight;
    x[1] = kTailStart;
    for (int i = 1; i < kLayers - 1; ++i) {
      x[i + 1] = std::sqrt(-2.0 * std::log(kLayerArea / x[i] + std::exp(-0.5 * x[i] * x[i])));
    }
    x[kLayers] = 0;
    for (int i = 0; i <= kLayers; ++i) {
      f[i] = std::exp(-0.5 * x[i] * x[i]);
    }
    f[0] = tailHeight;
  }
};

const Ziggurat& Tables() {
  static const Ziggurat tables;
  return tables;
}

// A uniform in (0, 1], safe for a logarithm.
double OpenUnit(Xoshiro256StarStar& random) {
  return static_cast<double>((random.Next() >> 11) + 1) * 0x1.0p-53;
}

// The draw itself, inlined into both entry points.
[[gnu::always_inline]] inline double DrawNormal(const Ziggurat& z, Xoshiro256StarStar& random) {
  for (;;) {
    const std::uint64_t u = random.Next();
    const int layer = static_cast<int>(u & 0xff);
    // The sign as a factor, not a branch: it is a coin toss, and would be mispredicted half
    // the time.
    const double sign = 1.0 - 2.0 * static_cast<double>((u >> 8) & 1);
    const double x =
        static_cast<double>(static_cast<std::int64_t>(u >> 11)) * 0x1.0p-53 * z.x[layer];
    if (x < z.x[layer + 1]) {
      return sign * x;
    }
    if (layer == 0) {
      // Marsaglia's tail: r + a for a exponential of rate r, kept with chance exp(-a^2 / 2).
      double a = 0;
      double b = 0;
      do {
        a = -std::log(OpenUnit(random)) / kTailStart;
        b = -std::log(OpenUnit(random));
      } while (b + b < a * a);
      return sign * (kTailStart + a);
    }
    // The wedge between the layer's inner rectangle and the curve.
    const double y = z.f[layer] + random.NextUnit() * (z.f[layer + 1] - z.f[layer]);
    if (y < std::exp(-0.5 * x * x)) {
      return sign * x;
    }
  }
}

}  // namespace

double NextNormal(Xoshiro256StarStar& random) {
  return DrawNormal(Tables(), random);
}

double LargestNormal() {
  return kTailStart + std::sqrt(2.0 * 53.0 * std::log(2.0));
}

namespace {

// The lanes of FillNormals: kNormalLanes generators of xoshiro256**, their state words held
// across the lanes (s[w][lane]) so that one vector step advances them all.
constexpr int kMaxNormals = 1024;

struct Lanes {
  alignas(32) std::uint64_t s[4][kNormalLanes];
};

Lanes SeedLanes(Xoshiro256StarStar& random) {
  Lanes lanes;
  for (int k = 0; k < kNormalLanes; ++k) {
    SplitMix64 seeder(random.Next());
    for (auto& word : lanes.s) {
      word[k] = seeder.Next();
    }
  }
  return lanes;
}

std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

// One output of lane k, as Xoshiro256StarStar::Next.
std::uint64_t LaneNext(Lanes& lanes, int k) {
  auto& s = lanes.s;
  const std::uint64_t result = Rotl(s[1][k] * 5, 7) * 9;
  const std::uint64_t t = s[1][k] << 17;
  s[2][k] ^= s[0][k];
  s[3][k] ^= s[1][k];
  s[1][k] ^= s[2][k];
  s[0][k] ^= s[3][k];
  s[2][k] ^= t;
  s[3][k] = Rotl(s[3][k], 45);
  return result;
}

// A lane's draw from an output u: layer the low 8 bits, the sign bit 8, and the point in the
// layer x = (u >> 12) 2^-52 x[layer], 52 bits being what a double holds exactly and a vector
// converts without an instruction of its own. (The sign is put in by its bit, which a vector
// does as the scalar code does.)
[[gnu::always_inline]] inline double LayerPoint(const Ziggurat& z, std::uint64_t u) {
  return static_cast<double>(u >> 12) * 0x1.0p-52 * z.x[u & 0xff];
}

[[gnu::always_inline]] inline double WithSign(double x, std::uint64_t u) {
  // memcpy, not std::bit_cast, which the web build's library lacks.
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits ^= ((u >> 8) & 1) << 63;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double LaneUnit(Lanes& lanes, int k) {
  return static_cast<double>(LaneNext(lanes, k) >> 11) * 0x1.0p-53;
}

// The rest of a lane's draw once u's point fell outside its layer's inner rectangle: the
// wedge or the tail, and new outputs of the lane until one is kept.
double LaneSlowDraw(const Ziggurat& z, Lanes& lanes, int k, std::uint64_t u) {
  for (;;) {
    const int layer = static_cast<int>(u & 0xff);
    const double x = LayerPoint(z, u);
    if (x < z.x[layer + 1]) {
      return WithSign(x, u);
    }
    if (layer == 0) {
      double a = 0;
      double b = 0;
      do {
        a = -std::log(1.0 - LaneUnit(lanes, k)) / kTailStart;
        b = -std::log(1.0 - LaneUnit(lanes, k));
      } while (b + b < a * a);
      return WithSign(kTailStart + a, u);
    }
    const double y = z.f[layer] + LaneUnit(lanes, k) * (z.f[layer + 1] - z.f[layer]);
    if (y < std::exp(-0.5 * x * x)) {
      return WithSign(x, u);
    }
    u = LaneNext(lanes, k);
  }
}

}  // namespace

void FillNormalsLaneByLane(Xoshiro256StarStar& random, int count, double* normals) {
  RMCODES_EXPECTS(count >= 0 && count <= kMaxNormals);
  const Ziggurat& z = Tables();
  Lanes lanes = SeedLanes(random);
  Lanes repair = SeedLanes(random);
  std::uint64_t firstOutputs[kMaxNormals];
  for (int first = 0; first < count; first += kNormalLanes) {
    for (int k = 0; k < kNormalLanes; ++k) {
      const std::uint64_t u = LaneNext(lanes, k);
      const double x = LayerPoint(z, u);
      if (first + k < count) {
        normals[first + k] = WithSign(x, u);
        firstOutputs[first + k] = u;
      }
    }
  }
  for (int j = 0; j < count; ++j) {
    const std::uint64_t u = firstOutputs[j];
    if (!(LayerPoint(z, u) < z.x[(u & 0xff) + 1])) {
      normals[j] = LaneSlowDraw(z, repair, 0, u);
    }
  }
}

// The lanes stepped together on vectors: the generators, the points, the
// test of the inner rectangle, and the places of the draws that fail it (about 1 in 80), which
// are then finished in order by the code of FillNormalsLaneByLane, so both give the same
// numbers.
RMCODES_AVX2_CLONES
void FillNormals(Xoshiro256StarStar& random, int count, double* normals) {
  RMCODES_EXPECTS(count >= 0 && count <= kMaxNormals);
  using Words = std::uint64_t __attribute__((vector_size(8 * kNormalLanes)));
  using Reals = double __attribute__((vector_size(8 * kNormalLanes)));
  const Ziggurat& z = Tables();
  Lanes lanes = SeedLanes(random);
  Lanes repair = SeedLanes(random);
  Words s[4];
  std::memcpy(s, lanes.s, sizeof s);
  std::uint64_t failedOutputs[kMaxNormals + kNormalLanes];
  int failedPlaces[kMaxNormals + kNormalLanes];
  int failed = 0;
  alignas(32) double values[kMaxNormals + kNormalLanes];
  for (int first = 0; first < count; first += kNormalLanes) {
    // Multiplications by 5 and 9 as shifts and adds: a vector of 64-bit lanes has no multiply
    // below AVX-512.
    const Words times5 = (s[1] << 2) + s[1];
    const Words rotated = (times5 << 7) | (times5 >> 57);
    const Words u = (rotated << 3) + rotated;
    const Words t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = (s[3] << 45) | (s[3] >> 19);
    // (u >> 12) as a double, exactly: its bits under the exponent of 2^52, less 2^52.
    const Words bits = (u >> 12) | 0x4330000000000000ULL;
    Reals point;
    std::memcpy(&point, &bits, sizeof point);
    point -= 0x1.0p52;
    Reals outer;
    Reals inner;
    for (int k = 0; k < kNormalLanes; ++k) {
      outer[k] = z.x[u[k] & 0xff];
      inner[k] = z.x[(u[k] & 0xff) + 1];
    }
    const Reals x = point * 0x1.0p-52 * outer;
    Words signedBits;
    std::memcpy(&signedBits, &x, sizeof signedBits);
    signedBits ^= ((u >> 8) & 1) << 63;
    std::memcpy(values + first, &signedBits, sizeof signedBits);
    const auto kept = x < inner;
    bool all = true;
    for (int k = 0; k < kNormalLanes; ++k) {
      all = all && kept[k] != 0;
    }
    if (!all) {
      for (int k = 0; k < kNormalLanes; ++k) {
        if (kept[k] == 0) {
          failedOutputs[failed] = u[k];
          failedPlaces[failed] = first + k;
          ++failed;
        }
      }
    }
  }
  std::memcpy(normals, values, sizeof(double) * static_cast<std::size_t>(count));
  for (int i = 0; i < failed && failedPlaces[i] < count; ++i) {
    normals[failedPlaces[i]] = LaneSlowDraw(z, repair, 0, failedOutputs[i]);
  }
}

}  // namespace rmcodes
