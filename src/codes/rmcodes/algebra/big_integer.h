// SPDX-License-Identifier: MIT
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "rmcodes/base/export.h"

namespace rmcodes {

// A small exact signed integer of any size, written for the weight distributions: their counts
// pass 2^64 long before m = 10 (RM(5,10) has 2^638 words) and the MacWilliams identity sums
// signed terms. It adds, subtracts and multiplies, divides by a small number and by a power of
// two, compares, and prints in decimal; nothing more. The magnitude is held in 32-bit limbs,
// least significant first, with no zero limb on top (zero has none and is never negative).
class RMCODES_API BigInteger {
 public:
  BigInteger() = default;
  BigInteger(std::int64_t value);  // NOLINT: an exact count reads as its number
  static BigInteger FromUnsigned(std::uint64_t value);
  // 2^exponent, exponent >= 0.
  static BigInteger PowerOfTwo(int exponent);

  bool IsZero() const { return limbs_.empty(); }
  bool IsNegative() const { return negative_; }

  BigInteger& operator+=(const BigInteger& other);
  BigInteger& operator-=(const BigInteger& other);
  friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
  friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
  friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
  BigInteger operator-() const;

  // *this *= factor.
  void MultiplySmall(std::uint32_t factor);
  // *this /= divisor, divisor > 0, rounded toward zero; returns the remainder's magnitude.
  std::uint32_t DivideSmall(std::uint32_t divisor);
  // *this /= 2^exponent, exponent >= 0, rounded toward zero; true when the division was exact.
  bool DivideByPowerOfTwo(int exponent);

  friend bool operator==(const BigInteger&, const BigInteger&) = default;
  friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b);

  // Decimal digits, a "-" before a negative number.
  std::string ToString() const;
  // log2 of the magnitude, to about 15 digits; -infinity for zero.
  double Log2Magnitude() const;

 private:
  // Magnitudes alone.
  static int CompareMagnitudes(const std::vector<std::uint32_t>& a,
                               const std::vector<std::uint32_t>& b);
  static void AddMagnitude(std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
  // a -= b where |a| >= |b|.
  static void SubtractMagnitude(std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
  void Trim();

  bool negative_ = false;
  std::vector<std::uint32_t> limbs_;
};

}  // namespace rmcodes
