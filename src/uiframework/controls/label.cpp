/*
 * Shows lines of text, a picture or both, and decides by a condition, a hover area and a timeout
 * whether they are visible. Each of the three acts through Show(), which keeps shown_ and asks for
 * a redraw only on a change, so the latest to act wins. UpdateFromValues() applies the condition
 * and starts the timeout, OnMouse() applies the hover area, and OnTimer() hides the label when the
 * time is up.
 */
#include "uiframework/controls/label.h"

#include <utility>

#include "general/text_code_table.h"
#include "general/token_list.h"
#include "uiframework/resources/resource_manager.h"

namespace qvl {

bool CZelLabelControl::ReadDefinition(CZelAttributes& attributes) {
  std::string text;
  GT::CPoint hoverCorner;
  GT::CSize hoverSize;
  const auto readKey = [&](const std::string& key) {
    // The text found replaces whatever `text` held, and a key that yields an empty one is refused.
    return !(text = GT::GetTextCodeTable().GetTextByName(key)).empty();
  };
  // A label with a hover area starts hidden, unless a condition follows.
  const auto hiding = [this](const attr::Rule& rule) -> attr::Rule {
    return {rule.tag, [this, read = rule.read](const std::string& content) {
              // With this condition each UpdateFromValues() hides the label, and only OnMouse()
              // can show it again.
              condition_ = CZelExpression("0");
              return read(content);
            }};
  };
  if (!CZelControl::ReadDefinition(attributes) ||
      !ReadAttributes(
          attributes, *this,
          {writer_.Rule("textWriterRef"), attr::XmlText("text", text), attr::Check("textKey", readKey),
           attr::Resource("bitmapRef", bitmap_, "Unable to find bitmap."),
           attr::Expression("visibleCondition", condition_), hiding(attr::Point("visiblePosition", hoverCorner)),
           hiding(attr::Size("visibleSize", hoverSize)), attr::Int("timeout", timeout_.duration)})) {
    return false;
  }
  hoverArea_ = GT::CRect::At(hoverCorner, hoverSize);
  if (writer_.IsGiven()) {
    // The text may write a line break as a backslash and an n, which have to become the one
    // character before the text is cut into lines.
    lines_ = GT::CTokenList(GT::ReplaceAll(GT::ReplaceAll(text, "\\n", "\n"), "\\t", "\t"), "\n\t", true).Tokens();
    return true;
  }
  if (!bitmap_) return ReportError("There is no textWriterRef nor bitmapRef.");
  // A picture alone is enough, but text without a writer could not be drawn and is refused.
  return text.empty() || ReportError("textWriterRef must be specified.");
}

bool CZelLabelControl::Create(CZelModuleInstance& instance, CZelPanel* parent) {
  if (!CZelControl::Create(instance, parent)) return ReportError("Unable to create.");
  if (!Bind(condition_)) return ReportError("Unable to interpret visibleCondition.", condition_.GetText());
  if (bitmap_ && !bitmap_->Acquire()) return ReportError("Unable to create bitmap.");
  if (bitmap_ && rect_.IsEmpty()) rect_ = GT::CRect::At(rect_.TopLeft(), bitmap_->GetStateSize());
  return writer_.Bind(*this) || ReportError("Unable to find text writer reference.");
}

void CZelLabelControl::Draw(UL::CDrawInfo& info) {
  // The last line reaches one pixel below the control.
  if (!shown_ || !info.IsVisible(rect_.Inset(0, -1))) return;
  if (bitmap_) bitmap_->DrawState(info, rect_.TopLeft(), 0);
  // The number of lines is a divisor below, so a label without text must end here.
  if (lines_.empty()) return;
  const int height = rect_.Height() / static_cast<int>(lines_.size());
  // Three lines in 48 pixels start at 0, 16 and 32, and each row is 17 high, so the last ends at
  // 49. With a picture, the rows begin at its right edge.
  GT::CRect row{rect_.left + (bitmap_ ? bitmap_->GetStateSize().cx : 0), rect_.top, rect_.right,
                rect_.top + height + 1};
  for (const std::string& line : lines_) {
    writer_->DrawText(info, row, line);
    row = row.Offset({0, height});
  }
}

void CZelLabelControl::Show(bool shown) {
  // The state is stored even while the rectangle is empty and there is nothing to redraw.
  if (std::exchange(shown_, shown) != shown && !rect_.IsEmpty()) Invalidate(rect_.Inset(0, -1));
}

bool CZelLabelControl::OnMouse(const UL::CMouseEvent& event) {
  // Without a height there is no hover area, and the mouse must not override the condition. The
  // area is given relative to the label's top left corner.
  if (hoverArea_.Height() != 0) Show(hoverArea_.Offset(rect_.TopLeft()).Contains(event.point));
  return false;
}

bool CZelLabelControl::OnTimer() {
  if (timeout_.IsExpired()) {
    timeout_.Stop();
    Show(false);
  }
  return false;
}

void CZelLabelControl::UpdateFromValues() {
  Show(Evaluate(condition_) != 0);
  // A duration of 0 means no timeout. Each update starts it afresh, so the time counts from the
  // latest one.
  if (timeout_.duration != 0) timeout_.Start();
}

}  // namespace qvl
