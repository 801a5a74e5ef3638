#pragma once

#include <memory>

#include "general/text_out.h"
#include "uiframework/buffers/buffer.h"
#include "uiframework/buffers/value_definition.h"

namespace qvl {

// A positive velocity starts the note; any other ends it, with that much release velocity.
struct CZelNoteEvent {
  int32_t note;
  int32_t velocity;
};

// A number or a text that lives in a few bytes of its leaf struct. The setters here write those bytes and tell nobody:
// an edit goes through the CZelModuleContext. Call with the UI lock held.
class CZelValue : public CZelBuffer {
 public:
  explicit CZelValue(std::shared_ptr<const CZelValueDefinition> definition);

  // False, with the reason logged, when the value does not fit into the leaf.
  bool Attach(CZelStruct& leaf);

  const std::string& GetName() const override { return definition_->name; }
  const CZelValueDefinition& GetDefinition() const { return *definition_; }
  CZelValueKind GetKind() const { return definition_->type->kind; }
  std::span<uint8_t> GetBytes() const { return bytes_; }

  // Whatever the bytes hold, so possibly outside the range. A value that is no number gives 0 and ignores the setters.
  virtual int32_t GetNumber() const { return DecodeNumber(bytes_); }
  virtual void SetNumber(int32_t number);
  void SetNumberClamped(int32_t number) { SetNumber(definition_->ClampNumber(number)); }
  int32_t GetIndex() const { return definition_->NumberToIndex(GetNumber()); }
  // Always within the index count, and so safe as a position in a table of that size.
  int32_t GetIndexClamped() const { return std::max(0, std::min(GetIndex(), definition_->GetIndexCount() - 1)); }
  void SetIndex(int32_t index) { SetNumber(definition_->IndexToNumber(index)); }
  void SetIndexClamped(int32_t index) { SetNumberClamped(definition_->IndexToNumber(index)); }

  // A value that is no text gives an empty one and ignores the setters.
  std::string GetString() const { return DecodeString(bytes_); }
  // Writes the characters as they are, as many as fit, and leaves the rest.
  void SetStringBytes(std::string_view text);
  void SetString(std::string_view text) { SetStringBytes(FitString(text)); }
  // Cut or padded to the value's length, with every character brought into its range.
  std::string FitString(std::string_view text) const;

  // What the value would be if these were its bytes.
  int32_t DecodeNumber(std::span<const uint8_t> bytes) const;
  std::string DecodeString(std::span<const uint8_t> bytes) const;

  // Only the note value of a MIDI struct has data: a velocity for each note. No event releases every note.
  virtual void SetData(const CZelNoteEvent*) {}
  virtual std::span<const int32_t> GetData() const { return {}; }
  // The events of the running change sequence that have not been transmitted yet.
  virtual std::span<const CZelNoteEvent> GetEvents() const { return {}; }

  void SetDefault();
  // Brings a value that is outside its range back, and reports that: a number to the nearer end or to its default, a
  // text character by character, as a typed one is fitted.
  void Repair(bool useDefault, GT::ATextOut& report);
  // Sends the value to its root's MIDI output. False when there is none.
  virtual bool Transmit();

  // Whether the value stands in its context's list of changes.
  bool IsChanged() const { return changed_; }
  void SetChanged() { changed_ = true; }
  virtual void ClearChangeState() { changed_ = false; }

  void WriteText(std::ostream& stream, bool header) const override;
  void ReadText(std::istream& stream, bool header) override;

 private:
  int CharacterCount() const;

  std::shared_ptr<const CZelValueDefinition> definition_;
  std::span<uint8_t> bytes_;
  bool changed_ = false;
};

}  // namespace qvl
