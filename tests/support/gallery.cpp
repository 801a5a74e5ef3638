/*
 * Builds a panel of standard controls for tests, as resource text plus the pictures that it names.
 * GalleryFolder draws the pictures into the scratch folder. GalleryResources describes the values,
 * bitmaps and text writers, PanelWith adds a main panel around given content, and GalleryControls
 * supplies content that uses those resources. The parts are tied together only by names inside
 * strings, so a value, bitmap or writer that is renamed in one function must be renamed in the
 * others.
 */
#include "support/gallery.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "general/text.h"
#include "general/token_list.h"
#include "support/paths.h"
#include "winui/graph_drawer.h"

namespace qvl::test {
namespace {

using Drawer = UL::CGraphDrawer;

constexpr GT::CColor kBack{30, 33, 38}, kFace{66, 72, 82}, kAccent{88, 182, 208};

// States one above the other.
void DrawStrip(const std::string& name, GT::CSize size, int states,
               const std::function<void(UL::CDrawInfo&, GT::CRect, int)>& draw) {
  // The canvas holds the whole strip, and state n starts at row n times the height of one state.
  // The knob's 31 states of 64 by 64 make a picture 64 wide and 1984 high.
  const auto canvas = platform::Canvas::Create({size.cx, size.cy * states});
  UL::CDrawInfo info(*canvas);
  Drawer::FillRectangle(info, info.GetArea(), kBack);
  for (int state = 0; state < states; ++state) draw(info, GT::CRect::At({0, state * size.cy}, size), state);
  // The image takes its size from the canvas, so one straight copy of the pixels fills it exactly.
  platform::Image image(info.GetArea().GetSize());
  std::copy_n(canvas->Pixels().data, image.pixels.size(), image.pixels.begin());
  platform::WriteImageFile(image, ScratchFolder() + '/' + name + ".png", platform::ImageFormat::kPng);
}

// The file names and state counts here have to agree with the bitmap elements in GalleryResources,
// and the layout of the keys strip with the rectangles in KeyShapes.
void DrawBitmaps() {
  DrawStrip("knob", {64, 64}, 31, [](UL::CDrawInfo& info, GT::CRect box, int state) {
    // The pointer sweeps 300 degrees in steps of 10, from 120 at state 0 to 420 at state 30. With
    // y growing downwards, state 15 lies at 270 degrees, which puts the tip at (0, -26), straight
    // up.
    const double angle = (120 + 10 * state) * std::numbers::pi / 180;
    const GT::CPoint tip{GT::RoundToInt(26 * std::cos(angle)), GT::RoundToInt(26 * std::sin(angle))};
    Drawer::DrawArc(info, box.Center(), 15, 28, 0, 360, kFace, true, false);
    Drawer::DrawLines(info, {{box.Center(), box.Center() + tip}}, 4, kAccent, true, true);
  });
  // The blue of a state tells it from the others.
  DrawStrip("button", {100, 36}, 6, [](UL::CDrawInfo& info, GT::CRect box, int state) {
    // Blue runs from 90 to 190 over the six states, so it fits in a byte.
    Drawer::FillRectangle(info, box.Inset(1, 1), {60, 80, static_cast<uint8_t>(90 + 20 * state)});
  });
  DrawStrip("thumb", {24, 20}, 2,
            [](UL::CDrawInfo& info, GT::CRect box, int) { Drawer::FillRectangle(info, box.Inset(2, 2), kAccent); });
  DrawStrip("meter", {24, 160}, 1, [](UL::CDrawInfo& info, GT::CRect box, int) {
    Drawer::FillGradientRectangle(info, box, {224, 100, 92}, kAccent, false);
  });
  DrawStrip("icons", {40, 40}, 8, [](UL::CDrawInfo& info, GT::CRect box, int state) {
    // The arc grows by 45 degrees a state, from 45 at state 0 to the full 360 at state 7.
    Drawer::DrawArc(info, box.Center(), 12, 6, 0, 45.0f * static_cast<float>(state + 1), kAccent, true, false);
  });
  DrawStrip("keys", {24, 100}, 3, [](UL::CDrawInfo& info, GT::CRect box, int state) {
    Drawer::FillRectangle(info, box.Inset(1, 0),
                          state == 0   ? GT::CColor{225, 225, 225}
                          : state == 1 ? kAccent
                                       : GT::CColor{8, 8, 8});
  });
}

// Gives two source rectangles in the keys strip for each of 14 key shapes, as left, top, right and
// bottom. White shapes take their entry 0 from the pale state at row 0, black ones from the dark
// state at row 200. Entry 1 comes from the accent state at row 100 for both, so a black key is cut
// there as 4,100,18,160, which is 14 wide and 60 high.
std::string KeyShapes() {
  std::string shapes;
  for (int shape = 0; shape < 14; ++shape) {
    // The first twelve characters follow an octave from C, with a 1 at the black keys 1, 3, 6, 8
    // and 10. The space at index 12 is not a 1, so shapes 12 and 13 are both white.
    const bool black = std::string_view("010100101010 0")[shape] == '1';
    shapes += GT::FormatString("; chromaticRect=%d,0,%s", shape, black ? "4,200,18,260" : "0,0,24,100");
    shapes += GT::FormatString("; chromaticRect=%d,1,%s", shape, black ? "4,100,18,160" : "0,100,24,200");
  }
  return shapes;
}

}  // namespace

// Turns a list such as "name=pan; default=0" into an element with one child element per item,
// followed by the inner text. Only a semicolon with a space after it separates items, which is why
// the escaped ampersand in the waves table, with its semicolon directly before Hiss, stays whole.
// Nothing is escaped here, so callers pass text that is already valid markup.
std::string Element(std::string_view tag, std::string_view children, std::string_view inner) {
  std::string body;
  const GT::CTokenList items(GT::ReplaceAll(children, "; ", "\n"), '\n');
  for (const std::string& item : items.Tokens()) {
    // Only the first equals sign splits an item, so a value may contain more of them. An item
    // without one is skipped, which also ends the recursion, since a child is built from an empty
    // list.
    const size_t equals = item.find('=');
    if (equals != item.npos) body += Element(item.substr(0, equals), "", item.substr(equals + 1));
  }
  return '<' + std::string(tag) + '>' + body + std::string(inner) + "</" + std::string(tag) + '>';
}

// The values become members of GalleryValues, which sits as v inside g, so a control reaches the
// value level as g.v.level. The waves table has five names to match the range 0 to 4 of the value
// wave.
std::string GalleryResources() {
  std::string values;
  for (const char* value : {"name=level",
                            "name=other",
                            "name=pan; range=-64,63; default=0",
                            "name=wave; range=0,4; default=1",
                            "name=long; range=0,69; default=0",
                            "name=on; range=0,1; default=0",
                            "name=page; range=0,2; default=0",
                            "name=full; default=127",
                            "name=zero; default=0",
                            "name=hold; range=0,1; default=0",
                            "name=shift; range=61,67",
                            "type=int2x7; name=zoom; range=25,200; default=100",
                            "type=string; name=title; size=08; default=Gallery",
                            "name=tone; address=; address=; address=",
                            "name=first; default=0",
                            "name=last; default=10",
                            "name=row; default=3",
                            "name=top; default=0",
                            "name=bottom; default=0",
                            "name=operated; default=0"}) {
    values += Element("value", value);
  }
  std::string text =
      Element("structType", "type=GalleryValues; name=v", values) +
      Element("structType", "type=Gallery; name=g; address=70 00 00 00", Element("struct", "type=GalleryValues")) +
      Element("struct", "type=Gallery") + Element("midiStruct", "name=keys") +
      Element("stringTable", "name=waves; table=Sine,Triangle,Saw,Square,Noise&amp;Hiss");
  for (const char* bitmap :
       {"name=knob.png; stateCount=31", "name=button.png; stateCount=6", "name=thumb.png; stateCount=2",
        "name=meter.png", "name=icons.png; stateCount=8", "name=keys.png"}) {
    text += Element("bitmap", bitmap);
  }
  for (const char* writer : {"name=text", "name=centred; alignH=center", "name=field; backColor=14,15,18; offset=6,0",
                             "name=lit; backColor=44,92,108; offset=6,0", "name=turned; verticalFont=true"}) {
    // The shared font attributes end in a separator, so each writer's own items can follow
    // directly.
    text += Element("textWriter",
                    std::string("fontFaceName=Lato Semibold; fontHeight=18; fontColor=222,226,232; ") + writer);
  }
  // The label named end reaches down to 270 + 30 = 300 in a panel only 100 high, so it is out of
  // view until the panel has scrolled.
  return text +
         Element("panelType",
                 "type=Scrolling; name=scrolling; position=480,240; size=292,100; backColor=40,44,50; "
                 "scrollColor=88,182,208",
                 Control("type=panelButton; name=panelButton; position=10,10; scroll=220; label=To the end; "
                         "bitmapRef=button.png; textWriterRef=centred") +
                     Control("type=label; name=end; position=10,270; size=200,30; textWriterRef=text; text=The end"));
}

// The attributes use the same item syntax as Element and extend those of the main panel. When they
// are empty, the separator left at the end produces no child. The content goes in unchanged, so it
// must consist of finished elements.
std::string PanelWith(std::string_view content, std::string_view attributes) {
  return GalleryResources() + Element("panel", "type=Main") +
         Element("panelType", "type=Main; name=main; size=800,500; backColor=30,33,38; " + std::string(attributes),
                 content);
}

std::string GalleryControls() {
  // The scroll bar and the scroll button share these references, and the list control names the
  // same five values except operated, so all three work on one scroll position.
  const std::string range =
      "; currentRangeLowerValueRef=g.v.top; currentRangeUpperValueRef=g.v.bottom; scrollRangeLowerValueRef=g.v.first; "
      "scrollRangeUpperValueRef=g.v.last; operatedValueRef=g.v.operated";
  const std::string button = "; bitmapRef=button.png; textWriterRef=centred";
  // Each row must start with its control type and a semicolon, because the loop below takes the
  // name from there. The keyboard's width follows from its range: keys 36 to 84 include 29 white
  // ones, and 29 times the 24 pixels of a white shape is 696.
  const std::string rows[] = {
      "resourceProxy; index=g.v.on; colorRefs=accent/88,182,208/226,174,80",
      // One text, split to fit the line.
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
      "label; position=20,10; size=400,48; textWriterRef=text; text=Every standard control\\nGrüße, and a line that is "
      "far too long to fit into its label",
      "knob; position=20,70; valueRef=g.v.level; bitmapRef=knob.png; unit= %",
      "arcKnob; position=110,70; size=64,64; valueRef=g.v.pan; mode=1; radius=28; width=8; color=accent; "
      "textWriterRef=centred; label=Pan",
      "slider; position=200,70; size=24,147; valueRef=g.v.other; bitmapRef=thumb.png",
      "barGraph; position=240,70; size=24,147; valueRef=g.v.full; valueRef=g.v.other; bitmapRef=meter.png",
      "barSlider; position=290,70; size=129,28; valueRef=g.v.pan; direction=1; barColor=accent; backColor=14,15,18; "
      "textWriterRef=centred",
      "combo; position=290,110; size=160,28; valueRef=g.v.wave; textWriterRef=field; stringTableRef=waves",
      "display; position=290,150; size=160,28; valueRef=g.v.level; textWriterRef=field; unit= dB; popup=0",
      "latchButton; position=20,160; valueRef=g.v.on; label=Latch" + button,
      "unlatchButton; position=20,200; function=Probe; arguments=now; label=Unlatch" + button,
      "incrementButton; position=20,240; valueRef=g.v.wave; label=Next" + button,
      "iconList; position=140,240; size=200,100; valueRef=g.v.wave; bitmapRef=icons.png; tableSize=4,2; "
      "currentColor=222,226,232",
      "listControl; position=480,20; size=270,150; rowHeight=30; textWriterRef=text; subTextWriterRef=field; "
      "headerWriterRef=field; "
      "currentWriterRef=lit; selectWriterRef=lit; inactiveCurrentWriterRef=lit; inactiveSelectWriterRef=text; "
      "headerTexts=Name,Kind; "
      "columnWidths=150; sortGlyph=1; firstRowValueRef=g.v.first; lastRowValueRef=g.v.last; "
      "currentRowValueRef=g.v.row; "
      "firstVisibleRowValueRef=g.v.top; lastVisibleRowValueRef=g.v.bottom",
      "scroll; position=756,50; size=16,120; direction=0; knobColor=88,182,208" + range,
      "scrollButton; position=480,180; label=Down" + button + range,
      "keyboardX; position=20,380; size=696,100; valueRef=keys.ch[0].note; valueRef=g.v.shift; valueRef=g.v.zero; "
      "valueRef=g.v.zero; "
      "valueRef=g.v.hold; bitmapRef=keys.png; textWriterRef=centred; keyRange=36,84" +
          KeyShapes(),
  };
  std::string controls;
  // The text before the first semicolon serves as both name and type, so the knob row becomes
  // "name=knob; type=knob; position=20,70" and so on. A second row of the same type would
  // therefore repeat the name.
  for (const std::string& row : rows) controls += Control("name=" + row.substr(0, row.find(';')) + "; type=" + row);
  return controls + Element("panel", "type=Scrolling") +
         Control("type=label; position=400,240; size=30,100; textWriterRef=turned; text=Upwards");
}

const std::string& GalleryFolder() {
  // The comma operator draws the pictures before the folder's name is stored, and the static makes
  // that happen once per process. Asking ScratchFolder directly would give the same path without
  // making sure that the pictures exist.
  static const std::string folder = (DrawBitmaps(), ScratchFolder());
  return folder;
}

}  // namespace qvl::test
