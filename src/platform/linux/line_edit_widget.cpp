#include "platform/linux/widget.h"
#include "platform/linux/widgets.h"

namespace qvl::platform::widgets {
namespace {

constexpr int kMargin = 4;

// The text is kept as one UTF-8 string a character, so that positions count characters.
using Characters = std::vector<std::string>;

Characters Split(std::string_view text) {
  Characters characters;
  for (char byte : text) {
    const bool continues = (byte & 0xC0) == 0x80 && !characters.empty();
    if (!continues) characters.emplace_back();
    characters.back() += byte;
  }
  return characters;
}

class EditWidget : public Widget, public LineEdit {
 public:
  EditWidget(const LineEditOptions& options, std::function<void(int)> onKey)
      : Widget({options.font.face, options.font.height, options.font.weight}),
        characters_(Split(options.text)),
        password_(options.password),
        onKey_(std::move(onKey)) {
    SetSelection(options.selectionStart, options.selectionEnd);
  }

  void TakeFocus() override { GetWindow().TakeFocus(); }

  void Select(int start, int end) override {
    SetSelection(start, end);
    Redraw();
  }

  std::string Text() const override {
    std::string text;
    for (const std::string& character : characters_) text += character;
    return text;
  }

 protected:
  Size SizeOfText() const { return {WidthOf(Length()) + 2 * kMargin + 1, Measure("|").cy + kMargin}; }

  void OnMouse(MouseMessage message, Point point, ModifierKeys keys) override {
    if (message == MouseMessage::kLeftDoubleClick) return Select(0, -1);
    if (message == MouseMessage::kLeftUp) dragging_ = false;
    if (message == MouseMessage::kLeftDown) {
      dragging_ = true;
      if (GetWindow().Kind() == WindowKind::kChild) TakeFocus();
      MoveCaret(PositionAt(point.x), keys.shift);
    } else if (dragging_) {
      MoveCaret(PositionAt(point.x), true);
    }
  }

  void OnKeyInput(const KeyInput& key) override {
    if (!key.down) return;
    if (!key.text.empty()) return ReplaceSelection(Split(key.text));
    const bool extend = key.modifiers.shift;
    const bool collapse = !extend && caret_ != anchor_;
    switch (key.virtualKey) {
      case kVkLeft: return MoveCaret(collapse ? std::min(caret_, anchor_) : caret_ - 1, extend);
      case kVkRight: return MoveCaret(collapse ? std::max(caret_, anchor_) : caret_ + 1, extend);
      case kVkHome:
      case kVkEnd: return MoveCaret(key.virtualKey == kVkHome ? 0 : Length(), extend);
      case kVkBackspace:
      case kVkDelete:
        if (caret_ == anchor_) MoveCaret(caret_ + (key.virtualKey == kVkDelete ? 1 : -1), true);
        return ReplaceSelection({});
      case 'A':
        if (key.modifiers.control) Select(0, -1);
        return;
      case kVkTab:
      case kVkReturn:
        if (onKey_) onKey_(key.virtualKey);
        return;
    }
  }

 private:
  int Length() const { return static_cast<int>(characters_.size()); }

  std::string Shown(int count) const {
    std::string text;
    for (int index = 0; index < count; ++index) text += password_ ? "\u2022" : characters_[index];
    return text;
  }

  int WidthOf(int count) const { return Measure(Shown(count)).cx; }

  int PositionAt(int x) const {
    int position = 0;
    while (position < Length() && (WidthOf(position) + WidthOf(position + 1)) / 2 < x - TextLeft()) ++position;
    return position;
  }

  // The text moves left when that keeps the caret in sight.
  int TextLeft() const { return std::min(kMargin, Bounds().right - kMargin - WidthOf(caret_)); }

  void SetSelection(int start, int end) {
    caret_ = end < 0 ? Length() : std::min(end, Length());
    anchor_ = start < 0 ? caret_ : std::min(start, Length());
  }

  void MoveCaret(int position, bool extend) {
    caret_ = std::clamp(position, 0, Length());
    if (!extend) anchor_ = caret_;
    Redraw();
  }

  void ReplaceSelection(const Characters& typed) {
    const int start = std::min(caret_, anchor_);
    const auto gap = characters_.erase(characters_.begin() + start, characters_.begin() + std::max(caret_, anchor_));
    characters_.insert(gap, typed.begin(), typed.end());
    MoveCaret(start + static_cast<int>(typed.size()), false);
  }

  void Draw() override {
    FillFramed(Bounds(), theme::kField, theme::kAccent);
    const Rect inside = Bounds().Inset(1, 2);
    const int caret = TextLeft() + WidthOf(caret_);
    const int anchor = TextLeft() + WidthOf(anchor_);
    Fill({std::max(std::min(caret, anchor), 1), inside.top, std::max(caret, anchor), inside.bottom}, theme::kSelection);
    Write(Shown(Length()), TextLeft(), Bounds().Inset(1, 1), theme::kText);
    Fill({caret, inside.top, caret + 1, inside.bottom}, theme::kText);
  }

  Characters characters_;
  bool password_;
  std::function<void(int)> onKey_;
  int caret_ = 0;
  int anchor_ = 0;
  bool dragging_ = false;
};

class PopupEditWidget final : public EditWidget {
 public:
  enum class Outcome { kOpen, kCommitted, kCancelled };

  explicit PopupEditWidget(const LineEditOptions& options)
      : EditWidget(options, nullptr), leastSize_(options.area.GetSize()) {}

  Size FittedSize() const {
    return {std::max(SizeOfText().cx, leastSize_.cx), std::max(SizeOfText().cy, leastSize_.cy)};
  }

  Outcome outcome = Outcome::kOpen;

 private:
  void End(Outcome how) {
    if (outcome == Outcome::kOpen) outcome = how;
  }

  void OnMouse(MouseMessage message, Point point, ModifierKeys keys) override {
    if (!Bounds().Contains(point)) {
      if (message == MouseMessage::kLeftDown) return End(Outcome::kCommitted);
      if (message == MouseMessage::kRightDown) return End(Outcome::kCancelled);
    }
    EditWidget::OnMouse(message, point, keys);
  }

  void OnKeyInput(const KeyInput& key) override {
    if (!key.down || outcome != Outcome::kOpen) return;
    if (key.virtualKey == kVkReturn) return End(Outcome::kCommitted);
    if (key.virtualKey == kVkEscape) return End(Outcome::kCancelled);
    EditWidget::OnKeyInput(key);
    if (FittedSize() != GetWindow().ClientSize()) GetWindow().SetClientSize(FittedSize());
  }

  void OnFocusLost() override { End(Outcome::kCancelled); }

  Size leastSize_;
};

}  // namespace

std::optional<std::string> EditLine(const LineEditOptions& options) {
  using enum PopupEditWidget::Outcome;
  PopupEditWidget edit(options);
  if (!edit.Open({.kind = WindowKind::kTip, .position = options.area.TopLeft(), .size = edit.FittedSize()})) {
    return std::nullopt;
  }
  edit.GetWindow().Grab();
  SystemDesktop().RunModalLoop([&] { return edit.outcome != kOpen; });
  return edit.outcome == kCommitted ? std::optional(edit.Text()) : std::nullopt;
}

std::unique_ptr<LineEdit> OpenLineEdit(const LineEditOptions& options, std::function<void(int)> onKey) {
  auto edit = std::make_unique<EditWidget>(options, std::move(onKey));
  const bool opened =
      edit->Open({.parent = options.owner, .position = options.area.TopLeft(), .size = options.area.GetSize()});
  return opened ? std::move(edit) : nullptr;
}

}  // namespace qvl::platform::widgets
