// Pictures of groups of sound parameters. They take no input.
#pragma once

#include <array>
#include <optional>

#include "uiframework/controls/control.h"

namespace qvl {

// What the envelope, bias and LFO displays share.
class CGraphControl : public CZelControl {
 protected:
  bool ReadColors(CZelAttributes& attributes, bool hasAxes);
  void DrawBackground(UL::CDrawInfo& info) const;
  void DrawAxis(UL::CDrawInfo& info, GT::CPoint from, GT::CPoint to) const;
  // Over a broader line, which is `haloPercent` of the way from its colour to the background's.
  void DrawCurve(UL::CDrawInfo& info, std::span<const GT::CPoint> points, int haloPercent) const;

 private:
  GT::CColor backColor_{43, 19, 88};
  GT::CColor axisColor_{222, 0, 255};
  GT::CColor lineColor_{0, 255, 222};
};

// Five levels and four times. The first and the last level are optional.
class CEnvelopeControl final : public CGraphControl {
 public:
  static constexpr std::string_view kTypeName = "envelope";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;

  std::array<GT::CPoint, 7> GetPoints() const;

 private:
  enum PointKind { kL0, kL1, kL2, kL3, kL4, kT1, kT2, kT3, kT4, kKindCount };

  // The value's share of a length; 0 without a value.
  int Share(PointKind kind, int length) const;

  std::array<std::optional<int>, kKindCount> references_;
};

// A line through a pivot. Its values are the level, the pivot's position and the direction.
class CBiasControl final : public CGraphControl {
 public:
  static constexpr std::string_view kTypeName = "bias";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;

  std::array<GT::CPoint, 3> GetPoints() const;
};

// A range as a bar. Its values are the lower and the upper end and, optionally, the widths of the fades beyond them.
class CFadeRangeControl final : public CZelControl {
 public:
  static constexpr std::string_view kTypeName = "fadeRange";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  void Draw(UL::CDrawInfo& info) override;

  // From left to right, the edges of: background, fade, range, fade, background.
  std::array<int, 6> GetEdges() const;

 private:
  std::string ReadDisplayRange(const std::string& text);

  GT::CRange<int32_t> shown_;
  std::vector<GT::CColor> colors_;  // Background, fade and range.
};

}  // namespace qvl
