// The installed definitions, as a whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ranges>
#include <regex>
#include <set>
#include <utility>

#include "installed_editor.h"
#include "tables/parameter_paths.h"
#include "uiframework/controls/control.h"

namespace qvl::test {
namespace {

class Face : public InstalledEditor {
 protected:
  int Count(const char* path) const { return ui.Value(path).GetDefinition().GetIndexCount(); }

  std::vector<CZelControl*> OpenControls(std::initializer_list<std::string_view> types) const {
    std::vector<CZelControl*> controls;
    for (CZelView* view : ui.Views()) {
      auto* control = dynamic_cast<CZelControl*>(view);
      if (control && control->IsOpen() && std::ranges::count(types, control->GetTypeName()))
        controls.push_back(control);
    }
    return controls;
  }

  // Shows every page of both sound modes, every effect type and both choosers. A page is visited once for each tone or
  // wave.
  void Tour(const std::function<void(const std::string& name)>& visit) {
    constexpr int kPatchPages = 18, kRhythmPages = 13, kFirstEffectPage = 12;
    for (int page = 0; page < kPatchPages; ++page) {
      ui.Set("kt.gl.patState", page);
      for (int tone : {0, 1, 2, 3}) {
        ui.Set("kt.gl.patToneActive", tone);
        visit("patch" + std::to_string(page));
      }
    }
    const char* const types[] = {"fm.pat.mfx.mfxType", "fm.pat.mfx.mfxType", "fm.pat.cho.choType",
                                 "fm.pat.rev.revType"};
    for (int page = 0; page < 4; ++page) {
      ui.Set("kt.gl.patState", kFirstEffectPage + page);
      for (int type = 0; type < Count(types[page]); ++type) {
        ui.Set(types[page], type);
        visit("effect" + std::to_string(page) + '_' + std::to_string(type));
      }
    }
    ui.Set("fm.stp.soundMode", 1);
    for (int page = 0; page < kRhythmPages; ++page) {
      ui.Set("kt.gl.rhyState", page);
      for (int wave : {0, 1, 2, 3}) {
        ui.Set("kt.gl.rhyWmtActive", wave);
        visit("rhythm" + std::to_string(page));
      }
    }
    for (int overlay : {1, 2}) {
      ui.Set("kt.ui.overlay", overlay);
      visit("overlay" + std::to_string(overlay));
    }
  }
};

TEST_F(Face, HasAControlForEveryParameter) {
  std::set<const CZelValue*> reached;
  ui.Set("kt.gl.rhyKeyId", 7);
  Tour([&](const std::string&) {
    for (CZelControl* control : OpenControls({"knob", "combo", "latchButton", "display", "qorWaveId"})) {
      reached.insert(&control->GetValueRefBuffer());
    }
  });

  // An effect plays on output A whatever output it names.
  const std::regex exempt(
      R"(kt\..*|.*\.name\[\d+\]|.*(mfx|cho|rev)Prm\d+|fm\.(pat\.mfx|rhy\.mfx|mfx\.t0)\.ctrlAssign.|.*(mfx|cho|rev)OutAssign)");
  for (const std::string path : allParameterPaths()) {
    const bool otherKey = path.starts_with("fm.rhy.t[") && !path.starts_with("fm.rhy.t[7]");
    if (otherKey || reached.contains(&ui.Value(path))) continue;
    EXPECT_TRUE(std::regex_match(path, exempt)) << path;
  }
}

// Every other output sounds as output A or one of its channels, so the face offers only these, and the sound's own
// choice of the tone's output. A sound from an older bank that holds another output looks as the one it sounds as
// does, and keeps what it holds.
TEST_F(Face, OffersOnlyTheOutputsThatSoundDifferent) {
  constexpr int kByTone = 13;
  struct Case {
    int rhythm, page;
    const char* path;
    std::set<int> offered;
  };
  const Case cases[] = {{0, 7, "fm.pat.t[0].outAssign", {0, 1, 5, 6}},
                        {0, 8, "fm.pat.com.patOutAssign", {0, 1, 5, 6, kByTone}},
                        {1, 4, "fm.rhy.t[7].outAssign", {0, 1, 5, 6}},
                        {1, 5, "fm.rhy.com.outAssign", {0, 1, 5, 6, kByTone}}};
  ui.Set("kt.gl.rhyKeyId", 7);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.path);
    ui.Set("fm.stp.soundMode", row.rhythm);
    ui.Set(row.rhythm ? "kt.gl.rhyState" : "kt.gl.patState", row.page);
    std::set<int> chosen, widths;
    for (CZelControl* control : OpenControls({"combo", "latchButton"})) {
      if (&control->GetValueRefBuffer() != &ui.Value(row.path)) continue;
      EXPECT_EQ(control->GetTypeName(), std::string_view("latchButton"));
      ui.Click(control->GetRect().Center());
      chosen.insert(ui.Number(row.path));
      if (ui.Number(row.path) != kByTone) widths.insert(control->GetRect().Width());
    }
    EXPECT_EQ(chosen, row.offered);
    // Choice buttons have one least width, so "A" is as wide as "MFX" and "Out 1".
    EXPECT_EQ(widths.size(), 1);

    const std::pair<int, int> soundsAs[] = {{2, 1}, {3, 1}, {4, 1}, {7, 5}, {9, 5}, {11, 5}, {8, 6}, {10, 6}, {12, 6}};
    ui.edits.clear();
    for (const auto& [held, offered] : soundsAs) {
      ui.Set(row.path, offered);
      const std::vector<uint32_t> lit = ui.Window().Paint().pixels;
      ui.Set(row.path, held);
      EXPECT_TRUE(ui.Window().Paint().pixels == lit) << held;
      EXPECT_EQ(ui.Number(row.path), held);
    }
    EXPECT_TRUE(ui.edits.empty());
  }
}

// With QVL_SCREENSHOTS set to a folder, this also leaves a picture of every page there.
TEST_F(Face, KeepsTheControlsOfEveryPageApart) {
  const char* const screenshots = std::getenv("QVL_SCREENSHOTS");
  std::string previous;
  Tour([&](const std::string& name) {
    const auto controls = OpenControls({"knob", "combo", "latchButton", "qorWaveId", "wmToneSelectButton", "envelope",
                                        "qorLfo", "bias", "fadeRange", "rhythmKeyName", "setupButton"});
    ASSERT_FALSE(controls.empty()) << name;
    for (auto a = controls.begin(); a != controls.end(); ++a) {
      EXPECT_TRUE((*a)->GetParent()->GetRect().Contains((*a)->GetRect())) << name;
      for (auto b = controls.begin(); b != a; ++b)
        EXPECT_TRUE((*a)->GetRect().Intersection((*b)->GetRect()).IsEmpty()) << name;
    }
    if (screenshots && std::exchange(previous, name) != name) ui.SavePng(screenshots + ('/' + name) + ".png");
  });
}

// A row of choices that must wrap shares its buttons out evenly, so that four make two rows of two and no button is
// left alone under the others.
TEST_F(Face, BalancesTheRowsOfAWrappedChoice) {
  int wrapped = 0;
  Tour([&](const std::string& name) {
    // For each value, how many of its buttons stand in the row at each top.
    std::map<const CZelValue*, std::map<int, int>> rowsOf;
    for (CZelControl* control : OpenControls({"latchButton"}))
      ++rowsOf[&control->GetValueRefBuffer()][control->GetRect().top];
    for (const auto& [value, rows] : rowsOf) {
      if (rows.size() < 2) continue;
      ++wrapped;
      const auto [fewest, most] = std::ranges::minmax(rows | std::views::values);
      EXPECT_LE(most - fewest, 1) << name << ' ' << value->GetPath();
    }
  });
  EXPECT_GT(wrapped, 0);
}

}  // namespace
}  // namespace qvl::test
