// SPDX-License-Identifier: MIT
#include "rmcodes/algebra/big_integer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rmcodes/base/contract.h"

namespace rmcodes {

// Exact signed integers of any size, held as a sign and 32-bit limbs. Signed addition chooses
// between adding and subtracting magnitudes by comparing the signs and then the sizes, and
// subtraction adds the negation. Limb work goes through 64-bit intermediates, whose upper half
// carries into the next limb. Operations that can leave zero limbs on top end with Trim, which
// gives every value a single form; the zero test, the comparison by length and the memberwise
// equality all depend on that form.
BigInteger::BigInteger(std::int64_t value) {
  negative_ = value < 0;
  // The magnitude of INT64_MIN is 2^63, which fits an unsigned 64-bit number.
  std::uint64_t magnitude = negative_ ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  while (magnitude != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(magnitude));
    magnitude >>= 32;
  }
}

// For values of 2^63 and above, which the signed constructor cannot take as positive numbers.
BigInteger BigInteger::FromUnsigned(std::uint64_t value) {
  BigInteger result;
  while (value != 0) {
    result.limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= 32;
  }
  return result;
}

BigInteger BigInteger::PowerOfTwo(int exponent) {
  RMCODES_EXPECTS(exponent >= 0);
  BigInteger result;
  // Exponent 40 gives two limbs, the upper one 1 << 8. The top limb is never zero, so no Trim is
  // needed.
  result.limbs_.assign(static_cast<std::size_t>(exponent / 32) + 1, 0);
  result.limbs_.back() = std::uint32_t{1} << (exponent % 32);
  return result;
}

void BigInteger::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) {
    limbs_.pop_back();
  }
  // Zero must lose its sign too, or a negative zero would compare unequal to zero.
  if (limbs_.empty()) {
    negative_ = false;
  }
}

int BigInteger::CompareMagnitudes(const std::vector<std::uint32_t>& a,
                                  const std::vector<std::uint32_t>& b) {
  // The longer magnitude is the larger only because neither has a zero limb on top.
  if (a.size() != b.size()) {
    return a.size() < b.size() ? -1 : 1;
  }
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) {
      return a[i] < b[i] ? -1 : 1;
    }
  }
  return 0;
}

// Both vectors may be the same one, as in x += x: the two limbs at i are read before that place is
// written, and no resize happens then.
void BigInteger::AddMagnitude(std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() < b.size()) {
    a.resize(b.size(), 0);
  }
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint64_t sum = std::uint64_t{a[i]} + (i < b.size() ? b[i] : 0) + carry;
    a[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
    // Past the end of b with nothing to carry, the remaining limbs of a already are the sum.
    if (carry == 0 && i >= b.size()) {
      break;
    }
  }
  if (carry != 0) {
    a.push_back(static_cast<std::uint32_t>(carry));
  }
}

void BigInteger::SubtractMagnitude(std::vector<std::uint32_t>& a,
                                   const std::vector<std::uint32_t>& b) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t difference = std::int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
    borrow = difference < 0 ? 1 : 0;
    // Borrows 2^32 from the next limb. Taking {1} from {0, 1} gives 0 - 1 = -1, stored as
    // 4294967295, and the borrow turns the upper limb into 0, which the caller trims.
    if (difference < 0) {
      difference += std::int64_t{1} << 32;
    }
    a[i] = static_cast<std::uint32_t>(difference);
    if (borrow == 0 && i >= b.size()) {
      break;
    }
  }
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
  if (negative_ == other.negative_) {
    AddMagnitude(limbs_, other.limbs_);
  } else if (CompareMagnitudes(limbs_, other.limbs_) >= 0) {
    SubtractMagnitude(limbs_, other.limbs_);
  } else {
    // The other magnitude is the larger, so the subtraction runs on a copy of it and the result
    // takes its sign: 5 + (-8) computes 8 - 5 and gives -3.
    std::vector<std::uint32_t> magnitude = other.limbs_;
    SubtractMagnitude(magnitude, limbs_);
    limbs_ = std::move(magnitude);
    negative_ = other.negative_;
  }
  Trim();
  return *this;
}

BigInteger& BigInteger::operator-=(const BigInteger& other) {
  return *this += -other;
}

BigInteger BigInteger::operator-() const {
  BigInteger result = *this;
  // Negating zero must leave it without a sign.
  result.negative_ = !negative_ && !limbs_.empty();
  return result;
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
  BigInteger result;
  if (a.IsZero() || b.IsZero()) {
    return result;
  }
  result.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
      // At most (2^32 - 1)^2 + 2(2^32 - 1) = 2^64 - 1, so the product, the earlier sum and the
      // carry together just fit.
      const std::uint64_t product =
          std::uint64_t{a.limbs_[i]} * b.limbs_[j] + result.limbs_[i + j] + carry;
      result.limbs_[i + j] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    // Earlier rows ended one limb below this place, so the carry is stored and not added.
    result.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  result.negative_ = a.negative_ != b.negative_;
  // The product may need one limb fewer than was reserved: 2 times 3 leaves {6, 0}.
  result.Trim();
  return result;
}

void BigInteger::MultiplySmall(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs_) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  // A factor of 0 leaves only zero limbs, which go here along with the sign.
  Trim();
}

std::uint32_t BigInteger::DivideSmall(std::uint32_t divisor) {
  RMCODES_EXPECTS(divisor > 0);
  std::uint64_t remainder = 0;
  for (std::size_t i = limbs_.size(); i-- > 0;) {
    // Long division from the top limb down. The remainder is below the divisor, so each quotient
    // fits in 32 bits. The sign is not touched: -7 divided by 2 becomes -3 and returns 1.
    const std::uint64_t current = (remainder << 32) | limbs_[i];
    limbs_[i] = static_cast<std::uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  Trim();
  return static_cast<std::uint32_t>(remainder);
}

bool BigInteger::DivideByPowerOfTwo(int exponent) {
  RMCODES_EXPECTS(exponent >= 0);
  const std::size_t whole = static_cast<std::size_t>(exponent / 32);
  const int part = exponent % 32;
  bool exact = true;
  // The limbs about to be dropped are examined first, since exactness cannot be told once they are
  // gone.
  for (std::size_t i = 0; i < std::min(whole, limbs_.size()); ++i) {
    exact = exact && limbs_[i] == 0;
  }
  // Every limb is shifted out. A number that was not zero loses a set bit this way, so only zero
  // divides exactly.
  if (whole >= limbs_.size()) {
    const bool wasZero = limbs_.empty();
    limbs_.clear();
    Trim();
    return wasZero;
  }
  limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
  // A shift by whole limbs must skip this, as 32 - part would be 32, an undefined shift for a
  // 32-bit limb. With part = 3, 40 becomes 5 and is exact, while 44 also becomes 5 but is not.
  if (part != 0) {
    exact = exact && (limbs_[0] & ((std::uint32_t{1} << part) - 1)) == 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      // Going upward, the next limb still has its old value when its low bits are taken.
      const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
      limbs_[i] = (limbs_[i] >> part) | (high << (32 - part));
    }
  }
  Trim();
  return exact;
}

std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
  if (a.negative_ != b.negative_) {
    return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  const int magnitude = BigInteger::CompareMagnitudes(a.limbs_, b.limbs_);
  // Of two negative numbers the one with the larger magnitude is the smaller.
  const int order = a.negative_ ? -magnitude : magnitude;
  return order < 0   ? std::strong_ordering::less
         : order > 0 ? std::strong_ordering::greater
                     : std::strong_ordering::equal;
}

std::string BigInteger::ToString() const {
  if (limbs_.empty()) {
    return "0";
  }
  // Nine decimal digits at a time: the remainders of division by 10^9.
  constexpr std::uint32_t kChunk = 1000000000;
  BigInteger rest = *this;
  rest.negative_ = false;
  std::vector<std::uint32_t> chunks;
  // The chunks come out least significant first, so they are written in reverse below.
  while (!rest.IsZero()) {
    chunks.push_back(rest.DivideSmall(kChunk));
  }
  std::string text = negative_ ? "-" : "";
  text += std::to_string(chunks.back());
  // Every chunk but the top one is padded to nine digits: 1000000005 splits into 5 and 1 and must
  // read "1" then "000000005".
  for (std::size_t i = chunks.size() - 1; i-- > 0;) {
    const std::string digits = std::to_string(chunks[i]);
    text.append(9 - digits.size(), '0');
    text += digits;
  }
  return text;
}

double BigInteger::Log2Magnitude() const {
  if (limbs_.empty()) {
    return -std::numeric_limits<double>::infinity();
  }
  // The top three limbs carry more than a double's 53 bits.
  double top = 0;
  const std::size_t used = std::min<std::size_t>(3, limbs_.size());
  for (std::size_t i = 0; i < used; ++i) {
    top = top * 4294967296.0 + limbs_[limbs_.size() - 1 - i];
  }
  // Each limb left out adds 32 to the logarithm, so a number too large for a double still works.
  // 2^128 has five limbs: the top three give 2^64, and 64 + 2 * 32 = 128.
  return std::log2(top) + 32.0 * static_cast<double>(limbs_.size() - used);
}

}  // namespace rmcodes
