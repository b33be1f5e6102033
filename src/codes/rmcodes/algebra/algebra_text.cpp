// SPDX-License-Identifier: MIT
#include "rmcodes/algebra/algebra_text.h"

#include <bit>
#include <cstdio>
#include <sstream>

#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/boolean/monomial_term.h"
#include "rmcodes/boolean/polynomial_text.h"
#include "rmcodes/decoding/json_text.h"
#include "rmcodes/sim/simulation_csv.h"
#include "rmcodes/words/word_text.h"

namespace rmcodes {

namespace {

// Writes the results of the codes' algebra as JSON or as a CSV row, and reads a message typed as
// bits or as a polynomial. The writers build on the same small texts for a code's name, a word's
// bits and a point's coordinates. A split tree is written depth first from entry 0 of a flat
// vector: children are indices into that vector, and a negative u marks a leaf. A polynomial is
// read in two passes, grammar first and then degrees and coefficients, and the second pass relies
// on the first having succeeded. A failed reading returns false and describes itself in the
// TextFault.
void WriteNodeJson(const std::vector<SplitNode>& nodes, std::int32_t index, std::ostream& out) {
  const SplitNode& node = nodes[static_cast<std::size_t>(index)];
  out << "{\"code\":\"" << CodeName(node.code) << "\",\"word\":\"" << BitsText(node.word)
      << "\",\"in_code\":" << (node.inCode ? "true" : "false");
  if (node.u >= 0) {
    out << ",\"u\":";
    WriteNodeJson(nodes, node.u, out);
    out << ",\"v\":";
    WriteNodeJson(nodes, node.v, out);
  }
  out << "}";
}

// The coefficients of a polynomial of degree at most r, in the rows' order, from a line whose
// grammar CheckPolynomial has passed; a term met twice cancels. False, with the column of the
// term, when a term's degree is above r.
bool ReadPolynomialMessage(Code code, std::string_view line,
                           const std::vector<std::uint32_t>& monomials,
                           std::vector<std::uint8_t>& message, TextFault& fault) {
  // One coefficient for each set of variables, indexed by the term's bit mask. Equal terms meet in
  // the same entry whatever the order of their variables, so flipping it makes a pair cancel.
  std::vector<std::uint8_t> coefficients(std::size_t{1} << code.m, 0);
  std::uint32_t term = 0;
  bool constantZero = false;
  std::size_t termStart = 0;
  bool inTerm = false;
  // Closes the term being read. Its degree is the number of bits in its mask, so v1v2v3 has degree
  // 3 and is refused when r = 2. The degree is tested before the zero factor, so a term containing
  // 0 is still judged by its variables.
  const auto endTerm = [&]() {
    if (std::popcount(term) > code.r) {
      fault.column = static_cast<int>(termStart) + 1;
      fault.message = "a term of degree " + std::to_string(std::popcount(term)) + " in " +
                      CodeName(code) + ", whose messages have degree at most " +
                      std::to_string(code.r);
      fault.code = "degree-above-r";
      fault.detail = std::to_string(std::popcount(term));
      return false;
    }
    // The term "0" has the empty mask, the same as "1". Without the flag it would flip the
    // constant coefficient.
    if (!constantZero) {
      coefficients[term] ^= 1;
    }
    return true;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      continue;
    }
    // The first character that is not blank opens a term and fixes the column a fault will point
    // to. Blanks are skipped above without closing a term.
    if (!inTerm) {
      inTerm = true;
      termStart = i;
      term = 0;
      constantZero = false;
    }
    if (c == '+') {
      if (!endTerm()) {
        return false;
      }
      inTerm = false;
    } else if (c == '0') {
      // A '1' matches no branch and leaves the mask alone: by itself it stays the empty mask, the
      // constant term.
      constantZero = true;
    } else if (c == 'v') {
      // The digits are consumed here by advancing i, so "v10" is variable 10 and its digits never
      // reach the '0' branch.
      int variable = 0;
      while (i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9') {
        variable = variable * 10 + (line[++i] - '0');
      }
      // The shift needs a variable from 1 to m. With m = 4, v1 sets 8 and v4 sets 1; a variable
      // repeated within a term sets the same bit again and does not raise the degree.
      term |= std::uint32_t{1} << (code.m - variable);  // vi is bit m - i
    }
  }
  // The last term has no '+' after it to close it.
  if (inTerm && !endTerm()) {
    return false;
  }
  // The message is written only once the whole line has passed, so a degree fault leaves it as it
  // was. It must have room for an entry per monomial.
  for (std::size_t i = 0; i < monomials.size(); ++i) {
    message[i] = coefficients[monomials[i]];
  }
  return true;
}

}  // namespace

std::string CodeName(Code code) {
  return "RM(" + std::to_string(code.r) + "," + std::to_string(code.m) + ")";
}

std::string BitsText(std::span<const std::uint8_t> bits) {
  std::string text(bits.size(), '0');
  for (std::size_t i = 0; i < bits.size(); ++i) {
    // Holds for entries 0 and 1 only; another value would give a character that is no bit.
    text[i] = static_cast<char>('0' + bits[i]);
  }
  return text;
}

std::string PointText(int m, std::uint32_t point) {
  std::string text(static_cast<std::size_t>(m), '0');
  for (int i = 1; i <= m; ++i) {
    // v1 is the highest of the m bits, so with m = 3 the point 1 reads "001" and the point 4 reads
    // "100".
    text[static_cast<std::size_t>(i - 1)] = static_cast<char>('0' + ((point >> (m - i)) & 1u));
  }
  return text;
}

std::string MatrixJson(Code code, bool parity) {
  const CodeMatrix matrix = parity ? ParityCheckMatrix(code) : GeneratorMatrix(code);
  std::ostringstream out;
  const CodeParameters parameters = ParametersOf(code);
  out << "{\"code\":\"" << CodeName(code) << "\",\"n\":" << parameters.n
      << ",\"k\":" << parameters.k << ",\"d\":" << parameters.d << ",\"t\":" << parameters.t
      << ",\"matrix\":\"" << (parity ? "parity-check" : "generator") << "\"";
  // The dual of RM(r,m) is RM(m-r-1,m). For r = m that order would be -1, as only the zero word is
  // orthogonal to the whole space, so null is written.
  if (code.r < code.m) {
    out << ",\"dual\":\"" << CodeName(DualCode(code)) << "\"";
  } else {
    out << ",\"dual\":null";
  }
  out << ",\"rows\":[";
  for (std::int32_t i = 0; i < matrix.Rows(); ++i) {
    out << (i > 0 ? "," : "") << "{\"monomial\":\""
        << MonomialTerm(code.m, matrix.monomials[static_cast<std::size_t>(i)]) << "\",\"bits\":\""
        << BitsText(matrix.Row(i)) << "\"}";
  }
  out << "]";
  if (!parity) {
    out << ",\"information_positions\":[";
    bool first = true;
    for (const std::uint32_t p : InformationPositions(code)) {
      out << (first ? "" : ",") << p;
      first = false;
    }
    out << "]";
  }
  out << "}";
  return out.str();
}

std::string WeightsJson(Code code, const WeightDistribution* distribution, double seconds,
                        const std::string& reason) {
  const CodeParameters parameters = ParametersOf(code);
  std::ostringstream out;
  out << "{\"code\":\"" << CodeName(code) << "\",\"n\":" << parameters.n
      << ",\"k\":" << parameters.k << ",\"d\":" << parameters.d;
  if (distribution == nullptr) {
    out << ",\"reached\":false,\"reason\":" << JsonString(reason);
  } else {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    out << ",\"reached\":true,\"method\":\"" << WeightMethodName(distribution->method)
        << "\",\"seconds\":" << time;
  }
  // This count is computed from the code alone, so it is given even when no distribution was
  // reached. It is quoted because many JSON readers hold numbers as doubles, which are not exact
  // for counts this large.
  out << ",\"minimum_weight_count\":\"" << MinimumWeightCount(code).ToString() << "\"";
  if (distribution != nullptr) {
    out << ",\"weights\":[";
    bool first = true;
    for (std::size_t w = 0; w < distribution->counts.size(); ++w) {
      // The index is the weight. Weights that no codeword has are left out, so the comma depends
      // on what was written before and not on w.
      if (!distribution->counts[w].IsZero()) {
        out << (first ? "" : ",") << "{\"weight\":" << w << ",\"count\":\""
            << distribution->counts[w].ToString() << "\"}";
        first = false;
      }
    }
    out << "]";
  }
  out << "}";
  return out.str();
}

std::string FlatJson(Code code, const AffineFlat& flat) {
  std::vector<std::uint8_t> word(std::size_t{1} << code.m);
  FlatWord(code, flat, word);
  std::string text = "{\"word\":\"" + BitsText(word) + "\",\"base\":\"" +
                     PointText(code.m, flat.base) + "\",\"directions\":[";
  for (std::size_t i = 0; i < flat.directions.size(); ++i) {
    text += (i > 0 ? ",\"" : "\"") + PointText(code.m, flat.directions[i]) + "\"";
  }
  return text + "]}";
}

std::string SplitJson(Code code, const std::vector<SplitNode>& nodes) {
  std::ostringstream out;
  // The root is read here, so nodes must not be empty.
  out << "{\"code\":\"" << CodeName(code)
      << "\",\"codeword\":" << (nodes[0].inCode ? "true" : "false") << ",\"tree\":";
  WriteNodeJson(nodes, 0, out);
  out << "}";
  return out.str();
}

// The eight columns from seed to ber stay empty, which makes nine commas between the parameter and
// wer. Changing the number of commas would move the bound out of the wer column.
std::string BoundCsvRow(Code code, ChannelKind channel, double parameter, double bound,
                        const RunIdentity& run) {
  const CodeParameters parameters = ParametersOf(code);
  char wer[32];
  std::snprintf(wer, sizeof wer, "%.6g", bound);  // as the simulation writes its rates
  // r,m,n,k,d,t,decoder,channel,param,seed,shard,words,bit_errors,word_errors,
  // detected_failures,undetected_errors,ber,wer,wer_low,wer_high,us_per_word, and the run's
  return std::to_string(code.r) + "," + std::to_string(code.m) + "," +
         std::to_string(parameters.n) + "," + std::to_string(parameters.k) + "," +
         std::to_string(parameters.d) + "," + std::to_string(parameters.t) + ",bound," +
         std::string(ChannelName(channel)) + "," + ShortestDecimal(parameter) + ",,,,,,,,," + wer +
         ",,," + RunColumnsText(run);
}

bool ReadMessage(Code code, std::string_view line, bool polynomial,
                 const std::vector<std::uint32_t>& monomials, std::vector<std::uint8_t>& message,
                 TextFault& fault) {
  // The order matters: the second reader does not check variable numbers itself. It is given the
  // original line and not the compact one, so that its fault columns match what was typed.
  if (polynomial) {
    std::string compact;
    return CheckPolynomial(line, code.m, compact, fault) &&
           ReadPolynomialMessage(code, line, monomials, message, fault);
  }
  // The size of message says how many bits are expected, so the caller must set it to k
  // beforehand.
  if (!ReadWord(line, static_cast<int>(message.size()), message.data(), fault)) {
    // The reading of bits speaks of a word; here the bits are a message.
    if (fault.message.rfind("the word", 0) == 0) {
      // The 8 is the length of "the word", which the test above found at the very start of the
      // text.
      fault.message.replace(0, 8, "the message");
    }
    if (fault.code == "bit-count") {
      fault.detail = std::to_string(message.size());  // the bits a message holds, k
    }
    return false;
  }
  return true;
}

}  // namespace rmcodes
