// SPDX-License-Identifier: MIT
#pragma once

#include <span>

#include "rmcodes/algebra/big_integer.h"
#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// The union bound on the word error rate of maximum-likelihood decoding: a word is decoded
// wrongly only if some other codeword is at least as likely, and by linearity the chance that
// a codeword at distance w is is the pairwise error probability P_2(w), so
//   P_word <= sum_(w >= 1) A_w P_2(w)
// over the weight distribution A_0 .. A_n (weights.size() == n + 1). The sum is worked out in
// logarithms, so that neither A_w (to 2^1024) nor P_2(w) (to 10^-3000) leaves a double's
// range. It is a bound, and at poor channels a sum above 1: it is returned as it is.

// BPSK over AWGN at Eb/N0 in dB, rate R = k/n: P_2(w) = Q(sqrt(2 w R Eb/N0)). Expects
// IsCode(code) with weights of its length, and a finite ebn0Db.
RMCODES_API double AwgnUnionBound(Code code, std::span<const BigInteger> weights, double ebn0Db);

// The binary symmetric channel of crossover p, 0 <= p <= 1: P_2(w) is the chance that more than
// w/2 of the w positions where the codewords differ are flipped, and half the chance that
// exactly w/2 are (the tie broken by a coin).
RMCODES_API double BscUnionBound(Code code, std::span<const BigInteger> weights, double p);

}  // namespace rmcodes
