// SPDX-License-Identifier: MIT
// Weight distributions: every method against the count of every codeword one by one, and the
// identities every distribution of these codes obeys.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "algebra/plain_weights.h"
#include "rmcodes/algebra/big_integer.h"
#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/algebra/mac_williams.h"
#include "rmcodes/algebra/weight_closed_forms.h"
#include "rmcodes/algebra/weight_distribution.h"

namespace rmcodes {
namespace {

// Checks the exact integer type against 128-bit machine arithmetic, then uses it to test weight
// distributions of the codes RM(r,m). Small codes are compared with a brute-force count of all
// codewords; larger ones are held to identities and to agreement between methods. Both loops first
// ask whether a method reaches the code and then whether its walk would take too long, so a
// skipped pair is not a failure. Fixed counts and the automatic choice of a method are tested
// last.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// Builds the value from 16-bit pieces, lowest first, with scale growing by 2^16 each round: 65537
// becomes 1 * 1 + 1 * 65536. Zero skips the loop and stays the default value.
BigInteger Big(Int128 value) {
  const bool negative = value < 0;
  // The cast comes before the minus, because negating the most negative Int128 as a signed number
  // would overflow.
  UInt128 magnitude = negative ? -static_cast<UInt128>(value) : static_cast<UInt128>(value);
  BigInteger result;
  BigInteger scale = 1;
  while (magnitude != 0) {
    result += BigInteger::FromUnsigned(static_cast<std::uint64_t>(magnitude & 0xFFFF)) * scale;
    scale.MultiplySmall(0x10000);
    magnitude >>= 16;
  }
  return negative ? -result : result;
}

std::string Decimal(Int128 value) {
  // The loop below writes no digit for zero, so without this case the text would be empty.
  if (value == 0) {
    return "0";
  }
  const bool negative = value < 0;
  UInt128 magnitude = negative ? -static_cast<UInt128>(value) : static_cast<UInt128>(value);
  std::string digits;
  while (magnitude != 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  }
  return negative ? "-" + digits : digits;
}

// Against 128-bit arithmetic on numbers of every size up to 2^62, both signs.
TEST(BigIntegerTest, AgreesWithMachineArithmetic) {
  // The fixed seed makes a failing trial repeat on the next run.
  std::mt19937_64 random(8);
  for (int trial = 0; trial < 2000; ++trial) {
    const int bitsA = static_cast<int>(random() % 63);
    const int bitsB = static_cast<int>(random() % 63);
    // The shift is split in two because bitsA may be 0, and one shift by 64 is undefined. With 0
    // it shifts by 63 and then 1, giving 0; with 62 it keeps the top 62 bits. Values below 2^62
    // keep the product below 2^124, inside Int128.
    Int128 a = static_cast<Int128>(random() >> (64 - bitsA - 1) >> 1);
    Int128 b = static_cast<Int128>(random() >> (64 - bitsB - 1) >> 1);
    a = (random() & 1) ? -a : a;
    b = (random() & 1) ? -b : b;
    const BigInteger bigA = Big(a);
    ASSERT_EQ(bigA.ToString(), Decimal(a));
    ASSERT_EQ((bigA + Big(b)).ToString(), Decimal(a + b));
    ASSERT_EQ((bigA - Big(b)).ToString(), Decimal(a - b));
    ASSERT_EQ((bigA * Big(b)).ToString(), Decimal(a * b));
    ASSERT_EQ(bigA < Big(b), a < b);
    const auto divisor = static_cast<std::uint32_t>(random() % 100000 + 1);
    BigInteger quotient = bigA;
    // Divides quotient in place and returns the remainder of the magnitude, without a sign: -7
    // divided by 2 leaves -3 with remainder 1, as division rounds towards zero.
    const std::uint32_t remainder = quotient.DivideSmall(divisor);
    const Int128 magnitude = a < 0 ? -a : a;
    ASSERT_EQ(remainder, static_cast<std::uint32_t>(magnitude % divisor));
    ASSERT_EQ(quotient.ToString(), Decimal(a / divisor));
    const int shift = static_cast<int>(random() % 70);
    BigInteger shifted = bigA;
    // The result tells whether no set bit was lost: -6 shifted by 1 gives -3 and true, -7 gives -3
    // and false. Shifts reach 69, past the size of every a, so a quotient of zero is covered too.
    const bool exact = shifted.DivideByPowerOfTwo(shift);
    ASSERT_EQ(shifted.ToString(), Decimal(a / (Int128{1} << shift)));
    ASSERT_EQ(exact, magnitude % (Int128{1} << shift) == 0);
  }
  EXPECT_EQ(BigInteger::PowerOfTwo(100).ToString(), "1267650600228229401496703205376");
  // Equal numbers must cancel to a zero without a minus sign.
  EXPECT_EQ((BigInteger::PowerOfTwo(64) - BigInteger::PowerOfTwo(64)).IsNegative(), false);
}

// The plain count, exactly.
std::vector<BigInteger> CountedOneByOne(Code code) {
  // Entry w holds the number of codewords of weight w. The walk takes 2^k steps, so callers must
  // keep k small.
  const std::vector<std::uint64_t> counts = testing::PlainWeights(GeneratorMatrix(code));
  std::vector<BigInteger> exact;
  for (const std::uint64_t count : counts) {
    exact.push_back(BigInteger::FromUnsigned(count));
  }
  return exact;
}

// The order matters to the identities test, where the first method that runs on a code supplies
// the counts the others must match.
constexpr WeightMethod kMethods[] = {WeightMethod::ClosedForm,  WeightMethod::DualClosedForm,
                                     WeightMethod::Enumeration, WeightMethod::DualEnumeration,
                                     WeightMethod::Split,       WeightMethod::DualSplit};

// Enumerations of more than 2^24 words, and the split of RM(3,8) (a walk of 2^38), are the
// benchmark's.
bool LongWalk(Code code, WeightMethod method) {
  const CodeParameters parameters = ParametersOf(code);
  // The dual code has dimension n - k, so RM(1,10), with k = 11 and n - k = 1013, is short for
  // enumeration but far too long for dual enumeration.
  return (method == WeightMethod::Enumeration && parameters.k > 24) ||
         (method == WeightMethod::DualEnumeration && parameters.n - parameters.k > 24) ||
         ((method == WeightMethod::Split || method == WeightMethod::DualSplit) && code.m >= 8);
}

// Every method that reaches a code of k <= 16 gives the counts one by one; on two threads as
// on one.
TEST(WeightDistributionTest, EveryMethodEqualsTheCountOneByOne) {
  int compared = 0;
  for (int m = 0; m <= 10; ++m) {
    for (int r = 0; r <= m; ++r) {
      const Code code{r, m};
      if (ParametersOf(code).k > 16) {
        continue;
      }
      const std::vector<BigInteger> expected = CountedOneByOne(code);
      for (const WeightMethod method : kMethods) {
        // WeightMethodReach gives an empty string when the method can handle the code, and
        // otherwise the reason it cannot.
        if (!WeightMethodReach(code, method).empty() || LongWalk(code, method)) {
          continue;
        }
        const bool walks =
            method == WeightMethod::Enumeration || method == WeightMethod::DualEnumeration;
        // Just the two enumerations are repeated with three threads; the other methods run once.
        for (const int threads : walks ? std::vector<int>{1, 3} : std::vector<int>{1}) {
          EXPECT_EQ(ComputeWeightDistribution(code, method, threads, {}).counts, expected)
              << "RM(" << r << "," << m << ") " << WeightMethodName(method) << " on " << threads;
          ++compared;
        }
      }
    }
  }
  // Guards against a pass in which nearly every pair was skipped.
  EXPECT_GT(compared, 40);
}

// For every code m <= 10 that a method reaches: all its methods agree, the counts sum to 2^k,
// A_w = A_(n-w) (the all-ones word is a codeword), nothing lies between 0 and d, and A_d is the
// count of flats.
TEST(WeightDistributionTest, IdentitiesOfEveryReachedCode) {
  for (int m = 0; m <= 10; ++m) {
    for (int r = 0; r <= m; ++r) {
      const Code code{r, m};
      const CodeParameters parameters = ParametersOf(code);
      std::vector<BigInteger> first;
      for (const WeightMethod method : kMethods) {
        if (!WeightMethodReach(code, method).empty() || LongWalk(code, method)) {
          continue;
        }
        const std::vector<BigInteger> counts =
            ComputeWeightDistribution(code, method, 4, {}).counts;
        // The identities are checked once, on the first method's counts; the equality below
        // carries them to the others. For RM(1,3) the counts are 1 at weight 0, 14 at 4 and 1 at
        // 8, which sum to 16 = 2^4.
        if (first.empty()) {
          first = counts;
          BigInteger sum;
          for (const BigInteger& count : counts) {
            sum += count;
          }
          EXPECT_EQ(sum, BigInteger::PowerOfTwo(static_cast<int>(parameters.k)));
          for (std::int64_t w = 0; w <= parameters.n; ++w) {
            EXPECT_EQ(counts[w], counts[parameters.n - w]) << "RM(" << r << "," << m << ") " << w;
            // Weight 0 is left out because the zero word always counts once.
            if (w > 0 && w < parameters.d) {
              EXPECT_TRUE(counts[w].IsZero()) << "RM(" << r << "," << m << ") " << w;
            }
          }
          EXPECT_EQ(counts[parameters.d], MinimumWeightCount(code))
              << "RM(" << r << "," << m << ")";
        } else {
          EXPECT_EQ(counts, first) << "RM(" << r << "," << m << ") " << WeightMethodName(method);
        }
      }
    }
  }
}

TEST(WeightDistributionTest, KnownCounts) {
  // RM(2,4), the extended BCH code of length 16.
  const std::vector<BigInteger> rm24 = ClosedFormWeights(Code{2, 4});
  // With the mirrored weights these make up the whole code: 2 * (1 + 140 + 448) + 870 = 2048 =
  // 2^11.
  EXPECT_EQ(rm24[4], 140);
  EXPECT_EQ(rm24[6], 448);
  EXPECT_EQ(rm24[8], 870);
  // The self-dual RM(3,7), by the split: MacWilliams maps its distribution to itself.
  const std::vector<BigInteger> rm37 =
      ComputeWeightDistribution(Code{3, 7}, WeightMethod::Split, 2, {}).counts;
  EXPECT_EQ(rm37[16].ToString(), "94488");
  EXPECT_EQ(rm37[24].ToString(), "74078592");
  // The first argument is the dimension k: 1 + 7 + 21 + 35 = 64, half the length 128.
  EXPECT_EQ(MacWilliamsTransform(64, rm37), rm37);
  EXPECT_EQ(MinimumWeightCount(Code{3, 9}).ToString(), "6304280");
  // The two extremes: RM(0,10) has the all-ones word as its one nonzero word, and RM(10,10) holds
  // every word, so each of the 1024 positions gives a word of weight 1.
  EXPECT_EQ(MinimumWeightCount(Code{0, 10}), 1);
  EXPECT_EQ(MinimumWeightCount(Code{10, 10}), 1024);
}

TEST(WeightDistributionTest, AMethodThatCannotReach) {
  WeightMethod method;
  // No method reaches this code, so method is not read until a later call has succeeded.
  EXPECT_FALSE(ChooseWeightMethod(Code{3, 9}, method));
  EXPECT_TRUE(ChooseWeightMethod(Code{3, 7}, method));
  EXPECT_EQ(method, WeightMethod::Split);
  EXPECT_TRUE(ChooseWeightMethod(Code{4, 8}, method));
  // The dual of RM(r,m) is RM(m-r-1,m), so RM(4,8) is reached through RM(3,8), and RM(5,8) below
  // through RM(2,8).
  EXPECT_EQ(method, WeightMethod::DualSplit);
  EXPECT_EQ(WeightMethodReach(Code{3, 8}, WeightMethod::Enumeration),
            "enumeration walks 2^k words, k <= 36: RM(3,8) has k = 93");
  EXPECT_TRUE(ChooseWeightMethod(Code{5, 8}, method));
  EXPECT_EQ(method, WeightMethod::DualClosedForm);
}

}  // namespace
}  // namespace rmcodes
