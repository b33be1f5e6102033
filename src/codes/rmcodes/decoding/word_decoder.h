// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "rmcodes/flats/second_type_decoder.h"
#include "rmcodes/hadamard/hadamard_decoder.h"
#include "rmcodes/reed/reed_decoder.h"
#include "rmcodes/words/packed_words.h"
#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"
#include "rmcodes/soft/soft_decoder.h"

namespace rmcodes {

// The decoders a program picks by name: Reed's majority logic for RM(r,m), m <= 10; the
// flat-vote decoder of the second type for RM(2,m), m <= 9; maximum likelihood for RM(1,m),
// m <= 10, by the Hadamard transform; and the soft decoders of rmcodes/soft/ (soft-reed,
// recursive, ml, list:L with L = 2^i paths as the kind List + i, i = 0..10, ensemble:M
// with M = 2^i decoders as Ensemble + i, i = 0..6, and ensemble:M/list:L with M = 2^i list
// decoders of L = 2^j paths as EnsembleOfLists + 16 i + j).
enum class DecoderKind {
  Reed,
  SecondType,
  Hadamard,
  SoftReed,
  Recursive,
  Ml,
  List = 16,
  Ensemble = 32,
  EnsembleOfLists = 64
};

// The soft decoder a kind names; false for the hard decoders and the Hadamard decoder.
RMCODES_API bool SoftChoiceOf(DecoderKind decoder, SoftChoice& choice);
// The kind of a soft decoder (its parameter valid for it).
RMCODES_API DecoderKind KindOfSoft(SoftChoice choice);
// True for the decoders that weigh the received reals: the Hadamard and the soft decoders.
RMCODES_API bool TakesReals(DecoderKind decoder);

// "reed", "second-type", "hadamard", "soft-reed", "recursive", "ml", "list:8", "ensemble:4",
// "ensemble:4/list:8": the names of the command line and of the CSV (a list's or an
// ensemble's with its size).
RMCODES_API std::string_view DecoderName(DecoderKind decoder);
// The names as a list for a sentence, for help texts and for the fault of a name that is none.
inline constexpr const char* kDecoderNames =
    "reed, second-type, hadamard, soft-reed, recursive, ml, list:L (L = 1, 2, 4, .., 1024), "
    "ensemble:M (M = 1, 2, 4, .., 64) or ensemble:M/list:L";
// False when the name is none of them.
RMCODES_API bool DecoderFromName(std::string_view name, DecoderKind& decoder);
// The codes a decoder decodes: RM(r,m) with leastM <= m <= mostM and leastR <= r <= mostR,
// r <= m.
struct DecoderCodes {
  int leastM = 0;
  int mostM = 0;
  int leastR = 0;
  int mostR = 0;
};
RMCODES_API DecoderCodes CodesOf(DecoderKind decoder);
// Empty when the decoder decodes the code (CodesOf holds it, and for ml its cosets are few
// enough: MlRangeFault); else why not, in a sentence
// without its period ("second-type decodes RM(2,m), 3 <= m <= 9").
RMCODES_API std::string_view DecoderRangeFault(DecoderKind decoder, Code code);

// What a decoding found. The second type's levels always agree on some word, but beyond the
// code's radius that word is often no codeword (its polynomial has degree above 2): it is then
// not decoded, and the word the levels gave is kept for the asking.
enum class DecodeVerdict { Decoded, Undecodable, NotACodeword };

// One decoder of one code, with all its storage in the object (about 65 KB: every
// decoder's own, whichever is used; make it once per thread, not once per word): decoding a
// word takes no memory. Several may work at once in several threads, one object each.
class RMCODES_API WordDecoder {
 public:
  // Expects DecoderRangeFault(decoder, code) to be empty.
  WordDecoder(DecoderKind decoder, Code code);
  // Its results are views of its own storage.
  WordDecoder(const WordDecoder&) = delete;
  WordDecoder& operator=(const WordDecoder&) = delete;

  // Expects 2^m entries, each 0 or 1, in received; soft, when not empty, the 2^m received reals
  // (bit 0 sent as +1, or their LLRs) for a decoder that uses them; without them a soft
  // decoder takes the bits as +-1. False when the word is not decoded:
  // undecodable (a tie), or the second type's levels gave a word that is no codeword (see
  // Verdict()).
  bool Decode(std::span<const std::uint8_t> received, std::span<const double> soft = {});
  // After a decoding that succeeded: the decoded word, 2^m entries. A view of the object's own
  // storage: valid until its next decoding, and no longer than the object.
  std::span<const std::uint8_t> Decoded() const { return decoded_; }

  // The same on a word held as bits, 64 positions to a machine word (position p is bit p % 64
  // of word p / 64; ceil(2^m / 64) words, the bits past 2^m ignored): what a simulation holds.
  // Decoded() is not filled by it.
  bool DecodePacked(std::span<const std::uint64_t> received, std::span<const double> soft = {});
  // After DecodePacked succeeded: the decoded word as bits, the bits past 2^m 0; a view like
  // Decoded()'s.
  std::span<const std::uint64_t> DecodedPacked() const { return decodedPacked_; }

  // The verdict of the last Decode or DecodePacked (false came back unless Decoded).
  DecodeVerdict Verdict() const { return verdict_; }
  // After a verdict NotACodeword: the word the second type's levels gave, 2^m entries (after
  // Decode) or as bits (after DecodePacked, the bits past 2^m 0).
  std::span<const std::uint8_t> LevelsWord() const { return secondType_.Decoded(); }
  std::span<const std::uint64_t> LevelsWordPacked() const { return PackedRoom(); }

  rmcodes::Code Code() const { return code_; }
  int Positions() const { return positions_; }

 private:
  RMCODES_LOCAL bool SecondTypeWordIsCodeword();
  std::span<std::uint64_t> PackedRoom() {
    return {packed_.data(), static_cast<std::size_t>(packed::WordsFor(positions_))};
  }
  std::span<const std::uint64_t> PackedRoom() const {
    return {packed_.data(), static_cast<std::size_t>(packed::WordsFor(positions_))};
  }

  DecoderKind decoder_;
  rmcodes::Code code_;
  int positions_;
  std::span<const std::uint8_t> decoded_;
  std::span<const std::uint64_t> decodedPacked_;
  DecodeVerdict verdict_ = DecodeVerdict::Undecodable;
  ReedDecoder reed_;
  HadamardDecoder hadamard_;
  // The batch form of the flat votes: the screen's answers without its pair table.
  SecondTypeDecoder secondType_;
  std::optional<SoftDecoder> soft_;
  // A packed word for the decoders that take bytes, and their result packed.
  std::array<std::uint8_t, ReedDecoder::kPositions> bytes_{};
  std::array<std::uint64_t, ReedDecoder::kPositions / 64> packed_{};
};

}  // namespace rmcodes
