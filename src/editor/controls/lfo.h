#pragma once

#include "editor/controls/graphs.h"

namespace qvl {

// A preview of one LFO: its shape at its rate and offset, under its delay and fade.
class CLfoControl final : public CGraphControl {
 public:
  static constexpr std::string_view kTypeName = "qorLfo";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  void Draw(UL::CDrawInfo& info) override;

  // One point for each column.
  std::vector<GT::CPoint> BuildCurve() const;

 private:
  // The order of the "valueRef" attributes.
  enum Reference {
    kShape,
    kRate,
    kOffset,
    kDelay,
    kFadeMode,
    kFadeTime,
    kStepType,
    kFirstStep,
    kReferenceCount = kFirstStep + 16
  };

  int Index(Reference reference) const { return GetValueRefBuffer(reference).GetIndexClamped(); }
  int PeriodInPixels() const;
  double FadeAt(double time) const;
  void DrawMarker(UL::CDrawInfo& info, int64_t steps) const;
};

}  // namespace qvl
