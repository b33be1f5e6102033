// SPDX-License-Identifier: MIT
#include "rmcodes/decoding/word_decoder.h"

#include <array>
#include <bit>
#include <initializer_list>
#include <string>

#include "rmcodes/base/contract.h"
#include "rmcodes/flats/flat_decoder.h"
#include "rmcodes/words/packed_moebius.h"
#include "rmcodes/words/packed_words.h"

namespace rmcodes {

namespace {

// log2 of the largest list and ensemble, and the stride of an ensemble's size in the kinds of
// ensembles of lists.
constexpr int kListSizes = std::countr_zero(static_cast<unsigned>(ListDecoder::kMaxSize));
constexpr int kEnsembleSizes = std::countr_zero(static_cast<unsigned>(EnsembleDecoder::kMaxSize));
// An ensemble of lists is numbered base + 16 * i + j, with i the log2 of the ensemble's size and j
// that of the list's. The stride must stay above kListSizes, or two choices would share a number.
constexpr int kOfListsStride = 16;

// Counts trailing zeros, so it is exact for powers of two only: 8 gives 3, but 12 gives 2.
int Log2(int size) {
  return std::countr_zero(static_cast<unsigned>(size));
}

}  // namespace

// Unpacks a DecoderKind into the soft decoder and its sizes, the reverse of KindOfSoft. Three
// kinds are matched by name and the others by ranges above their base values, so those ranges must
// not overlap. For any other value it returns false and leaves choice untouched.
bool SoftChoiceOf(DecoderKind decoder, SoftChoice& choice) {
  const int value = static_cast<int>(decoder);
  const int list = static_cast<int>(DecoderKind::List);
  const int ensemble = static_cast<int>(DecoderKind::Ensemble);
  const int ofLists = static_cast<int>(DecoderKind::EnsembleOfLists);
  switch (decoder) {
    case DecoderKind::SoftReed:
      choice = SoftChoice{SoftDecoderKind::SoftReed, 0};
      return true;
    case DecoderKind::Recursive:
      choice = SoftChoice{SoftDecoderKind::Recursive, 0};
      return true;
    case DecoderKind::Ml:
      choice = SoftChoice{SoftDecoderKind::Ml, 0};
      return true;
    default:
      // The offset from the base is the log2 of the size: an offset of 2 gives 1 << 2 = 4.
      if (value >= list && value <= list + kListSizes) {
        choice = SoftChoice{SoftDecoderKind::List, 1 << (value - list)};
        return true;
      }
      if (value >= ensemble && value <= ensemble + kEnsembleSizes) {
        choice = SoftChoice{SoftDecoderKind::Ensemble, 1 << (value - ensemble)};
        return true;
      }
      // An offset of 35 splits into i = 2 and j = 3: an ensemble of 4 with lists of 8. The lower
      // bound on value is needed as well, because a value below the base gives quotients and
      // remainders of zero or less, which pass both upper limits.
      if (const int i = (value - ofLists) / kOfListsStride, j = (value - ofLists) % kOfListsStride;
          value >= ofLists && i <= kEnsembleSizes && j <= kListSizes) {
        choice = SoftChoice{SoftDecoderKind::Ensemble, 1 << i, 1 << j};
        return true;
      }
      return false;
  }
}

// Packs a choice into one enum value. The sizes must be powers of two within the decoders' limits,
// since neither Log2 nor the sums check them. An ensemble with a list size above 0 is numbered as
// an ensemble of lists.
DecoderKind KindOfSoft(SoftChoice choice) {
  switch (choice.kind) {
    case SoftDecoderKind::SoftReed:
      return DecoderKind::SoftReed;
    case SoftDecoderKind::Recursive:
      return DecoderKind::Recursive;
    case SoftDecoderKind::Ml:
      return DecoderKind::Ml;
    case SoftDecoderKind::List:
      break;
    case SoftDecoderKind::Ensemble:
      if (choice.listSize > 0) {
        return static_cast<DecoderKind>(static_cast<int>(DecoderKind::EnsembleOfLists) +
                                        kOfListsStride * Log2(choice.parameter) +
                                        Log2(choice.listSize));
      }
      return static_cast<DecoderKind>(static_cast<int>(DecoderKind::Ensemble) +
                                      Log2(choice.parameter));
  }
  return static_cast<DecoderKind>(static_cast<int>(DecoderKind::List) + Log2(choice.parameter));
}

// Hadamard is tested by name because it is no SoftChoice, yet WordDecoder can hand it reals.
bool TakesReals(DecoderKind decoder) {
  SoftChoice choice;
  return decoder == DecoderKind::Hadamard || SoftChoiceOf(decoder, choice);
}

// Soft names come from a table that SoftDecoderName fills on the first such call, the other names
// from literals. An unknown kind gives an empty name.
std::string_view DecoderName(DecoderKind decoder) {
  SoftChoice choice;
  if (SoftChoiceOf(decoder, choice)) {
    // The names kept for the program's life, so that a view of one stays valid: soft-reed,
    // recursive, ml, the lists, the ensembles, and the ensembles of lists by ensemble.
    constexpr int kLists = kListSizes + 1;
    constexpr int kEnsembles = kEnsembleSizes + 1;
    constexpr int kFirstList = 3;
    // Each group starts where the one before it ends: with 6 list sizes and 4 ensemble sizes,
    // lists would start at 3, ensembles at 9 and ensembles of lists at 13.
    constexpr int kFirstEnsemble = kFirstList + kLists;
    constexpr int kFirstOfLists = kFirstEnsemble + kEnsembles;
    // A local static is initialised once, even when several threads make the first call together.
    static const std::array<std::string, kFirstOfLists + kEnsembles* kLists> names = [] {
      std::array<std::string, kFirstOfLists + kEnsembles * kLists> all;
      all[0] = SoftDecoderName({SoftDecoderKind::SoftReed, 0});
      all[1] = SoftDecoderName({SoftDecoderKind::Recursive, 0});
      all[2] = SoftDecoderName({SoftDecoderKind::Ml, 0});
      for (int j = 0; j < kLists; ++j) {
        all[kFirstList + j] = SoftDecoderName({SoftDecoderKind::List, 1 << j});
      }
      for (int i = 0; i < kEnsembles; ++i) {
        all[kFirstEnsemble + i] = SoftDecoderName({SoftDecoderKind::Ensemble, 1 << i});
        for (int j = 0; j < kLists; ++j) {
          all[kFirstOfLists + kLists * i + j] =
              SoftDecoderName({SoftDecoderKind::Ensemble, 1 << i, 1 << j});
        }
      }
      return all;
    }();
    switch (choice.kind) {
      case SoftDecoderKind::SoftReed:
        return names[0];
      case SoftDecoderKind::Recursive:
        return names[1];
      case SoftDecoderKind::Ml:
        return names[2];
      case SoftDecoderKind::List:
        return names[kFirstList + Log2(choice.parameter)];
      case SoftDecoderKind::Ensemble:
        if (choice.listSize > 0) {
          // One row per ensemble size and one column per list size, the same layout as the loops
          // that fill the table.
          return names[kFirstOfLists + kLists * Log2(choice.parameter) + Log2(choice.listSize)];
        }
        return names[kFirstEnsemble + Log2(choice.parameter)];
    }
  }
  switch (decoder) {
    case DecoderKind::Reed:
      return "reed";
    case DecoderKind::SecondType:
      return "second-type";
    case DecoderKind::Hadamard:
      return "hadamard";
    default:
      break;
  }
  return "";
}

// Compares against DecoderName itself, so the three hard decoders' names are spelled in one place,
// and leaves the soft names to SoftDecoderFromName. decoder is written only on success.
bool DecoderFromName(std::string_view name, DecoderKind& decoder) {
  for (const DecoderKind kind :
       {DecoderKind::Reed, DecoderKind::SecondType, DecoderKind::Hadamard}) {
    if (name == DecoderName(kind)) {
      decoder = kind;
      return true;
    }
  }
  SoftChoice choice;
  if (SoftDecoderFromName(name, choice)) {
    decoder = KindOfSoft(choice);
    return true;
  }
  return false;
}

// Gives the limits as least and most m, then least and most r. They are independent ranges: r <= m
// is not expressed here, and DecoderRangeFault adds it for the hard decoders.
DecoderCodes CodesOf(DecoderKind decoder) {
  // The soft decoders take every code up to m = 10; ml only those of few cosets besides.
  if (SoftChoice choice; SoftChoiceOf(decoder, choice)) {
    return {0, RecursiveDecoder::kMaxVariables, 0, RecursiveDecoder::kMaxVariables};
  }
  switch (decoder) {
    case DecoderKind::Reed:
      return {0, ReedDecoder::kMaxVariables, 0, ReedDecoder::kMaxVariables};
    case DecoderKind::SecondType:
      // For m = 2 there is no 3-flat: every vote is undecided and no word is ever decoded.
      return {3, FlatDecoder::kMaxVariables, 2, 2};
    case DecoderKind::Hadamard:
      return {1, ReedDecoder::kMaxVariables, 1, 1};
    default:
      break;
  }
  return {};
}

// An empty answer means that the decoder takes the code. Soft decoders are judged by
// SoftRangeFault, which also sees their sizes, the others by CodesOf. The messages below spell out
// the same limits, so a change to CodesOf has to be made in them too.
std::string_view DecoderRangeFault(DecoderKind decoder, Code code) {
  if (SoftChoice choice; SoftChoiceOf(decoder, choice)) {
    return SoftRangeFault(choice, code);
  }
  const int r = code.r;
  const int m = code.m;
  // Has to come before the range test: the last switch has no message for an unknown kind and
  // would return the empty text that means no fault.
  if (decoder != DecoderKind::Reed && decoder != DecoderKind::SecondType &&
      decoder != DecoderKind::Hadamard) {
    return "no such decoder";
  }
  const DecoderCodes codes = CodesOf(decoder);
  if (m >= codes.leastM && m <= codes.mostM && r >= codes.leastR && r <= codes.mostR && r <= m) {
    return "";
  }
  switch (decoder) {
    case DecoderKind::Reed:
      return "reed decodes RM(r,m), 0 <= r <= m <= 10";
    case DecoderKind::SecondType:
      return "second-type decodes RM(2,m), 3 <= m <= 9";
    case DecoderKind::Hadamard:
      return "hadamard decodes RM(1,m), 1 <= m <= 10";
    default:
      break;
  }
  return "";
}

// positions_ is computed before the body's contract check runs, so the shift is limited to m in
// 0..15 here; any other m gives 1 position until the check looks at the code.
WordDecoder::WordDecoder(DecoderKind decoder, rmcodes::Code code)
    : decoder_(decoder), code_(code), positions_(1 << (code.m >= 0 && code.m < 16 ? code.m : 0)) {
  RMCODES_EXPECTS(DecoderRangeFault(decoder, code).empty());
  if (SoftChoice choice; SoftChoiceOf(decoder, choice)) {
    // Built for soft kinds only. Whether soft_ holds a decoder is what Decode and DecodePacked
    // branch on first.
    soft_.emplace(choice, code);
  }
}

// Runs the one decoder chosen at construction. Soft values take precedence when given, but
// received must have the full length even then; Reed and the second type look at received alone.
// The result and verdict are reset first, so a failed call leaves no word from an earlier one.
bool WordDecoder::Decode(std::span<const std::uint8_t> received, std::span<const double> soft) {
  RMCODES_EXPECTS(received.size() == static_cast<std::size_t>(positions_));
  decoded_ = {};
  verdict_ = DecodeVerdict::Decoded;
  if (soft_) {
    if (!(!soft.empty() ? soft_->Decode(soft) : soft_->DecodeBits(received))) {
      verdict_ = DecodeVerdict::Undecodable;
      return false;
    }
    decoded_ = soft_->Decoded();
    return true;
  }
  switch (decoder_) {
    case DecoderKind::Reed:
      if (!reed_.Decode(code_, received)) {
        verdict_ = DecodeVerdict::Undecodable;
        return false;
      }
      decoded_ = reed_.Decoded();
      return true;
    case DecoderKind::SecondType:
      if (!secondType_.Decode(code_.m, received)) {
        verdict_ = DecodeVerdict::Undecodable;
        return false;
      }
      // Packed for the membership test only; the result handed out below is the decoder's own
      // bytes.
      packed::PackPositions(secondType_.Decoded(), PackedRoom());
      // The helper has already set the verdict, so a failure is just passed on and decoded_ stays
      // empty.
      if (!SecondTypeWordIsCodeword()) {
        return false;
      }
      decoded_ = secondType_.Decoded();
      return true;
    case DecoderKind::Hadamard:
      if (!(!soft.empty() ? hadamard_.DecodeSoft(code_.m, soft)
                          : hadamard_.DecodeHard(code_.m, received))) {
        verdict_ = DecodeVerdict::Undecodable;
        return false;
      }
      decoded_ = hadamard_.Decoded();
      return true;
    default:
      break;
  }
  return false;
}

// Does the work of Decode on packed words, leaving the result in decodedPacked_. Reed and the hard
// Hadamard decoder take the packed words directly; the soft decoders and the second type are fed
// through bytes_ and their result is packed again.
bool WordDecoder::DecodePacked(std::span<const std::uint64_t> received,
                               std::span<const double> soft) {
  RMCODES_EXPECTS(received.size() == static_cast<std::size_t>(packed::WordsFor(positions_)));
  decodedPacked_ = {};
  verdict_ = DecodeVerdict::Decoded;
  if (soft_) {
    // Cut to this code's length, because Decode expects exactly positions_ entries.
    const std::span<std::uint8_t> bytes(bytes_.data(), static_cast<std::size_t>(positions_));
    packed::UnpackPositions(received, bytes);
    // Decode resets and sets the verdict itself, so it is already right on failure.
    if (!Decode(bytes, soft)) {
      return false;
    }
    packed::PackPositions(decoded_, PackedRoom());
    decodedPacked_ = PackedRoom();
    return true;
  }
  switch (decoder_) {
    case DecoderKind::Reed:
      if (!reed_.DecodePacked(code_, received)) {
        verdict_ = DecodeVerdict::Undecodable;
        return false;
      }
      decodedPacked_ = reed_.DecodedPacked();
      return true;
    case DecoderKind::SecondType:
      // Its votes take a byte per position; the two conversions cost little beside them.
      packed::UnpackPositions(received, std::span(bytes_.data(), positions_));
      if (!secondType_.Decode(code_.m, std::span(bytes_.data(), positions_))) {
        verdict_ = DecodeVerdict::Undecodable;
        return false;
      }
      // These packed words serve twice: the membership test reads them, and they then become the
      // result.
      packed::PackPositions(secondType_.Decoded(), PackedRoom());
      if (!SecondTypeWordIsCodeword()) {
        return false;
      }
      decodedPacked_ = PackedRoom();
      return true;
    case DecoderKind::Hadamard:
      if (!(!soft.empty() ? hadamard_.DecodeSoft(code_.m, soft)
                          : hadamard_.DecodeHardPacked(code_.m, received))) {
        verdict_ = DecodeVerdict::Undecodable;
        return false;
      }
      decodedPacked_ = hadamard_.DecodedPacked();
      return true;
    default:
      break;
  }
  return false;
}

// The levels' word, packed in packed_, is kept only when it is in RM(2,m).
bool WordDecoder::SecondTypeWordIsCodeword() {
  // Reads what the caller packed just before; without that step it would test an older word. The
  // verdict set on failure tells this case from Undecodable, where the votes gave no word at all.
  if (packed::InReedMullerCodePacked(code_.m, 2, packed_.data())) {
    return true;
  }
  verdict_ = DecodeVerdict::NotACodeword;
  return false;
}

}  // namespace rmcodes
