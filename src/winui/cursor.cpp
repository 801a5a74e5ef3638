/*
 * Keeps the pointer's shape in step with a list of requests, of which the last one counts. A
 * changer pushes its request to the shared CCursor and keeps the ID, with which it can withdraw
 * the request from any depth. Push, Pop and Reset each end in Apply, which sets the shape.
 */
#include "winui/cursor.h"

#include <limits>
#include <utility>

namespace qvl::UL {

void ACursorChanger::ChangeCursor(int code) {
  // Asking again for the same code does nothing only while the request is on top; otherwise it is
  // pushed anew and so comes to the front.
  if (pushedId_ >= 0 && GetCursor().Top() == pushedId_ && code == code_) return;
  RestoreCursor();
  pushedId_ = GetCursor().Push(code, this);
  code_ = code;
}

void ACursorChanger::RestoreCursor() {
  if (pushedId_ >= 0) GetCursor().Pop(std::exchange(pushedId_, -1));
}

CCursor::CCursor() {
  using enum platform::PointerShape;
  // The nearest stock shape for each CursorCode.
  constexpr platform::PointerShape kShapes[] = {kArrow, kWait,   kText,      kCross, kUpDown, kLeftRight, kHand,
                                                kMove,  kPencil, kCross,     kCross, kHand,   kUpDown,    kLeftRight,
                                                kMove,  kMove,   kForbidden, kMove,  kMove};
  static_assert(std::size(kShapes) == kCursorDragCopy + 1);
  for (int code = 0; code <= kCursorDragCopy; ++code) Register(code, kShapes[code]);
}

int CCursor::Push(int code, ACursorChanger* changer) {
  requests_.push_back({nextId_, code, changer});
  // Wraps to 0, because a negative ID means no request.
  nextId_ = nextId_ == std::numeric_limits<int>::max() ? 0 : nextId_ + 1;
  Apply();
  return Top();
}

void CCursor::Pop(int id) {
  // After a Reset the changers still hold their old IDs, which then match nothing here.
  std::erase_if(requests_, [id](const Request& request) { return request.id == id; });
  Apply();
}

void CCursor::Reset() {
  requests_.clear();
  Apply();
}

void CCursor::Refresh(GT::CPoint screenPoint) {
  if (!HasRequests()) return;
  Apply();
  if (ACursorChanger* changer = requests_.back().changer) changer->UpdateCursor(screenPoint);
}

void CCursor::Apply() const {
  // A code without a registered shape shows the arrow.
  const auto found = shapes_.find(HasRequests() ? requests_.back().code : kCursorArrow);
  platform::GetDesktop().SetPointerShape(found != shapes_.end() ? found->second : platform::PointerShape::kArrow);
}

CCursor& GetCursor() {
  static CCursor cursor;
  return cursor;
}

}  // namespace qvl::UL
