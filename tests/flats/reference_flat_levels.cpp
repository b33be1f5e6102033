// SPDX-License-Identifier: MIT
#include "flats/reference_flat_levels.h"

#include <array>
#include <utility>

namespace rmcodes::testing {

// Decodes words of RM(2,m) by majority votes in three levels, and again by counting every vote in
// full as an independent comparison. In the class, a position asks its pairs, a pair asks the
// 2-flats through it, and a 2-flat asks the 3-flats that hold it; answers are 0, 1 or 2 for
// undecided. A 1 means an odd number of errors among the points, so for one position it means that
// the bit is wrong, not that it is 1. Decided pairs stay in table_, so the received word, held by
// pointer, must stay alive and unchanged.
ReferenceFlatLevels::ReferenceFlatLevels(int m, const std::uint8_t* received)
    : m_(m),
      positions_(1 << m),
      received_(received),
      table_(positions_, std::vector<std::uint8_t>(positions_, 2)) {}

// The four points must be distinct and XOR to 0. Codewords have even parity on every 3-flat, so
// odd parity over this flat and another coset is a vote for an odd number of errors in this flat.
std::int32_t ReferenceFlatLevels::DecideTwoFlat(std::int32_t p1, std::int32_t p2, std::int32_t p3,
                                                std::int32_t p4) {
  ++twoFlatCalls;
  std::array<std::uint8_t, 1024> marked{};
  std::int32_t ones = 0;
  std::int32_t zeros = 0;
  marked[p1] = marked[p2] = marked[p3] = marked[p4] = 1;
  // There are 2^(m-2) - 1 voters. At m = 5 that is 7 with threshold 4: the loop stops at the fifth
  // equal vote, when at most 2 can oppose it.
  const std::int32_t threshold = m_ >= 3 ? 1 << (m_ - 3) : 0;
  for (std::int32_t w = 0; w < positions_; ++w) {
    // Four values of w lead to the same coset; the marks let it vote once and keep the flat itself
    // from voting.
    if (marked[p1 ^ w] != 0) {
      continue;
    }
    marked[p1 ^ w] = marked[p2 ^ w] = marked[p3 ^ w] = marked[p4 ^ w] = 1;
    std::int32_t s = 0;
    for (std::int32_t p : {p1, p2, p3, p4, p1 ^ w, p2 ^ w, p3 ^ w, p4 ^ w}) {
      s = (s + received_[p]) % 2;
    }
    (s == 1 ? ones : zeros) += 1;
    if (ones > threshold) {
      break;
    }
    if (zeros > threshold) {
      break;
    }
  }
  return ones > zeros ? 1 : zeros > ones ? 0 : 2;
}

std::int32_t ReferenceFlatLevels::DecidePair(std::int32_t x, std::int32_t y) {
  ++pairQueries;
  // An entry of 2 means not yet known, so a pair that came out undecided is worked out again at
  // the next query.
  if (table_[x][y] != 2) {
    ++pairsFromTable;
    return table_[x][y];
  }
  std::array<std::uint8_t, 1024> marked{};
  std::int32_t ones = 0;
  std::int32_t zeros = 0;
  marked[x] = 1;
  marked[y] = 1;
  const std::int32_t threshold = m_ >= 2 ? 1 << (m_ - 2) : 0;
  for (std::int32_t z = 0; z < positions_; ++z) {
    if (marked[z] != 0) {
      continue;
    }
    // z and x ^ y ^ z complete the same 2-flat, hence both are marked below. This needs x != y, or
    // the two would coincide.
    const std::int32_t r = DecideTwoFlat(x, y, z, x ^ y ^ z);
    marked[z] = 1;
    marked[x ^ y ^ z] = 1;
    if (r == 2) {
      return 2;
    }
    (r == 1 ? ones : zeros) += 1;
    if (ones > threshold) {
      break;
    }
    if (zeros > threshold) {
      break;
    }
  }
  if (zeros > ones) {
    table_[x][y] = table_[y][x] = 0;
  } else if (ones > zeros) {
    table_[x][y] = table_[y][x] = 1;
  }
  return table_[x][y];
}

std::int16_t ReferenceFlatLevels::DecidePosition(std::int16_t x) {
  std::int32_t ones = 0;
  std::int32_t zeros = 0;
  const std::int32_t threshold = m_ >= 1 ? 1 << (m_ - 1) : 0;
  for (std::int32_t y = 0; y < positions_; ++y) {
    if (y == x) {
      continue;
    }
    const std::int32_t r = DecidePair(x, y);
    if (r == 2) {
      return 2;
    }
    (r == 1 ? ones : zeros) += 1;
    if (ones > threshold) {
      break;
    }
    if (zeros > threshold) {
      break;
    }
  }
  return zeros > ones ? 0 : ones > zeros ? 1 : 2;
}

ReferenceResult ReferenceDecode(int m, const std::vector<std::uint8_t>& received) {
  ReferenceFlatLevels levels(m, received.data());
  ReferenceResult result{true, received};
  for (int x = 0; x < (1 << m); ++x) {
    const std::int16_t r = levels.DecidePosition(static_cast<std::int16_t>(x));
    if (r == 2) {
      return ReferenceResult{false, {}};
    }
    // The votes read the received word, not this copy, so inverting a position here does not
    // affect later ones.
    result.word[x] ^= static_cast<std::uint8_t>(r);
  }
  return result;
}

ReferenceResult ReferenceDecodeByCounting(int m, const std::vector<std::uint8_t>& received) {
  if (m < 3) {
    return ReferenceResult{false, {}};
  }
  const int n = 1 << m;
  const int cosets = n / 4;
  const auto parity = [&](int x, int d, int e) {
    return received[x] ^ received[x ^ d] ^ received[x ^ e] ^ received[x ^ d ^ e];
  };
  // oddCosets[d][e]: how many cosets of the plane {0, d, e, d ^ e} have odd parity; each plane
  // counted once, from its smallest nonzero element d and the next one e, and written for
  // every order of its three.
  std::vector<std::vector<int>> oddCosets(n, std::vector<int>(n, 0));
  for (int d = 1; d < n; ++d) {
    for (int e = d + 1; e < n; ++e) {
      const int f = d ^ e;
      // Keeps d < e < f: plane {1, 2, 3} is taken at d = 1, e = 2 and passed over at d = 1, e = 3.
      if (f < e) {
        continue;
      }
      std::vector<std::uint8_t> seen(n, 0);
      int odd = 0;
      for (int y = 0; y < n; ++y) {
        if (seen[y] == 0) {
          seen[y] = seen[y ^ d] = seen[y ^ e] = seen[y ^ f] = 1;
          odd += parity(y, d, e);
        }
      }
      for (const auto& [a, b] : {std::pair{d, e}, {e, d}, {d, f}, {f, d}, {e, f}, {f, e}}) {
        oddCosets[a][b] = odd;
      }
    }
  }
  // The 3-flat F + C has parity par(F) + par(C): F's votes of 1 are the other cosets C whose
  // parity differs from F's.
  const auto twoFlat = [&](int x, int d, int e) {
    const int own = parity(x, d, e);
    const int oddOthers = oddCosets[d][e] - own;
    // With 4 cosets, 3 of them odd and this one odd too, 2 others are odd, so 3 - 2 = 1 votes for
    // 1 and the flat is decided 0.
    const int ones = own == 0 ? oddOthers : (cosets - 1) - oddOthers;
    return 2 * ones > cosets - 1 ? 1 : 0;
  };
  std::vector<std::vector<int>> pairs(n, std::vector<int>(n, -1));
  const auto pair = [&](int x, int y) {
    if (pairs[x][y] < 0) {
      const int d = x ^ y;
      int ones = 0;
      int voters = 0;
      for (int e = 1; e < n; ++e) {
        if (e != d && e < (e ^ d)) {  // each plane through d once
          ones += twoFlat(x, d, e);
          ++voters;
        }
      }
      pairs[x][y] = pairs[y][x] = 2 * ones > voters ? 1 : 0;
    }
    return pairs[x][y];
  };
  ReferenceResult result{true, received};
  for (int x = 0; x < n; ++x) {
    int ones = 0;
    for (int y = 0; y < n; ++y) {
      ones += y != x ? pair(x, y) : 0;
    }
    result.word[x] ^= 2 * ones > n - 1 ? 1 : 0;
  }
  return result;
}

}  // namespace rmcodes::testing
