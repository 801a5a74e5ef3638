/*
 * Follows MIDI data from a fake port into values and back out again, and checks how ports are
 * chosen, shared, remembered and released. In the fixture, buttons pick the ports by menu, and a
 * CZelMidiConnection then holds them open. Arriving bytes go through Poll to the input, which
 * updates the structs and hands accepted messages on to the output, where they land in midi.sent.
 * The last two tests do without the fixture because they need endpoints and definitions of their
 * own.
 */
#include "general/text.h"
#include "support/fake_midi.h"
#include "support/gallery.h"
#include "support/ui_rig.h"
#include "uiframework/controls/setup_button.h"
#include "uiframework/framework.h"
#include "uiframework/functors.h"
#include "uiframework/midi/setup.h"
#include "uiframework/views/view_manager.h"

#include <random>

namespace qvl::test {
namespace {

using ML::Bytes;
using Texts = std::vector<std::string>;

// The button is named after its function, so a test can click it by that name.
std::string SetupButton(const std::string& function, const std::string& more) {
  return Control("type=setupButton; bitmapRef=button.png; action=1; name=" + function + "; function=" + function +
                 "; " + more);
}

class MidiPorts : public testing::Test {
 protected:
  void SetUp() override {
    midi.plugged = {"A", "B"};
    const std::string identity = "modelID=00 6B; rootStructRef=g; midiStructRef=keys";
    // Input and output share model, root struct and MIDI struct, and midiOutRef makes the input
    // pass on what it accepts. The output button's arguments supply its label, To.
    ASSERT_TRUE(ui.Load(PanelWith(SetupButton("midiIn", "position=0,0; valueRef=g.v.on") +
                                  SetupButton("midiOut", "position=0,50; arguments=0,To") +
                                  SetupButton("invertWheel", "position=0,100")) +
                            Element("midiIn", "name=in; midiOutRef=out; " + identity) +
                            Element("midiOut", "name=out; " + identity),
                        GalleryFolder()));
  }

  void Choose(const std::string& button, const std::string& port) {
    // The choice is queued first, because the click itself opens the menu and takes it.
    ui.desktop.menuChoices = {port};
    ui.Click(button);
  }
  std::string Label(const std::string& button) { return ui.Get<CZelSetupButtonControl>(button).GetLabel(); }

  // The ports stay open for as long as the returned object lives, so the caller has to keep it.
  std::unique_ptr<CZelMidiConnection> ConnectToA() {
    Choose("midiIn", "A");
    Choose("midiOut", "A");
    return std::make_unique<CZelMidiConnection>(ui.Instance().midi);
  }

  // Declared before ui, so the fake ports are there before the rig and are destroyed after it.
  FakeMidi midi;
  UiRig ui;
};

TEST_F(MidiPorts, TheButtonsChooseAndRememberPortsAndLeaveThemClosed) {
  EXPECT_EQ(Label("midiIn"), "MIDI Input: (none)");
  Choose("midiIn", "B");
  Choose("midiOut", "A");
  EXPECT_EQ(Label("midiIn") + ", " + Label("midiOut"), "MIDI Input: B, To: A");
  EXPECT_EQ(midi.open, Texts{});

  // B is unplugged while still chosen. The menu keeps it as a last entry marked disabled, and the
  // profile stores the bare name, so the mark never becomes part of it.
  midi.plugged = {"A"};
  Choose("midiIn", "B (disabled)");
  EXPECT_EQ(ui.desktop.MenuCommands(), (Texts{"A", "(none)", "B (disabled)"}));
  EXPECT_EQ(GT::GetIniProfile().ReadString("MIDIConnection/MIDIInDevice0", ""), "B");
  Choose("midiIn", "(none)");
  EXPECT_EQ(Label("midiIn"), "MIDI Input: (none)");

  ui.Click("invertWheel");
  // The flag is shared by the whole process, so the test reads it and sets it back to false in one
  // step.
  EXPECT_TRUE(std::exchange(InvertWheelFlag(), false));
  EXPECT_EQ(Label("invertWheel"), "Flip Scroll Direction: ON");

  // The panel is unloaded while the port menu is open. Holding on to the view context keeps it
  // alive until the release has been sent, and no port may be left open.
  ui.desktop.whileWaiting = [this] { ui.Unload(); };
  const std::shared_ptr<CZelViewContext> views = ui.Instance().views;
  ui.Press(ui.Centre("midiOut"));
  ui.Release(ui.Centre("midiOut"));
  EXPECT_EQ(midi.open, Texts{});
}

TEST_F(MidiPorts, AnInputTakesAndPassesOnOnlyWhatIsMeantForIt) {
  const auto connection = ConnectToA();
  // The first message sets address 70 00 00 00 to 5. Its checksum brings the seven-bit sum of
  // address and data to zero: 0x70 + 5 + 0x0B = 0x80. The next four each break one thing, and
  // those with data 6 would show up in the level if they were taken. Of the identity messages, the
  // request (6, 1) is not passed on but the reply (6, 2) is.
  const struct {
    Bytes message;
    bool accepted;
  } cases[] = {
      {{0xF0, 0x41, 0x10, 0, 0x6B, 0x12, 0x70, 0, 0, 0, 5, 0x0B, 0xF7}, true},
      {{0xF0, 0x41, 0x10, 0, 0x6B, 0x12, 0x70, 0, 0, 0, 6, 0x0B, 0xF7}, false},  // checksum
      {{0xF0, 0x41, 0x7F, 0, 0x6B, 0x12, 0x70, 0, 0, 0, 6, 0x0A, 0xF7}, false},  // device
      {{0xF0, 0x41, 0x10, 0x6B, 0x12, 0x70, 0, 0, 0, 6, 0x0A, 0xF7}, false},     // model
      {{0xF0, 0x41, 0x10, 0, 0x6B, 0x11, 0x70, 0, 0, 0, 6, 0x0A, 0xF7}, false},  // a request
      {{0xF0, 0x7E, 0x10, 6, 1, 0xF7}, false},
      {{0xF0, 0x7E, 0x10, 6, 2, 0xF7}, true},
      {{0xF0, 0x7E, 0xF7}, true},
      {{0xF0, 0x43, 0x10, 0xF7}, false},
      {{0xB0, 7, 99}, true},
      {{0xF8, 0, 0}, false},
      {{}, false},
  };
  for (const auto& [message, accepted] : cases) {
    midi.sent.clear();
    midi.arriving = {message};
    connection->GetSet().inputs[0].GetDevice()->Poll();
    // Accepted means passed on once and unchanged.
    EXPECT_EQ(midi.sent.size() == 1 && midi.sent[0].bytes == message, accepted) << testing::PrintToString(message);
  }
  // The level still holds the 5 of the accepted message, so none of the rejected 6s got through.
  EXPECT_EQ(ui.Number("g.v.level"), 5);
  EXPECT_EQ(ui.Number("keys.ch[0].cc[7]"), 99);

  // Feeds damaged variants of the messages straight to the input: cut or filled up to 0 to 15
  // bytes, with one byte replaced. There is no expectation, as getting through without a crash is
  // the point. The fixed seed makes the run repeatable.
  std::mt19937 random(1);
  for (int i = 0; i < 3000; ++i) {
    Bytes message = cases[random() % std::size(cases)].message;
    message.resize(random() % 16, 0xF7);
    if (!message.empty()) message[random() % message.size()] = static_cast<uint8_t>(random());
    connection->GetSet().inputs[0].OnBytes(message);
  }
}

TEST_F(MidiPorts, InstancesShareAPortUntilTheLastLetsGo) {
  auto first = ConnectToA();
  CZelModuleInstance* other = CZelFramework::Instance().CreateInstance();
  const CZelMidiConnection second(other->midi);
  EXPECT_TRUE(second.IsUsable());

  // The first connection lets go, yet the other instance must still be able to send through the
  // same port.
  first.reset();
  midi.sent.clear();
  other->context.FindValue("g.v.level")->Transmit();
  ASSERT_EQ(midi.sent.size(), 1u);
  // The level's 0x40 after the address 0x70 gives 0xB0, which needs 0x50 to reach a multiple of
  // 0x80.
  EXPECT_EQ(midi.sent[0].bytes, (Bytes{0xF0, 0x41, 0x10, 0, 0x6B, 0x12, 0x70, 0, 0, 0, 0x40, 0x50, 0xF7}));

  // One poll handles at most 16 messages, so a flood of 40 cannot hold up the caller.
  midi.arriving.assign(40, {0x90, 60, 1});
  EXPECT_EQ(second.GetSet().inputs[0].GetDevice()->Poll(), 16);
  // Destroying the instance closes its ports, even though the second connection object is still in
  // scope.
  CZelFramework::Instance().DestroyInstance(other);
  EXPECT_EQ(midi.open, Texts{});
}

// The unit's answer to a request comes back through the input on its own, so "SendRq1" only asks.
TEST_F(MidiPorts, TheScriptFunctionsSendWhatTheirPathsName) {
  CZelFunctorRegistry::Instance().RegisterBuiltins();
  const auto connection = ConnectToA();
  const struct {
    const char* function;
    Bytes first;
  } cases[] = {
      {"SendRq1", {0xF0, 0x41, 0x10, 0, 0x6B, 0x11, 0x70, 0, 0, 0, 0, 0, 0, 1, 0x0F, 0xF7}},
      {"SendDt1", {0xF0, 0x41, 0x10, 0, 0x6B, 0x12, 0x70, 0, 0, 0, 0x40, 0x50, 0xF7}},
  };
  for (const auto& [function, first] : cases) {
    midi.sent.clear();
    // The path nowhere leads to no value and is skipped: three names give two messages, and the
    // call still returns 1.
    EXPECT_EQ(CZelFunctorRegistry::Instance().Call(function, "g.v.level, nowhere,g.v.pan", CZelFunctorRegistry::kAtOnce,
                                                   ui.Instance()),
              "1");
    ASSERT_EQ(midi.sent.size(), 2u) << function;
    EXPECT_EQ(midi.sent[0].bytes, first) << function;
    EXPECT_EQ(midi.sent[1].bytes[9], 2) << function;  // the pan's address
  }
  midi.sent.clear();
  // A struct is requested as a whole, with one message that carries its size, 0x1E, in place of
  // the 1 for a single value.
  CZelFunctorRegistry::Instance().Call("SendRq1", "g", CZelFunctorRegistry::kAtOnce, ui.Instance());
  ASSERT_EQ(midi.sent.size(), 1u);
  EXPECT_EQ(midi.sent[0].bytes,
            Bytes({0xF0, 0x41, 0x10, 0, 0x6B, 0x11, 0x70, 0, 0, 0, 0, 0, 0, 0x1E, 0x72, 0xF7}));  // 30 bytes
}

// A setup of its own stands for a new process. Only the first endpoint of each kind connects by itself, and only at the
// first load: a later registration of the module must not take back the user's "(none)".
TEST(MidiSetup, ConnectsThePreferredPortOncePerProcess) {
  FakeMidi midi;
  // The preferred name is UNIT CTRL; the plugged port must be recognised despite the 2- in front
  // of it.
  midi.plugged = {"A", "2- UNIT CTRL"};
  UiRig ui;
  const std::string identity = "modelID=00 6B; midiStructRef=keys; rootStructRef=g";
  ASSERT_TRUE(ui.Load(PanelWith("") + Element("midiIn", "name=in; " + identity) +
                          Element("midiIn", "name=in2; " + identity) + Element("midiOut", "name=out; " + identity) +
                          Element("midiOut", "name=out2; modelID=00 6B"),
                      GalleryFolder()));
  CZelMidiSet& set = *ui.Instance().midi;
  CZelMidiSetup setup;
  // Returns the names of both inputs, then those of both outputs.
  const auto load = [&] {
    setup.SetPreferredPortName("UNIT CTRL");
    setup.LoadConnections(set);
    Texts names;
    for (const CZelMidiIn& input : set.inputs) names.push_back(CZelMidiSetup::GetConnectedName(input));
    for (const CZelMidiOut& output : set.outputs) names.push_back(CZelMidiSetup::GetConnectedName(output));
    return names;
  };
  const auto stored = [] {
    Texts values;
    // The fallback unwritten tells a key that was never stored apart from a stored (none).
    for (const std::string key : {"In0", "InDevice0", "In1", "InDevice1", "OutDevice0", "Out1", "OutDevice1"})
      values.push_back(GT::GetIniProfile().ReadString("MIDIConnection/MIDI" + key, "unwritten"));
    return values;
  };

  EXPECT_EQ(load(), (Texts{"2- UNIT CTRL (disabled)", "(none)", "2- UNIT CTRL (disabled)", "(none)"}));
  EXPECT_EQ(stored(), (Texts{"in", "2- UNIT CTRL", "in2", "(none)", "2- UNIT CTRL", "out2", "(none)"}));
  // The user picks no port. This is saved before everything is disconnected, so the choice itself
  // reaches the profile.
  setup.Connect(set.inputs[0], CZelMidiSetup::kNoPort);
  CZelMidiSetup::SaveConnections(set);
  setup.DisconnectAll(set);

  // The preferred name is offered again, but the input keeps its stored (none), while the output
  // comes back from its stored port.
  EXPECT_EQ(load(), (Texts{"(none)", "(none)", "2- UNIT CTRL (disabled)", "(none)"}));
  EXPECT_EQ(stored()[1], "(none)");
  setup.DisconnectAll(set);
}

TEST(MidiDefinitions, MistakesAreNamed) {
  // The first three cases break an attribute, the next two refer to a struct of the wrong kind,
  // and the last lets two outputs claim the same root struct.
  const std::pair<std::string, const char*> cases[] = {
      {Element("midiIn", "name=a; deviceID=10 11"), "MIDI a deviceID size must be 1.\n"},
      {Element("midiOut", "name=a; addressSize=5"), "MIDI a addressSize must be 1 through 4.\n"},
      {Element("midiOut", "name=a; midiOutRef=b"), "Midi a unknown tags. : midiOutRef, \n"},
      {Element("midiIn", "rootStructRef=g.v"), "Unable to convert root struct name g.v to struct.\n"},
      {Element("midiIn", "midiStructRef=g"), "Unable to convert MIDI struct name g to struct.\n"},
      {Element("midiOut", "rootStruct=g") + Element("midiOut", "rootStruct=g"),
       "Unable to associate root struct g to plural MIDI outputs.\n"},
  };
  UiRig ui;
  for (const auto& [definitions, message] : cases) {
    EXPECT_FALSE(ui.Load(GalleryResources() + definitions, GalleryFolder()));
    // The reason has to come first and the general failure last. The log is not cleared here, so
    // this relies on each load starting a new one.
    EXPECT_TRUE(ui.log.starts_with(message)) << ui.log.c_str();
    EXPECT_TRUE(ui.log.ends_with("Unable to create MIDI manager.\n"));
  }
}

}  // namespace
}  // namespace qvl::test
