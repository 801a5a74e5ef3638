/*
 * Lays a popup line edit over zoomed artwork: the rectangle and the font height both go through
 * the root panel's zoom, so the typed text keeps the scale of the drawn text.
 */
#include "uiframework/views/popup_edit.h"

#include "winui/popup_edit.h"

namespace qvl {

std::optional<std::string> EditInPlace(const CZelRootPanel& root, const GT::CRect& rect, std::string_view text,
                                       const CZelTextWriter& writer, bool masked) {
  // Works on a copy of the style, so the writer keeps its unzoomed height.
  UL::CTextStyle style = writer.GetWriter().GetStyle();
  style.height = root.ZoomLength(style.height);
  UL::CTextWriter zoomed;
  zoomed.CreateFont(style);
  return UL::GetPopupEdit().Popup({.owner = root.GetOwnerWindow(),
                                   .area = GT::CRect::At(root.ToScreen(rect.TopLeft()), root.ZoomSize(rect.GetSize())),
                                   .text = GT::Trim(text),
                                   .password = masked},
                                  zoomed);
}

}  // namespace qvl
