#pragma once

#include <optional>

#include "uiframework/views/root_panel.h"

namespace qvl {

// Opens a line edit over a rectangle of a root panel, at its zoom and in the writer's font, with the trimmed text all
// selected, and waits. Nothing when the user cancels. See CZelView for what may have happened meanwhile.
std::optional<std::string> EditInPlace(const CZelRootPanel& root, const GT::CRect& rect, std::string_view text,
                                       const CZelTextWriter& writer, bool masked = false);

}  // namespace qvl
