// SPDX-License-Identifier: MIT
#pragma once

namespace rmcodes {

// The fast Walsh-Hadamard transform in place over 2^m values: afterwards values[u] is the sum
// over the positions j of the value at j, negated where u and j share an odd number of set
// bits. With +1 for a bit 0 and -1 for a bit 1, values[u] is the agreements minus the
// disagreements of the word with the linear function whose variables are the set bits of u.
template <typename Value>
void WalshHadamardTransform(int m, Value* values) {
  const int positions = 1 << m;
  int half = 1;
  if (m >= 2) {
    // The first two steps together, four values at a time: steps this short leave a loop
    // nothing to run in parallel.
    for (int block = 0; block < positions; block += 4) {
      Value* v = values + block;
      const Value a = v[0] + v[1];
      const Value b = v[0] - v[1];
      const Value c = v[2] + v[3];
      const Value d = v[2] - v[3];
      v[0] = a + c;
      v[1] = b + d;
      v[2] = a - c;
      v[3] = b - d;
    }
    half = 4;
  }
  for (; half < positions; half *= 2) {
    for (int block = 0; block < positions; block += 2 * half) {
      Value* low = values + block;
      Value* high = low + half;
      for (int k = 0; k < half; ++k) {
        const Value a = low[k];
        const Value b = high[k];
        low[k] = a + b;
        high[k] = a - b;
      }
    }
  }
}

}  // namespace rmcodes
