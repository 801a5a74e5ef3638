/*
 * Lays out a row of piano keys, draws each from the bitmap piece of its shape, and turns mouse
 * presses into note events on the kNotes value. The definition fills shapes_, from which
 * LayoutKeys() works out the rectangles that both drawing and hit testing use, so it has to run
 * again whenever the control's rectangle changes. The mouse holds one note at a time in
 * currentNote_, which PressKey() sets and ReleaseKey() clears. Both send through SendNote(), where
 * a negative velocity ends a note.
 */
#include "uiframework/controls/keyboard.h"

#include <utility>

#include "general/numbers.h"
#include "uiframework/resources/resource_manager.h"

namespace qvl {
namespace {

constexpr int kNoteCount = CZelMidiStruct::kNoteCount;
constexpr int kShiftShownMilliseconds = 1000;
constexpr int kUnsignedZero = 64;  // No shift, where the value cannot be negative.
constexpr int kMiddleVelocity = 64;

bool IsBlack(int shape) { return shape == 1 || shape == 3 || shape == 6 || shape == 8 || shape == 10; }

// Accepts only a list of exactly `count` numbers that each fit into 16 bits, which keeps the later
// sums of coordinates far from overflow.
bool ParseExactly(const std::string& text, size_t count, std::vector<int32_t>& numbers) {
  const auto isWild = [](int32_t number) { return number < INT16_MIN || number > INT16_MAX; };
  return GT::ParseIntList(text, numbers) && numbers.size() == count && std::ranges::none_of(numbers, isWild);
}

}  // namespace

bool CZelKeyboardControl::ReadDefinition(CZelAttributes& attributes) {
  if (!CZelControl::ReadDefinition(attributes) ||
      !ReadAttributes(attributes, *this,
                      {attr::Resource("bitmapRef", bitmap_, "Unable to find bitmap."),
                       attr::Check("keyRange", [this](const std::string& text) { return ReadKeyRange(text); }),
                       {"chromaticRect", [this](const std::string& text) { return ReadShapeRect(text); }},
                       {"chromaticOffset", [this](const std::string& text) { return ReadShapeOffset(text); }},
                       attr::Resource("textWriterRef", writer_, "Unable to find text writer.")})) {
    return false;
  }
  if (!bitmap_) return ReportError("There is no bitmap reference.");
  return GetValueRefCount() >= kReferenceCount || ReportError("Value references are necessary.");
}

bool CZelKeyboardControl::ReadKeyRange(const std::string& text) {
  int32_t low = 0, high = 0;
  if (!GT::ScanIntPair(text, low, high) || low < 0 || low >= high || high > kNoteCount) return false;
  // The text names the last key itself, while keys_ ends one behind it: 36 and 96 become 36 and
  // 97. As low is less than high, there are at least two keys, so the lowest and the highest are
  // never the same one.
  keys_ = {low, high + 1};
  return true;
}

// Takes the shape, 0 for released or 1 for pressed, and the four sides of the piece in the bitmap.
// An empty result means success.
std::string CZelKeyboardControl::ReadShapeRect(const std::string& text) {
  std::vector<int32_t> n;
  if (!ParseExactly(text, 6, n)) return "chromaticRect is invalid.";
  if (n[0] < 0 || n[0] >= kShapeCount) return "chromaticRect chromatic is invalid.";
  if (n[1] != 0 && n[1] != 1) return "chromaticRect pressed is invalid.";
  shapes_[n[0]].source[n[1]] = {n[2], n[3], n[4], n[5]};
  return {};
}

std::string CZelKeyboardControl::ReadShapeOffset(const std::string& text) {
  std::vector<int32_t> n;
  if (!ParseExactly(text, 2, n)) return "chromaticOffset is invalid.";
  if (n[0] < 0 || n[0] >= kShapeCount) return "chromaticOffset chromatic is invalid.";
  shapes_[n[0]].offset = n[1];
  return {};
}

bool CZelKeyboardControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelControl::Create(instance, parent)) return ReportError("Unable to create.");
  LayoutKeys();
  return bitmap_->Acquire() || ReportError("Unable to create bitmap.");
}

void CZelKeyboardControl::SetRect(const GT::CRect& rect) {
  CZelControl::SetRect(rect);
  LayoutKeys();
}

// The lowest and the highest key have shapes of their own, which IsBlack() does not count as
// black. So whiteCount cannot be 0, and a black key always finds the key below it at the end of
// layout_.
void CZelKeyboardControl::LayoutKeys() {
  int whiteCount = 0;
  for (int key = keys_.begin; key < keys_.end; ++key) whiteCount += !IsBlack(ShapeOf(key));
  const int spacing = rect_.Width() / whiteCount;
  layout_.clear();
  for (int key = keys_.begin, whites = 0; key < keys_.end; ++key) {
    const Shape& shape = shapes_[ShapeOf(key)];
    // The size of the released piece serves for both states, as Draw() copies an area of
    // KeyRect()'s size from either piece.
    const GT::CSize size = shape.source[0].GetSize();
    // A black key is centred on the right edge of the key below, moved by its offset: with an edge
    // at 40, an offset of -2 and a width of 11 it starts at 40 - 2 - 5 = 33.
    const int left =
        IsBlack(ShapeOf(key)) ? layout_.back().right + shape.offset - size.cx / 2 : rect_.left + spacing * whites++;
    layout_.push_back(GT::CRect::At({left, rect_.top}, size));
  }
}

// Walks up the keys until one holds the point, which is first moved into the control, so a
// captured drag outside it still finds a key.
CZelKeyboardControl::Hit CZelKeyboardControl::KeyAtPoint(GT::CPoint point) const {
  point = {std::max(rect_.left, std::min(point.x, rect_.right - 1)),
           std::max(rect_.top, std::min(point.y, rect_.bottom - 1))};
  int key = keys_.begin;
  while (key < keys_.end - 1) {
    const bool overlapped = KeyRect(key + 1).left < KeyRect(key).right;
    const bool onNext = overlapped && KeyRect(key + 1).Contains(point);
    if (onNext) ++key;
    if (onNext || point.x < KeyRect(key).right) break;
    // An overlapping neighbour lies on top and was tested first. If it was missed and the point is
    // also right of this key, as it is below the right half of a black key, the next candidate is
    // the key after the neighbour.
    key += overlapped ? 2 : 1;
  }
  // The step of two can pass the last key when that one overlaps its neighbour. OnMouse() can
  // still release a note then, with the middle velocity.
  if (key >= keys_.end) return {std::nullopt, kMiddleVelocity};
  // The velocity reaches its top at seven eighths of the key's length.
  const int height = std::max(KeyRect(key).Height(), 1);
  // On a key 80 pixels long, a depth of 35 gives 63 and a depth of 70 gives 127. At the very top 0
  // is raised to 1, since SendNote() takes only a velocity above 0 as a start.
  return {key, std::clamp((point.y - rect_.top) * 127 * 8 / height / 7, 1, 127)};
}

int CZelKeyboardControl::OctaveShift() const {
  // An unsigned value of 66 means two octaves up, just as a signed 2 does, and key 60 then plays
  // note 84. The clamp keeps the product in KeyToNote() small.
  const CZelValue& value = GetValueRefBuffer(kOctaveShift);
  return std::clamp(value.GetNumber(), -kNoteCount, kNoteCount) -
         (value.GetDefinition().IsSigned() ? 0 : kUnsignedZero);
}

bool CZelKeyboardControl::Sounds(int note) const {
  const std::span<const int32_t> velocities = GetValueRefBuffer(kNotes).GetData();
  // The octave shift can move a key's note out of the range of the data, and such a key counts as
  // silent.
  return note >= 0 && note < std::ssize(velocities) && velocities[note] > 0;
}

void CZelKeyboardControl::Draw(UL::CDrawInfo& info) {
  if (!info.IsVisible(rect_)) return;
  for (int key = keys_.begin; key < keys_.end; ++key) {
    if (!info.IsVisible(KeyRect(key))) continue;
    const GT::CRect& source = shapes_[ShapeOf(key)].source[Sounds(KeyToNote(key))];
    bitmap_->GetPicture().Draw(info, KeyRect(key).TopLeft(), KeyRect(key).GetSize(), source.TopLeft());
  }
  if (shiftShown_.IsRunning())
    writer_->DrawText(info, rect_,
                      GT::FormatString("Octave Shift = %s%d", OctaveShift() > 0 ? "+" : "", OctaveShift()));
}

bool CZelKeyboardControl::OnMouse(const UL::CMouseEvent& event) {
  if (!Concerns(event) || (!event.IsPress() && !HasCapture())) return false;
  const auto [key, velocity] = KeyAtPoint(event.point);
  if (event.kind == UL::CMouseEvent::kRelease) {
    SetCapture(false);
    ReleaseKey(velocity);
    return true;
  }
  if (!key) return false;
  SetCapture(true);
  PressKey(KeyToNote(*key), velocity, event.modifiers & UL::kShift);
  return true;
}

void CZelKeyboardControl::PressKey(int note, int velocity, bool add) {
  // A drag calls this at each move, so the note already held is left alone; otherwise it would be
  // struck again and again.
  if (note < 0 || note >= kNoteCount || note == currentNote_) return;
  // Only with Shift while kHold is set does the new note join those that sound. Otherwise they are
  // all ended first, including those that the mouse did not start.
  for (int other = 0; other < kNoteCount && !(add && Holds()); ++other) {
    if (Sounds(other)) SendNote(other, -velocity);
  }
  currentNote_ = note;
  SendNote(note, velocity);
}

void CZelKeyboardControl::ReleaseKey(int velocity) {
  // The note is forgotten even when kHold keeps it sounding, so the next press of its key is not
  // mistaken for a move within it. It also lets Close() call this when no note is held.
  const std::optional<int> note = std::exchange(currentNote_, std::nullopt);
  if (note && !Holds()) SendNote(*note, -velocity);
}

void CZelKeyboardControl::SendNote(int note, int velocity) {
  const bool starts = velocity > 0;
  const int fixed = std::clamp(GetValueRefBuffer(starts ? kOnVelocity : kOffVelocity).GetNumber(), 0, 127);
  // With 100 in kOnVelocity, a press at 30 is sent as 100; with 0 it stays 30. For an end the
  // fixed velocity is negated, so 64 in kOffVelocity is sent as -64.
  const CZelNoteEvent event{note, fixed == 0 ? velocity : starts ? fixed : -fixed};
  GetContext().SetData(GetValueRefBuffer(kNotes), &event);
  GetContext().FinishChanges();
}

void CZelKeyboardControl::Close() {
  CZelControl::Close();
  ReleaseKey(kMiddleVelocity);
}

bool CZelKeyboardControl::OnWheel(const UL::CWheelInfo& wheel) {
  // Draw() uses writer_ without a test while shiftShown_ runs, so the timeout may be started only
  // behind this check.
  if (!writer_ || !rect_.Contains(wheel.point)) return false;
  CZelValue& shift = GetValueRefBuffer(kOctaveShift);
  shiftShown_.Start(kShiftShownMilliseconds);
  WriteNumber(shift, shift.GetDefinition().ClampNumber(static_cast<int32_t>(shift.GetNumber() + wheel.steps)), true);
  return false;
}

bool CZelKeyboardControl::OnTimer() {
  if (shiftShown_.IsExpired()) {
    // Draw() shows the text for as long as the timeout runs, so it is stopped before the redraw is
    // asked for.
    shiftShown_.Stop();
    Invalidate();
  }
  return false;
}

}  // namespace qvl
