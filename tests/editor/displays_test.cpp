// The controls that only show values: graphs, meters and texts.
#include "editor/conductor_link.h"
#include "editor/controls/graphs.h"
#include "editor/controls/lfo.h"
#include "editor/controls/lfo_shapes.h"
#include "editor/controls/meters.h"
#include "editor/controls/parameter_controls.h"
#include "support/gallery.h"
#include "support/ui_rig.h"

namespace qvl::test {
namespace {

// The fixture plays the engine itself: ConnectEngine() registers it for the editor instance, and
// the meters then fetch their levels through readPeak().
class Displays : public testing::Test, private IConductor {
 protected:
  // The registry holds a plain pointer to this fixture, which must not outlive it.
  ~Displays() override { GetConductorRegistry().conductors.clear(); }

  testing::AssertionResult Load(const std::string& controls) { return ui.Load(PanelWith(controls), GalleryFolder()); }
  void ConnectEngine() { GetConductorRegistry().conductors[&ui.Instance()] = this; }

  UiRig ui;
  std::array<float, 2> peaks{};

 private:
  void onBufferChanged(CZelValue&, bool) override {}
  bool isAutomationBypassed() const override { return false; }
  IControllerMap& controllerMap() override { throw std::logic_error("No display needs it"); }
  // Reading takes the peak away, so a level counts once and the meter falls afterwards. A channel
  // other than 0 or 1 makes at() throw.
  float readPeak(int channel) override { return std::exchange(peaks.at(channel), 0); }
};

// The 150 pixels stand for 60 dB, 2.5 pixels each. A peak of 0.01 is -40 dB, 20 dB above the
// bottom, and lights 50 pixels; 0.0005 is about -66 dB and lights none.
TEST_F(Displays, AMeterSpansSixtyDecibelsAndFallsAtItsPace) {
  const std::string meter = "type=barGraphX; size=24,150; bitmapRef=meter.png; decay=10; ";
  ASSERT_TRUE(Load(Control(meter + "name=right; ch=1") + Control(meter + "name=nowhere; position=30,0; ch=2")));
  ConnectEngine();
  const auto lit = [this](const char* name) { return ui.Get<CBarGraphControl>(name).GetLitRect().Height(); };
  // The peaks rise from row to row, so no reading has to wait for the meter to fall.
  for (const auto& [peak, height] : {std::pair{0.0005f, 0}, {0.01f, 50}, {0.1f, 100}, {1.0f, 150}}) {
    // Channel 0 is at full level throughout, which would show if the right meter read the wrong
    // channel.
    peaks = {1, peak};
    ui.Wait(50);
    EXPECT_EQ(lit("right"), height) << peak;
    EXPECT_EQ(lit("nowhere"), 0);
  }
  ui.Wait(500);
  // Half the height is gone after 500 ms and the rest after another 500 ms, a fall of 60 dB a
  // second.
  EXPECT_NEAR(lit("right"), 75, 1);
  ui.Wait(500);
  EXPECT_EQ(lit("right"), 0);
}

TEST_F(Displays, AnLfoWaitsForItsDelayAndThenSwingsAQuarterOfTheHeight) {
  // Shape, rate, offset, delay, fade mode and fade time, then the step type and the steps.
  std::string values = "; valueRef=g.v.long; valueRef=g.v.zero; valueRef=g.v.page; valueRef=g.v.full";
  // The control takes its values by position, so the ones that play no part here must still be
  // named to complete the list.
  for (int rest = 0; rest < 19; ++rest) values += "; valueRef=g.v.zero";
  ASSERT_TRUE(Load(Control("type=qorLfo; name=lfo; size=227,82" + values)));
  // By the order above, g.v.page is the offset and g.v.long the shape.
  ui.Set("g.v.page", 2);
  ui.Set("g.v.long", 1);
  // A triangle of 100 pixels, which a delay of half a time unit holds back for one cycle.
  const std::vector<GT::CPoint> curve = ui.Get<CLfoControl>("lfo").BuildCurve();
  // The picture is 227 wide with a border of one pixel on either side, which leaves 225 columns;
  // column 0 lies at x = 1.
  ASSERT_EQ(curve.size(), 225u);
  // Columns 25 and 75 fall in the delay and rest at the middle, 41. The cycle that starts at 100
  // has its peak a quarter later, 20 pixels up at 125, crosses the middle at 150 and is 20 pixels
  // down at 175.
  for (const auto& [column, y] : {std::pair{25, 41}, {75, 41}, {125, 21}, {150, 41}, {175, 61}}) {
    EXPECT_EQ(curve[column], (GT::CPoint{column + 1, y}));
  }
}

// At a fast rate one column passes several of its corners, and its lines must still join them.
TEST(LfoShapes, TheRandomShapeKeepsToItsLevelsHoweverFastItIsRead) {
  // The slow rate reads 100 columns to a cycle, the fast one just four.
  for (const double cyclesAColumn : {0.01, 0.25}) {
    LfoWaveform random = CreateWaveform(LfoShape::kRandom, {});
    for (int column = 0; column < 400; ++column) {
      ASSERT_LE(std::abs(random(column * cyclesAColumn)), 1.0) << cyclesAColumn << ", column " << column;
    }
  }
}

TEST_F(Displays, ASteepBiasEndsWhereItLeavesThePicture) {
  ASSERT_TRUE(
      Load(Control("type=bias; name=bias; size=103,43; valueRef=g.v.full; valueRef=g.v.zero; valueRef=g.v.on")));
  ui.Set("g.v.on", 1);
  // The first two points coincide, so the flat part has no length. The line rises from the middle,
  // y = 21, and meets the top at x = 51, halfway across, where it must stop.
  EXPECT_EQ(ui.Get<CBiasControl>("bias").GetPoints(), (std::array<GT::CPoint, 3>{{{1, 21}, {1, 21}, {51, 1}}}));
}

TEST_F(Displays, ASwitchDisplayNamesEveryIndexFromItsTable) {
  ASSERT_TRUE(
      Load(Control("type=qorSwDisplay; name=rate; size=100,20; textWriterRef=text; stringTableRef=waves; "
                   "valueRef=g.v.wave; valueRef=g.v.long; valueRef=g.v.on")));
  // The switch began at the value with the smaller range.
  ui.Set("g.v.wave", 0);
  // g.v.wave stays at 0 while g.v.long changes, so two different texts can come only from the
  // latter.
  for (const auto& [number, text] : {std::pair{3, "Square"}, {60, "Noise&Hiss"}}) {
    ui.Set("g.v.long", number);
    EXPECT_EQ(ui.Get<CSwDisplayControl>("rate").GetText(), text);
  }
}

TEST_F(Displays, AHiddenTextReturnsWithTheNextChange) {
  ASSERT_TRUE(Load(Control("type=display; size=100,20; textWriterRef=lit; timeout=1000; valueRef=g.v.title")));
  const GT::CPoint corner{98, 1};
  const uint32_t shown = ui.Pixel(corner);
  // Just past the timeout of 1000 ms.
  ui.Wait(1050);
  EXPECT_NE(ui.Pixel(corner), shown);
  ui.Instance().context.SetString(ui.Value("g.v.title"), "Other");
  // The pixel is compared right after this call, with no wait, so the text has to be back as soon
  // as the change is finished.
  ui.Instance().context.FinishChanges();
  EXPECT_EQ(ui.Pixel(corner), shown);
}

}  // namespace
}  // namespace qvl::test
