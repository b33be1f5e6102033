#include "lab/table_commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "rmcodes/boolean/polynomial_evaluation.h"
#include "rmcodes/boolean/polynomial_of_vector.h"
#include "rmcodes/params/binomial_table.h"
#include "rmcodes/params/code_parameters.h"
#include "rmcodes/words/word_text.h"

namespace rmcodes {

namespace {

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
        out << (i == 0 ? "" : ",") << "{\"r\":" << code.r << ",\"m\":" << code.m << ",\"n\":" << n
            << ",\"k\":" << code.k << ",\"d\":" << code.d << ",\"t\":" << code.t << "}";
        break;
    }
  }
  if (format == TableFormat::Json) {
    out << "]\n";
  }
}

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

void WriteParameterListing(int m, TableFormat format, std::ostream& out) {
  std::array<CodeEntry, kBinomialLimit + 1> codes{};
  std::int32_t k = 0;
  for (int r = 0; r <= m; ++r) {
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
  WriteCodes(list.entries.data(), std::min<std::int32_t>(10, list.count), format, out);
}

bool WriteVectorOfPolynomial(int m, std::string_view polynomial, TableFormat format,
                             std::ostream& out, InputFault& fault) {
  std::string compact;
  if (!CheckPolynomial(polynomial, m, compact, fault)) {
    return false;
  }
  PolynomialEvaluator evaluator;
  evaluator.Evaluate(m, compact);  // the grammar checked leaves no bad term
  WriteConversion(m, compact, Bits(std::span(evaluator.Result().data(), std::size_t{1} << m)), true,
                  format, out);
  return true;
}

bool WritePolynomialOfVector(std::string_view vector, TableFormat format, std::ostream& out,
                             InputFault& fault) {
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

}  // namespace rmcodes
