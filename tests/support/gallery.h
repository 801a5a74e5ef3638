// Small definitions for the framework's tests, and one panel with every standard control.
#pragma once

#include <string>
#include <string_view>

namespace qvl::test {

// <tag> around children that are written as "name=knob; position=10,10", and around `inner`.
std::string Element(std::string_view tag, std::string_view children, std::string_view inner = {});
inline std::string Control(std::string_view children) { return Element("control", children); }

// The values "g.v.<name>", the MIDI struct "keys", and the bitmaps, writers and tables that the gallery uses.
std::string GalleryResources();
// Those, and a panel "main" of 800 x 500 with this content.
std::string PanelWith(std::string_view content, std::string_view attributes = {});
// The content of the gallery. Its controls are named after their types.
std::string GalleryControls();

// Draws the bitmaps into a scratch folder, once.
const std::string& GalleryFolder();

}  // namespace qvl::test
