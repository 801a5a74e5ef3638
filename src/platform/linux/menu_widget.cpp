/*
 * Shows a popup menu and blocks until the user picks a command or dismisses it. TrackMenu opens
 * the first level, grabs input for its window and runs a modal loop until that level holds an
 * answer. Levels form a chain in which each owns the submenu open beside it. The first level's
 * handlers walk that chain, to the level under the pointer for the mouse and to the deepest one
 * for keys. Only the first level's answer counts: a command, or -1 for dismissal, after which
 * further input is ignored.
 */
#include <cstdlib>

#include "platform/linux/widget.h"
#include "platform/linux/widgets.h"

namespace qvl::platform::widgets {
namespace {

constexpr int kRowHeight = 22;
constexpr int kSeparatorHeight = 9;
constexpr int kMarkWidth = 26;
constexpr int kArrowWidth = 26;
constexpr int kPadding = 4;
constexpr int kLeastWidth = 96;
constexpr int kDragPixels = 6;
constexpr int kNoRow = -1;

// One list of a menu, in as many columns as the screen's height demands. Only the first level gets input, which it has
// grabbed, and it hands that to the level concerned.
class MenuLevel final : public Widget {
 public:
  explicit MenuLevel(const std::vector<MenuEntry>& entries) : entries_(entries) {}

  // Opens to the right of `beside` where there is room, else to its left.
  bool OpenBeside(const Rect& beside, Size screen) {
    // LayOut reads the screen's height from here, so this comes first.
    screen_ = screen;
    const Size size = LayOut();
    const int x = beside.right + size.cx <= screen.cx ? beside.right : beside.left - size.cx;
    if (!Open({.kind = WindowKind::kTip, .position = {x, beside.top}, .size = size})) return false;
    // Hit tests and the placing of submenus compare levels with each other, so each keeps its
    // client area in screen coordinates, asked of the window once it is open.
    area_ = Rect::At(GetWindow().ClientToScreen({}), size);
    return true;
  }

  std::optional<int> Answer() const { return answer_; }

 private:
  // Appends one rectangle per entry, so it may run only once per level. All columns share the
  // width of the widest entry. On a screen 100 high, rows start at 4, 26, 48 and 70; a fifth at 92
  // would need 92 + 22 + 4 = 118, so it opens the next column.
  Size LayOut() {
    int width = kLeastWidth;
    for (const MenuEntry& entry : entries_) width = std::max(width, kMarkWidth + Measure(entry.text).cx + kArrowWidth);
    Point corner{1, kPadding};
    int bottom = 0;
    for (const MenuEntry& entry : entries_) {
      const int height = entry.kind == MenuEntry::Kind::kSeparator ? kSeparatorHeight : kRowHeight;
      if (corner.y + height + kPadding > screen_.cy) corner = {corner.x + width, kPadding};
      rows_.push_back(Rect::At(corner, {width, height}));
      corner.y += height;
      bottom = std::max(bottom, corner.y);
    }
    return {corner.x + width + 1, bottom + kPadding};
  }

  void Draw() override {
    FillFramed(Bounds(), theme::kSurface, theme::kBorder);
    for (int row = 0; row < RowCount(); ++row) DrawRow(entries_[row], rows_[row], row == hot_);
  }

  void DrawRow(const MenuEntry& entry, const Rect& row, bool hot) {
    const int y = row.Center().y;
    if (entry.kind == MenuEntry::Kind::kSeparator) return Fill({row.left + 8, y, row.right - 8, y + 1}, theme::kRaised);
    if (hot) Fill(row.Inset(3, 0), theme::kRaised);
    const Color color = entry.enabled ? theme::kText : theme::kDimText;
    Write(entry.text, row.left + kMarkWidth, row, color);
    const int mark = row.left + kMarkWidth / 2;
    // An entry that is both current and checked shows only the disc.
    if (entry.current) {
      FillDisc({mark, y}, 3, theme::kAccent);
    } else if (entry.checked) {
      DrawLines({{mark - 4, y}, {mark - 1, y + 3}, {mark + 4, y - 3}}, theme::kAccent);
    }
    const int arrow = row.right - kArrowWidth / 2;
    if (entry.kind == MenuEntry::Kind::kSubmenu)
      FillPolygon({{arrow - 2, y - 4}, {arrow + 2, y}, {arrow - 2, y + 4}}, color);
  }

  int RowCount() const { return static_cast<int>(rows_.size()); }
  bool CanChoose(int row) const { return entries_[row].enabled && entries_[row].kind != MenuEntry::Kind::kSeparator; }
  MenuLevel& Deepest() { return next_ ? next_->Deepest() : *this; }

  MenuLevel* LevelAt(Point screenPoint) {
    // Deeper levels are asked first, so where windows overlap the submenu wins over its parent.
    if (MenuLevel* level = next_ ? next_->LevelAt(screenPoint) : nullptr) return level;
    return area_.Contains(screenPoint) ? this : nullptr;
  }

  int RowAt(Point screenPoint) const {
    for (int row = 0; row < RowCount(); ++row) {
      if (rows_[row].Contains(screenPoint - area_.TopLeft()) && CanChoose(row)) return row;
    }
    return kNoRow;
  }

  void Highlight(int row) {
    // Staying on the same row must keep its submenu open; a change of row destroys that submenu
    // with all the levels it owns.
    if (row == hot_) return;
    hot_ = row;
    next_.reset();
    Redraw();
  }

  void Step(int direction) {
    // With nothing highlighted, a step down goes from -1 to row 0, and a step up goes from 0 to
    // the last row. At most one full round is tried, so a menu without a row to choose stays as it
    // is.
    int row = hot_ == kNoRow && direction < 0 ? 0 : hot_;
    for (int tried = 0; tried < RowCount(); ++tried) {
      row = (row + direction + RowCount()) % RowCount();
      if (CanChoose(row)) return Highlight(row);
    }
  }

  // True when the highlighted row's submenu is open afterwards, whether it was opened now or
  // before.
  bool OpenSubmenu() {
    if (hot_ == kNoRow || entries_[hot_].submenu.empty()) return false;
    if (next_) return true;
    next_ = std::make_unique<MenuLevel>(entries_[hot_].submenu);
    next_->previous_ = this;
    // Raised by the padding, so that the submenu's first row lines up with the row it belongs to.
    // A level that fails to open is dropped, or Deepest would send keys to it.
    if (!next_->OpenBeside(rows_[hot_].Offset(area_.TopLeft() - Point{0, kPadding}), screen_)) next_.reset();
    return next_ != nullptr;
  }

  std::optional<int> HotCommand() const {
    if (hot_ == kNoRow || entries_[hot_].kind != MenuEntry::Kind::kCommand) return std::nullopt;
    return entries_[hot_].command;
  }

  void OnMouse(MouseMessage message, Point point, ModifierKeys) override {
    if (answer_) return;
    // The release of the click that opened the menu chooses nothing, unless the pointer was dragged there.
    if (!firstPoint_) firstPoint_ = point;
    const bool released = message == MouseMessage::kLeftUp || message == MouseMessage::kRightUp;
    const bool pressed = !released && message != MouseMessage::kMove;
    // Once armed, it stays armed. A drag of 4 across and 3 down makes 7 and arms; 3 and 3 make 6
    // and do not.
    armed_ |= pressed || std::abs(point.x - firstPoint_->x) + std::abs(point.y - firstPoint_->y) > kDragPixels;

    const Point screenPoint = point + area_.TopLeft();
    MenuLevel* level = LevelAt(screenPoint);
    if (!level) {
      // Only the deepest level loses its highlight, so leaving the menu closes no submenu.
      Deepest().Highlight(kNoRow);
      if (pressed) answer_ = -1;
      return;
    }
    level->Highlight(level->RowAt(screenPoint));
    level->OpenSubmenu();
    // A row that is no command gives no answer, so the menu stays open.
    if (released && armed_) answer_ = level->HotCommand();
  }

  void OnKeyInput(const KeyInput& key) override {
    if (!key.down || answer_) return;
    MenuLevel& level = Deepest();
    switch (key.virtualKey) {
      case kVkUp:
      case kVkDown: return level.Step(key.virtualKey == kVkUp ? -1 : 1);
      case kVkRight:
      case kVkReturn:
        if (level.OpenSubmenu()) return level.next_->Step(1);
        if (key.virtualKey == kVkReturn) answer_ = level.HotCommand();
        return;
      case kVkLeft:
      case kVkEscape:
        // This destroys `level` itself, so nothing may use it afterwards.
        if (level.previous_) return level.previous_->next_.reset();
        if (key.virtualKey == kVkEscape) answer_ = -1;
        return;
    }
  }

  // Held by reference, down into each entry's submenu: the caller's entries must outlive the menu.
  const std::vector<MenuEntry>& entries_;
  // In the window's client coordinates, with the same index as `entries_`.
  std::vector<Rect> rows_;
  Size screen_;
  Rect area_;  // On the screen.
  int hot_ = kNoRow;
  MenuLevel* previous_ = nullptr;
  std::unique_ptr<MenuLevel> next_;

  std::optional<Point> firstPoint_;
  bool armed_ = false;
  std::optional<int> answer_;
};

}  // namespace

int TrackMenu(const std::vector<MenuEntry>& entries, Point position) {
  // Declared before the menu, so that the display is let go only after the menu's window.
  const auto display = X11Display::Acquire();
  MenuLevel menu(entries);
  if (!display || !menu.OpenBeside(Rect::At(position, {}), display->ScreenSize())) return -1;
  menu.GetWindow().Grab();
  SystemDesktop().RunModalLoop([&] { return menu.Answer().has_value(); });
  return menu.Answer().value_or(-1);
}

}  // namespace qvl::platform::widgets
