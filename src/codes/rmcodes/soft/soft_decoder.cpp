// SPDX-License-Identifier: MIT
#include "rmcodes/soft/soft_decoder.h"

#include <bit>
#include <charconv>
#include <cstddef>

#include "rmcodes/base/contract.h"

namespace rmcodes {

namespace {

// Turns decoder names into a SoftChoice and back, tells whether a choice can decode a given code,
// and runs the chosen decoder behind one interface. SoftRangeFault is the gate: the SoftDecoder
// constructor expects it empty and then builds just the one optional decoder that the kind names.
// Decode and Decoded switch on the stored kind, so they dereference that same optional. DecodeBits
// only turns bits into LLRs and goes through Decode.
constexpr std::string_view kListPrefix = "list:";
constexpr std::string_view kEnsemblePrefix = "ensemble:";
// Between an ensemble's size and its lists' in "ensemble:M/list:L".
constexpr std::string_view kOfLists = "/";

bool IsPowerOfTwoUpTo(int size, int most) {
  // The lower bound is tested before the cast, since a negative size would become a large unsigned
  // value. One set bit means a power of two: 1 and 8 pass, 6 (binary 110) does not.
  return size >= 1 && size <= most && std::has_single_bit(static_cast<unsigned>(size));
}

bool IsListSize(int size) {
  return IsPowerOfTwoUpTo(size, ListDecoder::kMaxSize);
}

bool IsEnsembleSize(int size) {
  return IsPowerOfTwoUpTo(size, EnsembleDecoder::kMaxSize);
}

// The size after the prefix, as SoftDecoderFromName takes it; 0 when there is none.
int SizeAfter(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) {
    return 0;
  }
  const std::string_view digits = name.substr(prefix.size());
  int size = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
  // The whole rest of the name must be the number: "list:8x" stops at the x and gives 0.
  // from_chars takes a minus sign, so "list:-4" returns -4, which the callers' range checks
  // refuse. A leading zero is refused so that each size has one spelling, the one SoftDecoderName
  // writes; empty() has to come before digits[0] is read.
  if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty() ||
      digits[0] == '0') {
    return 0;
  }
  return size;
}

}  // namespace

std::string SoftDecoderName(SoftChoice choice) {
  switch (choice.kind) {
    case SoftDecoderKind::SoftReed:
      return "soft-reed";
    case SoftDecoderKind::Recursive:
      return "recursive";
    case SoftDecoderKind::List:
      return std::string(kListPrefix) + std::to_string(choice.parameter);
    case SoftDecoderKind::Ml:
      return "ml";
    case SoftDecoderKind::Ensemble:
      return std::string(kEnsemblePrefix) + std::to_string(choice.parameter) +
             (choice.listSize > 0 ? std::string(kOfLists) + std::string(kListPrefix) +
                                        std::to_string(choice.listSize)
                                  : "");
  }
  return "";
}

// Writes choice only on success; a refused name leaves the caller's value as it was.
bool SoftDecoderFromName(std::string_view name, SoftChoice& choice) {
  for (const SoftDecoderKind kind :
       {SoftDecoderKind::SoftReed, SoftDecoderKind::Recursive, SoftDecoderKind::Ml}) {
    if (name == SoftDecoderName(SoftChoice{kind, 0})) {
      choice = SoftChoice{kind, 0};
      return true;
    }
  }
  if (const int size = SizeAfter(name, kListPrefix); IsListSize(size)) {
    choice = SoftChoice{SoftDecoderKind::List, size};
    return true;
  }
  // "ensemble:8/list:4" does not match here: the number stops at the slash, SizeAfter returns 0,
  // and the name goes on to the split below.
  if (const int size = SizeAfter(name, kEnsemblePrefix); IsEnsembleSize(size)) {
    choice = SoftChoice{SoftDecoderKind::Ensemble, size};
    return true;
  }
  // "ensemble:M/list:L": both parts read as above.
  if (const std::size_t slash = name.find(kOfLists); slash != std::string_view::npos) {
    // Split at the first slash, "ensemble:8/list:4" gives "ensemble:8" and "list:4", so 8 and 4.
    // Both sizes must hold, or the name is refused.
    const int size = SizeAfter(name.substr(0, slash), kEnsemblePrefix);
    const int listSize = SizeAfter(name.substr(slash + kOfLists.size()), kListPrefix);
    if (IsEnsembleSize(size) && IsListSize(listSize)) {
      choice = SoftChoice{SoftDecoderKind::Ensemble, size, listSize};
      return true;
    }
  }
  return false;
}

std::string_view SoftRangeFault(SoftChoice choice, Code code) {
  if (choice.listSize != 0 && choice.kind != SoftDecoderKind::Ensemble) {
    return "no such decoder";
  }
  switch (choice.kind) {
    case SoftDecoderKind::SoftReed:
      if (!IsCode(code) || code.m > SoftReedDecoder::kMaxVariables) {
        return "soft-reed decodes RM(r,m), 0 <= r <= m <= 10";
      }
      return "";
    case SoftDecoderKind::Recursive:
      if (!IsCode(code) || code.m > RecursiveDecoder::kMaxVariables) {
        return "recursive decodes RM(r,m), 0 <= r <= m <= 10";
      }
      return "";
    case SoftDecoderKind::List:
      if (!IsListSize(choice.parameter)) {
        return "a list's size is a power of two from 1 to 1024";
      }
      if (!IsCode(code) || code.m > ListDecoder::kMaxVariables) {
        return "list decodes RM(r,m), 0 <= r <= m <= 10";
      }
      return "";
    case SoftDecoderKind::Ml:
      return MlRangeFault(code);
    case SoftDecoderKind::Ensemble:
      if (!IsEnsembleSize(choice.parameter)) {
        return "an ensemble's size is a power of two from 1 to 64";
      }
      // A list size of 0 is valid here and means recursive decoders, so only a nonzero one is
      // checked.
      if (choice.listSize != 0 && !IsListSize(choice.listSize)) {
        return "a list's size is a power of two from 1 to 1024";
      }
      if (!IsCode(code) || code.m > RecursiveDecoder::kMaxVariables) {
        return "ensemble decodes RM(r,m), 0 <= r <= m <= 10";
      }
      return "";
  }
  return "no such decoder";
}

// The initializers run before the contract check in the body, so the size of signs_ guards its own
// shift: a code out of range gives 0 entries, and RM(1,3) gives 8.
SoftDecoder::SoftDecoder(SoftChoice choice, Code code)
    : choice_(choice), signs_(IsCode(code) && code.m <= 10 ? std::size_t{1} << code.m : 0) {
  RMCODES_EXPECTS(SoftRangeFault(choice, code).empty());
  switch (choice.kind) {
    case SoftDecoderKind::SoftReed:
      softReed_.emplace(code);
      break;
    case SoftDecoderKind::Recursive:
      recursive_.emplace(code);
      break;
    case SoftDecoderKind::List:
      list_.emplace(code, choice.parameter);
      break;
    case SoftDecoderKind::Ml:
      ml_.emplace(code);
      break;
    case SoftDecoderKind::Ensemble:
      ensemble_.emplace(code, choice.parameter, choice.listSize);
      break;
  }
}

bool SoftDecoder::Decode(std::span<const double> llr) {
  switch (choice_.kind) {
    case SoftDecoderKind::SoftReed:
      return softReed_->Decode(llr);
    case SoftDecoderKind::Recursive:
      recursive_->Decode(llr);
      // The recursive decoder returns nothing because it has no ties to report, so success is
      // stated here.
      return true;
    case SoftDecoderKind::List:
      return list_->Decode(llr);
    case SoftDecoderKind::Ml:
      return ml_->Decode(llr);
    case SoftDecoderKind::Ensemble:
      return ensemble_->Decode(llr);
  }
  return false;
}

bool SoftDecoder::DecodeBits(std::span<const std::uint8_t> bits) {
  RMCODES_EXPECTS(bits.size() == signs_.size());
  for (std::size_t j = 0; j < bits.size(); ++j) {
    // Bits 0, 1 become 1.0, -1.0, equal in magnitude, so no position counts as more reliable than
    // another. The buffer is overwritten on each call.
    signs_[j] = bits[j] != 0 ? -1.0 : 1.0;
  }
  return Decode(signs_);
}

// For soft-reed and recursive the span views the decoder's own buffer, so it must not outlive this
// object, and the next decoding changes what it shows.
std::span<const std::uint8_t> SoftDecoder::Decoded() const {
  switch (choice_.kind) {
    case SoftDecoderKind::SoftReed:
      return softReed_->Decoded();
    case SoftDecoderKind::Recursive:
      return recursive_->Decoded();
    case SoftDecoderKind::List:
      return list_->Decoded();
    case SoftDecoderKind::Ml:
      return ml_->Decoded();
    case SoftDecoderKind::Ensemble:
      return ensemble_->Decoded();
  }
  return {};
}

}  // namespace rmcodes
