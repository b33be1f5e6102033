// SPDX-License-Identifier: MIT
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "lab/input_text.h"

namespace rmcodes {

enum class TableFormat { Text, Csv, Json };

// The codes RM(0,m) .. RM(m,m), 0 <= m <= 30, with n, k, d and t, as the parameter listing
// of the tool computes them.
void WriteParameterListing(int m, TableFormat format, std::ostream& out);
// The first ten codes with m <= 30 that correct at least t errors, as the tool's search
// orders them.
void WriteCodeSearch(std::int32_t t, TableFormat format, std::ostream& out);
// The truth vector of a polynomial in v1..vm, 0 <= m <= 9; false, with fault's column and
// message set, when the text is not a polynomial of v1..vm.
bool WriteVectorOfPolynomial(int m, std::string_view polynomial, TableFormat format,
                             std::ostream& out, InputFault& fault);
// The polynomial of a truth vector of 2^m bits, m <= 9.
bool WritePolynomialOfVector(std::string_view vector, TableFormat format, std::ostream& out,
                             InputFault& fault);

// rmcodes-lab params, vector and anf: their command lines as typed.
struct ParamsOptions {
  int m = -1;
  std::int32_t t = 0;
  std::string format = "text";
  CLI::Option* mOption = nullptr;  // which of --m and --t was given
  CLI::Option* tOption = nullptr;
};
CLI::App* AddParamsCommand(CLI::App& app, ParamsOptions& options);
int RunParamsCommand(const ParamsOptions& options);

struct VectorOptions {
  int m = 0;
  std::string polynomial;
  std::string format = "text";
};
CLI::App* AddVectorCommand(CLI::App& app, VectorOptions& options);
int RunVectorCommand(const VectorOptions& options);

struct AnfOptions {
  std::string vector;
  std::string format = "text";
};
CLI::App* AddAnfCommand(CLI::App& app, AnfOptions& options);
int RunAnfCommand(const AnfOptions& options);

}  // namespace rmcodes
