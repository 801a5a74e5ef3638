#pragma once

#include <array>

#include "general/timer.h"
#include "uiframework/controls/control.h"
#include "uiframework/resources/text_writer.h"

namespace qvl {

// A piano keyboard, each key a piece of one bitmap. It plays the note value of a MIDI struct and shows the notes that
// sound there. The further down a key is hit, the louder; the wheel shifts the octave.
class CZelKeyboardControl : public CZelControl {
 public:
  static constexpr std::string_view kTypeName = "keyboardX";
  std::string_view GetTypeName() const override { return kTypeName; }

  bool ReadDefinition(CZelAttributes& attributes) override;
  bool Create(CZelModuleInstance& instance, CZelPanel* parent) override;
  void Draw(UL::CDrawInfo& info) override;
  bool OnMouse(const UL::CMouseEvent& event) override;
  bool OnWheel(const UL::CWheelInfo& wheel) override;
  bool OnTimer() override;
  void SetRect(const GT::CRect& rect) override;
  // Also ends the note that the mouse holds.
  void Close() override;

 private:
  // The order of the "valueRef" attributes. A velocity of 0 means the pointer's.
  enum Reference { kNotes, kOctaveShift, kOnVelocity, kOffVelocity, kHold, kReferenceCount };
  // After the twelve pitch classes.
  enum ShapeIndex { kLowestKey = 12, kHighestKey, kShapeCount };

  struct Shape {
    std::array<GT::CRect, 2> source;  // Released and pressed.
    int32_t offset = 0;               // Of a black key, from the edge of the key below.
  };
  struct Hit {
    std::optional<int> key;
    int velocity;
  };

  bool ReadKeyRange(const std::string& text);
  std::string ReadShapeRect(const std::string& text);
  std::string ReadShapeOffset(const std::string& text);

  int ShapeOf(int key) const { return key == keys_.begin ? kLowestKey : key == keys_.end - 1 ? kHighestKey : key % 12; }
  const GT::CRect& KeyRect(int key) const { return layout_[key - keys_.begin]; }
  void LayoutKeys();
  Hit KeyAtPoint(GT::CPoint point) const;

  int OctaveShift() const;
  int KeyToNote(int key) const { return key + 12 * OctaveShift(); }
  bool Sounds(int note) const;
  bool Holds() const { return GetValueRefBuffer(kHold).GetNumber() != 0; }
  void PressKey(int note, int velocity, bool add);
  void ReleaseKey(int velocity);
  void SendNote(int note, int velocity);

  CZelBitmap* bitmap_ = nullptr;
  const CZelTextWriter* writer_ = nullptr;
  GT::CRange<int32_t> keys_{0, 128};
  std::array<Shape, kShapeCount> shapes_;
  std::vector<GT::CRect> layout_;

  std::optional<int> currentNote_;
  GT::CTimeout shiftShown_;
};

}  // namespace qvl
