/*
 * Builds the message box, the about box and the progress window on one base, Dialog, which draws
 * the frame and the buttons and turns mouse and keys into OnAnswer(). MessageBox wraps its text
 * when it is made, so that FittedSize() is known before the window opens; Show() then runs a modal
 * loop until an answer is stored. ProgressDialog runs no loop: its owner feeds it through
 * Update(), and its button calls back. All layout is in pixels, derived from the constants below.
 */
#include <cstdio>

#include "platform/linux/program_icon.h"
#include "platform/linux/widget.h"
#include "platform/linux/widgets.h"

namespace qvl::platform::widgets {
namespace {

constexpr int kMargin = 20;
constexpr int kLineHeight = 19;
constexpr int kWidestText = 440;
constexpr int kLeastWidth = 320;
constexpr int kButtonGap = 8;
constexpr Size kButtonSize{84, 28};
constexpr int kAboutIconSize = 48;

struct Button {
  const char* label;
  BoxAnswer answer;
};

std::vector<Button> ButtonsOf(BoxButtons buttons) {
  constexpr Button kOk{"OK", BoxAnswer::kOk}, kCancel{"Cancel", BoxAnswer::kCancel};
  constexpr Button kYes{"Yes", BoxAnswer::kYes}, kNo{"No", BoxAnswer::kNo};
  // Indexed by BoxButtons, so the order must follow that enumeration. The last button of a set is
  // what Escape gives: No for kYesNo, Cancel for kYesNoCancel.
  const std::vector<Button> sets[] = {{kOk}, {kOk, kCancel}, {kYes, kNo}, {kYes, kNo, kCancel}};
  return sets[static_cast<size_t>(buttons)];
}

// A dialog with a row of buttons at its bottom right. Escape and the close box press the last of them.
class Dialog : public Widget {
 public:
  bool OpenOver(WindowHandle owner, const std::string& title, Size size) {
    if (!Open({.kind = WindowKind::kModalFrame, .parent = owner, .size = size, .title = title})) return false;
    GetWindow().TakeFocus();
    return true;
  }

 protected:
  virtual void OnAnswer(BoxAnswer answer) = 0;

  void Draw() override {
    FillFramed(Bounds(), theme::kSurface, theme::kBorder);
    for (int index = 0; index < ButtonCount(); ++index) {
      const Rect area = ButtonArea(index);
      FillFramed(area, index == pressed_ ? theme::kSelection : theme::kRaised,
                 index == focused_ ? theme::kAccent : theme::kBorder);
      Write(buttons_[index].label, area.Center().x - Measure(buttons_[index].label).cx / 2, area, theme::kText);
    }
  }

  std::vector<Button> buttons_;

 private:
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }

  Rect ButtonArea(int index) const {
    // Counts back from the right margin; one gap is added because none follows the last button. At
    // a width of 320, two buttons span 124 to 208 and 216 to 300.
    const int left = Bounds().right - kMargin + kButtonGap - (ButtonCount() - index) * (kButtonSize.cx + kButtonGap);
    return Rect::At({left, Bounds().bottom - kMargin - kButtonSize.cy}, kButtonSize);
  }

  void OnMouse(MouseMessage message, Point point, ModifierKeys) override {
    // Moves change nothing, so a press survives dragging off the button and back.
    if (message == MouseMessage::kMove) return;
    // Ends at -1 when the point is on no button.
    int hit = ButtonCount() - 1;
    while (hit >= 0 && !ButtonArea(hit).Contains(point)) --hit;
    // A click needs press and release on the same button. The test for hit >= 0 matters, since -1
    // in both would match as well.
    const bool clicked = message == MouseMessage::kLeftUp && hit >= 0 && hit == pressed_;
    // Any message other than a left press, a right click included, lets go of the button.
    pressed_ = message == MouseMessage::kLeftDown || message == MouseMessage::kLeftDoubleClick ? hit : -1;
    Redraw();
    if (clicked) OnAnswer(buttons_[hit].answer);
  }

  void OnKeyInput(const KeyInput& key) override {
    // A progress window may have no buttons, and the code below indexes them and divides by their
    // count.
    if (!key.down || buttons_.empty()) return;
    switch (key.virtualKey) {
      case kVkEscape: return OnCloseRequest();
      case kVkReturn:
      case kVkSpace: return OnAnswer(buttons_[focused_].answer);
      case kVkTab:
      case kVkRight:
      case kVkLeft:
        // Going left adds the count less one, so that the sum never turns negative: with 3
        // buttons, 0 goes to (0 + 2) % 3 = 2.
        focused_ = (focused_ + (key.virtualKey == kVkLeft ? ButtonCount() - 1 : 1)) % ButtonCount();
        return Redraw();
    }
  }

  void OnCloseRequest() override {
    // Without buttons the user cannot close the dialog.
    if (!buttons_.empty()) OnAnswer(buttons_.back().answer);
  }

  int focused_ = 0;
  int pressed_ = -1;
};

// With a picture in place of the sign of its icon, it is the about box.
class MessageBox final : public Dialog {
 public:
  explicit MessageBox(const MessageBoxOptions& options, std::optional<Image> picture = std::nullopt)
      : icon_(options.icon), picture_(std::move(picture)) {
    buttons_ = ButtonsOf(options.buttons);
    Wrap(options.text);
  }

  // The three margins lie above the text, between text and buttons, and below the buttons. Two
  // lines without a picture give 38 + 28 + 60 = 126 in height.
  Size FittedSize() const {
    int width = kLeastWidth;
    for (const std::string& line : lines_) width = std::max(width, TextLeft() + Measure(line).cx + kMargin);
    const int text = static_cast<int>(lines_.size()) * kLineHeight;
    return {width, std::max(text, picture_ ? picture_->size.cy : 0) + kButtonSize.cy + 3 * kMargin};
  }

  std::optional<BoxAnswer> answer;

 private:
  static constexpr int kIconRadius = 11;

  int TextLeft() const {
    if (picture_) return 2 * kMargin + picture_->size.cx;
    // The disc spans 20 to 42 and the text starts at 55, which leaves a gap of 13.
    return icon_ == BoxIcon::kNone ? kMargin : kMargin + 3 * kIconRadius + 2;
  }

  // Fills each line with words until the next would pass kWidestText. Two line ends in a row leave
  // an empty line.
  void Wrap(std::string_view text) {
    lines_.emplace_back();
    while (!text.empty()) {
      const size_t end = std::min(text.find_first_of(" \n"), text.size());
      const std::string word(text.substr(0, end));
      // An empty line takes its word however wide it is, so a long path stays whole and
      // FittedSize() widens the box for it.
      if (!lines_.back().empty() && Measure(lines_.back() + word).cx > kWidestText) lines_.emplace_back();
      lines_.back() += word + ' ';
      // A line end that closes the text opens no further line; otherwise the about box, whose
      // lines all end in one, would get an empty row at the bottom.
      if (end + 1 < text.size() && text[end] == '\n') lines_.emplace_back();
      text.remove_prefix(std::min(end + 1, text.size()));
    }
  }

  void Draw() override {
    Dialog::Draw();
    Rect row{0, kMargin, Bounds().right, kMargin + kLineHeight};
    if (picture_) {
      DrawImage(*picture_, {kMargin, kMargin});
    } else if (icon_ != BoxIcon::kNone) {
      DrawIcon(row);
    }
    for (const std::string& line : lines_) {
      Write(line, TextLeft(), row, theme::kText);
      row = row.Offset({0, kLineHeight});
    }
  }

  void DrawIcon(const Rect& row) {
    const char* sign = icon_ == BoxIcon::kInformation ? "i" : icon_ == BoxIcon::kQuestion ? "?" : "!";
    const Color color = icon_ == BoxIcon::kError     ? theme::kError
                        : icon_ == BoxIcon::kWarning ? theme::kWarning
                                                     : theme::kAccent;
    const Point centre{kMargin + kIconRadius, row.Center().y};
    FillDisc(centre, kIconRadius, color);
    // Centres the sign on the disc's middle pixel: one 5 wide starts 2 to the left of it and ends
    // 2 to the right.
    Write(sign, centre.x + 1 - (Measure(sign).cx + 1) / 2, row, theme::kField);
  }

  void OnAnswer(BoxAnswer given) override {
    // The first answer stands, even if more input arrives before the loop looks at it.
    if (!answer) answer = given;
  }

  BoxIcon icon_;
  std::optional<Image> picture_;
  std::vector<std::string> lines_;
};

BoxAnswer Show(MessageBox& box, const MessageBoxOptions& options) {
  if (const auto display = X11Display::Acquire()) {
    if (box.OpenOver(options.owner, options.title, box.FittedSize())) {
      SystemDesktop().RunModalLoop([&] { return box.answer.has_value(); });
      // The loop can also end without an answer, when the host quits or EndModalLoops() is called.
      // That counts as Cancel, even in a box that has no such button.
      return box.answer.value_or(BoxAnswer::kCancel);
    }
  }
  // With no display or no window, the message goes to the standard error stream so that it is not
  // lost.
  std::fprintf(stderr, "%s%s%s\n", options.title.c_str(), options.title.empty() ? "" : ": ", options.text.c_str());
  return BoxAnswer::kCancel;
}

class ProgressDialog final : public Dialog, public ProgressWindow {
 public:
  static constexpr Size kSize{360, 132};

  explicit ProgressDialog(std::function<void()> onCancel) : onCancel_(std::move(onCancel)) {}

  void Update(const State& state) override {
    // The title belongs to the window and not to Draw(), so it is passed on only when it changes.
    if (state.title != state_.title) GetWindow().SetTitle(state.title);
    state_ = state;
    // With the button gone, Escape and the close box have no effect either.
    buttons_.assign(state.cancelShown ? 1 : 0, {"Cancel", BoxAnswer::kCancel});
    Redraw();
  }

 private:
  void Draw() override {
    Dialog::Draw();
    const Rect line{kMargin, kMargin, kSize.cx - kMargin, kMargin + kLineHeight};
    Write(state_.message, kMargin, line, theme::kText);
    Rect bar{line.left, line.bottom + 12, line.right, line.bottom + 18};
    Fill(bar, theme::kField);
    // Without a range there is nothing to divide by, and the bar stays an empty track.
    if (state_.range <= 0) return;
    // Multiplies before dividing, to keep the fraction: 1 of 3 on a bar 320 wide fills 106 pixels.
    bar.right = bar.left + bar.Width() * std::clamp(state_.position, 0, state_.range) / state_.range;
    Fill(bar, theme::kAccent);
  }

  // Pressing Cancel only reports it, and each press does so again; the window stays until its
  // owner deletes it.
  void OnAnswer(BoxAnswer) override { onCancel_(); }

  std::function<void()> onCancel_;
  State state_;
};

}  // namespace

BoxAnswer ShowMessageBox(const MessageBoxOptions& options) {
  MessageBox box(options);
  return Show(box, options);
}

// A program that carries no icon shows the information sign.
void ShowAboutBox(WindowHandle owner, const std::string& title, const std::vector<std::string>& lines) {
  std::string text;
  // The line end keeps each entry on a row of its own when Wrap() splits the text again.
  for (const std::string& line : lines) text += line + '\n';
  const MessageBoxOptions options{owner, title, text, BoxButtons::kOk, BoxIcon::kInformation};
  MessageBox box(options, ReadIconPicture(CarriedProgramIcon(), kAboutIconSize));
  Show(box, options);
}

std::unique_ptr<ProgressWindow> OpenProgressWindow(WindowHandle owner, std::function<void()> onCancel) {
  auto dialog = std::make_unique<ProgressDialog>(std::move(onCancel));
  // Until the first Update() the dialog has no button, so nothing can call onCancel before then.
  return dialog->OpenOver(owner, "", ProgressDialog::kSize) ? std::move(dialog) : nullptr;
}

}  // namespace qvl::platform::widgets
