#include "plugin/conductor.h"

#include <fmt/core.h>

#include <functional>
#include <set>

#include "support/instrument_rig.h"
#include "support/recording_engine.h"
#include "tables/address_map.h"
#include "tables/automation_table.h"
#include "uiframework/controls/display.h"

namespace qvl::test {
namespace {

using Texts = std::vector<std::string>;

constexpr char kMasterLevel[] = "fm.sys.com.MASTER LEVEL";
constexpr char kPatchLevel[] = "fm.pat.com.PATCH LEVEL";
constexpr char kPatchName[] = "fm.pat.com.patName";
constexpr char kCutoffOfTone[][32] = {"fm.pat.t[0].TVF CUTOFF FREQ", "fm.pat.t[1].TVF CUTOFF FREQ",
                                      "fm.pat.t[2].TVF CUTOFF FREQ"};

// One attached conductor, and the host and engine on either side of it.
struct Side : IHostAutomation {
  explicit Side(CZelModuleInstance& opened) : instance(opened) {
    conductor.setHostRate(44100);
    conductor.attach(instance, std::unique_ptr<AWaveGen>(&engine));
  }
  ~Side() { conductor.detach(); }

  void beginEdit(int index) override { heard.push_back("begin " + std::to_string(index)); }
  void automate(int index, float value) override {
    heard.push_back(GT::FormatString("%d = %.0f", index, value * 127));
    if (answerAutomation) answerAutomation(index);
  }
  void endEdit(int index) override { heard.push_back("end " + std::to_string(index)); }

  void Play() {
    float left, right;
    float* const outputs[] = {&left, &right};
    conductor.process(outputs, 1, 120);
  }
  int32_t EngineValue(const char* path) {
    Play();
    return engine.parameters.at(instance.context.FindValue(path)->GetAbsoluteRange().begin);
  }
  int RecordOf(const char* path) { return conductor.controllerMap().indexOfBuffer(instance.context.FindValue(path)); }
  void Controller(int number, int value) {
    conductor.pushMidiEvent(ChannelMessage(0xB3, number, value), 0);
    conductor.idle();
  }

  CZelModuleInstance& instance;
  RecordingEngine& engine = *new RecordingEngine;
  CVst2Conductor conductor{*this};
  Texts heard;
  std::function<void(int index)> answerAutomation;  // As a host in automation read or touch mode.
};

class Conductor : public InstrumentRig {
 protected:
  Side side{Open()};
  CZelModuleInstance& instance = side.instance;
};

TEST_F(Conductor, GivesTheEngineEveryParameterAtItsFirstBlock) {
  side.Play();
  EXPECT_EQ(side.engine.parameters.size(), 16303u);
  EXPECT_EQ(side.EngineValue(kMasterLevel), Number(instance, kMasterLevel));
  EXPECT_EQ(side.engine.parameters.at(kEngineActiveAddress), 1);
  EXPECT_EQ(side.heard, Texts{});
  EXPECT_EQ(ui.log, "");
}

TEST_F(Conductor, DragIsOneGestureWhichTheHostCannotDisturb) {
  Edit(instance, kMasterLevel, 10, false);
  side.conductor.setParameter(0, 1);
  side.conductor.setParameter(1, 0);
  side.conductor.idle();
  EXPECT_EQ(Number(instance, kMasterLevel), 10);
  EXPECT_EQ(Number(instance, kPatchLevel), 0);
  Edit(instance, kMasterLevel, 11);
  EXPECT_EQ(side.heard, (Texts{"begin 0", "0 = 10", "0 = 11", "end 0"}));
  EXPECT_EQ(side.EngineValue(kMasterLevel), 11);
}

TEST_F(Conductor, EditAfterAHostValueIsNotUndoneByTheNextTick) {
  side.conductor.setParameter(0, 0);
  Edit(instance, kMasterLevel, 99);
  side.conductor.idle();
  EXPECT_EQ(Number(instance, kMasterLevel), 99);
  EXPECT_EQ(side.EngineValue(kMasterLevel), 99);
}

TEST_F(Conductor, OnlyEditsAreMirroredIntoLinkedTonesAndWaves) {
  for (const char* path : kCutoffOfTone) Edit(instance, path, 50);
  Edit(instance, "kt.gl.patToneState", 0b0101);
  side.heard.clear();
  Edit(instance, kCutoffOfTone[0], 20);
  Edit(instance, kCutoffOfTone[1], 30);
  EXPECT_EQ(side.heard,
            (Texts{"begin 91", "91 = 20", "end 91", "begin 29", "29 = 20", "end 29", "begin 60", "60 = 30", "end 60"}));
  EXPECT_EQ(side.EngineValue(kCutoffOfTone[2]), 20);

  side.conductor.setParameter(29, 1);
  side.conductor.idle();
  side.heard.clear();
  ApplyPatchData(CollectPatchRecord(instance), instance);
  EXPECT_EQ(Number(instance, kCutoffOfTone[0]), 127);
  EXPECT_EQ(Number(instance, kCutoffOfTone[2]), 20);
  EXPECT_EQ(side.heard.size(), 233u) << "every parameter once, without gestures";

  Edit(instance, "kt.gl.rhyWmtState", 0b1010);
  Edit(instance, "fm.rhy.t[87].wavLevel[3]", 7);
  EXPECT_EQ(Number(instance, "fm.rhy.t[87].wavLevel[1]"), 7);
  EXPECT_NE(Number(instance, "fm.rhy.t[87].wavLevel[2]"), 7);
  EXPECT_NE(Number(instance, "fm.rhy.t[86].wavLevel[1]"), 7);
}

TEST_F(Conductor, LearnsAControllerAndDeliversItTwice) {
  IControllerMap& map = side.conductor.controllerMap();
  const int master = side.RecordOf(kMasterLevel), patch = side.RecordOf(kPatchLevel);
  map.setPendingLearn(master);
  side.Controller(121, 0);
  side.Controller(7, 0);
  EXPECT_EQ(map.controllerOf(master), 7);
  EXPECT_NE(Number(instance, kMasterLevel), 0);

  map.setPendingLearn(patch);
  side.Controller(7, 1);
  side.Controller(7, 64);
  EXPECT_EQ(map.controllerOf(master), IControllerMap::kNone);
  EXPECT_EQ(Number(instance, kPatchLevel), 64);
  EXPECT_EQ(side.EngineValue(kPatchLevel), 64);
  EXPECT_EQ(side.engine.messages.back(), "0: cc 7 64");
  EXPECT_EQ(side.heard, Texts{});

  map.forgetController(patch);
  EXPECT_TRUE(map.isDefaultControllerMap());
}

TEST_F(Conductor, EditorKeysPlayAndHostNotesOnlyChooseTheRhythmKey) {
  for (const CZelNoteEvent event : {CZelNoteEvent{60, 90}, {60, -64}}) {
    instance.context.SetData(Value(instance, "ms.ch[0].note"), &event);
    instance.context.FinishChanges();
  }
  Edit(instance, "ms.ch[0].cc[120]", 1);
  side.Play();
  EXPECT_EQ(Number(instance, "kt.gl.rhyKeyId"), 60 - 21);

  for (const int note : {20, 50, 40}) side.conductor.pushMidiEvent(ChannelMessage(0x99, note, 1), 0);
  side.conductor.idle();
  side.Play();
  EXPECT_EQ(Number(instance, "kt.gl.rhyKeyId"), 40 - 21);
  EXPECT_EQ(side.engine.messages,
            (Texts{"0: on 60 90", "0: off 60 64", "0: cc 120 0", "1: on 20 1", "1: on 50 1", "1: on 40 1"}));
}

TEST_F(Conductor, InstancesShareTheSetUpPageButNotTheirSound) {
  Side other(Open());
  Edit(other.instance, "kt.gl.setup", 1);
  Edit(instance, "kt.gl.setup", 1);
  Edit(instance, "kt.gl.patchManager", 0);
  Edit(instance, kMasterLevel, 3);
  EXPECT_EQ(Number(other.instance, "kt.gl.setup"), 0);
  EXPECT_EQ(Number(other.instance, "kt.gl.patchManager"), 1);
  EXPECT_NE(other.EngineValue(kMasterLevel), 3);
}

// A project keeps all twelve characters of the patch's name. One saved while projects kept only the first eight sets
// those and all else that it names, bit for bit, and leaves the other four as they were.
TEST_F(Conductor, AProjectKeepsTheWholePatchName) {
  instance.context.SetString(Value(instance, kPatchName), "Long Name 12");
  instance.context.FinishChanges();
  const std::vector<uint8_t> saved = side.conductor.buildChunk();
  Side fresh(Open());
  fresh.conductor.applyChunk(saved);
  EXPECT_EQ(Value(fresh.instance, kPatchName).GetString(), "Long Name 12");

  // A chunk as a version that kept eight of the characters wrote it: the same pairs, without the other four.
  std::set<int32_t> added;
  for (int c = 8; c < 12; ++c)
    added.insert(Value(instance, fmt::format("fm.pat.com.name[{}]", c)).GetAbsoluteRange().begin);
  const auto earlier = [&](const std::vector<uint8_t>& chunk) {
    std::vector<uint8_t> kept;
    for (auto pair = chunk.begin(); pair != chunk.end(); pair += 8) {
      const int32_t key = pair[0] << 24 | pair[1] << 16 | pair[2] << 8 | pair[3];
      if (!added.contains(key)) kept.insert(kept.end(), pair, pair + 8);
    }
    return kept;
  };
  ASSERT_EQ(saved.size() - earlier(saved).size(), 4 * 8u);
  Side older(Open());
  older.conductor.applyChunk(earlier(saved));
  EXPECT_EQ(Value(older.instance, kPatchName).GetString(), "Long NamCH  ");
  EXPECT_EQ(earlier(older.conductor.buildChunk()), earlier(saved));
}

// The chunks that the demo, the benchmark and the tests play bring their sound's names.
TEST_F(Conductor, AFactoryChunkBringsItsNames) {
  const struct {
    const char *sound, *path, *name;
  } cases[] = {{"Grand Piano", kPatchName, "Grand Piano "},
               {"Studio Kit", "fm.rhy.com.rhyName", "Studio Kit  "},
               {"Studio Kit", "fm.rhy.t[8].toneName", "Scratch Push"}};
  for (const auto& [sound, path, name] : cases) {
    side.conductor.applyChunk(ReadBytes(GeneratedFolder() + "/patches/" + sound + ".chunk"));
    EXPECT_EQ(Value(instance, path).GetString(), name) << sound;
  }
}

// A patch, undo and a bank announce each name both as its text and as its characters, and the order may be either.
// The characters matter only to the state, which a project keeps, so each one that changed is written once; every other
// parameter that the patch holds is written once, whether or not the state had its number already.
TEST_F(Conductor, ALoadWritesEachChangedCharacterOfANameOnce) {
  std::vector<CZelRange> names{Value(instance, kPatchName).GetAbsoluteRange(),
                               Value(instance, "fm.rhy.com.rhyName").GetAbsoluteRange()};
  for (int key = 0; key < 88; ++key)
    names.push_back(Value(instance, fmt::format("fm.rhy.t[{}].toneName", key)).GetAbsoluteRange());
  const auto within = [](const std::vector<CZelRange>& ranges, int32_t address) {
    return std::ranges::any_of(ranges, [&](CZelRange range) { return range.Contains(address); });
  };
  const CAutomationMap& map = side.conductor.automationMap();
  const auto expectWrites = [&](const std::string& how, const std::vector<CZelRange>& covered,
                                const std::function<void()>& announce) {
    side.Play();
    std::vector<int32_t> before(map.recordCount());
    for (int record = 0; record < map.recordCount(); ++record) before[record] = side.conductor.currentNumber(record);
    side.engine.writes.clear();
    announce();
    side.Play();
    int changedCharacters = 0;
    for (int record = 0; record < map.recordCount(); ++record) {
      const int32_t address = map[record].address, number = map[record].buffer->GetNumber();
      if (!within(covered, address)) continue;
      EXPECT_EQ(side.conductor.currentNumber(record), number) << how << ", at " << std::hex << address;
      if (!within(names, address)) {
        EXPECT_EQ(side.engine.writes[address], 1) << how << ", at " << std::hex << address;
        continue;
      }
      // The engine ignores a character, so that leaving one out changes no sound.
      EXPECT_EQ(FindAutomationIndex(address), std::nullopt) << std::hex << address;
      changedCharacters += before[record] != number;
      EXPECT_EQ(side.engine.writes[address], before[record] != number) << how << ", at " << std::hex << address;
    }
    EXPECT_GT(changedCharacters, 0) << how;
  };

  const PatchRecord initial = CollectPatchRecord(instance);
  side.conductor.applyChunk(ReadBytes(GeneratedFolder() + "/patches/Studio Kit.chunk"));
  const PatchRecord kit = CollectPatchRecord(instance);
  ApplyPatchData(initial, instance);
  std::vector<CZelRange> patch;
  for (const CZelStruct* buffer : CollectPatchBuffers(instance)) patch.push_back(buffer->GetAbsoluteRange());
  expectWrites("a patch", patch, [&] { ApplyPatchData(kit, instance); });

  // The characters, then their text.
  CZelValue& text = Value(instance, kPatchName);
  std::vector<CZelValue*> announced;
  for (int c = 11; c >= 0; --c) announced.push_back(&Value(instance, fmt::format("fm.pat.com.name[{}]", c)));
  announced.push_back(&text);
  expectWrites("the characters first", {text.GetAbsoluteRange()}, [&] {
    text.SetString("Chars First");
    for (CZelValue* value : announced) side.conductor.onBufferChanged(*value, true);
  });
}

// The conductor under the editor's controls.
class Editing : public Conductor {
 protected:
  void SetUp() override { ASSERT_TRUE(ui.Attach(instance)); }
  void TearDown() override { ui.Detach(); }

  GT::CPoint ControlOf(const char* path) const {
    for (CZelView* view : ui.Views()) {
      if (view->IsOpen() && dynamic_cast<CZelControl*>(view) && view->GetValueRefCount() == 1 &&
          view->GetValueRefBuffer().GetPath() == path) {
        return view->GetRect().Center();
      }
    }
    throw std::runtime_error(std::string("No control shows ") + path);
  }
};

// A host may answer the automation of a drag with values of its own: one answers every step, another sends a value
// once, at the release. At each step and after it, what the engine plays is what the host reads and what a project
// saved then restores; and the control, held still while dragged, shows it once let go.
TEST_F(Editing, AHostsAnswerToADragIsPlayedReadAndSaved) {
  constexpr float kAnswer = 0.1f;  // 13 of the master level's 0 to 127.
  Side restored(Open());
  const auto expectOneState = [&](const std::string& moment) {
    const int32_t played = side.EngineValue(kMasterLevel);
    EXPECT_EQ(side.conductor.getParameter(0), played / 127.0f) << moment;
    restored.conductor.applyChunk(side.conductor.buildChunk());
    EXPECT_EQ(restored.EngineValue(kMasterLevel), played) << moment;
  };
  const GT::CPoint knob = ControlOf(kMasterLevel);
  for (const bool everyStep : {true, false}) {
    const std::string host = everyStep ? "answering every step" : "sending at the release";
    bool released = false;
    side.answerAutomation = [&](int index) {
      if (everyStep || released) side.conductor.setParameter(index, kAnswer);
    };
    ui.Press(knob);
    for (int step = 1; step <= 4; ++step) {
      ui.Move(knob + GT::CPoint{0, 10 * step});
      expectOneState(host + ", step " + std::to_string(step));
    }
    ASSERT_NE(Number(instance, kMasterLevel), 13) << host;
    released = true;
    ui.Release(knob + GT::CPoint{0, 40});
    expectOneState(host + ", released");
    side.conductor.idle();
    EXPECT_EQ(Number(instance, kMasterLevel), 13) << host;
  }
}

// A name typed at a pencil, the patch's, the rhythm set's or a key's, comes back whole from a project, into a fresh
// instance and into the one that saved it.
TEST_F(Editing, NamesTypedAtThePencilsAreSavedWhole) {
  const struct {
    int rhythm;
    const char *control, *path, *typed;
  } names[] = {{0, "soundName", kPatchName, "Warm Strings"},
               {1, "soundName", "fm.rhy.com.rhyName", "Dusty Kit 12"},
               {1, "keyName", "fm.rhy.t[7].toneName", "Rim Shot 808"}};
  ui.Set("kt.gl.rhyKeyId", 7);
  ui.Set("kt.gl.rhyState", 0);
  for (const auto& [rhythm, control, path, typed] : names) {
    ui.Set("fm.stp.soundMode", rhythm);
    ui.Window().Paint();
    ui.desktop.typedTexts = {typed};
    ui.Click(ui.Get<CZelDisplayControl>(control).GetButtonRect().Center());
    ASSERT_EQ(Value(instance, path).GetString(), typed);
  }
  const std::vector<uint8_t> saved = side.conductor.buildChunk();
  Side fresh(Open());
  fresh.conductor.applyChunk(saved);
  side.conductor.applyChunk(saved);
  for (const auto& [rhythm, control, path, typed] : names) {
    EXPECT_EQ(Value(fresh.instance, path).GetString(), typed) << "in a fresh instance";
    EXPECT_EQ(Value(instance, path).GetString(), typed) << "in the same instance";
  }
}

// The editor lowers a zoom that the screen has no room for, and a project saves the zoom that it shows, whether lowered
// or turned in the zoom mode.
TEST_F(Editing, TheZoomShownIsTheZoomSaved) {
  constexpr char kZoom[] = "kt.gl.mainZoom";
  ui.desktop.screenSize = {1200, 800};
  ui.Set(kZoom, 100);
  ui.Window().Paint();
  ASSERT_LT(Number(instance, kZoom), 100);
  Side restored(Open());
  restored.conductor.applyChunk(side.conductor.buildChunk());
  EXPECT_EQ(Number(restored.instance, kZoom), Number(instance, kZoom)) << "lowered";

  ui.Root().EnterZoomMode();
  ui.Wheel({100, 100}, -3);
  ASSERT_NE(Number(instance, kZoom), Number(restored.instance, kZoom));
  restored.conductor.applyChunk(side.conductor.buildChunk());
  EXPECT_EQ(Number(restored.instance, kZoom), Number(instance, kZoom)) << "turned";
}

// The editor's right click on a parameter's control, over the conductor's controller map.
class ControllerMenu : public Editing {
 protected:
  // The entries of the menu that opened, or nothing. A disabled one is in brackets.
  Texts RightClick(GT::CPoint point, int modifiers = 0, const char* choice = nullptr) {
    ui.desktop.lastMenu.clear();
    if (choice) ui.desktop.menuChoices = {choice};
    ui.Click(point, UL::kRightButton | modifiers);
    Texts entries;
    for (const platform::MenuEntry& entry : ui.desktop.lastMenu)
      entries.push_back(entry.enabled ? entry.text : '(' + entry.text + ')');
    return entries;
  }
};

TEST_F(ControllerMenu, LearnsAndForgetsTheControllerOfTheControlUnderThePointer) {
  const GT::CPoint master = ControlOf(kMasterLevel);
  EXPECT_EQ(RightClick(master, 0, "Learn MIDI CC"), (Texts{"Learn MIDI CC", "(Forget MIDI CC)"}));
  side.Controller(7, 100);
  side.Controller(7, 64);
  EXPECT_EQ(Number(instance, kMasterLevel), 64);

  EXPECT_EQ(RightClick(master, UL::kShift), Texts{});
  // The sound mode is not a controller's to change.
  EXPECT_EQ(RightClick(ControlOf("fm.stp.soundMode")), Texts{});
  EXPECT_EQ(RightClick(master, 0, "Forget MIDI CC #7"), (Texts{"Learn MIDI CC", "Forget MIDI CC #7"}));
  side.Controller(7, 20);
  EXPECT_EQ(Number(instance, kMasterLevel), 64);
  EXPECT_EQ(RightClick(master), (Texts{"Learn MIDI CC", "(Forget MIDI CC)"}));
  EXPECT_TRUE(side.conductor.controllerMap().isDefaultControllerMap());
}

}  // namespace
}  // namespace qvl::test
