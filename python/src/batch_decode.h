// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/params/code.h"

namespace rmcodes::python {

// The first of count bytes that is above 1, or -1: one pass of ORs, and the exact place
// only when it found a fault.
std::int64_t FirstNonBit(const std::uint8_t* bytes, std::size_t count);

// The threads a batch of `words` words is decoded on when the caller names none: every core,
// but no more threads than runs of kWordsPerThread words, since starting a thread costs about
// as much as decoding a few hundred words.
inline constexpr std::int64_t kWordsPerThread = 1024;
int BatchThreads(std::int64_t words);

// Decodes `count` words of 2^m bytes each with the decoder, which decodes the code
// (DecoderRangeFault empty), on `threads` threads, each with its own WordDecoder over its own
// run of words. codewords gets the decoded words; a word found undecodable gets ok false and
// kUndecided in each of its positions, so that it cannot pass for a codeword. Each word's
// bytes are checked to be 0 or 1 just before it is decoded, while they are in the cache:
// returns the index of the first byte that is not, -1 when there is none (the results are
// then complete; otherwise they are not).
std::int64_t DecodeBatch(DecoderKind decoder, Code code, const std::uint8_t* words,
                         std::int64_t count, int threads, std::uint8_t* codewords, bool* ok);
// The same on `count` words of 2^m LLRs each (L = ln P(y|0) / P(y|1)), as rmcodes-lab decode
// --input llr decodes them: every decoder gets their hard decisions (1 where L < 0) and the
// decoders that weigh reals the LLRs too. Returns the index of the first LLR that is not
// finite, -1 when there is none.
std::int64_t DecodeBatch(DecoderKind decoder, Code code, const double* llrs, std::int64_t count,
                         int threads, std::uint8_t* codewords, bool* ok);

// The codewords of `count` messages of k bits (0 or 1; checked before), by the codes
// library's EncodeMessage: a message holds the coefficients of MessageMonomials(code). m <= 10.
void EncodeBatch(Code code, const std::uint8_t* messages, std::int64_t count,
                 std::uint8_t* codewords);

// The messages of `count` words, by MessageOfWord; a word that is not ok gets kUndecided in
// each entry. Each word with ok true is a codeword of the code.
void MessagesOf(Code code, const std::uint8_t* codewords, const bool* ok, std::int64_t count,
                std::uint8_t* messages);

}  // namespace rmcodes::python
