// SPDX-License-Identifier: MIT
#include "rmcodes/soft/ensemble_decoder.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "rmcodes/base/contract.h"
#include "rmcodes/sim/random.h"
#include "rmcodes/soft/llr.h"

namespace rmcodes {

namespace {

// The seed of the maps: every run of every program draws the same ensemble.
constexpr std::uint64_t kMapSeed = 0x52'4d'65'6e'73'65'6dULL;

// The rank over F_2 of m columns of m bits.
int Rank(std::vector<unsigned> columns) {
  int rank = 0;
  for (unsigned bit = 1; !columns.empty() && bit != 0; bit <<= 1) {
    std::size_t pivot = 0;
    while (pivot < columns.size() && (columns[pivot] & bit) == 0) {
      ++pivot;
    }
    if (pivot == columns.size()) {
      continue;
    }
    const unsigned row = columns[pivot];
    columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(pivot));
    for (unsigned& other : columns) {
      if ((other & bit) != 0) {
        other ^= row;
      }
    }
    ++rank;
  }
  return rank;
}

}  // namespace

EnsembleDecoder::EnsembleDecoder(Code code, int size, int listSize)
    : code_(code), recursive_(IsCode(code) && code.m <= 10 ? code : Code{0, 0}) {
  RMCODES_EXPECTS(IsCode(code) && code.m <= RecursiveDecoder::kMaxVariables && size >= 1 &&
                  size <= kMaxSize && std::has_single_bit(static_cast<unsigned>(size)));
  RMCODES_EXPECTS(listSize == 0 || (listSize <= ListDecoder::kMaxSize &&
                                    std::has_single_bit(static_cast<unsigned>(listSize))));
  if (listSize > 0) {
    list_.emplace(code, listSize);
  }
  const int m = code.m;
  const int n = 1 << m;
  Xoshiro256StarStar random(kMapSeed);
  maps_.resize(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) {
    // Column c of A is the image of the unit vector of bit c; A j is the sum of the columns of
    // j's set bits. The identity first; then random invertible A and random b.
    std::vector<unsigned> columns(static_cast<std::size_t>(m));
    unsigned shift = 0;
    if (i == 0) {
      for (int c = 0; c < m; ++c) {
        columns[c] = 1u << c;
      }
    } else {
      do {
        for (unsigned& column : columns) {
          column = static_cast<unsigned>(random.Next()) & static_cast<unsigned>(n - 1);
        }
      } while (Rank(columns) != m);
      shift = static_cast<unsigned>(random.Next()) & static_cast<unsigned>(n - 1);
    }
    std::vector<int>& map = maps_[i];
    map.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
      unsigned image = shift;
      for (int c = 0; c < m; ++c) {
        if ((j >> c) & 1) {
          image ^= columns[c];
        }
      }
      map[j] = static_cast<int>(image);
    }
  }
  permuted_.resize(static_cast<std::size_t>(n));
  words_.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(n));
  correlations_.resize(static_cast<std::size_t>(size));
  listTied_.resize(static_cast<std::size_t>(size));
  decoded_.resize(static_cast<std::size_t>(n));
}

bool EnsembleDecoder::Decode(std::span<const double> llr) {
  const std::size_t n = decoded_.size();
  RMCODES_EXPECTS(llr.size() == n);
  const std::size_t size = maps_.size();
  for (std::size_t i = 0; i < size; ++i) {
    const std::vector<int>& map = maps_[i];
    for (std::size_t j = 0; j < n; ++j) {
      permuted_[j] = llr[static_cast<std::size_t>(map[j])];
    }
    std::span<const std::uint8_t> word;
    listTied_[i] = 0;
    if (list_) {
      listTied_[i] = !list_->Decode(permuted_);
      word = list_->ListWord(list_->Chosen());
    } else {
      recursive_.Decode(permuted_);
      word = recursive_.Decoded();
    }
    std::uint8_t* mapped = words_.data() + i * n;
    double correlation = 0;
    for (std::size_t j = 0; j < n; ++j) {
      mapped[map[j]] = word[j];
      correlation += word[j] != 0 ? -permuted_[j] : permuted_[j];
    }
    correlations_[i] = correlation;
  }
  // The members add in different orders: the same word, or two words of one correlation, may
  // round apart, so the kept one is the first within the tie tolerance of the largest.
  const double tolerance = llr::TieTolerance(llr);
  const std::size_t kept = static_cast<std::size_t>(llr::BestOf(correlations_, tolerance).place);
  const std::uint8_t* keptWord = words_.data() + kept * n;
  std::copy(keptWord, keptWord + n, decoded_.begin());
  // A list's tie at the top (its word as good as another of its list) is the ensemble's.
  for (std::size_t i = 0; i < size; ++i) {
    if (listTied_[i] != 0 && !llr::Beats(correlations_[kept], correlations_[i], tolerance)) {
      return false;
    }
  }
  return true;
}

}  // namespace rmcodes
