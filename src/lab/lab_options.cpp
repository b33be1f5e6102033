// SPDX-License-Identifier: MIT
#include "lab/lab_options.h"

#include "rmcodes/sim/decoder_list.h"
#include "rmcodes/sim/parameter_list.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace rmcodes {

namespace {

// Strips spaces and tabs only, at both ends; blanks inside the text stay.
std::string Trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t");
  // An all-blank text has to leave here, since substr with begin at npos would throw.
  if (begin == std::string::npos) {
    return "";
  }
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

}  // namespace

void AddCodeOptions(CLI::App& command, CodeArguments& arguments) {
  CLI::Option* code = command.add_option("--code", arguments.code, "The code, as 'RM(r,m)'");
  CLI::Option* r = command.add_option("--r", arguments.r, "The order r of RM(r,m)");
  CLI::Option* m = command.add_option("--m", arguments.m, "The variables m of RM(r,m)");
  // CLI11 enforces the two forms while parsing: --code shuts out --r and --m, and each of those
  // demands the other. ResolveCodeArguments builds on this when it takes r and m as a pair.
  code->excludes(r)->excludes(m);
  r->needs(m);
  m->needs(r);
}

bool ReadWholeNumber(std::string_view text, std::uint64_t max, std::uint64_t& value) {
  // from_chars stops quietly at the first character that is no digit and would read "12x" as 12,
  // so the whole text is checked first. This also refuses signs, blanks and the empty text.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  std::uint64_t read = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), read);
  // Two limits apply: from_chars reports a number beyond 64 bits, and the second test holds the
  // caller's max, so ReadInt refuses 2147483648 where int has 32 bits.
  if (result.ec != std::errc() || read > max) {
    return false;  // out of range: refused, never wrapped
  }
  value = read;
  return true;
}

namespace {

// A whole number from 0 to INT_MAX with blanks around it, the whole of text.
bool ReadInt(std::string_view text, int& value) {
  std::uint64_t read = 0;
  if (!ReadWholeNumber(Trimmed(std::string(text)), std::numeric_limits<int>::max(), read)) {
    return false;
  }
  value = static_cast<int>(read);
  return true;
}

}  // namespace

bool ParseCodeName(const std::string& text, int& r, int& m) {
  // "RM" "(" r "," m ")", blanks around each part.
  const std::string trimmed = Trimmed(text);
  // back() is reached only after starts_with has shown that the text is not empty. Passing both
  // tests also means at least three characters, so size() - 3 below cannot wrap.
  if (!trimmed.starts_with("RM") || trimmed.back() != ')') {
    return false;
  }
  // Drops "RM" and the closing parenthesis: "RM (2,5)" leaves " (2,5", trimmed to "(2,5".
  const std::string inner = Trimmed(trimmed.substr(2, trimmed.size() - 3));
  if (inner.empty() || inner.front() != '(') {
    return false;
  }
  const std::size_t comma = inner.find(',');
  if (comma == std::string::npos) {
    return false;
  }
  int readR = 0;
  int readM = 0;
  // The comma lies at index 1 or later because '(' is at 0. In "(2,5" it is at 2, which gives "2"
  // and "5"; a second comma stays in the last part, where ReadInt refuses it.
  if (!ReadInt(std::string_view(inner).substr(1, comma - 1), readR) ||
      !ReadInt(std::string_view(inner).substr(comma + 1), readM)) {
    return false;
  }
  // Written only once both numbers are read, so a refused name leaves the caller's r and m as they
  // were.
  r = readR;
  m = readM;
  return true;
}

bool ResolveCodeArguments(const CodeArguments& arguments, int& r, int& m, std::string& fault) {
  if (!arguments.code.empty()) {
    if (!ParseCodeName(arguments.code, r, m)) {
      fault = "--code: '" + arguments.code + "' is not a code RM(r,m)";
      return false;
    }
  } else if (arguments.r >= 0 || arguments.m >= 0) {
    // A value still at its default -1 counts as not given. Only the form is settled here;
    // ResolveCode goes on to ask DecoderRangeFault about r, m and the decoder together.
    r = arguments.r;
    m = arguments.m;
  } else {
    fault = "a code is needed: --code 'RM(r,m)', or --r R --m M";
    return false;
  }
  return true;
}

bool ResolveCode(const CodeArguments& arguments, const std::string& decoderName, int& r, int& m,
                 DecoderKind& decoder, std::string& fault) {
  if (!ResolveCodeArguments(arguments, r, m, fault)) {
    return false;
  }
  if (!DecoderFromName(decoderName, decoder)) {
    fault = "--decoder: '" + decoderName + "' is none of " + kDecoderNames;
    return false;
  }
  // An empty answer means that the decoder takes this code; otherwise the text is the reason, put
  // after the code's name.
  const std::string_view range = DecoderRangeFault(decoder, Code{r, m});
  if (!range.empty()) {
    fault = "RM(" + std::to_string(r) + "," + std::to_string(m) + "): " + std::string(range);
    return false;
  }
  return true;
}

bool ParseValueList(const std::string& text, std::vector<double>& values, std::string& fault) {
  ParameterListError error;
  if (!ParseParameterList(text, values, error)) {
    fault = "'" + text + "', column " + std::to_string(error.column) + ": " + error.message;
    return false;
  }
  return true;
}

bool ResolveSimulation(const CodeArguments& code, const std::string& decoders,
                       const std::string& channel, const std::string& p, const std::string& ebn0,
                       const std::string& shard, SimulationOptions& options, std::string& fault) {
  // The code comes first because the decoder list below is read against options.r and options.m.
  if (!ResolveCodeArguments(code, options.r, options.m, fault)) {
    return false;
  }
  TextFault decoderFault;
  if (!ReadDecoderList(decoders, Code{options.r, options.m}, options.decoders, decoderFault)) {
    fault = decoderFault.message;
    return false;
  }
  // Any name but "bsc" selects AWGN here, so a further channel would need its own branch, list and
  // range check.
  const bool bsc = channel == "bsc";
  options.channel = bsc ? ChannelKind::Bsc : ChannelKind::Awgn;
  const std::string& list = bsc ? p : ebn0;
  const std::string option = bsc ? "--p" : "--ebn0";
  // The channel's own list must be there and the other's must not: with bsc, giving --ebn0 is
  // refused even when --p is given too.
  if (list.empty() || !(bsc ? ebn0 : p).empty()) {
    fault = "--channel " + channel + " takes " + option + " and only it";
    return false;
  }
  if (!ParseValueList(list, options.parameters, fault)) {
    fault = option + ": " + fault;
    return false;
  }
  for (const double value : options.parameters) {
    if (bsc && (value < 0 || value > 1)) {
      fault = "--p: " + ShortestDecimal(value) + " is not a probability";
      return false;
    }
    // Written as a negated <= so that a NaN, which fails every comparison, is refused as well.
    if (!bsc && !(std::fabs(value) <= kEbN0LimitDb)) {
      fault = "--ebn0: " + ShortestDecimal(value) + " dB is outside -" +
              ShortestDecimal(kEbN0LimitDb) + " to " + ShortestDecimal(kEbN0LimitDb) + " dB";
      return false;
    }
  }
  int index = 0;
  int count = 0;
  const std::size_t slash = shard.find('/');
  // ReadInt takes no sign but allows blanks around each number. "3/3" passes, while "0/3" and
  // "4/3" are refused; K stays counted from 1 in shardIndex.
  if (slash == std::string::npos || !ReadInt(std::string_view(shard).substr(0, slash), index) ||
      !ReadInt(std::string_view(shard).substr(slash + 1), count) || count < 1 || index < 1 ||
      index > count) {
    fault = "--shard: '" + shard + "' is not K/N with 1 <= K <= N";
    return false;
  }
  options.shardIndex = index;
  options.shardCount = count;
  return true;
}

std::string ProgressLine(const SimulationOptions& options, const SimulationProgress& progress) {
  std::ostringstream line;
  line << "point " << progress.point + 1 << "/" << options.parameters.size() << " "
       << (options.channel == ChannelKind::Bsc ? "p=" : "Eb/N0=") << progress.parameter << ":";
  if (progress.counts != nullptr && !progress.counts->empty()) {
    // The word count is printed once for the line, taken from the first decoder's counts.
    line << " " << (*progress.counts)[0].words << " words;";
    for (std::size_t i = 0; i < progress.counts->size() && i < options.decoders.size(); ++i) {
      const DecoderCounts& counts = (*progress.counts)[i];
      char rate[32];
      // Before any word is counted the rate is given as 0 rather than 0/0. With 12 errors in 65536
      // words it prints 1.83e-04.
      std::snprintf(rate, sizeof rate, "%.2e",
                    counts.words == 0 ? 0.0
                                      : static_cast<double>(counts.wordErrors) /
                                            static_cast<double>(counts.words));
      line << " " << DecoderName(options.decoders[i]) << " " << counts.wordErrors
           << " word errors (" << rate << ")";
    }
  }
  return line.str();
}

}  // namespace rmcodes
