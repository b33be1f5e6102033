// SPDX-License-Identifier: MIT
#include "rmcodes/hadamard/hadamard_transform.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The transform by its definition: out[u] = sum over j of (-1)^(u.j) in[j].
std::vector<std::int64_t> DirectTransform(const std::vector<std::int64_t>& in) {
  std::vector<std::int64_t> out(in.size(), 0);
  for (std::size_t u = 0; u < in.size(); ++u) {
    for (std::size_t j = 0; j < in.size(); ++j) {
      out[u] += (std::popcount(u & j) % 2 == 0) ? in[j] : -in[j];
    }
  }
  return out;
}

// A row of sixteen lanes as a vector of the compiler's own, as the second type holds its rows.
using VectorRow = std::uint16_t __attribute__((vector_size(32)));

// Numbers and rows of lanes (arrays and vectors) take the same stages: all against the
// definition for every m the library uses, on random values (rows with every lane different,
// sums wrapping modulo 2^16).
TEST(WalshHadamardTransformTest, NumbersAndRowsMatchTheDefinition) {
  std::mt19937 random(25);
  for (int m = 0; m <= 10; ++m) {
    const std::size_t n = std::size_t{1} << m;
    std::vector<std::int64_t> in(n);
    std::vector<std::int32_t> numbers(n);
    std::vector<std::array<std::uint16_t, 16>> rows(n);
    std::vector<VectorRow> vectors(n);
    for (std::size_t j = 0; j < n; ++j) {
      in[j] = static_cast<std::int64_t>(random() % 201) - 100;
      numbers[j] = static_cast<std::int32_t>(in[j]);
      for (std::size_t lane = 0; lane < 16; ++lane) {
        rows[j][lane] = static_cast<std::uint16_t>(in[j] + static_cast<std::int64_t>(lane));
        vectors[j][lane] = rows[j][lane];
      }
    }
    rmcodes::WalshHadamardTransform(m, numbers.data());
    rmcodes::WalshHadamardTransform(m, rows.data());
    rmcodes::WalshHadamardTransform(m, vectors.data());
    const auto expected = DirectTransform(in);
    for (std::size_t lane = 0; lane < 16; ++lane) {
      std::vector<std::int64_t> shifted(n);
      for (std::size_t j = 0; j < n; ++j) {
        shifted[j] = in[j] + static_cast<std::int64_t>(lane);
      }
      const auto expectedLane = DirectTransform(shifted);
      for (std::size_t u = 0; u < n; ++u) {
        ASSERT_EQ(rows[u][lane], static_cast<std::uint16_t>(expectedLane[u]))
            << "m " << m << " u " << u << " lane " << lane;
        ASSERT_EQ(vectors[u][lane], rows[u][lane]) << "m " << m << " u " << u << " lane " << lane;
      }
    }
    for (std::size_t u = 0; u < n; ++u) {
      ASSERT_EQ(numbers[u], expected[u]) << "m " << m << " u " << u;
    }
  }
}

}  // namespace
