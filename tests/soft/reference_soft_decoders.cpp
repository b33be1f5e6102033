// SPDX-License-Identifier: MIT
#include "soft/reference_soft_decoders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

#include "rmcodes/hadamard/hadamard_transform.h"

namespace rmcodes::reference {

namespace {

double Sign(double x) {
  return x < 0 ? -1.0 : 1.0;
}

double Sum(const std::vector<double>& l) {
  if (l.size() == 1) {
    return l[0];
  }
  const std::size_t half = l.size() / 2;
  std::vector<double> folded(half);
  for (std::size_t j = 0; j < half; ++j) {
    folded[j] = l[j] + l[half + j];
  }
  return Sum(folded);
}

}  // namespace

std::vector<std::uint8_t> RecursiveDecode(Code code, const std::vector<double>& llr) {
  const std::size_t n = llr.size();
  std::vector<std::uint8_t> word(n);
  if (code.r == code.m) {
    for (std::size_t j = 0; j < n; ++j) {
      word[j] = llr[j] < 0 ? 1 : 0;
    }
    return word;
  }
  if (code.r == 0) {
    std::fill(word.begin(), word.end(), Sum(llr) < 0 ? 1 : 0);
    return word;
  }
  const std::size_t half = n / 2;
  std::vector<double> forV(half);
  for (std::size_t j = 0; j < half; ++j) {
    const double a = llr[j];
    const double b = llr[half + j];
    forV[j] = Sign(a) * Sign(b) * std::min(std::fabs(a), std::fabs(b));
  }
  const std::vector<std::uint8_t> v = RecursiveDecode(Code{code.r - 1, code.m - 1}, forV);
  std::vector<double> forU(half);
  for (std::size_t j = 0; j < half; ++j) {
    forU[j] = llr[j] + (v[j] == 1 ? -llr[half + j] : llr[half + j]);
  }
  const std::vector<std::uint8_t> u = RecursiveDecode(Code{code.r, code.m - 1}, forU);
  for (std::size_t j = 0; j < half; ++j) {
    word[j] = u[j];
    word[half + j] = u[j] ^ v[j];
  }
  return word;
}

std::vector<std::vector<std::uint8_t>> AllCodewords(Code code) {
  const unsigned n = 1u << code.m;
  std::vector<unsigned> monomials;
  for (unsigned s = 0; s < n; ++s) {
    if (std::popcount(s) <= code.r) {
      monomials.push_back(s);
    }
  }
  std::vector<std::vector<std::uint8_t>> words;
  for (std::uint64_t choice = 0; choice < (std::uint64_t{1} << monomials.size()); ++choice) {
    std::vector<std::uint8_t> word(n);
    for (std::size_t b = 0; b < monomials.size(); ++b) {
      if (((choice >> b) & 1) != 0) {
        for (unsigned j = 0; j < n; ++j) {
          word[j] ^= (j & monomials[b]) == monomials[b] ? 1 : 0;
        }
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::optional<std::vector<std::uint8_t>> BruteForceMl(
    const std::vector<std::vector<std::uint8_t>>& codewords, const std::vector<double>& llr) {
  double best = 0;
  int reaching = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; i < codewords.size(); ++i) {
    double correlation = 0;
    for (std::size_t j = 0; j < llr.size(); ++j) {
      correlation += codewords[i][j] == 1 ? -llr[j] : llr[j];
    }
    if (reaching == 0 || correlation > best) {
      best = correlation;
      reaching = 1;
      at = i;
    } else if (correlation == best) {
      ++reaching;
    }
  }
  if (reaching != 1) {
    return std::nullopt;
  }
  return codewords[at];
}

std::optional<std::vector<std::uint8_t>> CosetSearchMl(Code code, const std::vector<double>& llr) {
  const unsigned n = 1u << code.m;
  // The leaders: the sums of the monomials of degree 2..r, each monomial by its positions.
  std::vector<std::vector<std::uint8_t>> monomials;
  for (unsigned s = 0; s < n; ++s) {
    const int degree = std::popcount(s);
    if (degree >= 2 && degree <= code.r) {
      std::vector<std::uint8_t> positions(n);
      for (unsigned j = 0; j < n; ++j) {
        positions[j] = (j & s) == s ? 1 : 0;
      }
      monomials.push_back(std::move(positions));
    }
  }
  // RM(0,m) is the pair of linear part 0.
  const unsigned linearParts = code.r == 0 ? 1 : n;
  double best = -1;
  std::uint64_t reaching = 0;
  std::vector<std::uint8_t> winner;
  std::vector<std::uint8_t> leader(n);
  std::vector<double> spectrum(n);
  for (std::uint64_t choice = 0; choice < (std::uint64_t{1} << monomials.size()); ++choice) {
    // The leader of the last choice, its monomials added or taken away where the choice changed.
    const std::uint64_t changed = choice == 0 ? 0 : choice ^ (choice - 1);
    for (std::size_t b = 0; b < monomials.size(); ++b) {
      if (((changed >> b) & 1) != 0) {
        for (unsigned j = 0; j < n; ++j) {
          leader[j] ^= monomials[b][j];
        }
      }
    }
    for (unsigned j = 0; j < n; ++j) {
      spectrum[j] = leader[j] != 0 ? -llr[j] : llr[j];
    }
    WalshHadamardTransform(code.m, spectrum.data());
    // spectrum[a] is the correlation of leader + a.x, and its negation that of the complement.
    for (unsigned a = 0; a < linearParts; ++a) {
      const double value = std::fabs(spectrum[a]);
      const std::uint64_t words = spectrum[a] == 0 ? 2 : 1;
      if (value > best) {
        best = value;
        reaching = words;
        winner = leader;
        const unsigned constant = spectrum[a] < 0 ? 1 : 0;
        for (unsigned j = 0; j < n; ++j) {
          winner[j] ^= static_cast<std::uint8_t>((std::popcount(j & a) & 1) ^ constant);
        }
      } else if (value == best) {
        reaching += words;
      }
    }
  }
  if (reaching != 1) {
    return std::nullopt;
  }
  return winner;
}

bool IsCodeword(Code code, const std::vector<std::uint8_t>& word) {
  std::vector<std::uint8_t> coefficients = word;
  const std::size_t n = word.size();
  for (std::size_t bit = 1; bit < n; bit *= 2) {
    for (std::size_t j = 0; j < n; ++j) {
      if ((j & bit) != 0) {
        coefficients[j] ^= coefficients[j ^ bit];
      }
    }
  }
  for (std::size_t s = 0; s < n; ++s) {
    if (coefficients[s] != 0 && std::popcount(s) > code.r) {
      return false;
    }
  }
  return true;
}

}  // namespace rmcodes::reference
