// Choosing a patch by its category. The three controls never call each other: they meet in the values that they share.
#pragma once

#include "editor/controls/patch_browsing.h"
#include "uiframework/controls/button.h"

namespace qvl {

// One of two controls that hand the keyboard to each other through a value, which names the one that keeps the focus.
class CChooserControl : public CGridListControl {
 public:
  bool OnValuesChanged(CZelChanges changes) override;
  void SetFocus(bool focus) override;

 protected:
  enum Owner { kCategories = 1, kPatches = 2 };

  CChooserControl(Owner self, int focusReference) : self_(self), focusReference_(focusReference) {}

  // Tab passes the focus on, and Ctrl+K zooms.
  bool HandleKey(const UL::CKeyEvent& event) override;

 private:
  bool OwnsKeyboard() const { return IsOpen() && GetValueRefBuffer(focusReference_).GetNumber() == self_; }

  Owner self_;
  int focusReference_;
};

// The names of the categories. It opens on that of the current sound.
class CCategoryControl final : public CChooserControl {
 public:
  static constexpr std::string_view kTypeName = "qorCategory";
  std::string_view GetTypeName() const override { return kTypeName; }

  CCategoryControl() : CChooserControl(kCategories, kFocus) {}

  bool ReadDefinition(CZelAttributes& attributes) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool Open() override;

 private:
  // The order of the "valueRef" attributes.
  enum Reference { kSoundMode, kCategoryOfSound, kChosen, kOpenFlag, kFocus, kReferenceCount };

  CZelGrid Grid() const override { return {rect_, {4, 10}, true}; }
  bool HandleKey(const UL::CKeyEvent& event) override;
  int Chosen() const { return GetValueRefBuffer(kChosen).GetNumber(); }
  void Choose(int category);

  const CZelStringTable* names_ = nullptr;
};

// The patches of the chosen category in all banks, a page at a time. Selecting one does not load it; Return and a
// double click do. The pointer, at rest, shows an entry's bank.
class CCategoryPatchControl final : public CChooserControl {
 public:
  static constexpr std::string_view kTypeName = "qorCategoryPatch";
  std::string_view GetTypeName() const override { return kTypeName; }

  CCategoryPatchControl() : CChooserControl(kPatches, kFocus) {}

  bool ReadDefinition(CZelAttributes& attributes) override {
    return ReadGridDefinition(attributes) && CheckCounts(kReferenceCount);
  }
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool OnTimer() override;
  bool OnValuesChanged(CZelChanges changes) override;
  void UpdateFromValues() override;
  bool Open() override;
  void Close() override;

 private:
  enum Reference { kPulse, kChosen = 2, kPage, kPageCount, kOpenFlag, kFocus, kReferenceCount };
  static constexpr int kPageSize = 80;

  CZelGrid Grid() const override { return {rect_, {4, 20}, true}; }
  bool HandleKey(const UL::CKeyEvent& event) override;
  void ListPatches();
  int FirstOnPage() const { return kPageSize * ClampIndex(GetValueRefBuffer(kPage).GetIndex(), INT16_MAX); }
  // Nothing for an empty cell, and for an entry whose bank has been deleted since.
  std::optional<PatchLocation> EntryAt(std::optional<int> cell) const;
  std::optional<int> FindCurrentEntry() const;
  void SelectEntry(std::optional<int> cell);

  std::vector<PatchLocation> entries_;
  int listedCategory_ = -1;
  GT::CPoint pointer_;
  GT::CTimeout resting_;
  bool tipShown_ = false;
};

// Turns the list's page (its values are the page and the page count), or loads its patch and resets its own value.
class CActionButtonControl final : public CZelButtonControl {
 public:
  static constexpr std::string_view kTypeName = "qorActionButton";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;

 private:
  enum class Action { kNone, kIncPage, kDecPage, kReadCategoryPatch };

  void OnPress(const UL::CMouseEvent& event) override;

  Action action_ = Action::kNone;
};

}  // namespace qvl
