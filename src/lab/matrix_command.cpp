// SPDX-License-Identifier: MIT
#include "lab/matrix_command.h"

#include <iostream>
#include <string>

#include "lab/algebra_options.h"
#include "rmcodes/algebra/code_matrices.h"
#include "rmcodes/boolean/monomial_term.h"

namespace rmcodes {

namespace {

void WriteText(Code code, const CodeMatrix& matrix, bool parity, std::ostream& out) {
  const CodeParameters parameters = ParametersOf(code);
  out << CodeName(code) << (parity ? " parity-check matrix" : " generator matrix");
  // The dual RM(m-r-1,m) is named only for r < m, as r = m would give the order -1. For RM(1,4) it
  // is RM(2,4).
  if (parity && code.r < code.m) {
    out << " (the generator matrix of the dual " << CodeName(DualCode(code)) << ")";
  }
  out << ": " << matrix.Rows() << " rows, " << matrix.columns << " columns (positions 0.."
      << matrix.columns - 1 << ", v1 the most significant bit)\n";
  if (matrix.Rows() == 0) {
    out << "no rows: the dual of RM(m,m) is the zero word alone\n";
  }
  // A first pass finds the longest monomial name, so that the second can pad each name to it and
  // the bits line up.
  std::size_t width = 1;
  for (const std::uint32_t monomial : matrix.monomials) {
    width = std::max(width, MonomialTerm(code.m, monomial).size());
  }
  for (std::int32_t i = 0; i < matrix.Rows(); ++i) {
    std::string term = MonomialTerm(code.m, matrix.monomials[static_cast<std::size_t>(i)]);
    term.resize(width, ' ');
    out << term << "  " << BitsText(matrix.Row(i)) << "\n";
  }
  if (!parity) {
    // A position's weight is the number of ones in its binary form. For RM(1,3) the bound is 2,
    // which gives the positions 3, 5, 6 and 7, as many as k = 1 + 3.
    out << "information set: the " << parameters.k
        << " positions of weight >= m - r = " << code.m - code.r << ":";
    for (const std::uint32_t p : InformationPositions(code)) {
      out << " " << p;
    }
    out << "\n";
  }
}

// No header line is written: each line is the row's monomial followed by its bits, one to a field.
void WriteCsv(Code code, const CodeMatrix& matrix, std::ostream& out) {
  for (std::int32_t i = 0; i < matrix.Rows(); ++i) {
    out << MonomialTerm(code.m, matrix.monomials[static_cast<std::size_t>(i)]);
    for (const std::uint8_t bit : matrix.Row(i)) {
      out << ',' << static_cast<char>('0' + bit);
    }
    out << "\n";
  }
}

// A portable bitmap, 1 black: P1 writes the pixels as digits, P4 as bits, eight to a byte,
// each row starting on a byte.
void WritePbm(const CodeMatrix& matrix, bool raw, int scale, std::ostream& out) {
  const std::int32_t width = matrix.columns * scale;
  const std::int32_t height = matrix.Rows() * scale;
  out << (raw ? "P4\n" : "P1\n") << width << " " << height << "\n";
  for (std::int32_t i = 0; i < matrix.Rows(); ++i) {
    const auto row = matrix.Row(i);
    std::string line;
    if (raw) {
      // Rounded up to whole bytes, with the spare bits left 0: a width of 12 takes 2 bytes.
      line.assign(static_cast<std::size_t>((width + 7) / 8), '\0');
      for (std::int32_t x = 0; x < width; ++x) {
        if (row[static_cast<std::size_t>(x / scale)] != 0) {
          // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x80 >> 2 = 0x20 in
          // byte 1.
          line[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        }
      }
    } else {
      // Plain lines of at most 70 characters, as the format asks.
      for (std::int32_t x = 0; x < width; ++x) {
        line += static_cast<char>('0' + row[static_cast<std::size_t>(x / scale)]);
        // Each digit takes a separator, so 35 of them make 70 characters, the line end included.
        // The last pixel of a row also ends its line, which keeps the repeated copies below apart.
        line += (x + 1) % 35 == 0 || x + 1 == width ? '\n' : ' ';
      }
    }
    // The row was stretched sideways through x / scale; writing it scale times stretches it
    // downwards by the same factor.
    for (int copy = 0; copy < scale; ++copy) {
      out << line;
    }
  }
}

}  // namespace

CLI::App* AddMatrixCommand(CLI::App& app, MatrixOptions& options) {
  CLI::App* command = app.add_subcommand(
      "matrix", "The generator or parity-check matrix of RM(r,m), rows named by monomials");
  AddCodeOptions(*command, options.code);
  command->add_flag("--parity", options.parity,
                    "The parity-check matrix: the generator matrix of the dual RM(m-r-1,m)");
  // RunMatrixCommand relies on this check: its last branch treats whatever is not text, csv or
  // json as one of the two bitmaps.
  command->add_option("--format", options.format, "text, csv, json, pbm (P1) or pbm-raw (P4)")
      ->check(CLI::IsMember({"text", "csv", "json", "pbm", "pbm-raw"}));
  // The lower bound matters because WritePbm divides by the scale.
  command->add_option("--scale", options.scale, "pbm: pixels per entry (default 1)")
      ->check(CLI::Range(1, 64));
  return command;
}

int RunMatrixCommand(const MatrixOptions& options) {
  Code code;
  std::string fault;
  if (!ResolveAlgebraCode(options.code, code, fault)) {
    return UsageFault(fault);
  }
  const CodeMatrix matrix = options.parity ? ParityCheckMatrix(code) : GeneratorMatrix(code);
  if (options.format == "text") {
    WriteText(code, matrix, options.parity, std::cout);
  } else if (options.format == "csv") {
    WriteCsv(code, matrix, std::cout);
  } else if (options.format == "json") {
    // The JSON is made from the code and the parity flag, not from the matrix built above, so a
    // change to that matrix would not show in it.
    std::cout << MatrixJson(code, options.parity) << "\n";
  } else {
    WritePbm(matrix, options.format == "pbm-raw", options.scale, std::cout);
  }
  return OutputStatus();
}

}  // namespace rmcodes
