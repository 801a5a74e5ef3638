#include "general/nearest_text.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "general/numbers.h"
#include "general/text.h"

namespace qvl::GT {
namespace {

// "nan" is a word: it has no place in an order.
std::optional<double> AsNumber(std::string_view text) {
  double value = 0;
  return ScanDouble(text, value) && !std::isnan(value) ? std::optional(value) : std::nullopt;
}

}  // namespace

bool LessNumberFirst(std::string_view a, std::string_view b) {
  const std::optional<double> first = AsNumber(a), second = AsNumber(b);
  if (first) return !second || *first < *second;
  return !second && ToLower(a) < ToLower(b);
}

bool LessNoCase(std::string_view a, std::string_view b) { return CompareNoCaseThenCase(a, b) < 0; }

unsigned ByteDistance(std::string_view a, std::string_view b) {
  const std::string first = ToLower(a), second = ToLower(b);
  const size_t common = std::min(a.size(), b.size());
  auto distance = static_cast<unsigned>(std::max(a.size(), b.size()) - common);
  for (size_t index = 0; index < common; ++index) {
    const int difference = std::abs(static_cast<int8_t>(first[index]) - static_cast<int8_t>(second[index]));
    if (difference != 0) distance += difference + 1;
  }
  return distance;
}

double TextDistance(std::string_view a, std::string_view b) {
  const std::optional<double> first = AsNumber(a), second = AsNumber(b);
  if (first && second) return *first == *second ? 0 : std::abs(*first - *second);
  return ByteDistance(a, b);
}

int FindNearestIndex(std::string_view text, std::span<const std::string> entries) {
  if (entries.empty()) return 0;
  std::vector<int> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  const auto entryOf = [&](int index) { return std::string_view(entries[index]); };
  std::ranges::stable_sort(order, LessNumberFirst, entryOf);
  const auto after = std::ranges::upper_bound(order, text, LessNumberFirst, entryOf);
  if (after == order.begin()) return *after;
  const int before = after[-1];
  return after == order.end() || TextDistance(text, entries[before]) <= TextDistance(text, entries[*after]) ? before
                                                                                                            : *after;
}

}  // namespace qvl::GT
