/*
 * Resizes pictures by weighted averages in whole-number arithmetic. A Filter lists, for each
 * result column or row, the source pixels it covers and their weights, which add up to 256. Scale
 * gathers the weighted source rows of one result row into a Sum for each source column, then
 * combines those columns across. Exact halving goes through Halve instead. Cover tells which
 * pixels of one size touch a part of the other, and Scale uses it to limit the columns it reads.
 */
#include "winui/scaler.h"

#include "winui/pixels.h"

namespace qvl::UL {
namespace {

constexpr int64_t kWholeWeight = 256;

struct Tap {
  int position;
  uint32_t weight;
};

// The taps of consecutive result pixels, one after the other.
struct Filter {
  Filter(int first, int last, int64_t sourceLength, int64_t resultLength) {
    for (int64_t pixel = first; pixel < last; ++pixel) {
      // In units of which a source pixel has resultLength, and a result pixel sourceLength.
      const int64_t start = pixel * sourceLength;
      int64_t given = 0;
      for (int64_t position = start / resultLength; given < kWholeWeight; ++position) {
        const int64_t covered = std::min((position + 1) * resultLength - start, sourceLength);
        // Rounds the running total and stores the difference, so the weights add up to 256
        // exactly. From 3 pixels to 2, the first result pixel gets 171 and 85, the second 85 and
        // 171.
        const int64_t due = (covered * kWholeWeight + sourceLength / 2) / sourceLength;
        taps.push_back({static_cast<int>(position), static_cast<uint32_t>(due - given)});
        given = due;
      }
      ends.push_back(taps.size());
    }
  }

  std::vector<Tap> taps;
  std::vector<size_t> ends;
};

// A weighted sum of pixels, with red and blue in one word.
struct Sum {
  void Add(uint32_t pixel, uint32_t weight) {
    redBlue += (pixel & kAlternateBytes) * weight;
    green += (pixel & 0xFF00) * weight;
  }
  uint32_t Average() const { return (redBlue >> 8 & kAlternateBytes) | (green >> 8 & 0xFF00); }

  // Starts at half of the divisor 256, for rounding. A channel reaches at most 255 * 256 + 128 =
  // 65408, so blue cannot carry into red.
  uint32_t redBlue = 0x00800080;
  uint32_t green = 0x8000;
};

// The editor's default zoom, in a loop that the compiler can vectorise.
platform::Image Halve(platform::ConstPixelView source, const GT::CRect& part) {
  platform::Image result(part.GetSize());
  for (int y = 0; y < part.Height(); ++y) {
    const uint32_t* upper = source.Row(2 * (part.top + y)) + 2 * part.left;
    // Relies on the source rows lying directly one after the other.
    const uint32_t* lower = upper + source.size.cx;
    uint32_t* to = result.View().Row(y);
    for (size_t x = 0, width = part.Width(); x < width; ++x) {
      Sum sum;
      for (const uint32_t pixel : {upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]})
        sum.Add(pixel, kWholeWeight / 4);
      to[x] = sum.Average();
    }
  }
  return result;
}

}  // namespace

GT::CRect CScaler::Cover(const GT::CRect& part, GT::CSize from, GT::CSize to) {
  const GT::CRect inside = part.Intersection(GT::CRect::At({}, from));
  if (inside.IsEmpty()) return {};
  // Left and top round down, right and bottom up, to take in pixels touched in part: from 3 to 2,
  // pixel 1 maps to 0 up to 2.
  const auto down = [](int64_t value, int a, int b) { return static_cast<int>(value * b / a); };
  const auto up = [](int64_t value, int a, int b) { return static_cast<int>((value * b + a - 1) / a); };
  return {down(inside.left, from.cx, to.cx), down(inside.top, from.cy, to.cy), up(inside.right, from.cx, to.cx),
          up(inside.bottom, from.cy, to.cy)};
}

platform::Image CScaler::Scale(platform::ConstPixelView source, const GT::CRect& part) const {
  // Depends on the whole sizes and not on `part`, so all parts are computed alike.
  if (source_ == GT::CSize{2 * result_.cx, 2 * result_.cy}) return Halve(source, part);
  const Filter across(part.left, part.right, source_.cx, result_.cx);
  const Filter down(part.top, part.bottom, source_.cy, result_.cy);
  const GT::CRect area = SourceOf(part);
  platform::Image result(part.GetSize());
  uint32_t* to = result.pixels.data();
  std::vector<Sum> columns;
  size_t rowTap = 0;
  for (size_t rowEnd : down.ends) {
    columns.assign(area.Width(), {});
    for (; rowTap < rowEnd; ++rowTap) {
      const auto [row, weight] = down.taps[rowTap];
      const uint32_t* from = source.Row(row) + area.left;
      for (Sum& column : columns) column.Add(*from++, weight);
    }
    size_t tap = 0;
    for (size_t end : across.ends) {
      Sum sum;
      for (; tap < end; ++tap)
        sum.Add(columns[across.taps[tap].position - area.left].Average(), across.taps[tap].weight);
      *to++ = sum.Average();
    }
  }
  return result;
}

}  // namespace qvl::UL
