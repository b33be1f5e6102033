// SPDX-License-Identifier: MIT
#include "rmcodes/sim/normal_sampler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "rmcodes/base/clones.h"
#include "rmcodes/base/contract.h"

namespace rmcodes {

namespace {

constexpr int kLayers = 512;
constexpr std::uint32_t kLayerMask = kLayers - 1;
constexpr int kLayerBits = 9;
// r, where the base layer's tail begins, and v, the area of each layer: the r for which the
// layers' recursion closes with the top layer's area v (found by bisection).
constexpr double kTailStart = 3.8520461503683916;
constexpr double kLayerArea = 0.002456766351541353;

// A layer's outer edge rounded to 29 significant bits, so that a 22-bit whole number times
// x[i] 2^-22 is a double without rounding (and the table entry of FillNormals has room for
// its count beside it). The layers' areas change by under 2^-29 of themselves.
double To29Bits(double x) {
  if (x == 0) {
    return 0;
  }
  const int e = std::ilogb(x);
  return std::ldexp(std::nearbyint(std::ldexp(x, 28 - e)), e - 28);
}

constexpr int kPointBits = 32 - kLayerBits - 1;                     // of FillNormals' 32-bit draws
constexpr std::uint64_t kCountMask = (std::uint64_t{1} << 24) - 1;  // an entry's low bits

struct Ziggurat {
  // x[i] is the outer edge of layer i, x[0] the width of a rectangle of the base's area,
  // x[kLayers] = 0; f[i] = exp(-x[i]^2 / 2).
  std::array<double, kLayers + 1> x{};
  std::array<double, kLayers + 1> f{};
  // The entry of layer i: the bits of w = x[i] 2^-22, whose low 24 bits are 0, or'ed with the
  // number of 22-bit points p whose p w lies below x[i + 1], inside the layer's inner
  // rectangle: one load gives both the test (p below the count) and the factor.
  std::array<std::uint64_t, kLayers> entry{};
  // FillNormals' entries by the draw's layer and sign bit together (h & signedMask): the
  // entry of the layer with the sign bit of w set by the draw's, so that p w is the signed
  // value itself.
  static constexpr std::uint32_t kSignedMask = 2 * kLayers - 1;
  std::array<std::uint64_t, 2 * kLayers> signedEntry{};
  // The wedge of layer i >= 1 without exp where a straight line decides: with t = (x[i] - x) /
  // (x[i] - x[i + 1]) and the wedge's uniform u (y = f[i] + u (f[i + 1] - f[i])), the chord is
  // u = t, and the curve u_c(t) lies under it where f is convex (x >= 1: shape +1) and over it
  // where f is concave (x <= 1: shape -1), by at most deviation[i] (its largest distance on a
  // fine grid of t, with a margin). A u beyond the chord on the curve's far side, or past the
  // deviation on its near side, is decided by that; only the rest takes the exp.
  std::array<double, kLayers> inverseWidth{};
  std::array<double, kLayers> deviation{};
  std::array<int, kLayers> shape{};

  Ziggurat() {
    const double tailHeight = std::exp(-0.5 * kTailStart * kTailStart);
    x[0] = kLayerArea / tailHeight;
    x[1] = kTailStart;
    for (int i = 1; i < kLayers - 1; ++i) {
      x[i + 1] = std::sqrt(-2.0 * std::log(kLayerArea / x[i] + std::exp(-0.5 * x[i] * x[i])));
    }
    x[kLayers] = 0;
    for (int i = 0; i <= kLayers; ++i) {
      x[i] = To29Bits(x[i]);
      f[i] = std::exp(-0.5 * x[i] * x[i]);
    }
    f[0] = tailHeight;
    for (int i = 0; i < kLayers; ++i) {
      const double w = std::ldexp(x[i], -kPointBits);
      // The least count c with c w >= x[i + 1] (products of 23 and 29 bits: exact).
      auto c = static_cast<std::uint64_t>(x[i + 1] / w);
      while (static_cast<double>(c) * w < x[i + 1]) {
        ++c;
      }
      while (c > 0 && static_cast<double>(c - 1) * w >= x[i + 1]) {
        --c;
      }
      std::uint64_t bits;
      std::memcpy(&bits, &w, sizeof bits);
      RMCODES_EXPECTS((bits & kCountMask) == 0 && c <= kCountMask);
      entry[i] = bits | c;
      signedEntry[i] = entry[i];
      signedEntry[i + kLayers] = entry[i] | 0x8000000000000000ULL;
    }
    for (int i = 1; i < kLayers; ++i) {
      const double width = x[i] - x[i + 1];
      inverseWidth[i] = 1.0 / width;
      shape[i] = x[i + 1] >= 1 ? 1 : x[i] <= 1 ? -1 : 0;
      double largest = 0;
      constexpr int kGrid = 4096;
      for (int g = 0; g <= kGrid; ++g) {
        const double t = static_cast<double>(g) / kGrid;
        const double at = x[i] - t * width;
        const double curve = (std::exp(-0.5 * at * at) - f[i]) / (f[i + 1] - f[i]);
        largest = std::max(largest, shape[i] > 0 ? t - curve : curve - t);
      }
      deviation[i] = largest * 1.01 + 1e-12;
    }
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

// Marsaglia's tail: r + a for a exponential of rate r, kept with chance exp(-a^2 / 2).
double TailDraw(Xoshiro256StarStar& random) {
  double a = 0;
  double b = 0;
  do {
    a = -std::log(OpenUnit(random)) / kTailStart;
    b = -std::log(OpenUnit(random));
  } while (b + b < a * a);
  return kTailStart + a;
}

// The draw itself, inlined into both entry points.
[[gnu::always_inline]] inline double DrawNormal(const Ziggurat& z, Xoshiro256StarStar& random) {
  for (;;) {
    const std::uint64_t u = random.Next();
    const int layer = static_cast<int>(u & kLayerMask);
    // The sign as a factor, not a branch: it is a coin toss, and would be mispredicted half
    // the time.
    const double sign = 1.0 - 2.0 * static_cast<double>((u >> kLayerBits) & 1);
    const double x =
        static_cast<double>(static_cast<std::int64_t>(u >> 11)) * 0x1.0p-53 * z.x[layer];
    if (x < z.x[layer + 1]) {
      return sign * x;
    }
    if (layer == 0) {
      return sign * TailDraw(random);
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

constexpr int kMaxNormals = 1024;
// Each step of the lanes gives two draws a lane, 2 kNormalLanes in all.
constexpr int kStepDraws = 2 * kNormalLanes;

// The lanes of FillNormals: kNormalLanes generators of xoshiro256**, their state words held
// across the lanes (s[w][lane]) so that one vector step advances them all.
struct Lanes {
  alignas(64) std::uint64_t s[4][kNormalLanes];
};

// Lane k seeded as Xoshiro256StarStar(random.Next()) would be.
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

// A 32-bit draw h: the layer its low 9 bits, the sign bit 9, the point p = h >> 10 (22 bits)
// and x = p x[layer] 2^-22, exact.
[[gnu::always_inline]] inline double LayerPoint(const Ziggurat& z, std::uint32_t h) {
  const std::uint64_t entry = z.entry[h & kLayerMask];
  std::uint64_t bits = entry & ~kCountMask;
  double w;
  // memcpy, not std::bit_cast, which the web build's library lacks.
  std::memcpy(&w, &bits, sizeof w);
  return static_cast<double>(h >> (kLayerBits + 1)) * w;
}

[[gnu::always_inline]] inline bool InInnerRectangle(const Ziggurat& z, std::uint32_t h) {
  return (h >> (kLayerBits + 1)) < (z.entry[h & kLayerMask] & kCountMask);
}

[[gnu::always_inline]] inline double WithSign(double x, std::uint32_t h) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits ^= static_cast<std::uint64_t>((h >> kLayerBits) & 1) << 63;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The rest of a draw h that fell outside its layer's inner rectangle: the wedge or the tail,
// and new draws (the low 32 bits of the repair generator's outputs) until one is kept.
double SlowDraw(const Ziggurat& z, Xoshiro256StarStar& repair, std::uint32_t h) {
  for (;;) {
    const int layer = static_cast<int>(h & kLayerMask);
    const double x = LayerPoint(z, h);
    if (x < z.x[layer + 1]) {
      return WithSign(x, h);
    }
    if (layer == 0) {
      return WithSign(TailDraw(repair), h);
    }
    const double u = repair.NextUnit();
    const double t = (z.x[layer] - x) * z.inverseWidth[layer];
    constexpr double kMargin = 1e-12;  // far above the rounding of t and of exp
    const int shape = z.shape[layer];
    // Worked out without branches, which a coin-like u would mispredict: where f is convex
    // a u over the chord is over the curve, one under the chord by more than the deviation
    // under it; where f is concave the other way round. The two never hold together.
    const bool convex = shape > 0;
    const bool concave = shape < 0;
    const double deviation = z.deviation[layer];
    const bool surelyOut = (convex & (u >= t + kMargin)) | (concave & (u >= t + deviation));
    const bool surelyIn = (convex & (u < t - deviation)) | (concave & (u < t - kMargin));
    bool keep = surelyIn;
    if (!(surelyIn | surelyOut)) {
      const double y = z.f[layer] + u * (z.f[layer + 1] - z.f[layer]);
      keep = y < std::exp(-0.5 * x * x);
    }
    if (keep) {
      return WithSign(x, h);
    }
    h = static_cast<std::uint32_t>(repair.Next());
  }
}

}  // namespace

void FillNormalsLaneByLane(Xoshiro256StarStar& random, int count, double* normals) {
  RMCODES_EXPECTS(count >= 0 && count <= kMaxNormals);
  const Ziggurat& z = Tables();
  Lanes lanes = SeedLanes(random);
  Xoshiro256StarStar repair(random.Next());
  std::uint32_t draws[kMaxNormals];
  for (int first = 0; first < count; first += kStepDraws) {
    for (int k = 0; k < kNormalLanes; ++k) {
      const std::uint64_t u = LaneNext(lanes, k);
      draws[first + 2 * k] = static_cast<std::uint32_t>(u);
      draws[first + 2 * k + 1] = static_cast<std::uint32_t>(u >> 32);
    }
  }
  for (int j = 0; j < count; ++j) {
    normals[j] = WithSign(LayerPoint(z, draws[j]), draws[j]);
  }
  for (int j = 0; j < count; ++j) {
    if (!InInnerRectangle(z, draws[j])) {
      normals[j] = SlowDraw(z, repair, draws[j]);
    }
  }
}

void AddBpskNoiseLaneByLane(Xoshiro256StarStar& random, int count, const std::uint64_t* sent,
                            double sigma, double scale, double* out, std::uint64_t* hard) {
  RMCODES_EXPECTS(count >= 1 && count <= kMaxNormals && scale > 0);
  double noise[kMaxNormals];
  FillNormalsLaneByLane(random, count, noise);
  for (int w = 0; w < (count + 63) / 64; ++w) {
    hard[w] = 0;
  }
  for (int j = 0; j < count; ++j) {
    const bool bit = ((sent[j >> 6] >> (j & 63)) & 1) != 0;
    const double received = (bit ? -1.0 : 1.0) + sigma * noise[j];
    out[j] = scale * received;
    hard[j >> 6] |= static_cast<std::uint64_t>(received < 0) << (j & 63);
  }
}

namespace {

// The vectors of four lanes the generators step on and the points are made on.
constexpr int kQuad = 4;
using Words = std::uint64_t __attribute__((vector_size(8 * kQuad)));
using Signed = std::int64_t __attribute__((vector_size(8 * kQuad)));
using Reals = double __attribute__((vector_size(8 * kQuad)));

// One step of four lanes of xoshiro256** (state word w of lane k in s[w][k]), their outputs
// into u.
[[gnu::always_inline]] inline void StepQuad(Words* s, Words& u) {
  // Multiplications by 5 and 9 as shifts and adds: a vector of 64-bit lanes has no multiply
  // below AVX-512.
  const Words times5 = (s[1] << 2) + s[1];
  const Words rotated = (times5 << 7) | (times5 >> 57);
  u = (rotated << 3) + rotated;
  const Words t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = (s[3] << 45) | (s[3] >> 19);
}

// The vector path's first pass: every lane's outputs, two 32-bit draws each, into draws (the
// 64-bit stores of the lanes' outputs put the low half first, at the place the header gives
// it). Returns the number of draws made, count rounded up to a whole step.
[[gnu::always_inline]] inline int DrawLanes(Xoshiro256StarStar& random, int count,
                                            std::uint32_t* draws) {
  Lanes lanes = SeedLanes(random);
  // Lanes 0-3 and 4-7 on vectors of their own: the two chains of dependent steps overlap.
  static_assert(kNormalLanes == 2 * kQuad);
  Words low[4];
  Words high[4];
  for (int w = 0; w < 4; ++w) {
    std::memcpy(&low[w], lanes.s[w], sizeof low[w]);
    std::memcpy(&high[w], lanes.s[w] + kQuad, sizeof high[w]);
  }
  const int steps = (count + kStepDraws - 1) / kStepDraws;
  for (int step = 0; step < steps; ++step) {
    Words u;
    Words v;
    StepQuad(low, u);
    StepQuad(high, v);
    // Little-endian, as every target of this code is: the low half at the lower address.
    std::memcpy(draws + kStepDraws * step, &u, sizeof u);
    std::memcpy(draws + kStepDraws * step + 2 * kQuad, &v, sizeof v);
  }
  return steps * kStepDraws;
}

// The points of one quarter of a lane's draws: entries are the draws' table entries, point
// their 22-bit points p (h >> 10). Their signs, as FillNormalsLaneByLane makes them, and in
// inside the lanes whose draw fell inside its layer's inner rectangle.
[[gnu::always_inline]] inline void SignedPoints(const Words& entry, const Words& point,
                                                Reals& points, Signed& inside) {
  inside = reinterpret_cast<Signed>(point) < reinterpret_cast<Signed>(entry & kCountMask);
  // p as a double, exactly: its bits under the exponent of 2^52, less 2^52.
  const Words pointBits = point | 0x4330000000000000ULL;
  Reals p;
  std::memcpy(&p, &pointBits, sizeof p);
  p -= 0x1.0p52;
  const Words wBits = entry & ~kCountMask;
  Reals w;
  std::memcpy(&w, &wBits, sizeof w);
  // The sign of w's: the product is the one WithSign makes of the magnitudes'.
  points = p * w;
}

// Eight draws j..j+7 from one load of four 64-bit words, each a lane's output (the draw at
// the even place its low half, the next its high half): the points of the even places into
// even and those of the odd places into odd, without moving the draws between lanes.
[[gnu::always_inline]] inline void EightPoints(const Ziggurat& z, const std::uint32_t* draws,
                                               Reals& even, Signed& evenInside, Reals& odd,
                                               Signed& oddInside) {
  Words pairs;
  std::memcpy(&pairs, draws, sizeof pairs);
  // Each layer and sign loaded from memory (the draw's low 16 bits), not moved out of the
  // vector: plain loads go three a cycle, and a vector gather costs more than these on the
  // processors at hand.
  const auto* low = reinterpret_cast<const std::uint16_t*>(draws);
  constexpr std::uint32_t kMask = Ziggurat::kSignedMask;
  const Words evenEntry = {z.signedEntry[low[0] & kMask], z.signedEntry[low[4] & kMask],
                           z.signedEntry[low[8] & kMask], z.signedEntry[low[12] & kMask]};
  const Words oddEntry = {z.signedEntry[low[2] & kMask], z.signedEntry[low[6] & kMask],
                          z.signedEntry[low[10] & kMask], z.signedEntry[low[14] & kMask]};
  constexpr std::uint64_t kPointMask = (std::uint64_t{1} << kPointBits) - 1;
  SignedPoints(evenEntry, (pairs >> (kLayerBits + 1)) & kPointMask, even, evenInside);
  SignedPoints(oddEntry, pairs >> (32 + kLayerBits + 1), odd, oddInside);
}

// The even and odd places' reals back in the order of their places, j..j+3 and j+4..j+7.
[[gnu::always_inline]] inline void StoreInPlaceOrder(const Reals& even, const Reals& odd,
                                                     double* out) {
  const Reals first = __builtin_shufflevector(even, odd, 0, 4, 1, 5);
  const Reals second = __builtin_shufflevector(even, odd, 2, 6, 3, 7);
  std::memcpy(out, &first, sizeof first);
  std::memcpy(out + kQuad, &second, sizeof second);
}

// The four lanes' top bits as bits place[0..3] of a machine word, still spread over
// the lanes (or'ed into bits, and the lanes together by OrLanes).
[[gnu::always_inline]] inline void OrTopBitsAt(const Words& lanes, const Words& place,
                                               Words& bits) {
  bits |= (lanes >> 63) << place;
}

[[gnu::always_inline]] inline std::uint64_t OrLanes(const Words& lanes) {
  return lanes[0] | lanes[1] | lanes[2] | lanes[3];
}

// y = (1 - 2 bit) + sigma point for the four places of `place` of the sent word.
[[gnu::always_inline]] inline void Received(std::uint64_t sentWord, const Words& place,
                                            const Reals& sigmas, const Reals& points,
                                            Reals& value) {
  const Words one = {0x3ff0000000000000ULL, 0x3ff0000000000000ULL, 0x3ff0000000000000ULL,
                     0x3ff0000000000000ULL};
  // +1 for a 0 sent, -1 for a 1: the bit put in the sign of 1.0.
  const Words sentBits = sentWord >> place;
  const Words bpskBits = one | (sentBits << 63);
  Reals bpsk;
  std::memcpy(&bpsk, &bpskBits, sizeof bpsk);
  value = bpsk + sigmas * points;
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(RMCODES_NO_CLONES)
// The sign bits of four lanes by one instruction (AVX's movemask), for AddBpskNoise's copy
// for processors with AVX2; the others gather them by shifts on the lanes.
#define RMCODES_SAMPLER_MOVEMASK 1
[[gnu::target("avx2")]] inline std::uint64_t SignBits(const Words& lanes) {
  return static_cast<std::uint64_t>(
      __builtin_ia32_movmskpd256(reinterpret_cast<const Reals&>(lanes)));
}
#endif

#ifdef RMCODES_SAMPLER_MOVEMASK
// Bits 0..3 of a nibble spread to bits 0, 2, 4, 6: the even places' bits of eight.
constexpr std::array<std::uint8_t, 16> kSpreadNibble = {0,  1,  4,  5,  16, 17, 20, 21,
                                                        64, 65, 68, 69, 80, 81, 84, 85};
#endif

// The common pass of FillNormals and AddBpskNoise over `drawn` draws (a multiple of 8): each
// point, or with kChannel scale times the received real y = (1 - 2 bit) + sigma point and y's
// hard decision, into out (and hard), and the places outside the inner rectangle as bits of
// outsideWords, 64 to a word. kSignBits (for a copy built for AVX2 only) takes the bits by
// SignBits: the hard decisions from the reals in the order they are stored (the sign of
// scale y is y's, and y is never -0: 1 + sigma p is +0 where it is 0), the inside bits of the
// even and odd places spread and interleaved; the same bits the lanes' shifts give.
template <bool kChannel, bool kSignBits>
[[gnu::always_inline]] inline void PointPass(const Ziggurat& z, const std::uint32_t* draws,
                                             int drawn, const std::uint64_t* sent, double sigma,
                                             double scale, double* out, std::uint64_t* hard,
                                             std::uint64_t* outsideWords) {
  const Reals sigmas = {sigma, sigma, sigma, sigma};
  const Reals scales = {scale, scale, scale, scale};
  const Words firstEven = {0, 2, 4, 6};
  const Words firstOdd = {1, 3, 5, 7};
  constexpr int kEight = 2 * kQuad;
  for (int first = 0; first < drawn; first += 64) {
    const int end = std::min(drawn, first + 64);
    Words insideBits = {};
    Words hardBits = {};
    std::uint64_t insideWord = 0;
    std::uint64_t hardWord = 0;
    Words evenPlace = firstEven;
    Words oddPlace = firstOdd;
    const std::uint64_t sentWord = kChannel ? sent[first >> 6] : 0;
    for (int j = first; j < end; j += kEight) {
      Reals even;
      Reals odd;
      Signed evenInside;
      Signed oddInside;
      EightPoints(z, draws + j, even, evenInside, odd, oddInside);
#ifdef RMCODES_SAMPLER_MOVEMASK
      if constexpr (kSignBits) {
        const std::uint64_t eight =
            kSpreadNibble[SignBits(reinterpret_cast<const Words&>(evenInside))] |
            kSpreadNibble[SignBits(reinterpret_cast<const Words&>(oddInside))] << 1;
        insideWord |= eight << (j - first);
      }
#endif
      if constexpr (!kSignBits) {
        OrTopBitsAt(reinterpret_cast<const Words&>(evenInside), evenPlace, insideBits);
        OrTopBitsAt(reinterpret_cast<const Words&>(oddInside), oddPlace, insideBits);
      }
      if constexpr (kChannel) {
        Reals evenValue;
        Reals oddValue;
        Received(sentWord, evenPlace, sigmas, even, evenValue);
        Received(sentWord, oddPlace, sigmas, odd, oddValue);
        StoreInPlaceOrder(scales * evenValue, scales * oddValue, out + j);
#ifdef RMCODES_SAMPLER_MOVEMASK
        if constexpr (kSignBits) {
          Words stored[2];
          std::memcpy(stored, out + j, sizeof stored);
          hardWord |= (SignBits(stored[0]) | SignBits(stored[1]) << 4) << (j - first);
        }
#endif
        if constexpr (!kSignBits) {
          Words evenBits;
          Words oddBits;
          std::memcpy(&evenBits, &evenValue, sizeof evenBits);
          std::memcpy(&oddBits, &oddValue, sizeof oddBits);
          OrTopBitsAt(evenBits, evenPlace, hardBits);
          OrTopBitsAt(oddBits, oddPlace, hardBits);
        }
      } else {
        StoreInPlaceOrder(even, odd, out + j);
      }
      evenPlace += kEight;
      oddPlace += kEight;
    }
    // Inverted once here, not on each vector: the places past `drawn` count as outside.
    outsideWords[first >> 6] = ~(kSignBits ? insideWord : OrLanes(insideBits));
    if constexpr (kChannel) {
      hard[first >> 6] = kSignBits ? hardWord : OrLanes(hardBits);
    }
  }
}

// AddBpskNoise's work, kSignBits as PointPass's.
template <bool kSignBits>
[[gnu::always_inline]] inline void AddBpskNoiseWith(Xoshiro256StarStar& random, int count,
                                                    const std::uint64_t* sent, double sigma,
                                                    double scale, double* out,
                                                    std::uint64_t* hard) {
  RMCODES_EXPECTS(count >= 1 && count <= kMaxNormals && scale > 0);
  const Ziggurat& z = Tables();
  alignas(64) std::uint32_t draws[kMaxNormals];
  const int drawn = DrawLanes(random, count, draws);
  Xoshiro256StarStar repair(random.Next());
  std::uint64_t outside[kMaxNormals / 64];
  alignas(32) double values[kMaxNormals];
  double* pass = drawn == count ? out : values;
  const int words = (count + 63) / 64;
  PointPass<true, kSignBits>(z, draws, drawn, sent, sigma, scale, pass, hard, outside);
  if (pass != out) {
    std::memcpy(out, values, sizeof(double) * static_cast<std::size_t>(count));
  }
  for (int w = 0; w < words; ++w) {
    for (std::uint64_t bits = outside[w]; bits != 0; bits &= bits - 1) {
      const int j = 64 * w + std::countr_zero(bits);
      if (j >= count) {
        break;
      }
      const bool bit = ((sent[w] >> (j & 63)) & 1) != 0;
      const double received = (bit ? -1.0 : 1.0) + sigma * SlowDraw(z, repair, draws[j]);
      out[j] = scale * received;
      // The hard decision put in without a branch on its sign.
      const int at = j & 63;
      hard[w] =
          (hard[w] & ~(std::uint64_t{1} << at)) | (static_cast<std::uint64_t>(received < 0) << at);
    }
  }
  hard[words - 1] &= count % 64 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (count % 64)) - 1;
}

#ifdef RMCODES_SAMPLER_MOVEMASK
[[gnu::target("avx2"), gnu::flatten]] void AddBpskNoiseAvx2(Xoshiro256StarStar& random, int count,
                                                            const std::uint64_t* sent, double sigma,
                                                            double scale, double* out,
                                                            std::uint64_t* hard) {
  AddBpskNoiseWith<true>(random, count, sent, sigma, scale, out, hard);
}
#endif

}  // namespace

// The lanes stepped together on vectors, then the points on vectors; the draws that fall
// outside their layer's inner rectangle (about 1 in 125) are then finished in order by the code
// of FillNormalsLaneByLane, so both give the same numbers.
RMCODES_AVX2_CLONES
void FillNormals(Xoshiro256StarStar& random, int count, double* normals) {
  RMCODES_EXPECTS(count >= 0 && count <= kMaxNormals);
  const Ziggurat& z = Tables();
  alignas(64) std::uint32_t draws[kMaxNormals];
  const int drawn = DrawLanes(random, count, draws);
  Xoshiro256StarStar repair(random.Next());
  std::uint64_t outside[kMaxNormals / 64];
  // Straight into normals when the steps fill it.
  alignas(32) double values[kMaxNormals];
  double* out = drawn == count ? normals : values;
  PointPass<false, false>(z, draws, drawn, nullptr, 0, 1, out, nullptr, outside);
  if (out != normals) {
    std::memcpy(normals, values, sizeof(double) * static_cast<std::size_t>(count));
  }
  for (int w = 0; w < (count + 63) / 64; ++w) {
    for (std::uint64_t bits = outside[w]; bits != 0; bits &= bits - 1) {
      const int j = 64 * w + std::countr_zero(bits);
      if (j >= count) {
        return;
      }
      normals[j] = SlowDraw(z, repair, draws[j]);
    }
  }
}

// The copy for AVX2 where the processor has it (its sign bits by movemask), else the
// baseline's: both give the same numbers.
void AddBpskNoise(Xoshiro256StarStar& random, int count, const std::uint64_t* sent, double sigma,
                  double scale, double* out, std::uint64_t* hard) {
#ifdef RMCODES_SAMPLER_MOVEMASK
  if (__builtin_cpu_supports("avx2")) {
    AddBpskNoiseAvx2(random, count, sent, sigma, scale, out, hard);
    return;
  }
#endif
  AddBpskNoiseWith<false>(random, count, sent, sigma, scale, out, hard);
}

}  // namespace rmcodes
