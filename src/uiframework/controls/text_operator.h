#pragma once

#include <optional>

#include "uiframework/controls/control.h"
#include "uiframework/controls/proxy_reference.h"

namespace qvl {

// "name/1-3,7/0-3": a resource, the indexes that it serves, and the entries that stand for them. Laid end to end, the
// two lists of ranges pair up.
struct CZelResourceRanges {
  using Ranges = std::vector<GT::CRange<int64_t>>;

  bool Parse(std::string_view text);
  // An empty list means everything.
  void FillDefaults(int32_t indexCount, int32_t entryCount);
  bool Serves(int32_t index) const;
  std::optional<int32_t> EntryOf(int32_t index) const;

  std::string name;
  Ranges indexes;
  Ranges entries;
};

// Shows a control's first value as text or as a picture, and turns typed text back into the value.
class CZelSingleTextOperator {
 public:
  struct Formatted {
    std::string text;
    std::optional<int32_t> picture;  // A state of the pictorial bitmap, which is then drawn in place of the text.
  };

  explicit CZelSingleTextOperator(CZelControl& control) : control_(control) {}
  virtual ~CZelSingleTextOperator() = default;

  virtual bool ReadDefinition(CZelAttributes& attributes);
  // Whether the definition gave anything to draw with.
  bool IsUsed() const { return !writers_.empty() || pictures_.IsGiven(); }
  // After the control's own Create().
  virtual bool Create();
  virtual void UpdateText();
  virtual void Draw(UL::CDrawInfo& info);

  // Whether the definition gave "textPosition" and "textSize".
  bool HasTextPosition() const { return position_.x >= 0 && position_.y >= 0; }
  bool HasTextSize() const { return size_.cx >= 1 && size_.cy >= 1; }
  const GT::CRect& GetTextRect() const { return rect_; }
  void SetTextRect(const GT::CRect& rect) { rect_ = rect; }
  // Before the control takes its new rectangle.
  void MoveTextRect(const GT::CRect& newControlRect);

  const std::string& GetText() const { return shown_.text; }
  void SetText(std::string text) { shown_.text = std::move(text); }
  int GetPictureCount() const { return pictures_.Get() ? pictures_->GetStateCount() : 0; }
  std::optional<int32_t> GetPictorialState() const { return shown_.picture; }
  void SetPictorialState(std::optional<int32_t> state) { shown_.picture = state; }
  // Until the next UpdateText().
  void Hide() { hidden_ = true; }

  int GetTextWriterCount() const { return static_cast<int>(writers_.size()); }
  CZelTextWriter& GetTextWriter(int index) const { return *writers_.at(index).writer.Get(); }
  int GetTextWriterIndex() const { return writerIndex_; }
  // One that does not exist draws nothing.
  void SetTextWriterIndex(int index) { writerIndex_ = index; }
  const CZelStringTable* GetStringTable() const { return texts_; }
  // How many characters each of the control's values holds, when together they spell a name.
  const std::vector<int32_t>& GetCharCounts() const { return charCounts_; }

  Formatted FormatIndex(int32_t index) const;
  // Without regard to the pictures and the ranges: the nearest entry of the string table, if there is one.
  std::string FormatPlainly(int32_t index) const;
  // The index that comes nearest to what the user typed.
  int32_t ParseIndex(const std::string& text) const;
  // One number for each entry of the character counts.
  std::vector<int32_t> TextToCharValues(std::string_view text) const;

 protected:
  CZelControl& control_;

 private:
  struct Writer {
    CZelTextWriterReference writer;
    CZelResourceRanges ranges;
  };

  std::string ReadWriter(const std::string& text);
  std::string ReadTexts(const std::string& text);
  bool ReadPictures(const std::string& text);
  bool BindResources();
  std::string FormatNumber(int32_t index) const;
  int BitsPerCharacter(size_t reference) const;
  std::string CharValuesToText() const;

  GT::CPoint position_{-1, -1};
  GT::CSize size_;
  GT::CRect rect_;

  std::vector<Writer> writers_;
  const CZelStringTable* texts_ = nullptr;
  CZelResourceRanges textRanges_;
  CZelBitmapReference pictures_;
  CZelResourceRanges pictureRanges_;
  const CZelStringTable* pictureTexts_ = nullptr;
  int32_t offsetValue_ = 0;
  std::string unit_;
  std::vector<int32_t> charCounts_;

  Formatted shown_;
  int writerIndex_ = -1;
  bool hidden_ = false;
};

}  // namespace qvl
