/*
 * Gives the controls that browse banks what they share: signals through value references, the
 * loading of a patch, and the base of the text grids. The base gathers its text writers in the
 * order in which they are read, and picks them by the Writer enum. A key press goes through OnKey
 * to the derived class's HandleKey, and a held arrow comes there again from OnTimer until a
 * release or the loss of focus stops it.
 */
#include "editor/controls/patch_browsing.h"

#include "uiframework/resources/resource_manager.h"

namespace qvl {

void Signal(const CZelControl& control, int reference, int32_t number, bool final) {
  // A reference that the control lacks is skipped and an equal number is not written again, but
  // the changes are shown either way.
  if (reference < control.GetValueRefCount() && control.GetValueRefBuffer(reference).GetNumber() != number) {
    control.GetContext().SetNumber(control.GetValueRefBuffer(reference), number, final);
  }
  control.GetContext().ShowChanges();
}

void LoadCurrentPatch(const CZelControl& control, bool startNewVersion) {
  CPatchManager::Instance().LoadPatch(control.GetInstance(), startNewVersion);
  control.GetContext().ShowChanges();
}

bool CGridListControl::ReadGridDefinition(CZelAttributes& attributes) {
  const auto addWriter = [this](const std::string& name) {
    return writers_.emplace_back(FindResource<CZelTextWriter>(name)) != nullptr;
  };
  return CZelControl::ReadDefinition(attributes) &&
         ReadAttributes(attributes, *this,
                        {attr::Check("textWriterRef", addWriter, "Unable to find text writer."),
                         attr::Color("activeColor", activeColor_)});
}

bool CGridListControl::CheckCounts(int referenceCount) const {
  if (writers_.size() != kWriterCount) return ReportError("text writer count must be 3.");
  return GetValueRefCount() >= referenceCount || ReportError("Value references are necessary.");
}

void CGridListControl::DrawCell(UL::CDrawInfo& info, const GT::CRect& cell, const std::string& text,
                                bool current) const {
  writers_[current ? kCurrent : kPlain]->DrawText(info, cell.Offset(kTextOffset), text);
}

bool CGridListControl::OnKey(const UL::CKeyEvent& event) {
  const bool down = event.kind == UL::CKeyEvent::kPressed;
  if (event.IsArrow()) {
    heldKey_ = event;
    down ? repeat_.Start() : repeat_.Stop();
  }
  if (!down) return event.IsArrow();
  // The host reports letters as they are typed.
  UL::CKeyEvent key = event;
  if (key.key >= 'a' && key.key <= 'z') key.key += 'A' - 'a';
  return HandleKey(key);
}

bool CGridListControl::OnTimer() {
  // Goes to HandleKey directly, since OnKey would start the repeat anew.
  if (repeat_.TakeRepeat()) HandleKey(heldKey_);
  return false;
}

void CGridListControl::SetFocus(bool focus) {
  if (!focus) repeat_.Stop();
  CZelControl::SetFocus(focus);
  Invalidate();
}

}  // namespace qvl
