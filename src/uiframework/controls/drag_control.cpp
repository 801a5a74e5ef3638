#include "uiframework/controls/drag_control.h"

#include <utility>

namespace qvl {

bool CZelDragControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  return CZelControl::Create(instance, parent) || ReportError("Unable to create.");
}

void CZelDragControl::FollowMouse(const UL::CMouseEvent& event) {
  if (event.IsPress() && !HasFocus()) SetFocus(true);
  if (event.kind == UL::CMouseEvent::kRelease && HasCapture()) CZelControl::SetFocus(false);
}

bool CZelDragControl::OnMouse(const UL::CMouseEvent& event) {
  if (!Concerns(event)) return false;
  FollowMouse(event);
  if (event.IsPress()) {
    SetCapture(true);
    BeginDrag(event);
    return true;
  }
  if (!HasCapture()) return false;
  if (event.kind == UL::CMouseEvent::kMove) {
    DragTo(event);
  } else {
    SetCapture(false);
    EndDrag(event);
  }
  return true;
}

void CZelDragControl::SetFocus(bool focus) {
  CZelControl::SetFocus(focus);
  if (!focus && HasCapture()) SetCapture(false);
}

void CZelDragControl::SetRect(const GT::CRect& rect) {
  CZelControl::SetRect(rect);
  UpdateFromValues();
}

bool CZelSingleDragControl::ReadDefinition(CZelAttributes& attributes) {
  return CZelDragControl::ReadDefinition(attributes) &&
         (tip_.ReadDefinition(attributes) || ReportError("Unable to convert tip bar operator."));
}

bool CZelSingleDragControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  return CZelDragControl::Create(instance, parent) &&
         (!tip_.IsWanted() || tip_.Create() || ReportError("Unable to create tip bar operator."));
}

bool CZelSingleDragControl::CheckValue(const char* subject) {
  if (GetValueRefCount() == 0) return ReportError("Value references are necessary.");
  const CZelValueDefinition& definition = GetValueRefBuffer().GetDefinition();
  if (!definition.IsNumber()) return ReportError(std::string(subject) + " must be integer.");
  return definition.GetIndexCount() > 1 || ReportError(std::string(subject) + " range must be greater than 1.");
}

bool CZelSingleDragControl::OnTimer() {
  keys_.OnTimer();
  wheel_.OnTimer();
  return false;
}

bool CZelSingleDragControl::OnValuesChanged(CZelChanges changes) {
  if (!CZelDragControl::OnValuesChanged(changes)) return false;
  if (tip_.IsWanted()) tip_.Update();
  return true;
}

void CZelSingleDragControl::SetFocus(bool focus) {
  CZelDragControl::SetFocus(focus);
  if (focus != HasFocus()) return;
  keys_.OnFocus(focus);
  if (tip_.IsWanted()) tip_.OnFocus(focus);
  wheel_.OnFocus(focus);
  if (!focus) EndOpenEdit();
}

void CZelSingleDragControl::Close() {
  CZelDragControl::Close();
  EndOpenEdit();
}

void CZelSingleDragControl::SetIndex(int32_t index, bool final) {
  if (index == GetIndex() && !final) return;
  CZelValue& value = GetValueRefBuffer();
  // An index in the reference may have led it to another value in the middle of an edit.
  if (openEdit_ != &value) EndOpenEdit();
  openEdit_ = final ? nullptr : &value;
  WriteIndex(value, index, final);
}

void CZelSingleDragControl::EndOpenEdit() {
  if (CZelValue* value = std::exchange(openEdit_, nullptr)) WriteNumber(*value, value->GetNumber(), true);
}

bool CZelSingleDragControl::ResetToDefault(const UL::CMouseEvent& event) {
  if (event.modifiers != UL::kCtrl) return false;
  SetCapture(false);
  SetIndex(GetValueRefBuffer().GetDefinition().GetDefaultIndex(), true);
  return true;
}

}  // namespace qvl
