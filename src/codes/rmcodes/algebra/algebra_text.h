// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rmcodes/algebra/minimum_weight_flats.h"
#include "rmcodes/algebra/plotkin_split.h"
#include "rmcodes/algebra/weight_distribution.h"
#include "rmcodes/base/export.h"
#include "rmcodes/base/text_fault.h"
#include "rmcodes/params/code.h"
#include "rmcodes/sim/channel.h"
#include "rmcodes/sim/run_identity.h"

namespace rmcodes {

// The texts of the codes' algebra that rmcodes-lab writes and the page's workbench shows: the
// same JSON (and bound rows) from both, and the reading of a message.

// "RM(r,m)".
RMCODES_API std::string CodeName(Code code);
// The bits of a word, "0110...".
RMCODES_API std::string BitsText(std::span<const std::uint8_t> bits);
// A point (or direction) of the positions as its m coordinates v1..vm, v1 first.
RMCODES_API std::string PointText(int m, std::uint32_t point);

// The generator matrix (or the parity-check matrix) of a code, m <= 10: code, n, k, d, t,
// matrix, dual, rows (monomial, bits) and, for the generator, information_positions.
RMCODES_API std::string MatrixJson(Code code, bool parity);

// The weight distribution found, or (distribution null) why none is: code, n, k, d, reached,
// method and seconds or reason, minimum_weight_count, weights (weight, count as a string).
RMCODES_API std::string WeightsJson(Code code, const WeightDistribution* distribution,
                                    double seconds, const std::string& reason);

// One flat: word, base, directions.
RMCODES_API std::string FlatJson(Code code, const AffineFlat& flat);

// The split of a word: code, codeword, tree (code, word, in_code, and u and v inside).
RMCODES_API std::string SplitJson(Code code, const std::vector<SplitNode>& nodes);

// A message from a line: k bits (blanks passed over) or, with polynomial, a polynomial of
// degree at most r (a term written twice cancels), its coefficients put in the order of
// monomials (MessageMonomials(code)); message holds k entries. False with the fault's column
// and message set; its codes are the word's and polynomial's readers' (with "bit-count"'s
// detail k) and "degree-above-r" (detail: the term's degree).
RMCODES_API bool ReadMessage(Code code, std::string_view line, bool polynomial,
                             const std::vector<std::uint32_t>& monomials,
                             std::vector<std::uint8_t>& message, TextFault& fault);

// One row of a run's CSV for the union bound: the code's columns, the decoder "bound", the
// channel and its parameter, the bound in wer, the columns of counts empty, and the run's
// columns (run: no stop rule, 0 and 0; the points' identity; the version).
RMCODES_API std::string BoundCsvRow(Code code, ChannelKind channel, double parameter, double bound,
                                    const RunIdentity& run);

}  // namespace rmcodes
