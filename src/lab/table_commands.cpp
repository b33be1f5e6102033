// SPDX-License-Identifier: MIT
#include "lab/table_commands.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <limits>
#include <string>

#include "lab/input_files.h"
#include "lab/lab_status.h"
#include "rmcodes/boolean/polynomial_evaluation.h"
#include "rmcodes/boolean/polynomial_of_vector.h"
#include "rmcodes/params/binomial_table.h"
#include "rmcodes/params/code_parameters.h"
#include "rmcodes/words/word_text.h"

namespace rmcodes {

namespace {

// Produces the params, vector and anf tables as text, CSV or JSON. Each command's options are
// bound at registration and filled by parsing; its run function then turns the format's name into
// an enum, calls a writer that computes the values, and finishes the output. The writers take any
// stream and share two formatters, one for code lists and one for conversions. The two conversion
// writers report bad input through a fault and print nothing in that case.
void WriteCodes(const CodeEntry* codes, int count, TableFormat format, std::ostream& out) {
  if (format == TableFormat::Csv) {
    out << "r,m,n,k,d,t\n";
  } else if (format == TableFormat::Json) {
    out << "[";
  }
  for (int i = 0; i < count; ++i) {
    const CodeEntry& code = codes[i];
    const std::int64_t n = std::int64_t{1} << code.m;
    switch (format) {
      case TableFormat::Text:
        out << "RM(" << code.r << "," << code.m << ") = [" << n << "," << code.k << "," << code.d
            << "], t = " << code.t << "\n";
        break;
      case TableFormat::Csv:
        out << code.r << "," << code.m << "," << n << "," << code.k << "," << code.d << ","
            << code.t << "\n";
        break;
      case TableFormat::Json:
        // The comma goes before every entry but the first, so the array has no trailing comma and
        // a count of 0 gives "[]".
        out << (i == 0 ? "" : ",") << "{\"r\":" << code.r << ",\"m\":" << code.m << ",\"n\":" << n
            << ",\"k\":" << code.k << ",\"d\":" << code.d << ",\"t\":" << code.t << "}";
        break;
    }
  }
  if (format == TableFormat::Json) {
    out << "]\n";
  }
}

// Text prints only the side that was asked for, chosen by vectorAnswers; CSV and JSON carry m and
// both sides, so for them the flag has no effect.
void WriteConversion(int m, const std::string& polynomial, const std::string& vector,
                     bool vectorAnswers, TableFormat format, std::ostream& out) {
  switch (format) {
    case TableFormat::Text:
      out << (vectorAnswers ? vector : polynomial) << "\n";
      break;
    case TableFormat::Csv:
      out << "m,polynomial,vector\n" << m << "," << polynomial << "," << vector << "\n";
      break;
    case TableFormat::Json:
      out << "{\"m\":" << m << ",\"polynomial\":\"" << polynomial << "\",\"vector\":\"" << vector
          << "\"}\n";
      break;
  }
}

}  // namespace

// Needs m from 0 to kBinomialLimit, as the array has one slot for each order r up to that limit.
void WriteParameterListing(int m, TableFormat format, std::ostream& out) {
  std::array<CodeEntry, kBinomialLimit + 1> codes{};
  std::int32_t k = 0;
  for (int r = 0; r <= m; ++r) {
    // The dimension of RM(r,m) is the sum of the binomials C(m,0) to C(m,r), so k is carried from
    // one order to the next. For m = 3 it runs 1, 4, 7, 8 while d = 2^(m-r) runs 8, 4, 2, 1. The
    // last k is 2^m, which for m = 30 still fits 32 bits.
    k += Binomial(m, r);
    const std::int32_t d = std::int32_t{1} << (m - r);
    codes[r] = CodeEntry{r, m, k, d, CorrectableErrors(d)};
  }
  WriteCodes(codes.data(), m + 1, format, out);
}

void WriteCodeSearch(std::int32_t t, TableFormat format, std::ostream& out) {
  static_assert(CodeList::kCapacity > 0);
  CodeList list;
  SearchCodes(t, list);
  // At most ten entries are shown; a shorter result is listed whole, so the writer never goes past
  // list.count.
  WriteCodes(list.entries.data(), std::min<std::int32_t>(10, list.count), format, out);
}

bool WriteVectorOfPolynomial(int m, std::string_view polynomial, TableFormat format,
                             std::ostream& out, InputFault& fault) {
  std::string compact;
  // The check also fills compact, the form that is evaluated and printed below in place of the
  // text as typed.
  if (!CheckPolynomial(polynomial, m, compact, fault)) {
    return false;
  }
  PolynomialEvaluator evaluator;
  // The grammar checked leaves no bad term; should one be left all the same, it is a fault and
  // never a vector of zeros.
  if (!evaluator.Evaluate(m, compact)) {
    fault.column = 0;
    fault.message = "the term " + std::string(evaluator.BadTerm()) + " cannot be evaluated";
    return false;
  }
  // Only the first 2^m entries of the evaluator's result belong to this polynomial: m = 3 prints 8
  // bits.
  WriteConversion(m, compact, Bits(std::span(evaluator.Result().data(), std::size_t{1} << m)), true,
                  format, out);
  return true;
}

bool WritePolynomialOfVector(std::string_view vector, TableFormat format, std::ostream& out,
                             InputFault& fault) {
  // Sized for the largest vector accepted, because m is not known until ReadVector has derived it
  // from the text. From then on only the first 2^m positions are used.
  std::array<std::uint8_t, PolynomialOfVector::kPositions> bits{};
  int m = 0;
  if (!ReadVector(vector, PolynomialOfVector::kMaxVariables, bits.data(), m, fault)) {
    return false;
  }
  PolynomialOfVector polynomial;
  const std::string text = polynomial.Compute(m, std::span(bits).first(std::size_t{1} << m));
  WriteConversion(m, text, Bits(std::span(bits.data(), std::size_t{1} << m)), false, format, out);
  return true;
}

namespace {

// Any name other than csv or json falls back to text; the commands' option checks let only the
// three known names through.
TableFormat TableFormatNamed(const std::string& name) {
  return name == "csv" ? TableFormat::Csv : name == "json" ? TableFormat::Json : TableFormat::Text;
}

}  // namespace

CLI::App* AddParamsCommand(CLI::App& app, ParamsOptions& options) {
  CLI::App* params = app.add_subcommand(
      "params", "The parameters of RM(r,m) for one m, or the first ten codes correcting t errors");
  // The option handles are kept because the run function asks them what was typed; the numbers
  // alone can't tell, as --t 0 equals the default.
  options.mOption =
      params->add_option("--m", options.m, "List RM(0,m) .. RM(m,m)")->check(CLI::Range(0, 30));
  options.tOption =
      params->add_option("--t", options.t, "The first ten codes that correct at least t errors")
          ->check(CLI::Range(0, std::numeric_limits<std::int32_t>::max()));
  // Giving both --m and --t is refused while parsing, so the run function's order of tests never
  // has to choose between them.
  options.mOption->excludes(options.tOption);
  params->add_option("--format", options.format, "text, csv or json")
      ->check(CLI::IsMember({"text", "csv", "json"}));
  return params;
}

// Relies on registration having set both option pointers, which start as null and are dereferenced
// here without a test. With neither option given it is a usage fault, not an empty table.
int RunParamsCommand(const ParamsOptions& options) {
  if (options.mOption->count() > 0) {
    WriteParameterListing(options.m, TableFormatNamed(options.format), std::cout);
  } else if (options.tOption->count() > 0) {
    WriteCodeSearch(options.t, TableFormatNamed(options.format), std::cout);
  } else {
    return UsageFault("params needs --m or --t");
  }
  return FinishOutput(kLabSuccess);
}

CLI::App* AddVectorCommand(CLI::App& app, VectorOptions& options) {
  CLI::App* vector = app.add_subcommand("vector", "The truth vector of a polynomial");
  vector->add_option("--m", options.m, "The variables v1..vm, m <= 9")
      ->required()
      ->check(CLI::Range(0, 9));
  vector->add_option("--format", options.format, "text, csv or json")
      ->check(CLI::IsMember({"text", "csv", "json"}));
  vector->add_option("polynomial", options.polynomial, "Terms joined by +, e.g. v1+v2v3")
      ->required();
  return vector;
}

int RunVectorCommand(const VectorOptions& options) {
  InputFault inputFault{"polynomial", 1, 0, ""};
  if (!WriteVectorOfPolynomial(options.m, options.polynomial, TableFormatNamed(options.format),
                               std::cout, inputFault)) {
    return DataFault(inputFault);
  }
  return FinishOutput(kLabSuccess);
}

CLI::App* AddAnfCommand(CLI::App& app, AnfOptions& options) {
  CLI::App* anf =
      app.add_subcommand("anf", "The polynomial (algebraic normal form) of a truth vector");
  anf->add_option("--format", options.format, "text, csv or json")
      ->check(CLI::IsMember({"text", "csv", "json"}));
  anf->add_option("vector", options.vector, "The truth vector, 2^m bits, m <= 9 (-: standard input)")->required();
  return anf;
}

int RunAnfCommand(const AnfOptions& options) {
  InputFault inputFault{"vector", 1, 0, ""};
  std::string fromInput;
  // Standard input is read only when the argument is "-"; otherwise the short circuit skips the
  // read and fromInput stays unused.
  if (options.vector == "-" && !ReadStandardInputText(fromInput, inputFault)) {
    return DataFault(inputFault);
  }
  if (!WritePolynomialOfVector(options.vector == "-" ? fromInput : options.vector,
                               TableFormatNamed(options.format), std::cout, inputFault)) {
    return DataFault(inputFault);
  }
  return FinishOutput(kLabSuccess);
}

}  // namespace rmcodes
