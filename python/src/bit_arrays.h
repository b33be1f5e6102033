// SPDX-License-Identifier: MIT
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rmcodes::python {

namespace py = pybind11;

// A batch of words of `length` bits: an array of uint8 (or bool) whose last axis has length
// entries, any leading axes; held C-contiguous (a copy only when the array given is not).
struct BitBatch {
  py::array array;
  std::vector<py::ssize_t> leading;  // the shape without the last axis
  std::int64_t count = 0;            // words: the product of the leading axes
  std::int64_t length = 0;
  const std::uint8_t* Data() const { return static_cast<const std::uint8_t*>(array.data()); }
};

// TypeError, naming the expected shape "[..., length]", when words is not such an array;
// with checkBits, ValueError naming the first entry that is not 0 or 1 (BitFault). `name`
// names the argument in the messages.
BitBatch ReadBitBatch(const py::handle& words, std::int64_t length, const char* name,
                      bool checkBits = true);

// The ValueError for the entry at flat index `at` of the batch: "words: word 3, position 17:
// 2 is not a bit".
py::value_error BitFault(const BitBatch& batch, std::int64_t at, const char* name);

// A batch of words of `length` LLRs: a numpy array of reals (float64, or another float dtype
// converted to it) whose last axis has length entries, held C-contiguous.
struct LlrBatch {
  py::array_t<double> array;
  std::vector<py::ssize_t> leading;
  std::int64_t count = 0;
  std::int64_t length = 0;
};

// True when words is a numpy array of reals, which decode takes as LLRs.
bool IsRealArray(const py::handle& words);

// TypeError, naming the expected shape, when the real array words has no last axis of length
// entries.
LlrBatch ReadLlrBatch(const py::handle& words, std::int64_t length, const char* name);

// The ValueError for the LLR at flat index `at`: "llrs: word 3, position 17: nan is not a
// finite LLR", or "..: 1e+308 is beyond the bound of an LLR, |L| <= 1e300".
py::value_error LlrFault(const LlrBatch& batch, std::int64_t at, const char* name);

// One word of bits, of any power-of-two length 2^m with m <= maxVariables: a 1-D array as
// above, or a string of 0 and 1 (blanks passed over) read as the lab reads it. Sets m.
std::vector<std::uint8_t> ReadVectorArgument(const py::handle& bits, int maxVariables, int& m,
                                             const char* name);

// A word of exactly `length` bits, as ReadVectorArgument takes it.
std::vector<std::uint8_t> ReadWordArgument(const py::handle& word, std::int64_t length,
                                           const char* name);

// An array of the given leading shape and one last axis of `length` entries.
py::array_t<std::uint8_t> NewBitArray(const std::vector<py::ssize_t>& leading, std::int64_t length);

// "word 3", "word (1, 2)", or "" for a single word (no leading axis).
std::string WordName(const std::vector<py::ssize_t>& leading, std::int64_t flat);

}  // namespace rmcodes::python
