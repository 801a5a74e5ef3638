/*
 * Draws a bank's patches in a grid and turns mouse and keys into commands for the patch manager,
 * which holds the bank and the selection. A press starts a drag, moves set its target and preview
 * the new order, and the release carries out the move. After that, Pulse raises the change flag,
 * shows the changes and lowers the flag again. Open registers the control with the manager for its
 * list, and Close withdraws it.
 */
#include "editor/controls/patch_list.h"

#include <utility>

#include "patches/bank_exchange.h"
#include "patches/patch_id.h"
#include "uiframework/views/popup_edit.h"
#include "winui/graph_drawer.h"

namespace qvl {
namespace {

constexpr int kDetailColumnCount = 5;
constexpr int kRhythmMarkSize = 6;
constexpr GT::CColor kRhythmMarkColor{160, 128, 0};

CPatchManager& Manager() { return CPatchManager::Instance(); }

}  // namespace

bool CPatchControl::ReadDefinition(CZelAttributes& attributes) {
  if (!ReadGridDefinition(attributes) ||
      !ReadAttributes(attributes, *this, {attr::Int("role", role_), attr::Int("patchType", patchType_)})) {
    return false;
  }
  // Extra writers are dropped, so CheckCounts objects to too few and not to too many.
  if (writers_.size() > kWriterCount) writers_.resize(kWriterCount);
  return CheckCounts(kReferenceCount);
}

CZelGrid CPatchControl::Grid() const {
  const int columns = role_ == kOverview ? 4 : 1;
  return {rect_, {columns, kPatchesPerBank / columns}, true};
}

// The name that is being dragged may hang over the edge.
GT::CRect CPatchControl::Extent() const { return rect_.Inset(-Grid().CellSize().cx, -Grid().CellSize().cy); }

// Gives the index of the patch to draw at a position. With source 2 and target 5, position 5 shows
// patch 2, and positions 2, 3 and 4 show 3, 4 and 5. From 5 to 2, position 2 shows patch 5, and 3,
// 4 and 5 show 2, 3 and 4. Outside that stretch, or without both ends, nothing shifts.
int CPatchControl::PatchShownAt(int position) const {
  if (!drag_.source || !drag_.target) return position;
  if (position == drag_.target) return *drag_.source;
  if (position >= drag_.source && position < drag_.target) return position + 1;
  return position > drag_.target && position <= drag_.source ? position - 1 : position;
}

void CPatchControl::Draw(UL::CDrawInfo& info) {
  if (patchType_ != 0 || !info.IsVisible(Extent())) return;
  if (role_ != kOverview && HasFocus())
    UL::CGraphDrawer::FillRectangle(info, {rect_.left, rect_.top, rect_.right, rect_.top + 1}, activeColor_);
  const CPatchBankVersion& bank = Manager().GetCurrentVersion(CPatchManager::kCurrent, List());
  for (int position = 0; position < kPatchesPerBank; ++position) {
    const PatchRecord& record = *bank.patches[PatchShownAt(position)];
    // Goes by position and not by patch. TrackDrag selects the target, so during a drag the
    // highlight lies on the cell that shows the dragged patch.
    const bool current = position == Manager().GetPatchIndex(List());
    GT::CRect cell = Grid().CellRect(position);
    if (!HasDetailColumns() && IsRhythmSet(record)) {
      const GT::CPoint mark[] = {
          cell.TopLeft(), {cell.left + kRhythmMarkSize, cell.top}, {cell.left, cell.top + kRhythmMarkSize}};
      UL::CGraphDrawer::FillPolygon(info, mark, kRhythmMarkColor, false);
    }
    // Patches have no details, so those columns show only the writer's background.
    const int columns = HasDetailColumns() ? kDetailColumnCount : 1;
    cell.right = cell.left + cell.Width() / columns;
    for (int column = 0; column < columns; ++column, cell = cell.Offset({cell.Width(), 0})) {
      DrawCell(info, cell, column == 0 ? FormatPatchId(position, ": ") + GetPatchName(record) : "", current);
    }
  }
  // Drawn after the cells so that it lies over them, and shifted by the grab so that it hangs from
  // the pointer where it was seized.
  if (drag_.source && drag_.target) {
    writers_[kCurrent]->DrawText(info, GT::CRect::At(drag_.pointer - drag_.grab, Grid().CellSize()),
                                 FormatPatchLine(bank, *drag_.source));
  }
}

bool CPatchControl::OnMouse(const UL::CMouseEvent& event) {
  if (patchType_ != 0 || !Concerns(event) || (!event.IsPress() && !HasCapture())) return false;
  if (event.IsPress()) {
    if (!HasFocus()) SetFocus(true);
    SetCapture(true);
    drag_ = {.source = Grid().IndexAt(event.point), .pointer = event.point};
    // A press beside the cells has no source. The grab is then measured from cell 0 and goes
    // unused, as nothing is dragged.
    drag_.grab = event.point - Grid().CellRect(drag_.source.value_or(0)).TopLeft();
    // Just noted here; Drop loads the patch, if the button comes up over a cell.
    drag_.loads = event.kind == UL::CMouseEvent::kDoubleClick && List() == kMainList;
  } else if (event.kind == UL::CMouseEvent::kRelease) {
    Drop(event.point);
  } else if (event.point != drag_.pointer) {
    // The target is set from here alone, so a click without movement has none and moves no patch.
    TrackDrag(event.point);
  }
  return true;
}

void CPatchControl::TrackDrag(GT::CPoint point) {
  drag_.pointer = point;
  drag_.target = Grid().IndexAt(point);
  // Off the grid, the selection returns to the source and the names to their old places.
  if (const std::optional<int> position = drag_.target ? drag_.target : drag_.source)
    Manager().SetPatchIndex(List(), *position);
  Pulse();
}

void CPatchControl::Drop(GT::CPoint point) {
  SetCapture(false);
  // Cleared before the manager is called, so that whatever is drawn from then on shows the bank's
  // real order.
  const Drag drag = std::exchange(drag_, {});
  if (const std::optional<int> position = Grid().IndexAt(point)) {
    Manager().SetPatchIndex(List(), *position);
    if (drag.source && drag.target) Manager().MovePatch(*drag.source, *drag.target, List());
    if (drag.loads) LoadCurrentPatch(*this, true);
  }
  Pulse();
}

// A closed list hears of no changes, and so would leave the flag standing.
void CPatchControl::Pulse() {
  Signal(*this, kChangeFlag, 1);
  // Signal writes only a number that differs, so the next pulse needs a 0 to start from.
  GetValueRefBuffer(kChangeFlag).SetNumber(0);
}

bool CPatchControl::HandleKey(const UL::CKeyEvent& event) {
  if (patchType_ != 0) return false;
  const int current = Manager().GetPatchIndex(List());
  switch (event.key) {
    case UL::kKeyUp: Manager().SetPatchIndex(List(), current - 1); break;
    case UL::kKeyDown: Manager().SetPatchIndex(List(), current + 1); break;
    case UL::kKeyLeft:
    case UL::kKeyRight: Manager().SetPatchIndex(List(), Grid().IndexOf(Grid().Neighbour(current, event.key))); break;
    case UL::kKeyReturn: LoadCurrentPatch(*this, true); [[fallthrough]];
    case UL::kKeyEscape: CloseList(); break;
    case UL::kKeyDelete: Manager().DeletePatch(List()); break;
    case ' ': Manager().RenamePatch(List()); break;
    default:
      // OnKey has made the letters capitals. A key that is no command is reported as unhandled,
      // without a pulse.
      if (!(event.modifiers & UL::kCtrl) || !RunCommand(event.key, event.modifiers & UL::kShift)) return false;
  }
  if (GetRootPanel().IsOpen()) Pulse();
  return true;
}

bool CPatchControl::RunCommand(int letter, bool shift) {
  CPatchManager& manager = Manager();
  switch (letter) {
    case 'B': manager.ShowBankMenu(List()); break;
    case 'C': manager.CopyPatch(List()); break;
    case 'D':
      if (!shift) return false;
      WritePatchList(manager.GetCurrentVersion(CPatchManager::kCurrent, List()));
      break;
    case 'E': ExportBank(GetInstance(), false); break;
    case 'I': ImportBank(GetInstance(), false); break;
    case 'J':
      CyclePatchIdFormat();
      GetRootPanel().Invalidate();
      break;
    case 'K': GetRootPanel().EnterZoomMode(); break;
    case 'N': manager.InsertInitialPatch(List()); break;
    case 'O': LoadCurrentPatch(*this, true); break;
    case 'R': manager.NewBank(); break;
    case 'S': manager.StorePatch(GetInstance(), true); break;
    case 'T': manager.DeleteBank(); break;
    case 'V': manager.PastePatch(List()); break;
    case 'W': manager.EditBankName(List()); break;
    case 'X': manager.CutPatch(List()); break;
    case 'Y': manager.InsertClipboardPatch(List()); break;
    case 'Z': shift ? manager.Redo(List()) : manager.Undo(List()); break;
    default: return false;
  }
  return true;
}

std::optional<std::string> CPatchControl::EditPatchName() {
  std::string shown = GetPatchName(*Manager().GetPatchRecord(CPatchManager::kCurrent, List()));
  // Four bars stand for the empty detail columns, so that the text being edited has the form of
  // the whole row.
  for (int column = 1; HasDetailColumns() && column < kDetailColumnCount; ++column) shown += " | ";
  std::optional<std::string> name =
      EditInPlace(GetRootPanel(), Grid().CellRect(Manager().GetPatchIndex(List())), shown, *writers_[kEditing]);
  if (IsOpen()) SetFocus(true);
  // Takes what stands before the first bar. If the user has removed the bars, find gives npos and
  // the whole text remains.
  if (name && HasDetailColumns()) name = name->substr(0, name->find('|'));
  return name;
}

bool CPatchControl::OnValuesChanged(CZelChanges changes) {
  const bool concerned = CGridListControl::OnValuesChanged(changes);
  GetValueRefBuffer(kChangeFlag).SetNumber(0);
  // A request that comes while the control is closed is left standing, and is met by the first
  // change that finds it open.
  if (IsOpen() && GetValueRefBuffer(kFocusRequest).GetNumber() != 0) {
    GetValueRefBuffer(kFocusRequest).SetNumber(0);
    SetFocus(true);
  }
  return concerned;
}

bool CPatchControl::Open() {
  if (patchType_ == 0) Manager().SetPatchControl(this, List());
  if (role_ == kOverview) SeizeFocus();
  return CGridListControl::Open();
}

// Another instance's list may have taken this one's place with the manager.
void CPatchControl::Close() {
  if (Manager().GetPatchControl(List()) == this) Manager().SetPatchControl(nullptr, List());
  drag_ = {};
  CGridListControl::Close();
}

void CPatchControl::SetFocus(bool focus) {
  // The test of IsOpen lets the overview give up the focus once it is closed.
  if (focus || role_ != kOverview || !IsOpen()) CGridListControl::SetFocus(focus);
}

}  // namespace qvl
