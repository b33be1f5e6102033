// SPDX-License-Identifier: MIT
#include "rmcodes/sim/parameter_list.h"

#include <cstdint>
#include <cstdlib>
#include <set>

#include "rmcodes/sim/simulation_csv.h"

namespace rmcodes {

namespace {

// A decimal number as digits and a count of them after the point: value = units / 10^scale.
struct Decimal {
  std::int64_t units = 0;
  int scale = 0;
};

// As many digits as the CSV writes: the shortest decimal that reads back as a double has at
// most 17; far from overflow when rescaled (18 digits at most).
constexpr int kMaxDigits = 17;
// Every exponent the CSV writes, down to that of the least double (4.9e-324), and no more: a
// longer one is past the doubles either way.
constexpr int kMaxExponentDigits = 3;

bool ReadDecimal(std::string_view text, Decimal& value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative || (!text.empty() && text[0] == '+')) {
    ++i;
  }
  int digits = 0;
  bool point = false;
  bool any = false;
  value = {};
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9' || ++digits > kMaxDigits) {
      return false;
    }
    any = true;
    value.units = value.units * 10 + (c - '0');
    value.scale += point ? 1 : 0;
  }
  // An exponent, as the CSV writes a point below 0.0001 ("1e-05", "1e-100"): e or E, a sign, at
  // most kMaxExponentDigits digits. units * 10^(exponent - scale) is kept as a scale of its own.
  if (any && i < text.size()) {
    ++i;
    const bool down = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
      ++i;
    }
    int exponent = 0;
    int exponentDigits = 0;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9' || ++exponentDigits > kMaxExponentDigits) {
        return false;
      }
      exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponentDigits == 0) {
      return false;
    }
    value.scale += down ? exponent : -exponent;
    // A scale below 0 moves the point to the right: whole digits, up to 18 of them.
    for (; value.scale < 0; ++value.scale) {
      if (++digits > 18) {
        return false;
      }
      value.units *= 10;
    }
  }
  if (negative) {
    value.units = -value.units;
  }
  return any;
}

// False when the rescaled number leaves 18 digits.
bool Rescale(const Decimal& value, int scale, std::int64_t& units) {
  units = value.units;
  for (int s = value.scale; s < scale; ++s) {
    if (units > 99999999999999999LL || units < -99999999999999999LL) {
      return false;
    }
    units *= 10;
  }
  return true;
}

// The double nearest to units / 10^scale, by way of its decimal text.
double ToDouble(std::int64_t units, int scale) {
  std::string text = std::to_string(units < 0 ? -units : units);
  if (scale > 0) {
    if (static_cast<int>(text.size()) <= scale) {
      text.insert(0, static_cast<std::size_t>(scale + 1) - text.size(), '0');
    }
    text.insert(text.size() - static_cast<std::size_t>(scale), ".");
  }
  if (units < 0) {
    text.insert(0, "-");
  }
  // strtod, not from_chars: the page's C++ library has none for doubles.
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

bool ParseParameterList(std::string_view text, std::vector<double>& values,
                        ParameterListError& error) {
  values.clear();
  std::set<double> seen;
  std::size_t start = 0;
  for (;;) {
    const std::size_t itemStart = values.size();
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma - start);
    const int column = static_cast<int>(start) + 1;
    std::string_view parts[3];
    int count = 0;
    std::size_t from = 0;
    for (;;) {
      const std::size_t colon = item.find(':', from);
      if (count == 3) {
        error = {"", 0, column, "a range has three parts, start:step:stop", "range-parts"};
        return false;
      }
      parts[count++] = item.substr(from, colon - from);
      if (colon == std::string_view::npos) {
        break;
      }
      from = colon + 1;
    }
    if (count == 2) {
      error = {"", 0, column, "a range has three parts, start:step:stop", "range-parts"};
      return false;
    }
    Decimal numbers[3];
    std::size_t offset = 0;
    for (int p = 0; p < count; ++p) {
      if (!ReadDecimal(parts[p], numbers[p])) {
        error = {"", 0, column + static_cast<int>(offset),
                 "not a decimal number: '" + std::string(parts[p]) + "'", "not-a-number",
                 std::string(parts[p])};
        return false;
      }
      offset += parts[p].size() + 1;
    }
    // A number past the least double would read as 0: refused, never taken for another point.
    for (int p = 0; p < count; ++p) {
      if (numbers[p].units != 0 && ToDouble(numbers[p].units, numbers[p].scale) == 0) {
        error = {"", 0, column,
                 "'" + std::string(parts[p]) + "' is below the least double, 4.9e-324",
                 "below-doubles", std::string(parts[p])};
        return false;
      }
    }
    if (count == 1) {
      values.push_back(ToDouble(numbers[0].units, numbers[0].scale));
    } else {
      int scale = 0;
      for (const Decimal& number : numbers) {
        scale = number.scale > scale ? number.scale : scale;
      }
      std::int64_t first = 0;
      std::int64_t step = 0;
      std::int64_t last = 0;
      if (!Rescale(numbers[0], scale, first) || !Rescale(numbers[1], scale, step) ||
          !Rescale(numbers[2], scale, last)) {
        error = {"", 0, column, "a range's numbers have too many digits together",
                 "range-digits"};
        return false;
      }
      if (step <= 0 || first > last) {
        error = {"", 0, column, "a range needs step > 0 and start <= stop", "range-order"};
        return false;
      }
      if ((last - first) / step + 1 + static_cast<std::int64_t>(values.size()) > kMaxPoints) {
        error = {"", 0, column, "more than " + std::to_string(kMaxPoints) + " points",
                 "too-many-points", std::to_string(kMaxPoints)};
        return false;
      }
      for (std::int64_t units = first; units <= last; units += step) {
        values.push_back(ToDouble(units, scale));
      }
    }
    if (static_cast<int>(values.size()) > kMaxPoints) {
      error = {"", 0, column, "more than " + std::to_string(kMaxPoints) + " points",
                 "too-many-points", std::to_string(kMaxPoints)};
      return false;
    }
    // Each point once: a repeated one would give two rows of one key, which merge refuses.
    for (std::size_t v = itemStart; v < values.size(); ++v) {
      if (!seen.insert(values[v]).second) {
        error = {"", 0, column, "the point " + ShortestDecimal(values[v]) + " is given twice",
                 "repeated-point", ShortestDecimal(values[v])};
        return false;
      }
    }
    if (comma == std::string_view::npos) {
      return true;
    }
    start = comma + 1;
  }
}

}  // namespace rmcodes
