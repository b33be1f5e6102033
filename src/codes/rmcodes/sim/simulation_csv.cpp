// SPDX-License-Identifier: MIT
#include "rmcodes/sim/simulation_csv.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "rmcodes/base/contract.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

namespace {

// printf's conversions, not to_chars: the page's C++ library has no to_chars for doubles,
// and both C libraries print the correctly rounded decimals, so the texts agree.
void AppendPrinted(std::string& text, const char* format, int precision, double value) {
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, format, precision, value);
  text.append(buffer, static_cast<std::size_t>(length));
}

void AppendGeneral(std::string& text, double value, int precision) {
  AppendPrinted(text, "%.*g", precision, value);
}

void AppendFixed(std::string& text, double value, int decimals) {
  AppendPrinted(text, "%.*f", decimals, value);
}

// The argument keeps its own type, so 64-bit seeds and counts print exactly instead of passing
// through a double.
template <typename Integer>
void AppendInteger(std::string& text, Integer value) {
  text += std::to_string(value);
}

// The whole comes as a double, so the caller's words times n cannot wrap 64 bits; a zero whole
// gives 0 instead of a division by zero.
double Ratio(std::uint64_t part, double whole) {
  return whole > 0 ? static_cast<double>(part) / whole : 0.0;
}

}  // namespace

std::string ShortestDecimal(double value) {
  char buffer[64];
  // Plain decimals where people write them so (10, not 1e+01; 0.0005): the fewest decimals
  // that read back as the value.
  const double magnitude = std::fabs(value);
  if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e15)) {
    // Twenty decimals suffice: at 1e-4 the first significant digit is the fourth decimal, which
    // leaves 17 significant digits, enough to identify a double. 0.015 fails with 0 to 2 decimals
    // and returns at 3.
    for (int decimals = 0; decimals <= 20; ++decimals) {
      std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
      if (std::strtod(buffer, nullptr) == value) {
        return buffer;
      }
    }
  }
  // Very small or large values get an exponent: 1e-9 stops at precision 1 as "1e-09". A NaN never
  // equals itself, so it runs through all precisions and keeps the last text.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) {
      break;
    }
  }
  return buffer;
}

// For 0 of 10, centre and half are both about 0.1388, which gives roughly [0, 0.2775].
Interval WilsonInterval(std::uint64_t successes, std::uint64_t trials) {
  RMCODES_EXPECTS(successes <= trials);
  if (trials == 0) {
    return {};
  }
  constexpr double z = 1.959963984540054;
  const double n = static_cast<double>(trials);
  const double phat = static_cast<double>(successes) / n;
  const double denominator = 1.0 + z * z / n;
  const double centre = (phat + z * z / (2.0 * n)) / denominator;
  const double half = z * std::sqrt(phat * (1.0 - phat) / n + z * z / (4.0 * n * n)) / denominator;
  Interval interval{centre - half, centre + half};
  // At 0 and at all the bounds are exactly 0 and 1 in exact arithmetic.
  if (successes == 0 || interval.low < 0) {
    interval.low = 0;
  }
  // The equality test is needed besides the clamp, since rounding may leave the bound just below
  // 1.
  if (successes == trials || interval.high > 1) {
    interval.high = 1;
  }
  return interval;
}

// Every kind other than Bsc gives "awgn", so a new kind needs a branch here and in
// ChannelFromName.
std::string_view ChannelName(ChannelKind channel) {
  return channel == ChannelKind::Bsc ? "bsc" : "awgn";
}

// The match is exact and case-sensitive; on false, channel keeps its old value.
bool ChannelFromName(std::string_view name, ChannelKind& channel) {
  if (name == "bsc") {
    channel = ChannelKind::Bsc;
    return true;
  }
  if (name == "awgn") {
    channel = ChannelKind::Awgn;
    return true;
  }
  return false;
}

// These 21 names must stay in the order in which SimulationCsvRow appends its fields.
std::string_view SimulationCsvHeader() {
  return "r,m,n,k,d,t,decoder,channel,param,seed,shard,words,bit_errors,word_errors,"
         "detected_failures,undetected_errors,ber,wer,wer_low,wer_high,us_per_word";
}

std::string SimulationCsvRow(const SimulationRow& row) {
  const CodeParameters shape = ParametersOf(row.code);
  const DecoderCounts& c = row.counts;
  std::string text;
  for (const std::int64_t value :
       {std::int64_t{row.code.r}, std::int64_t{row.code.m}, shape.n, shape.k, shape.d, shape.t}) {
    AppendInteger(text, value);
    text += ',';
  }
  text += DecoderName(row.decoder);
  text += ',';
  text += ChannelName(row.channel);
  text += ',';
  text += ShortestDecimal(row.parameter);
  text += ',';
  AppendInteger(text, row.seed);
  text += ',';
  AppendInteger(text, row.shardIndex);
  text += '/';
  AppendInteger(text, row.shardCount);
  // From here the comma goes before each value, so the row ends without one.
  for (const std::uint64_t value :
       {c.words, c.bitErrors, c.wordErrors, c.detectedFailures, c.undetectedErrors}) {
    text += ',';
    AppendInteger(text, value);
  }
  const double words = static_cast<double>(c.words);
  // WilsonInterval's precondition applies here: a row must not have more word errors than words.
  const Interval interval = WilsonInterval(c.wordErrors, c.words);
  for (const double rate : {Ratio(c.bitErrors, words * static_cast<double>(shape.n)),
                            Ratio(c.wordErrors, words), interval.low, interval.high}) {
    text += ',';
    AppendGeneral(text, rate, 6);
  }
  text += ',';
  // Seconds become microseconds per word: 0.5 s over 2000 words prints 250.000.
  AppendFixed(text, c.words > 0 ? c.seconds * 1e6 / words : 0.0, 3);
  return text;
}

}  // namespace rmcodes
