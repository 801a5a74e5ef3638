#pragma once

#include "uiframework/views/view.h"

namespace qvl {

// A view inside a panel that shows values and writes the user's edits back. It is open while its panel is. A class that
// definitions can name has a `kTypeName`, returns it from GetTypeName(), and has a row in a control factory.
class CZelControl : public CZelView {
 public:
  virtual std::string_view GetTypeName() const = 0;
  virtual bool HitTest(GT::CPoint point) const { return rect_.Contains(point); }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  bool OnValuesChanged(CZelChanges changes) override;

  // Each is a whole change sequence. `final` ends the host's edit gesture, and a gesture that was begun must be ended.
  void WriteIndex(CZelValue& value, int32_t index, bool final) const;
  void WriteNumber(CZelValue& value, int32_t number, bool final) const;

 protected:
  // Whether a mouse event is this control's business: it holds the capture, or the point hits it.
  bool Concerns(const UL::CMouseEvent& event) const {
    return HasCapture() ? event.point != UL::kLeavePoint : HitTest(event.point);
  }

 private:
  std::string DescribeForErrors() const override { return std::string(GetTypeName()) + " : " + GetPathName(); }
};

// A control that edits one value by its index, as the key, wheel and tip-bar operators see it.
class IZelSingleControl {
 public:
  virtual CZelControl& GetControl() = 0;
  virtual void SetIndex(int32_t index, bool final) = 0;

  virtual int32_t GetValue() { return GetControl().GetValueRefBuffer().GetNumber(); }
  // Within the count, whatever the value holds.
  virtual int32_t GetIndex() { return GetControl().GetValueRefBuffer().GetIndexClamped(); }
  virtual int32_t GetCount() { return GetControl().GetValueRefBuffer().GetDefinition().GetIndexCount(); }
  // A step of 0 writes the index again, as the last change of an edit.
  virtual void StepIndex(int32_t delta);

 protected:
  ~IZelSingleControl() = default;
};

// p / q as controls round it: to the nearest for a positive quotient. A divisor of 0 gives 0.
constexpr int32_t RoundedQuotient(int64_t p, int64_t q) {
  return q == 0 ? 0 : static_cast<int32_t>(std::clamp<int64_t>((2 * p / q + 1) / 2, INT32_MIN / 2, INT32_MAX / 2));
}

// Into 0 .. count - 1, and 0 when there is nothing.
constexpr int32_t ClampIndex(int64_t index, int32_t count) {
  return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(index, count - int64_t{1})));
}

}  // namespace qvl
