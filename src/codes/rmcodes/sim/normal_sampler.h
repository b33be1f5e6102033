// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "rmcodes/base/export.h"

#include "rmcodes/sim/random.h"

namespace rmcodes {

// Standard normal draws by the ziggurat method of Marsaglia and Tsang (2000), 512 layers of
// equal area: one output of the generator gives the layer (low 9 bits), the sign (bit 9) and
// a 53-bit uniform (top bits); about 99.2 % of draws end there with one product and one
// comparison. The rest fall on a layer's wedge (one exp) or the base's tail (logs). The
// tables are worked out once, on first use.
RMCODES_API double NextNormal(Xoshiro256StarStar& random);

// The largest magnitude NextNormal and FillNormals can return: the tail's r + a, with
// a^2 <= 2 b and b at most -log(2^-53), the logarithm of the least uniform either draws; every
// other draw lies below r.
RMCODES_API double LargestNormal();

// count <= 1024 normal draws into normals, by the same ziggurat on lanes of generators of their
// own. kNormalLanes outputs of random seed the lanes (each a Xoshiro256StarStar seeded by one
// of them) and one more the repair generator. Each step of the lanes gives 2 kNormalLanes
// draws of 32 bits: lane k's output u gives place 2 kNormalLanes s + 2k at step s its low half
// and the next place its high half; every lane makes ceil(count / (2 kNormalLanes)) steps, the
// places past count unused. A 32-bit draw h gives the layer (low 9 bits), the sign (bit 9)
// and the point p = h >> 10 of 22 bits, the value x = p x[layer] 2^-22 (the layers' edges
// rounded to 29 significant bits, so that the product is exact). The normals so lie on a grid
// of steps below 1e-6 within each layer, each point of it drawn with chance 2^-32 (layer,
// sign, point): the chance of an interval is off by at most 2^-31 for each layer whose
// rectangle holds one of its ends, at most 2^-22 in all and far less beyond 2, where a noise
// value flips a sign; a difference of 2^-22 in a chance near 1/2 takes some 10^12 draws to
// see, more than a long run of this tool makes, and in the tails many more. The draws that
// fall outside their layer's inner rectangle (about 1 in 125) are then finished in the order of
// their places, each continuing from its own draw as NextNormal does (wedge, tail), its further
// draws the low halves of the repair generator's outputs. FillNormals steps the lanes together
// on vectors; FillNormalsLaneByLane, the reference, does the same one number at a time: both
// give the same numbers, on every machine (integer steps, exact products, IEEE comparisons,
// no fused multiply-add).
inline constexpr int kNormalLanes = 8;
RMCODES_API void FillNormals(Xoshiro256StarStar& random, int count, double* normals);
RMCODES_API void FillNormalsLaneByLane(Xoshiro256StarStar& random, int count, double* normals);

// BPSK over the noise of FillNormals in one pass, 1 <= count <= 1024: for the draws z[j] that
// FillNormals(random, count, z) would make, the received reals y[j] = (1 - 2 bit j of sent) +
// sigma z[j], written as scale y[j] into out (scale > 0: 1 for the reals themselves, 2 /
// sigma^2 for their LLRs), and hard (ceil(count / 64) machine words) bit j set where y[j] < 0,
// the bits past count 0 (sent's bits there ignored). AddBpskNoiseLaneByLane is the reference,
// FillNormalsLaneByLane followed by that sum and product: both give the same numbers.
RMCODES_API void AddBpskNoise(Xoshiro256StarStar& random, int count, const std::uint64_t* sent,
                              double sigma, double scale, double* out, std::uint64_t* hard);
RMCODES_API void AddBpskNoiseLaneByLane(Xoshiro256StarStar& random, int count,
                                        const std::uint64_t* sent, double sigma, double scale,
                                        double* out, std::uint64_t* hard);

}  // namespace rmcodes
