// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "rmcodes/base/export.h"
#include "rmcodes/base/text_fault.h"
#include "rmcodes/decoding/word_decoder.h"
#include "rmcodes/params/code.h"

namespace rmcodes {

// The decoders of a simulation of `code` from their names separated by commas, as
// rmcodes-lab simulate --decoder and the page take them (blanks around a name passed over): each a
// name DecoderFromName reads and able to decode the code, none named twice, 1 to kMaxDecoders of
// them, in the order given. Else false and the fault, its column the first character of the name at
// fault (counted from 1), its detail that name; its codes: "no-decoder", "not-a-decoder",
// "decoder-codes" (the decoder does not decode the code), "ml-cosets" (ml, at an m it takes, on too
// many cosets), "decoder-twice" and "too-many-decoders" (detail: the most).
RMCODES_API bool ReadDecoderList(std::string_view text, Code code,
                                 std::vector<DecoderKind>& decoders, TextFault& fault);

}  // namespace rmcodes
