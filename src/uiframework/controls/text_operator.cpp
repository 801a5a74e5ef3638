/*
 * Formats a control's value as text or a picture, draws it, and parses typed text.
 * ReadDefinition() collects names and ranges, and Create() then binds the resources and fills in
 * the ranges left empty, which match no index until then. UpdateText() stores what to show and
 * which writer to use, and Draw() works from that stored state alone. Values with character counts
 * bypass the ranges and are packed and unpacked as characters.
 */
#include "uiframework/controls/text_operator.h"

#include "general/nearest_text.h"
#include "general/numbers.h"
#include "general/token_list.h"
#include "uiframework/resources/resource_manager.h"

namespace qvl {
namespace {

constexpr int kMostCharactersInAValue = 5;

// "3" or "3-7", separated by commas.
bool ParseRanges(const std::string& text, CZelResourceRanges::Ranges& ranges) {
  ranges.clear();
  // The list stays empty here, and FillDefaults() later widens it to everything.
  if (text.empty()) return true;
  const GT::CTokenList items(text, ',');
  for (const std::string& item : items.Tokens()) {
    const GT::CTokenList ends(item, '-');
    if (item.empty() || ends.GetCount() > 2) return false;
    // Ranges exclude their end: "3-7" becomes 3 to 8, and "3", whose first and last token are the
    // same, becomes 3 to 4. The sum is 64 bits wide so that the largest int cannot overflow.
    ranges.push_back({GT::ParseInt(ends.Tokens().front()), GT::ParseInt(ends.Tokens().back()) + int64_t{1}});
  }
  return true;
}

}  // namespace

bool CZelResourceRanges::Parse(std::string_view text) {
  const GT::CTokenList parts(text, '/');
  name = parts.GetToken(0);
  return !name.empty() && parts.GetCount() <= 3 && ParseRanges(parts.GetToken(1, ""), indexes) &&
         ParseRanges(parts.GetToken(2, ""), entries);
}

void CZelResourceRanges::FillDefaults(int32_t indexCount, int32_t entryCount) {
  if (indexes.empty()) indexes.push_back({0, indexCount});
  if (entries.empty()) entries.push_back({0, entryCount});
}

bool CZelResourceRanges::Serves(int32_t index) const {
  return std::ranges::any_of(indexes, [index](const auto& range) { return range.Contains(index); });
}

std::optional<int32_t> CZelResourceRanges::EntryOf(int32_t index) const {
  // Also guarantees that the loop below finds a range before it runs off the list.
  if (!Serves(index)) return std::nullopt;
  int64_t position = 0;
  auto range = indexes.begin();
  // Counts the indexes that lie before this one in the list. With indexes "1-3,7" and entries
  // "5,8-10", index 7 is at position 3; the first entry range takes one off, and position 2 of the
  // second is entry 10.
  for (; !range->Contains(index); ++range) position += range->Size();
  position += index - range->begin;
  for (const auto& entryRange : entries) {
    if (position >= 0 && position < entryRange.Size()) return static_cast<int32_t>(entryRange.begin + position);
    position -= entryRange.Size();
  }
  // There are fewer entries than indexes, so this index has none.
  return std::nullopt;
}

bool CZelSingleTextOperator::ReadDefinition(CZelAttributes& attributes) {
  const auto readCounts = [this](const std::string& text) {
    return GT::ParseIntList(text, charCounts_) && std::ranges::all_of(charCounts_, [](int32_t count) {
             return count >= 0 && count <= kMostCharactersInAValue;
           });
  };
  return ReadAttributes(
      attributes, control_,
      {attr::Point("textPosition", position_),
       attr::Size("textSize", size_),
       {"textWriterRef", [this](const std::string& text) { return ReadWriter(text); }},
       {"stringTableRef", [this](const std::string& text) { return ReadTexts(text); }},
       attr::Check("pictorialBitmapRef", [this](const std::string& text) { return ReadPictures(text); }),
       attr::OptionalResource("pictorialStringTableRef", pictureTexts_, "Unable to find pictorialStringTableRef."),
       attr::Int("offsetValue", offsetValue_),
       attr::Text("unit", unit_),
       attr::Check("charCounts", readCounts)});
}

std::string CZelSingleTextOperator::ReadWriter(const std::string& text) {
  if (text.empty()) return {};
  // Writers are kept in the order they are read, and UpdateText() takes the first that serves the
  // index.
  auto& [writer, ranges] = writers_.emplace_back();
  if (!ranges.Parse(text) || ranges.entries.size() > 1) return "textWriterRef is invalid.";
  writer.Read(ranges.name);
  return {};
}

std::string CZelSingleTextOperator::ReadTexts(const std::string& text) {
  if (text.empty()) return {};
  if (!textRanges_.Parse(text)) return "stringTableRef is invalid.";
  // The string table is looked up right here, whereas writers and pictures are only named now and
  // bound in Create().
  texts_ = FindResource<CZelStringTable>(textRanges_.name);
  return texts_ ? "" : "Unable to find stringTableRef.";
}

bool CZelSingleTextOperator::ReadPictures(const std::string& text) {
  if (text.empty()) return true;
  if (!pictureRanges_.Parse(text)) return false;
  pictures_.Read(pictureRanges_.name);
  return true;
}

bool CZelSingleTextOperator::Create() {
  const GT::CRect& outer = control_.GetRect();
  const GT::CPoint corner = outer.TopLeft() + (HasTextPosition() ? position_ : GT::CPoint{});
  // Without a size, the text runs from its corner to the control's right and bottom edges.
  rect_ = HasTextSize() ? GT::CRect::At(corner, size_) : GT::CRect{corner.x, corner.y, outer.right, outer.bottom};
  if (!outer.Contains(corner)) return control_.ReportError("Text position is invalid.");
  // Character counts need one value each; otherwise one value is enough.
  if (control_.GetValueRefCount() < std::max<int>(1, charCounts_.size()))
    return control_.ReportError("There is no value reference.");
  if (!BindResources()) return false;

  const int32_t count = control_.GetValueRefBuffer().GetDefinition().GetIndexCount();
  // This has to follow the binding, since the defaults below need the resources' counts. Writers
  // are only asked Serves(), so their entry count does not matter.
  for (Writer& writer : writers_) writer.ranges.FillDefaults(count, 0);
  if (texts_) textRanges_.FillDefaults(count, texts_->GetCount());
  if (pictures_.Get()) pictureRanges_.FillDefaults(count, pictures_->GetStateCount());
  return true;
}

bool CZelSingleTextOperator::BindResources() {
  if (!pictures_.Bind(control_)) return control_.ReportError("Unable to create bitmap or find bitmap reference.");
  if (pictureTexts_ && !pictures_.Get())
    return control_.ReportError("Pictorial bitmap reference is necessary for pictorial string table.");
  // One picture number looks up both the bitmap state and its text, so the two counts must agree.
  if (pictureTexts_ && pictureTexts_->GetCount() != pictures_->GetStateCount()) {
    return control_.ReportError("Pictorial bitmap state count and pictorial string table element count must be same.");
  }
  return std::ranges::all_of(writers_, [this](Writer& entry) { return entry.writer.Bind(control_); }) ||
         control_.ReportError("Unable to find text writer reference.");
}

void CZelSingleTextOperator::MoveTextRect(const GT::CRect& to) {
  const GT::CRect& from = control_.GetRect();
  // Each edge moves as far as the control's own edge, which keeps the margins: in a control that
  // goes from 0-100 to 20-140, text at 10-90 lands at 30-130.
  rect_ = {rect_.left + to.left - from.left, rect_.top + to.top - from.top, rect_.right + to.right - from.right,
           rect_.bottom + to.bottom - from.bottom};
}

void CZelSingleTextOperator::UpdateText() {
  hidden_ = false;
  const CZelValue& value = control_.GetValueRefBuffer();
  if (value.GetDefinition().IsString() || !charCounts_.empty()) {
    // Strings and spelled names have no index to choose a writer by, so they take the first.
    writerIndex_ = 0;
    shown_.text = value.GetDefinition().IsString() ? value.GetString() : CharValuesToText();
    return;
  }
  const int32_t index = value.GetIndex();
  // The writer is chosen by the clamped index, but the text is made from the index as it is.
  const auto writer =
      std::ranges::find_if(writers_, [&](const Writer& entry) { return entry.ranges.Serves(value.GetIndexClamped()); });
  // If no writer serves the index, the previous one stays in use.
  if (writer != writers_.end()) writerIndex_ = static_cast<int>(writer - writers_.begin());
  shown_ = FormatIndex(index);
}

CZelSingleTextOperator::Formatted CZelSingleTextOperator::FormatIndex(int32_t index) const {
  // A picture's own text comes first, then the string table's entry, then the plain number. Ranges
  // that were never filled in serve nothing, so a missing resource falls through to the next
  // choice.
  const std::optional<int32_t> picture = pictureRanges_.EntryOf(index);
  if (picture && pictureTexts_) return {pictureTexts_->GetEntry(*picture) + unit_, picture};
  const std::optional<int32_t> entry = textRanges_.EntryOf(index);
  return {entry ? FormatPlainly(*entry) : FormatNumber(index), picture};
}

std::string CZelSingleTextOperator::FormatPlainly(int32_t index) const {
  return texts_ ? texts_->GetEntry(index) + unit_ : FormatNumber(index);
}

std::string CZelSingleTextOperator::FormatNumber(int32_t index) const {
  const int64_t number = control_.GetValueRefBuffer().GetDefinition().IndexToNumber(index);
  // The offset is added for display only, and ParseIndex() takes it off again.
  return std::to_string(number + offsetValue_) + unit_;
}

void CZelSingleTextOperator::Draw(UL::CDrawInfo& info) {
  if (hidden_ || !info.IsVisible(control_.GetRect())) return;
  if (!shown_.picture) {
    if (writerIndex_ >= 0 && writerIndex_ < GetTextWriterCount())
      GetTextWriter(writerIndex_).DrawText(info, rect_, shown_.text);
  } else if (pictures_.Get()) {
    const GT::CSize size = pictures_->GetStateSize();
    pictures_->DrawState(info, {rect_.right - size.cx, rect_.Center().y - size.cy / 2}, *shown_.picture);
  }
}

int32_t CZelSingleTextOperator::ParseIndex(const std::string& text) const {
  const CZelValueDefinition& definition = control_.GetValueRefBuffer().GetDefinition();
  const int32_t count = definition.GetIndexCount();
  int32_t number = 0;
  const bool isNumber = GT::ScanDecimal(text, number);
  // Undoes FormatNumber(): with a minimum of -64 and an offset of 1, a typed 0 gives index 63.
  // Text that is no number gives index 0, unless there are picture texts to search.
  if (!texts_ && (isNumber || !pictureTexts_))
    return ClampIndex(isNumber ? int64_t{number} - definition.min - offsetValue_ : 0, count);

  // The pictures' texts stand for the last indexes.
  std::vector<std::string> entries = texts_ ? texts_->GetEntries() : std::vector<std::string>();
  const int64_t textCount = std::ssize(entries);
  if (pictureTexts_)
    entries.insert(entries.end(), pictureTexts_->GetEntries().begin(), pictureTexts_->GetEntries().end());
  const int64_t nearest = GT::FindNearestIndex(text, entries);
  // A hit in the string table is the index itself. Picture texts are counted from the end: with
  // 128 indexes, no string table and three pictures, the second picture gives 126.
  return ClampIndex(nearest < textCount ? nearest : nearest + count - std::ssize(entries), count);
}

int CZelSingleTextOperator::BitsPerCharacter(size_t reference) const {
  return control_.GetValueRefBuffer(static_cast<int>(reference)).GetDefinition().type->digitBits == 7 ? 7 : 8;
}

std::string CZelSingleTextOperator::CharValuesToText() const {
  std::string text;
  for (size_t reference = 0; reference < charCounts_.size(); ++reference) {
    const int64_t number = control_.GetValueRefBuffer(static_cast<int>(reference)).GetNumber();
    const int bits = BitsPerCharacter(reference);
    // The first character sits in the highest bits: at 7 bits and a count of 2, 8386 is 65 * 128 +
    // 66, which reads "AB".
    for (int place = charCounts_[reference] - 1; place >= 0; --place)
      text += static_cast<char>(number >> place * bits & ((1 << bits) - 1));
  }
  return text;
}

std::vector<int32_t> CZelSingleTextOperator::TextToCharValues(std::string_view text) const {
  std::vector<int32_t> numbers;
  // Runs on across the values, so that each continues the name where the last one stopped.
  size_t next = 0;
  for (size_t reference = 0; reference < charCounts_.size(); ++reference) {
    const int bits = BitsPerCharacter(reference);
    uint32_t number = 0;
    for (int place = 0; place < charCounts_[reference]; ++place, ++next) {
      // Spaces fill up a short text, and characters beyond the last count are dropped. With counts
      // of 2 and 2 at 7 bits, "ABC" gives 8386 and 8608, the latter being "C" and a space. The
      // cast keeps bytes above 127 from turning negative.
      const uint32_t character = next < text.size() ? static_cast<uint8_t>(text[next]) : ' ';
      // A byte that needs more bits than there are would spill into its neighbour.
      number = number << bits | (character >> bits ? '?' : character);
    }
    numbers.push_back(static_cast<int32_t>(number));
  }
  return numbers;
}

}  // namespace qvl
