// What is read from a project or from a file.
#include <fstream>

#include "fuzz/instrument.h"
#include "fuzz/target.h"
#include "patches/bank_file.h"
#include "patches/bank_text.h"
#include "patches/patch_id.h"
#include "support/gallery.h"
#include "uiframework/views/view_manager.h"

namespace qvl::test {
namespace {

using namespace std::string_literals;

class ChunkTarget : public FuzzTarget {
  void Run(FuzzInput input) override {
    CVst2Conductor& conductor = instrument_.conductor;
    conductor.applyChunk(input.Bytes());
    EXPECT_EQ(conductor.buildChunk().size(), first_.size());
    instrument_.PlayNote();
  }

  // Pieces of a real chunk, the controllers at its end first.
  std::vector<std::string> Seeds() override {
    constexpr size_t kPiece = 512;
    std::vector<std::string> seeds{{first_.end() - kPiece, first_.end()}};
    for (size_t at = 0; at + kPiece < first_.size(); at += at < 16 * kPiece ? kPiece : 8 * kPiece) {
      seeds.emplace_back(&first_[at], &first_[at + kPiece]);
    }
    return seeds;
  }

  FuzzedInstrument instrument_;
  const std::vector<uint8_t> first_ = instrument_.conductor.buildChunk();
};

void PlayFirstPatch(const CPatchBankVersion& bank, FuzzedInstrument& instrument) {
  FormatPatchLine(bank, 0);
  ApplyPatchData(*bank.patches[0], instrument.instance);
  instrument.instance.context.ClearChanges();
  instrument.PlayNote();
}

// A bank file is too long to be an input. The input is a number of bytes to cut off, then runs of bytes to write over
// the header and the first patch.
class BankTarget : public FuzzTarget {
  void Run(FuzzInput input) override {
    std::string file = good_.substr(0, good_.size() - input.Byte());
    while (!input.Empty()) {
      size_t at = input.Word() % (good_.size() / kPatchesPerBank);
      for (int count = input.Byte(); count > 0 && !input.Empty(); --count) file[at++] = static_cast<char>(input.Byte());
    }
    if (const auto bank = DecodeBank(file, "")) PlayFirstPatch(*bank, instrument_);
  }

  std::vector<std::string> Seeds() override {
    return {"\0\0\x24\1\1\1\0\x80"s + std::string(128, '\xFF'), "\0\2\0\x80"s + std::string(128, '\x7F'), "\1"};
  }

  FuzzedInstrument instrument_;
  const std::string good_ = EncodeBank({});
};

// The input is a place in a patch's line, and text to put there. Reading all 128 patches takes so long that the lines
// after the first are left empty, and the import ends there.
class TextBankTarget : public FuzzTarget {
 public:
  TextBankTarget() { EXPECT_TRUE(WriteBankTsv({}, path_, instrument_.instance) && GT::ReadTextLines(path_, good_)); }

 private:
  void Run(FuzzInput input) override {
    const size_t at = input.Word() % good_[1].size();
    std::vector<std::string> lines(good_.size());
    lines[1] = std::string(good_[1]).insert(at, input.Text());
    ASSERT_TRUE(GT::WriteTextLines(path_, lines));
    EXPECT_FALSE(ReadBankTsv(path_, instrument_.instance));
  }

  std::vector<std::string> Seeds() override {
    return {"\0\0-2147483648\t99999999999\t0x7F\t\xC3\xA4\t"s, "\0\x60\xEF\xBB\xBF\t-1\t\t64S\r\n"s};
  }

  FuzzedInstrument instrument_;
  const std::string path_ = ScratchFolder() + "/bank.txt";
  std::vector<std::string> good_;
};

// Definitions that are accepted must also make an editor that can be painted and used.
class DefinitionTarget : public FuzzTarget {
  void Run(FuzzInput input) override {
    if (!ui_.Load(input.Text(), GalleryFolder())) return;
    if (!CZelViewManager::FindRootPanel(*ui_.Instance().views, kMainPanelName) || !ui_.Root().GetWindow()) return;
    ui_.Window().Paint();
    for (const CZelView* view : ui_.Views()) ui_.Wheel(view->GetRect().Center(), 1);
    ui_.Wait(50);
  }

  std::vector<std::string> Seeds() override { return {PanelWith(GalleryControls())}; }

  UiRig ui_;
};

class MessageTableTarget : public FuzzTarget {
  void Run(FuzzInput input) override {
    const std::string path = ScratchFolder() + "/messages.dat";
    std::ofstream(path, std::ios::binary) << input.Text();
    GT::CTextCodeTable table;
    EXPECT_TRUE(table.Load(path, names_));
    for (const auto& name : names_) table.GetTextByName(name.first);
  }

  std::vector<std::string> Seeds() override {
    return {GT::ReadWholeFile(SourceFolder() + "/data/texts/TextCodeTable.dat").value(),
            "\xFF\xFE"
            "C\0\n\0\0\xD8"s};
  }

  const GT::CTextCodeTable::Names names_ = TextCodeNames();
};

}  // namespace

FuzzTargets FileTargets() {
  return {{"chunk", MakeTarget<ChunkTarget>},
          {"bank", MakeTarget<BankTarget>},
          {"text", MakeTarget<TextBankTarget>},
          {"definitions", MakeTarget<DefinitionTarget>},
          {"messages", MakeTarget<MessageTableTarget>}};
}

}  // namespace qvl::test
