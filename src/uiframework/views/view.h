#pragma once

#include <memory>
#include <string>
#include <vector>

#include "uiframework/definitions/attribute_reader.h"
#include "uiframework/definitions/expression.h"
#include "uiframework/module_instance.h"
#include "winui/cursor.h"
#include "winui/draw_info.h"
#include "winui/events.h"

namespace qvl {

class CZelPanel;
class CZelRootPanel;
class CZelView;

// The views of one plug-in instance.
class CZelViewContext : public std::enable_shared_from_this<CZelViewContext> {
 public:
  CZelViewContext();
  ~CZelViewContext();

  std::vector<std::unique_ptr<CZelRootPanel>> rootPanels;
  CZelView* focusedView = nullptr;
  CZelView* captureView = nullptr;  // The innermost.
  CZelRootPanel* activeRootPanel = nullptr;
};

// The values that a refresh is about: those of the running change sequence, or none.
class CZelChanges {
 public:
  static CZelChanges Current() { return CZelChanges(true); }
  static CZelChanges None() { return CZelChanges(false); }

  bool Contains(const CZelValue* value) const { return current_ && value && value->IsChanged(); }

 private:
  explicit CZelChanges(bool current) : current_(current) {}

  bool current_;
};

// A rectangle of a root panel's window that is bound to values: the base of panels and controls. A view is read, then
// created, then opened and closed any number of times. Coordinates are the root panel's, before the zoom. An event
// handler returns true to end the event's travel. Call with the UI lock held.
//
// While a menu, a line edit or a box waits for the user, the host may close the editor and even the whole instance. The
// views stay in memory until the event returns, but their values and resources may not: after such a wait, touch
// nothing unless IsOpen().
class CZelView : public UL::ACursorChanger, public IZelErrorSource {
 public:
  // Takes the attributes that the class knows out of the list, its base class first.
  virtual bool ReadDefinition(CZelAttributes& attributes);
  // Makes the rectangle absolute and resolves the value references, once the whole tree has been read.
  virtual bool Create(CZelModuleInstance& instance, CZelPanel* parent);

  virtual void Draw(UL::CDrawInfo& info) = 0;
  virtual bool OnMouse(const UL::CMouseEvent&) { return false; }
  virtual bool OnWheel(const UL::CWheelInfo&) { return false; }
  // Keys go straight to the view that has the focus.
  virtual bool OnKey(const UL::CKeyEvent&) { return false; }
  // Every 50 ms while the view's panel is open.
  virtual bool OnTimer() { return false; }

  // When a value of the view is among the changes, it updates and repaints, and says so.
  virtual bool OnValuesChanged(CZelChanges changes);
  virtual void UpdateFromValues() {}
  // Catches up with whatever changed while the view was closed.
  void Refresh();

  virtual bool Open();
  // Also gives up the focus and the capture.
  virtual void Close();
  // Whether that changed anything.
  bool SetOpen(bool open);
  bool IsOpen() const { return open_; }

  // The view that has the focus may refuse to give it up, so HasFocus() has the last word.
  virtual void SetFocus(bool focus);
  bool HasFocus() const { return views_->focusedView == this; }
  // A view that holds the capture, as all its ancestors then do, sees the mouse wherever it is.
  virtual void SetCapture(bool capture);
  bool HasCapture() const { return captured_; }

  const GT::CRect& GetRect() const { return rect_; }
  virtual void SetRect(const GT::CRect& rect) { rect_ = rect; }
  // An empty rectangle means the whole view.
  virtual void Invalidate(const GT::CRect& rect = {});
  virtual GT::CPoint ToScreen(GT::CPoint point) const;
  virtual GT::CPoint FromScreen(GT::CPoint point) const;
  void UpdateCursor(GT::CPoint screenPoint) override;

  const std::string& GetName() const { return name_; }
  // With the names of all ancestors in front.
  std::string GetPathName() const;
  CZelPanel* GetParent() const { return parent_; }
  CZelRootPanel& GetRootPanel() const;
  CZelModuleInstance& GetInstance() const { return *instance_; }
  CZelModuleContext& GetContext() const { return instance_->context; }
  CZelViewContext& GetViewContext() const { return *views_; }

  // The "valueRef" attributes come first, then what derived classes and expressions add.
  const CZelValueReferences& GetValueRefs() const { return references_; }
  int GetValueRefCount() const { return static_cast<int>(references_.size()); }
  // The reference must exist; -1 means the first.
  virtual CZelValue& GetValueRefBuffer(int index = 0) const { return *references_.at(std::max(index, 0)).GetValue(); }

 protected:
  // While reading. Returns the reference's index.
  int AddValueRef(const std::string& path);
  // While creating: from then on the view hears of changes of the expression's values.
  std::optional<int32_t> Bind(CZelExpression& expression) { return expression.Bind(GetContext(), references_); }
  int32_t Evaluate(const CZelExpression& expression) const { return expression.Evaluate(references_).value_or(0); }

  // Takes the focus even from a view that would refuse.
  void SeizeFocus();

  GT::CRect rect_;

 private:
  std::string name_;
  CZelValueReferences references_;
  CZelModuleInstance* instance_ = nullptr;
  CZelViewContext* views_ = nullptr;
  CZelPanel* parent_ = nullptr;
  bool open_ = false;
  bool captured_ = false;
};

namespace attr {

Rule Expression(std::string_view tag, CZelExpression& expression);

}  // namespace attr

}  // namespace qvl
