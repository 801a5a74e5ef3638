/*
 * Gives a view its place in the tree, its value references and its share of the focus and capture
 * that an instance's views have in common. Positions are read relative to the parent, Create()
 * makes them absolute, and change notices then resolve references again and repaint. Invalidation,
 * coordinate conversion and capture climb through parent_ to the root panel, which has none.
 */
#include "uiframework/views/view.h"

#include "uiframework/views/root_panel.h"
#include "winui/tip_bar.h"

namespace qvl {

CZelViewContext::CZelViewContext() = default;

CZelViewContext::~CZelViewContext() = default;

bool CZelView::ReadDefinition(CZelAttributes& attributes) {
  GT::CPoint position;
  GT::CSize size;
  if (!ReadAttributes(attributes, *this,
                      {attr::XmlText("name", name_), attr::Point("position", position), attr::Size("size", size)})) {
    return false;
  }
  rect_ = GT::CRect::At(position, size);
  return true;
}

bool CZelView::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  instance_ = &instance;
  views_ = instance.views.get();
  parent_ = parent;
  // The parent's rectangle must be absolute already, so parents are created before children: (10,
  // 5) in a parent at (100, 50) becomes (110, 55).
  if (parent) rect_ = rect_.Offset(parent->GetRect().TopLeft());
  return ResolveValueReferences(references_, GetContext()) || ReportError("Unable to associate view.");
}

int CZelView::AddValueRef(const std::string& path) {
  references_.emplace_back(path);
  return GetValueRefCount() - 1;
}

bool CZelView::OnValuesChanged(CZelChanges changes) {
  const auto isChanged = [changes](const CZelValue* value) { return changes.Contains(value); };
  bool concerned = false;
  for (CZelValueReference& reference : references_) {
    // A changed dependency can make the path lead to another value, so the reference is resolved
    // again before its value is looked at.
    const bool moved = std::ranges::any_of(reference.GetDependencies(), isChanged);
    if (moved) reference.Resolve(GetContext());
    concerned |= moved || isChanged(reference.GetValue());
  }
  if (!concerned) return false;
  UpdateFromValues();
  Invalidate();
  return true;
}

void CZelView::Refresh() {
  for (CZelValueReference& reference : references_) reference.Resolve(GetContext());
  UpdateFromValues();
  Invalidate();
  OnValuesChanged(CZelChanges::None());
}

bool CZelView::Open() { return open_ = true; }

void CZelView::Close() {
  open_ = false;
  if (HasFocus()) SetFocus(false);
  // Only its own: a drag may well close some other panel.
  if (captured_) SetCapture(false);
  RestoreCursor();
}

bool CZelView::SetOpen(bool open) {
  if (open == open_) return false;
  if (open) return Open();
  Close();
  return true;
}

void CZelView::SetFocus(bool focus) {
  if (focus == HasFocus()) return;
  if (!focus) {
    views_->focusedView = nullptr;
    return UL::GetTipBar().Show(false);
  }
  // The holder is asked through its own SetFocus(). If it refuses, focusedView stays set and this
  // view goes without.
  if (views_->focusedView) views_->focusedView->SetFocus(false);
  if (!views_->focusedView) views_->focusedView = this;
}

void CZelView::SeizeFocus() {
  // The qualified call skips this view's own override, and the assignment then overrules a holder
  // that refused.
  CZelView::SetFocus(true);
  views_->focusedView = this;
}

void CZelView::SetCapture(bool capture) {
  // Ancestors go first, so the last write to captureView is by the innermost view.
  if (parent_) parent_->SetCapture(capture);
  captured_ = capture;
  views_->captureView = capture ? this : nullptr;
}

void CZelView::Invalidate(const GT::CRect& rect) {
  const GT::CRect& area = rect.IsEmpty() ? rect_ : rect;
  if (parent_ && !area.IsEmpty()) parent_->Invalidate(area);
}

GT::CPoint CZelView::ToScreen(GT::CPoint point) const { return parent_->ToScreen(point); }

GT::CPoint CZelView::FromScreen(GT::CPoint point) const { return parent_->FromScreen(point); }

void CZelView::UpdateCursor(GT::CPoint screenPoint) {
  if (!captured_ && !rect_.Contains(FromScreen(screenPoint))) RestoreCursor();
}

std::string CZelView::GetPathName() const { return parent_ ? parent_->GetPathName() + '.' + name_ : name_; }

CZelRootPanel& CZelView::GetRootPanel() const {
  // The cast is unchecked: only a CZelRootPanel may be created without a parent.
  return parent_ ? parent_->GetRootPanel() : static_cast<CZelRootPanel&>(const_cast<CZelView&>(*this));
}

namespace attr {

Rule Expression(std::string_view tag, CZelExpression& expression) {
  return Take(tag, [&expression](const std::string& text) { expression = CZelExpression(text); });
}

}  // namespace attr

}  // namespace qvl
