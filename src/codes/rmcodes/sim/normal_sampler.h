// SPDX-License-Identifier: MIT
#pragma once

#include "rmcodes/base/export.h"

#include "rmcodes/sim/random.h"

namespace rmcodes {

// Standard normal draws by the ziggurat method of Marsaglia and Tsang (2000), 256 layers of
// equal area: one output of the generator gives the layer (low 8 bits), the sign (bit 8) and
// a 53-bit uniform (top bits); about 99 % of draws end there with one product and one
// comparison. The rest fall on a layer's wedge (one exp) or the base's tail (logs). The
// tables are worked out once, on first use.
RMCODES_API double NextNormal(Xoshiro256StarStar& random);

// The largest magnitude NextNormal and FillNormals can return: the tail's r + a, with
// a^2 <= 2 b and b at most -log(2^-53), the logarithm of the least uniform either draws; every
// other draw lies below r.
RMCODES_API double LargestNormal();

// count <= 1024 normal draws into normals, by the same ziggurat on lanes of generators of their
// own. kNormalLanes outputs of random seed the lanes (each a Xoshiro256StarStar seeded by one
// of them) and kNormalLanes more seed the repair lanes. Lane k takes the first try at
// normals[k], normals[k + kNormalLanes], ... from its outputs in turn (a layer's point from the
// top 52 bits, u >> 12, rather than 53); every lane makes ceil(count / kNormalLanes) tries,
// those past count unused. The tries that fall outside their layer's inner rectangle (about 1
// in 80) are then finished in the order of their places, each continuing from its own output
// as NextNormal does, its further outputs taken from repair lane 0. FillNormals steps the lanes
// together on vectors; FillNormalsLaneByLane, the reference, does the same one number at a
// time: both give the same numbers, on every machine (integer steps, IEEE products and
// comparisons, no fused multiply-add).
inline constexpr int kNormalLanes = 4;
RMCODES_API void FillNormals(Xoshiro256StarStar& random, int count, double* normals);
RMCODES_API void FillNormalsLaneByLane(Xoshiro256StarStar& random, int count, double* normals);

}  // namespace rmcodes
