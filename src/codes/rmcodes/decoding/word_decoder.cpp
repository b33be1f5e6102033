// SPDX-License-Identifier: MIT
#include "rmcodes/decoding/word_decoder.h"

#include <initializer_list>

#include "rmcodes/words/bit_packing.h"
#include "rmcodes/base/contract.h"
#include "rmcodes/flats/flat_decoder.h"
#include "rmcodes/words/packed_moebius.h"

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

std::string_view DecoderRangeFault(DecoderKind decoder, int r, int m) {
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

WordDecoder::WordDecoder(DecoderKind decoder, int r, int m)
    : decoder_(decoder), r_(r), m_(m), positions_(1 << (m >= 0 && m < 16 ? m : 0)) {
  RMCODES_EXPECTS(DecoderRangeFault(decoder, r, m).empty());
}

bool WordDecoder::Decode(const std::uint8_t* received, const double* soft) {
  RMCODES_EXPECTS(received != nullptr);
  decoded_ = nullptr;
  verdict_ = DecodeVerdict::Decoded;
  switch (decoder_) {
    case DecoderKind::Reed:
      if (!reed_.Decode(m_, r_, received)) {
        verdict_ = DecodeVerdict::Undecodable;
        return false;
      }
      decoded_ = reed_.Decoded();
      return true;
    case DecoderKind::SecondType:
      if (!secondType_.Decode(m_, received)) {
        verdict_ = DecodeVerdict::Undecodable;
        return false;
      }
      packed::PackPositions(secondType_.Decoded(), positions_, packed_.data());
      if (!SecondTypeWordIsCodeword()) {
        return false;
      }
      decoded_ = secondType_.Decoded();
      return true;
    case DecoderKind::Hadamard:
      if (!(soft != nullptr ? hadamard_.DecodeSoft(m_, soft)
                            : hadamard_.DecodeHard(m_, received))) {
        verdict_ = DecodeVerdict::Undecodable;
        return false;
      }
      decoded_ = hadamard_.Decoded();
      return true;
  }
  return false;
}

bool WordDecoder::DecodePacked(const std::uint64_t* received, const double* soft) {
  RMCODES_EXPECTS(received != nullptr);
  decodedPacked_ = nullptr;
  verdict_ = DecodeVerdict::Decoded;
  switch (decoder_) {
    case DecoderKind::Reed:
      if (!reed_.DecodePacked(m_, r_, received)) {
        verdict_ = DecodeVerdict::Undecodable;
        return false;
      }
      decodedPacked_ = reed_.DecodedPacked();
      return true;
    case DecoderKind::SecondType:
      // Its votes take a byte per position; the two conversions cost little beside them.
      packed::UnpackPositions(received, positions_, bytes_.data());
      if (!secondType_.Decode(m_, bytes_.data())) {
        verdict_ = DecodeVerdict::Undecodable;
        return false;
      }
      packed::PackPositions(secondType_.Decoded(), positions_, packed_.data());
      if (!SecondTypeWordIsCodeword()) {
        return false;
      }
      decodedPacked_ = packed_.data();
      return true;
    case DecoderKind::Hadamard:
      if (!(soft != nullptr ? hadamard_.DecodeSoft(m_, soft)
                            : hadamard_.DecodeHardPacked(m_, received))) {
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
  if (packed::InReedMullerCodePacked(m_, 2, packed_.data())) {
    return true;
  }
  verdict_ = DecodeVerdict::NotACodeword;
  return false;
}

}  // namespace rmcodes
