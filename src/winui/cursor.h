// The mouse cursor is that of the newest request on a stack, or the arrow. Call with the UI lock held.
#pragma once

#include <map>
#include <vector>

#include "general/geometry.h"
#include "platform/desktop.h"

namespace qvl::UL {

enum CursorCode : int {
  kCursorArrow,
  kCursorWait,
  kCursorText,
  kCursorCross,
  kCursorSplitRows,
  kCursorSplitColumns,
  kCursorOpenHand,
  kCursorClosedHand,
  kCursorPencil,
  kCursorShortEraser,
  kCursorLongEraser,
  kCursorAudition,
  kCursorUpDown,
  kCursorLeftRight,
  kCursorMove,
  kCursorMoveBox,
  kCursorForbidden,
  kCursorDrag,
  kCursorDragCopy,
};

// Holds at most one request, and withdraws it when it is destroyed.
class ACursorChanger {
 public:
  ACursorChanger() = default;
  ACursorChanger(const ACursorChanger&) = delete;
  ACursorChanger& operator=(const ACursorChanger&) = delete;
  virtual ~ACursorChanger() { RestoreCursor(); }

  // The pointer is at this place on the screen, and this changer's request is the newest.
  virtual void UpdateCursor(GT::CPoint) {}

  void ChangeCursor(int code);
  void RestoreCursor();

 private:
  int pushedId_ = -1;
  int code_ = -1;
};

class CWaitCursor : public ACursorChanger {
 public:
  CWaitCursor() { ChangeCursor(kCursorWait); }
};

class CCursor {
 public:
  CCursor();

  void Register(int code, platform::PointerShape shape) { shapes_[code] = shape; }
  // The changer may be null. Returns the request's ID.
  int Push(int code, ACursorChanger* changer);
  void Pop(int id);
  void Reset();
  // Shows the newest request's cursor again and tells its changer where the pointer is.
  void Refresh(GT::CPoint screenPoint);
  bool HasRequests() const { return !requests_.empty(); }
  int Top() const { return HasRequests() ? requests_.back().id : -1; }

 private:
  struct Request {
    int id;
    int code;
    ACursorChanger* changer;
  };

  void Apply() const;

  std::map<int, platform::PointerShape> shapes_;
  std::vector<Request> requests_;
  int nextId_ = 0;
};

CCursor& GetCursor();

}  // namespace qvl::UL
