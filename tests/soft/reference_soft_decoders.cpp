// SPDX-License-Identifier: MIT
#include "soft/reference_soft_decoders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <utility>

#include "rmcodes/hadamard/hadamard_transform.h"
#include "rmcodes/soft/llr.h"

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

// A path handed to a node of the list's recursion: its LLRs and its metric.
struct ListPath {
  std::vector<double> llr;
  double metric = 0;
};

// A word a node found: its metric and the input path it extends.
struct ListFound {
  std::vector<std::uint8_t> word;
  double metric = 0;
  int parent = 0;
};

// The `size` least of the candidates by metric; among equal metrics the one listed first (a
// stable sort), candidates being listed path by path, the hard decision before the other.
std::vector<ListFound> KeepLeast(std::vector<ListFound> candidates, int size) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const ListFound& a, const ListFound& b) { return a.metric < b.metric; });
  if (candidates.size() > static_cast<std::size_t>(size)) {
    candidates.resize(static_cast<std::size_t>(size));
  }
  return candidates;
}

std::vector<ListFound> ListNode(Code code, const std::vector<ListPath>& paths, int size) {
  const std::size_t n = std::size_t{1} << code.m;
  if (code.r == code.m) {
    // Position by position, each prefix extended by its hard decision and by the other bit,
    // which costs the position's |L|.
    std::vector<ListFound> prefixes;
    for (std::size_t p = 0; p < paths.size(); ++p) {
      prefixes.push_back({{}, paths[p].metric, static_cast<int>(p)});
    }
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<ListFound> candidates;
      for (const ListFound& prefix : prefixes) {
        const double l = paths[static_cast<std::size_t>(prefix.parent)].llr[j];
        const std::uint8_t hard = l < 0 ? 1 : 0;
        ListFound keep = prefix;
        keep.word.push_back(hard);
        candidates.push_back(keep);
        ListFound flip = prefix;
        flip.word.push_back(hard ^ 1);
        flip.metric += std::fabs(l);
        candidates.push_back(flip);
      }
      prefixes = KeepLeast(std::move(candidates), size);
    }
    return prefixes;
  }
  if (code.r == 0) {
    // The word of all 0 and the word of all 1, the one the sum's sign disfavours costing |sum|.
    std::vector<ListFound> candidates;
    for (std::size_t p = 0; p < paths.size(); ++p) {
      const double sum = Sum(paths[p].llr);
      const std::uint8_t hard = sum < 0 ? 1 : 0;
      for (const std::uint8_t bit : {0, 1}) {
        const double cost = bit == hard ? 0.0 : std::fabs(sum);
        candidates.push_back(
            {std::vector<std::uint8_t>(n, bit), paths[p].metric + cost, static_cast<int>(p)});
      }
    }
    return KeepLeast(std::move(candidates), size);
  }
  const std::size_t half = n / 2;
  std::vector<ListPath> forV;
  for (const ListPath& path : paths) {
    ListPath child{std::vector<double>(half), path.metric};
    for (std::size_t j = 0; j < half; ++j) {
      const double a = path.llr[j];
      const double b = path.llr[half + j];
      child.llr[j] = Sign(a) * Sign(b) * std::min(std::fabs(a), std::fabs(b));
    }
    forV.push_back(std::move(child));
  }
  const std::vector<ListFound> vs = ListNode(Code{code.r - 1, code.m - 1}, forV, size);
  std::vector<ListPath> forU;
  for (const ListFound& v : vs) {
    const std::vector<double>& llr = paths[static_cast<std::size_t>(v.parent)].llr;
    ListPath child{std::vector<double>(half), v.metric};
    for (std::size_t j = 0; j < half; ++j) {
      child.llr[j] = llr[j] + (v.word[j] == 1 ? -llr[half + j] : llr[half + j]);
    }
    forU.push_back(std::move(child));
  }
  const std::vector<ListFound> us = ListNode(Code{code.r, code.m - 1}, forU, size);
  std::vector<ListFound> found;
  for (const ListFound& u : us) {
    const ListFound& v = vs[static_cast<std::size_t>(u.parent)];
    ListFound word{std::vector<std::uint8_t>(n), u.metric, v.parent};
    for (std::size_t j = 0; j < half; ++j) {
      word.word[j] = u.word[j];
      word.word[half + j] = u.word[j] ^ v.word[j];
    }
    found.push_back(std::move(word));
  }
  return found;
}

// The correlation sum (1 - 2 c[j]) L[j] added as the list decoder adds it, in four running sums
// of the positions j mod 4 and then (s0 + s1) + (s2 + s3) (one sum below 4 positions): another
// order may round apart and break a near tie another way.
double ListCorrelation(const std::vector<std::uint8_t>& word, const std::vector<double>& llr) {
  const std::size_t n = llr.size();
  if (n < 4) {
    double sum = 0;
    for (std::size_t j = 0; j < n; ++j) {
      sum += word[j] == 1 ? -llr[j] : llr[j];
    }
    return sum;
  }
  double sums[4] = {0, 0, 0, 0};
  for (std::size_t j = 0; j < n; ++j) {
    sums[j % 4] += word[j] == 1 ? -llr[j] : llr[j];
  }
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

}  // namespace

ListResult ListDecode(Code code, int size, const std::vector<double>& llr) {
  const std::vector<ListFound> found = ListNode(code, {ListPath{llr, 0}}, size);
  ListResult result;
  std::vector<double> correlations;
  for (const ListFound& each : found) {
    result.words.push_back(each.word);
    result.metrics.push_back(each.metric);
    correlations.push_back(ListCorrelation(each.word, llr));
  }
  const llr::BestScore best = llr::BestOf(correlations, llr::TieTolerance(llr));
  result.chosen = best.place;
  result.tied = best.tied;
  return result;
}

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
  std::vector<double> correlations;
  for (const std::vector<std::uint8_t>& codeword : codewords) {
    double correlation = 0;
    for (std::size_t j = 0; j < llr.size(); ++j) {
      correlation += codeword[j] == 1 ? -llr[j] : llr[j];
    }
    correlations.push_back(correlation);
  }
  const llr::BestScore best = llr::BestOf(correlations, llr::TieTolerance(llr));
  if (best.tied) {
    return std::nullopt;
  }
  return codewords[static_cast<std::size_t>(best.place)];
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
  // Every codeword's correlation: of leader + a.x at 2 (choice linearParts + a), of its
  // complement one further.
  std::vector<double> correlations;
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
      correlations.push_back(spectrum[a]);
      correlations.push_back(-spectrum[a]);
    }
  }
  const llr::BestScore best = llr::BestOf(correlations, llr::TieTolerance(llr));
  if (best.tied) {
    return std::nullopt;
  }
  // The winner's leader (the monomials of choice's bits: the changes above add up to it),
  // linear part and constant.
  const std::uint64_t place = static_cast<std::uint64_t>(best.place);
  const std::uint64_t choice = place / 2 / linearParts;
  const unsigned a = static_cast<unsigned>(place / 2 % linearParts);
  std::vector<std::uint8_t> winner(n);
  for (unsigned j = 0; j < n; ++j) {
    winner[j] = static_cast<std::uint8_t>((std::popcount(j & a) & 1) ^ (place % 2));
    for (std::size_t b = 0; b < monomials.size(); ++b) {
      winner[j] ^= ((choice >> b) & 1) != 0 ? monomials[b][j] : 0;
    }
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
