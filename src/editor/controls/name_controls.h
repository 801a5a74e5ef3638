// Displays that say which patch, bank or rhythm key is current. A press beside the button offers a menu of them all,
// and the wheel and the arrow keys step through them.
#pragma once

#include "patches/patch_manager.h"
#include "uiframework/controls/display.h"

namespace qvl {

// After the values of its own text come one that is not read, the patch's number and the bank's. Any after those are
// only followed, as the flag that says that the banks have changed.
class CPatchNameControl final : public CZelDisplayControl {
 public:
  static constexpr std::string_view kTypeName = "patchName";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool OnWheel(const UL::CWheelInfo& wheel) override;
  void Invalidate(const GT::CRect& rect = {}) override;

  int32_t GetCount() override { return kPatchesPerBank; }
  // Loads the patch.
  void StepIndex(int32_t delta) override;

 private:
  GT::CRect Placed(const GT::CRect& area) const { return area.Offset(rect_.TopLeft()); }
  // In the non-active area the control also gives up the focus.
  bool Ignores(GT::CPoint point);

  // Relative to the control.
  GT::CRect numberArea_;
  GT::CRect bankArea_;
  GT::CRect nonActiveArea_;
  std::string numberSuffix_ = ": ";
  int32_t patchType_ = 0;
};

// Its line edit renames the bank. Its first two values are set to 1 after every change.
class CPatchBankNameControl final : public CZelDisplayControl, private IBankNameControl {
 public:
  static constexpr std::string_view kTypeName = "patchBankName";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  void UpdateFromValues() override;
  bool Open() override;
  void Close() override;

  int32_t GetCount() override { return 100; }
  void StepIndex(int32_t delta) override;

 private:
  PatchList List() const { return role_ == 1 ? kSubList : kMainList; }
  bool ApplyText(const std::string& text) override;
  void SignalChange();

  void EditName() override { OnPop(); }
  GT::CPoint GetMenuPosition() const override { return GetPointBelowText(); }

  int32_t role_ = 0;
};

// Whatever it shows, it chooses "kt.gl.rhyKeyId".
class CRhythmKeyNameControl final : public CZelDisplayControl {
 public:
  static constexpr std::string_view kTypeName = "rhythmKeyName";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool OnMouse(const UL::CMouseEvent& event) override;

  // A step beyond the first or the last key is left to others.
  bool OnWheel(const UL::CWheelInfo& wheel) override;
  bool OnKey(const UL::CKeyEvent& event) override;
  int32_t GetIndex() override { return Key() ? Key()->GetIndexClamped() : 0; }
  int32_t GetCount() override { return Key() ? Key()->GetDefinition().GetIndexCount() : 0; }
  void SetIndex(int32_t index, bool final) override;
  void StepIndex(int32_t delta) override { SetIndex(ClampIndex(int64_t{GetIndex()} + delta, GetCount()), true); }

 private:
  std::unique_ptr<CZelSingleWheelOperator> CreateWheelOperator() override;
  CZelValue* Key() const { return GetContext().FindValue("kt.gl.rhyKeyId"); }
  void ShowKeyMenu();
};

}  // namespace qvl
