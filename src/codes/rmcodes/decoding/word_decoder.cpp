// SPDX-License-Identifier: MIT
#include "rmcodes/decoding/word_decoder.h"

#include <initializer_list>

#include "rmcodes/base/contract.h"
#include "rmcodes/flats/flat_decoder.h"
#include "rmcodes/words/packed_moebius.h"
#include "rmcodes/words/packed_words.h"

namespace rmcodes {

std::string_view DecoderName(DecoderKind decoder) {
  switch (decoder) {
    case DecoderKind::Reed:
      return "reed";
    case DecoderKind::SecondType:
      return "second-type";
    case DecoderKind::Hadamard:
      return "hadamard";
  }
  return "";
}

bool DecoderFromName(std::string_view name, DecoderKind& decoder) {
  for (const DecoderKind kind :
       {DecoderKind::Reed, DecoderKind::SecondType, DecoderKind::Hadamard}) {
    if (name == DecoderName(kind)) {
      decoder = kind;
      return true;
    }
  }
  return false;
}

DecoderCodes CodesOf(DecoderKind decoder) {
  switch (decoder) {
    case DecoderKind::Reed:
      return {0, ReedDecoder::kMaxVariables, 0, ReedDecoder::kMaxVariables};
    case DecoderKind::SecondType:
      // For m = 2 there is no 3-flat: every vote is undecided and no word is ever decoded.
      return {3, FlatDecoder::kMaxVariables, 2, 2};
    case DecoderKind::Hadamard:
      return {1, ReedDecoder::kMaxVariables, 1, 1};
  }
  return {};
}

std::string_view DecoderRangeFault(DecoderKind decoder, Code code) {
  const int r = code.r;
  const int m = code.m;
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
  }
  return "";
}

WordDecoder::WordDecoder(DecoderKind decoder, rmcodes::Code code)
    : decoder_(decoder), code_(code), positions_(1 << (code.m >= 0 && code.m < 16 ? code.m : 0)) {
  RMCODES_EXPECTS(DecoderRangeFault(decoder, code).empty());
}

bool WordDecoder::Decode(std::span<const std::uint8_t> received, std::span<const double> soft) {
  RMCODES_EXPECTS(received.size() == static_cast<std::size_t>(positions_));
  decoded_ = {};
  verdict_ = DecodeVerdict::Decoded;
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
      packed::PackPositions(secondType_.Decoded(), PackedRoom());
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
  }
  return false;
}

bool WordDecoder::DecodePacked(std::span<const std::uint64_t> received,
                               std::span<const double> soft) {
  RMCODES_EXPECTS(received.size() == static_cast<std::size_t>(packed::WordsFor(positions_)));
  decodedPacked_ = {};
  verdict_ = DecodeVerdict::Decoded;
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
  }
  return false;
}

// The levels' word, packed in packed_, is kept only when it is in RM(2,m).
bool WordDecoder::SecondTypeWordIsCodeword() {
  if (packed::InReedMullerCodePacked(code_.m, 2, packed_.data())) {
    return true;
  }
  verdict_ = DecodeVerdict::NotACodeword;
  return false;
}

}  // namespace rmcodes
