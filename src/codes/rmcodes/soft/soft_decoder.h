// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/params/code.h"
#include "rmcodes/soft/ensemble_decoder.h"
#include "rmcodes/soft/list_decoder.h"
#include "rmcodes/soft/ml_decoder.h"
#include "rmcodes/soft/recursive_decoder.h"
#include "rmcodes/soft/soft_reed_decoder.h"

namespace rmcodes {

enum class SoftDecoderKind { SoftReed, Recursive, List, Ml, Ensemble };

// A soft decoder and its parameter (the list's size, the ensemble's; 0 for the others), and for
// an ensemble of list decoders the size of each list (0 for an ensemble of recursive decoders
// and for the other decoders).
struct RMCODES_API SoftChoice {
  SoftDecoderKind kind = SoftDecoderKind::Recursive;
  int parameter = 0;
  int listSize = 0;
  friend bool operator==(const SoftChoice&, const SoftChoice&) = default;
};

// "soft-reed", "recursive", "ml", "list:L", "ensemble:M", "ensemble:M/list:L": the names of the
// command line and of the CSV, the parameters part of the name.
RMCODES_API std::string SoftDecoderName(SoftChoice choice);
// False when the name is none of those (a list's size must be a power of two in 1..1024, an
// ensemble's in 1..64, written in decimal without a sign or leading zeros).
RMCODES_API bool SoftDecoderFromName(std::string_view name, SoftChoice& choice);
// Empty when the decoder decodes the code; else why not, in a sentence without its period.
RMCODES_API std::string_view SoftRangeFault(SoftChoice choice, Code code);

// One soft decoder of one code, its memory all taken when it is made.
class RMCODES_API SoftDecoder {
 public:
  // Expects SoftRangeFault(choice, code) empty.
  SoftDecoder(SoftChoice choice, Code code);

  // llr holds 2^m finite LLRs. false when the word is undecodable (a tie).
  bool Decode(std::span<const double> llr);
  // The same on hard decisions, one bit to a byte, taken as LLRs of +1 (bit 0) and -1.
  bool DecodeBits(std::span<const std::uint8_t> bits);
  // After a success: the codeword, one bit to a byte.
  std::span<const std::uint8_t> Decoded() const;

 private:
  SoftChoice choice_;
  std::vector<double> signs_;  // DecodeBits's LLRs
  std::optional<SoftReedDecoder> softReed_;
  std::optional<RecursiveDecoder> recursive_;
  std::optional<ListDecoder> list_;
  std::optional<MlDecoder> ml_;
  std::optional<EnsembleDecoder> ensemble_;
};

}  // namespace rmcodes
