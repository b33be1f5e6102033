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

// The largest magnitude NextNormal can return: the tail's r + a, with a^2 <= 2 b and b at most
// -log(2^-53), the logarithm of the least uniform drawn; every other draw lies below r.
RMCODES_API double LargestNormal();

// count draws of NextNormal in turn into normals: the same numbers, at a fraction of the cost of
// a call per draw.
RMCODES_API void FillNormals(Xoshiro256StarStar& random, int count, double* normals);

}  // namespace rmcodes
