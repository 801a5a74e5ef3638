// The framework's controls, adapted to the ways of the instrument's parameters.
#pragma once

#include "uiframework/controls/button.h"
#include "uiframework/controls/combo.h"
#include "uiframework/controls/display.h"
#include "uiframework/controls/slider.h"

namespace qvl {

// Makes one of four tones the active one, and links it for editing: alone, or with Ctrl in addition, or with Shift and
// Ctrl together with all. Shift alone toggles its link. Its pairs of states are unlinked, linked and active.
class CToneSelectButton final : public CZelButtonControl {
 public:
  static constexpr std::string_view kTypeName = "wmToneSelectButton";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  void UpdateFromValues() override;

 private:
  void OnRelease(const UL::CMouseEvent& event) override;

  int32_t id_ = 0;
};

// A wave chooser. A control-click sets its first value to the stereo partner of the wave in its second.
class CWaveIdControl final : public CZelComboControl {
 public:
  static constexpr std::string_view kTypeName = "qorWaveId";
  std::string_view GetTypeName() const override { return kTypeName; }

  // Names are "number:name", and those of a pair differ only in their last letters, L and R.
  static bool IsStereoPair(std::string_view a, std::string_view b);

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool OnMouse(const UL::CMouseEvent& event) override;

 private:
  std::optional<int32_t> FindPartner() const;
};

// One end of a range, which pushes the other end along. Its values are the lower and the upper end.
class CRangeSliderControl final : public CZelSliderControl {
 public:
  static constexpr std::string_view kTypeName = "qorRangeSlider";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  void SetIndex(int32_t index, bool final) override;
  // The first is its own end, and the second the other.
  CZelValue& GetValueRefBuffer(int index = 0) const override;

 private:
  bool isUpper_ = false;
  bool hasPushed_ = false;
};

// A control with a switch and two values, of which it edits the one that the switch chooses.
template <typename Base>
class CSwitched : public Base {
 public:
  CZelValue& GetValueRefBuffer(int = 0) const override { return Base::GetValueRefBuffer(IsSwitchedOn() ? 2 : 1); }

  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override {
    if (this->GetValueRefCount() < 3) return this->ReportError("3 value references are necessary.");
    if (!Base::Create(instance, parent)) return this->ReportError("Unable to create.");
    if (this->GetValueRefCount() != 3) return this->ReportError("3 value references are necessary.");
    return AllDefinitions(&CZelValueDefinition::IsNumber) || this->ReportError("Referred value must be integer.");
  }

 protected:
  bool IsSwitchedOn() const { return Base::GetValueRefBuffer(0).GetIndex() > 0; }
  template <typename Test>
  bool AllDefinitions(Test test) const {
    return std::ranges::all_of(
        this->GetValueRefs(), test,
        [](const CZelValueReference& reference) -> auto& { return reference.GetValue()->GetDefinition(); });
  }
};

class CSwSliderControl final : public CSwitched<CZelSliderControl> {
 public:
  static constexpr std::string_view kTypeName = "qorSwSlider";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
};

// Shows the first value as text and the second as a picture.
class CSwDisplayControl final : public CSwitched<CZelDisplayControl> {
 public:
  static constexpr std::string_view kTypeName = "qorSwDisplay";
  std::string_view GetTypeName() const override { return kTypeName; }

  void UpdateFromValues() override;
};

// A display to which no MIDI controller can be assigned.
class CQorDisplayControl final : public CZelDisplayControl {
 public:
  static constexpr std::string_view kTypeName = "qorDisplay";
  std::string_view GetTypeName() const override { return kTypeName; }
};

}  // namespace qvl
