#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "platform/ui_lock.h"
#include "support/paths.h"
#include "winui/graph_drawer.h"
#include "winui/picture.h"
#include "winui/scaler.h"
#include "winui/text_writer.h"

namespace qvl::test {
namespace {

using Drawer = UL::CGraphDrawer;

constexpr GT::CColor kWhite{255, 255, 255};

platform::Image Row(std::initializer_list<uint32_t> pixels) {
  platform::Image image({static_cast<int>(pixels.size()), 1});
  std::ranges::copy(pixels, image.pixels.begin());
  image.hasAlpha = true;
  return image;
}

// On a black canvas.
class Drawing : public testing::Test {
 protected:
  Drawing() { Clear(); }

  void Clear() { Drawer::FillRectangle(info, info.GetArea(), {0, 0, 0}); }
  uint32_t Pixel(int x, int y = 0) const { return canvas->Pixels().data[y * kSide + x] & 0xFFFFFF; }
  // Around everything that is not black.
  GT::CRect Ink() const {
    GT::CRect ink{kSide, kSide, 0, 0};
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        if (Pixel(x, y) == 0) continue;
        ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
      }
    }
    return ink;
  }
  static UL::CTextWriter Writer(UL::CTextStyle style = {}) {
    style.height = 16;
    style.fontColor = kWhite;
    UL::CTextWriter writer;
    EXPECT_TRUE(writer.CreateFont(style));
    return writer;
  }

  static constexpr int kSide = 100;
  platform::UiLock lock;
  std::unique_ptr<platform::Canvas> canvas = platform::Canvas::Create({kSide, kSide});
  UL::CDrawInfo info{*canvas};
};

TEST_F(Drawing, NothingLeavesThePaintedArea) {
  const GT::CRect area{40, 44, 60, 56}, all{-20, -20, 120, 120};
  platform::Image white({200, 200});
  std::ranges::fill(white.pixels, 0xFFFFFFFF);
  const UL::CPicture picture(white);
  UL::CDrawInfo part(*canvas, area);
  Drawer::FillGradientRectangle(part, all, kWhite, {0, 255, 0}, false);
  Drawer::DrawLines(part, {{GT::CPoint{0, 0}, GT::CPoint{99, 99}}}, 5, kWhite, true, true);
  Drawer::DrawArc(part, {50, 50}, 8, 9, 0, 360, kWhite, true, false);
  picture.Draw(part, {-50, -50});
  picture.DrawStretched(part, {-10, -10}, {300, 300}, {}, {10, 10});
  Writer().DrawText(part, {0, 30, 100, 70}, "MMMMMMMMMMMM");
  EXPECT_EQ(Ink(), area);
}

TEST_F(Drawing, PicturesComeFromFilesAndBlendByTheirAlpha) {
  const std::string path = ScratchFolder() + "/grün.png";
  ASSERT_TRUE(UL::CPicture(Row({0xFF0000FE, 0xFF0000FF})).SaveToFile(path, UL::CPicture::kPng));
  UL::CPicture picture;
  EXPECT_FALSE(picture.LoadFromFile(path + ".missing"));
  ASSERT_TRUE(picture.LoadFromFile(path));
  picture.Draw(info, {});
  UL::CPicture(Row({0x00FFFFFF, 0x80FF0000})).Draw(info, {});
  EXPECT_EQ(Pixel(0), 0x0000FEu);
  EXPECT_EQ(Pixel(1), 0x80007Fu);
}

// Windows' own encoder chooses its palette otherwise. The larger pictures take the code table past its end.
TEST(Pictures, GifsKeepUpTo256ColoursAndRoundMoreToTheCube) {
#ifdef _WIN32
  GTEST_SKIP() << "the system's encoder";
#endif
  const auto make = [](int side, bool alpha, auto colourOf) {
    platform::Image image({side, side});
    image.hasAlpha = alpha;
    for (int i = 0; i < side * side; ++i) image.pixels[i] = colourOf(i);
    return image;
  };
  std::mt19937 random(7);
  const auto toCube = [](uint32_t pixel) {
    uint32_t cube = 0xFF000000;
    for (const int shift : {16, 8, 0})
      cube |= static_cast<uint32_t>(std::lround((pixel >> shift & 0xFF) / 51.0) * 51) << shift;
    return cube;
  };
  const struct {
    platform::Image image;
    std::function<uint32_t(uint32_t)> expected;
  } cases[] = {
      {Row({0xFF336699, 0x7FFFFFFF, 0xFFCC0033, 0xFF336699}),
       [](uint32_t pixel) { return pixel < 0x80000000 ? 0 : pixel; }},
      {make(256, false,
            [](int i) { return 0xFF000000 | static_cast<uint32_t>((i / 256) * (i % 256) % 256 * 0x010101); }),
       [](uint32_t pixel) { return pixel; }},
      {make(300, false, [&](int) { return 0xFF000000 | static_cast<uint32_t>(random() & 0xFFFFFF); }), toCube},
  };
  const std::string path = ScratchFolder() + "/grün.gif";
  for (const auto& [image, expected] : cases) {
    ASSERT_TRUE(UL::CPicture(image).SaveToFile(path, UL::CPicture::kGif));
    const std::optional<platform::Image> read = platform::ReadImageFile(path);
    ASSERT_TRUE(read && read->size == image.size);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      ASSERT_EQ(read->pixels[i], expected(image.pixels[i])) << i;
    }
  }
  EXPECT_FALSE(UL::CPicture(Row({0xFF000000})).SaveToFile(path, UL::CPicture::kGif + 1));
}

TEST_F(Drawing, AStripDrawsOneStateOrNothing) {
  const UL::CStatePicture strip{UL::CPicture(Row({0xFF000001, 0xFF000002, 0xFF000003})), 3, true};
  for (const int state : {-1, 1, 3}) strip.DrawState(info, {5 + state, 0}, state);
  EXPECT_EQ(Ink(), (GT::CRect{6, 0, 7, 1}));
  EXPECT_EQ(Pixel(6), 2u);
}

TEST_F(Drawing, TextIsAlignedAndCanStandUpright) {
  const auto inkOf = [&](const UL::CTextStyle& style) {
    Clear();
    Writer(style).DrawText(info, info.GetArea(), "HHH");
    return Ink();
  };
  EXPECT_LT(inkOf({}).left, 4);
  EXPECT_NEAR(inkOf({.alignH = UL::Alignment::kCenter}).Center().x, 50, 2);
  const GT::CRect corner = inkOf({.alignH = UL::Alignment::kEnd, .alignV = UL::Alignment::kEnd});
  EXPECT_GT(corner.right, 96);
  EXPECT_GT(corner.bottom, 90);
  EXPECT_NEAR(inkOf({.vertical = true}).Height(), corner.Width(), 2);
}

TEST_F(Drawing, LongTextIsCutBetweenCharacters) {
  const UL::CTextWriter writer = Writer();
  const std::string text = "üüüüüüüüüüüü";
  const int whole = writer.GetTextExtent(text).cx;
  EXPECT_EQ(writer.FitText(text, whole), text);
  for (int room = whole / 3; room < whole; ++room) {
    const std::string cut = writer.FitText(text, room);
    EXPECT_TRUE(cut.ends_with("ü...")) << cut;
    EXPECT_LE(writer.GetTextExtent(cut).cx, room);
  }
}

TEST(Scaler, AveragesTheAreaThatAPixelCovers) {
  const platform::Image source = Row({0xFF000000, 0xFF0000C8, 0xFF640000, 0xFF640000});
  const platform::Image result = UL::CScaler({4, 1}, {2, 1}).Scale(source.View(), {0, 0, 2, 1});
  EXPECT_EQ(result.pixels[0] & 0xFFFFFF, 0x000064u);
  EXPECT_EQ(result.pixels[1] & 0xFFFFFF, 0x640000u);
}

}  // namespace
}  // namespace qvl::test
