#pragma once

#include "editor/controls/patch_browsing.h"

namespace qvl {

// The patches of the current bank of the main or the sub list. The user selects, loads, drags and renames them here,
// and gives the patch manager its commands by key.
class CPatchControl final : public CGridListControl, private IPatchListControl {
 public:
  static constexpr std::string_view kTypeName = "patch";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool OnValuesChanged(CZelChanges changes) override;
  bool Open() override;
  void Close() override;
  void SetFocus(bool focus) override;

 private:
  // The order of the "valueRef" attributes. The first is a pulse after everything that the user does here.
  enum Reference { kChangeFlag, kOpenFlag, kFocusRequest, kReferenceCount };
  // The first has four columns and keeps the focus for as long as it is open; the others have one.
  enum Role { kOverview, kMainWithDetails, kSubWithDetails, kMain, kSub };

  struct Drag {
    std::optional<int> source;
    std::optional<int> target;
    GT::CPoint pointer;
    GT::CPoint grab;  // In the source's cell.
    bool loads = false;
  };

  PatchList List() const { return role_ == kSubWithDetails || role_ == kSub ? kSubList : kMainList; }
  bool HasDetailColumns() const { return role_ == kMainWithDetails || role_ == kSubWithDetails; }
  CZelGrid Grid() const override;
  GT::CRect Extent() const override;
  // While a patch is dragged, the names show where they would end up.
  int PatchShownAt(int position) const;
  void TrackDrag(GT::CPoint point);
  void Drop(GT::CPoint point);
  void Pulse();

  bool HandleKey(const UL::CKeyEvent& event) override;
  bool RunCommand(int letter, bool shift);

  void CloseList() override { Signal(*this, kOpenFlag, 0); }
  std::optional<std::string> EditPatchName() override;

  int32_t role_ = kOverview;
  int32_t patchType_ = 0;  // Banks have no other than 0.
  Drag drag_;
};

}  // namespace qvl
