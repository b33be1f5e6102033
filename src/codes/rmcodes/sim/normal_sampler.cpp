// SPDX-License-Identifier: MIT
#include "rmcodes/sim/normal_sampler.h"

#include <array>
#include <cmath>
#include <cstdint>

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

void FillNormals(Xoshiro256StarStar& random, int count, double* normals) {
  const Ziggurat& z = Tables();
  // The generator's state in a local copy, which the stores to normals cannot alias.
  Xoshiro256StarStar local = random;
  for (int i = 0; i < count; ++i) {
    normals[i] = DrawNormal(z, local);
  }
  random = local;
}

}  // namespace rmcodes
