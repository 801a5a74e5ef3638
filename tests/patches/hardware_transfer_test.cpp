/*
 * Tests patch transfers to and from a hardware unit over MIDI, with a simulated unit at the other
 * end. The fixture hooks itself to the fake port, so what the editor sends goes to Answer, which
 * stores a block under its address or queues a reply. A test sets how the unit behaves, calls an
 * editor command, then checks the messages sent, the boxes shown and the patches held. The unit's
 * memory lasts through a test, so a later command can fetch what an earlier one sent.
 */
#include <map>

#include "bank_rig.h"
#include "general/plugin_strings.h"
#include "support/fake_midi.h"

namespace qvl::test {
namespace {

using ML::Bytes;

// The byte before F7 is the checksum over address and data: in hexadecimal, 70 + 40 + 01 is B1,
// which is 31 modulo 80, and 80 - 31 gives 4F.
const Bytes kGoodbye = {0xF0, 0x41, 0x10, 0x00, 0x6B, 0x12, 0x70, 0x40, 0x01, 0x00, 0x00, 0x4F, 0xF7};

// A unit on the port that the user chose, which keeps what it is sent and gives it back when asked. The port is stored,
// since only the first load in a process connects the preferred one by itself.
class HardwareTransfer : public BankRig {
 protected:
  HardwareTransfer() {
    midi.plugged = {"Other", std::string("2- ") + PluginStrings::kPreferredMidiPortName};
    for (const std::string word : {"In", "Out"})
      GT::GetIniProfile().WriteString("MIDIConnection/MIDI" + word + "Device0", midi.plugged[1]);
    midi.onSent = [this](const Bytes& bytes) { Answer(bytes); };
  }

  // A failed ASSERT leaves only this function, so a message with a bad checksum is reported and
  // gets no reply.
  void Answer(const Bytes& bytes) {
    if (answersLeft == 0) return;
    ML::CMorvelMessage message;
    if (bytes[1] == 0x7E) return Reply({0xF0, 0x7E, 0x10, 6, 2, 0x41, family, 1, 0, 0, 0, 0, 0, 0, 0xF7});
    ASSERT_TRUE(message.Parse(bytes, 4));
    ASSERT_EQ(message.checksum, message.CalcChecksum());

    if (message.HasCommand(ML::kRq1Command)) {
      message.data = memory[message.address];
    } else if (message.address[0] == 0x70 && message.address[1] == 0) {
      message.address[0] = 0x71;
      message.data.resize(message.address[2] == 1 ? firmwareSize : 1);
    } else {
      // Kept without a reply. The goodbye lands here too, since its second address byte is 40, so
      // memory also holds an entry that belongs to no patch.
      memory[message.address] = message.data;
      return;
    }
    message.command = {ML::kDt1Command};
    // Has to come after the changes to address and data, which the checksum covers.
    message.UpdateChecksum();
    Reply(message.GetBytes());
  }

  void Reply(Bytes bytes) {
    --answersLeft;
    midi.arriving.push_back(std::move(bytes));
  }

  // The answer is queued first because the question is asked while the call runs. With none
  // queued, the question counts as cancelled.
  void Confirmed(const std::string& verb) {
    ui.desktop.boxAnswers = {platform::BoxAnswer::kOk};
    Call(instance, "ManagePatchA", verb);
  }

  Texts TakeMessages() {
    Texts texts;
    for (const auto& box : std::exchange(ui.desktop.boxes, {})) texts.push_back(box.text);
    return texts;
  }
  static std::string Text(TextCode code) { return GT::GetTextCodeTable().GetText(code); }

  FakeMidi midi;
  std::map<Bytes, Bytes> memory;
  uint8_t family = 0x6B;
  size_t firmwareSize = 48;
  // Goes down by one with each reply, and at 0 the unit is silent. Starting from -1 it moves away
  // from 0, so the unit keeps answering.
  int answersLeft = -1;
  // Opened before the constructor's body plugs in the ports. The fake port is declared above it,
  // so it already exists by then.
  CZelModuleInstance& instance = Open();
};

TEST_F(HardwareTransfer, APatchGoesOutPacedAndComesBackEqual) {
  Edit(instance, kLevel, 77);
  Edit(instance, "fm.pat.t[3].LEVEL", 12);
  const PatchRecord edited = CollectPatchRecord(instance);
  Call(instance, "ManagePatchA", "sendTemp");

  ASSERT_EQ(midi.sent.size(), 1 + 9 + 1u);
  EXPECT_EQ(midi.sent[0].bytes, (Bytes{0xF0, 0x7E, 0x7F, 6, 1, 0xF7}));
  EXPECT_EQ(memory[(Bytes{0x1F, 0, 0x26, 0})].size(), 154u);
  // The common block takes 29 ms on the wire.
  EXPECT_EQ(midi.sent[2].time - midi.sent[1].time, 10 + 29u);
  EXPECT_EQ(midi.sent.back().bytes, kGoodbye);
  EXPECT_EQ(midi.open, Texts{});

  // Other values, so that the record can only match again through what the unit gives back.
  Edit(instance, kLevel, 1);
  Edit(instance, "fm.pat.t[3].LEVEL", 2);
  Call(instance, "ManagePatchA", "getTemp");
  EXPECT_EQ(CollectPatchRecord(instance), edited);
  EXPECT_EQ(TakeMessages(), Texts{});
}

TEST_F(HardwareTransfer, ABankGoesOutAndComesBackEqualAndTheEditStays) {
  const CPatchBankVersion bank = MakeBank("Sent");
  manager.AddBank(bank);
  Edit(instance, kLevel, 77);
  Confirmed("sendUser");
  const Bytes& last = memory[{0x30, 0x7F, 0, 0}];
  EXPECT_EQ(std::string(last.begin(), last.begin() + 7), "Sent127");

  // The map is sorted by address, so no two blocks overlap if each starts at or after the end of
  // the one before.
  int32_t end = 0;
  for (const auto& [address, data] : memory) {
    ASSERT_GE(UnpackAddress(address), end);
    end = UnpackAddress(address) + static_cast<int32_t>(data.size());
  }

  manager.AddBank(MakeBank("Old"));
  Confirmed("getUser");
  for (int patch = 0; patch < kPatchesPerBank; ++patch) ASSERT_EQ(*manager.GetPatchRecord(patch), *bank.patches[patch]);
  EXPECT_EQ(Number(instance, kLevel), 77);
  EXPECT_EQ(TakeMessages(), (Texts{Text(kCodeSendPatchesMessage), Text(kCodeGetPatchesMessage)}));

  // A unit that falls silent in the third patch leaves the first two, as one step of the history.
  manager.Undo(kMainList);
  // The integer division drops the goodbye's entry. At nine blocks a patch this gives 9 * 5 / 2 =
  // 22 replies: one for the identity request, 18 for two patches and three for part of the third.
  answersLeft = static_cast<int>(memory.size()) / kPatchesPerBank * 5 / 2;
  Confirmed("getUser");
  EXPECT_EQ(TakeMessages(), (Texts{Text(kCodeGetPatchesMessage), Text(kCodeConnectTargetError)}));
  EXPECT_EQ(NameOf(manager.GetPatchRecord(1)) + NameOf(manager.GetPatchRecord(2)), "Sent1Old2");
  manager.Undo(kMainList);
  EXPECT_EQ(NameOf(manager.GetPatchRecord(0)), "Old0");
}

TEST_F(HardwareTransfer, NothingIsSentToTheWrongUnitOrAfterCancel) {
  const auto expectRefusal = [this](TextCode message, size_t messagesSent) {
    midi.sent.clear();
    Call(instance, "ManagePatchA", "sendUser");
    EXPECT_EQ(TakeMessages(), Texts{Text(message)});
    EXPECT_EQ(midi.sent.size(), messagesSent);
    EXPECT_EQ(midi.open, Texts{});
  };
  // No answer is queued, so this is the cancelled question. The settings below add up: the unit of
  // the wrong family later falls silent as well.
  expectRefusal(kCodeSendPatchesMessage, 2);
  family = 0x6A;
  expectRefusal(kCodeConnectTargetError, 2);
  answersLeft = 0;
  expectRefusal(kCodeConnectTargetError, 2);
  EXPECT_EQ(midi.sent[1].time - midi.sent[0].time, 3000u);
  midi.plugged.clear();
  expectRefusal(kCodeConnectTargetError, 0);
}

TEST_F(HardwareTransfer, TheHostMayCloseTheInstanceBeneathTheQuestion) {
  ui.desktop.whileWaiting = [this] { Close(instance); };
  Confirmed("getUser");
  // The identity request alone. Despite the OK, nothing follows once the instance is gone, not
  // even the goodbye.
  EXPECT_EQ(midi.sent.size(), 1u);
  EXPECT_EQ(midi.open, Texts{});
}

TEST_F(HardwareTransfer, ASessionEndsAfterItsHandshake) {
  const struct {
    const char *function, *arguments;
    size_t firmwareSize;
    TextCode message;
    size_t messagesSent;
  } cases[] = {
      {"FaroXen", "", 48, kCodeFaroxenDeviceUnavailableError, 3},
      {"FaroXen", "", 47, kCodeFaroxenConnectTargetError, 5},
      {"ManagePatch", "getUser", 49, kCodeFaroxenConnectTargetError, 3},
  };
  for (const auto& test : cases) {
    midi.sent.clear();
    firmwareSize = test.firmwareSize;
    Call(instance, test.function, test.arguments);
    EXPECT_EQ(TakeMessages(), Texts{Text(test.message)});
    EXPECT_EQ(midi.sent.size(), test.messagesSent);
    EXPECT_EQ(midi.sent.back().bytes, kGoodbye);
  }
}

}  // namespace
}  // namespace qvl::test
