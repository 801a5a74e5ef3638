// What reaches the engine. Each input gets a new one, with a chord held.
#include <random>

#include "engine/voice/voice_rig.h"
#include "fuzz/instrument.h"
#include "fuzz/target.h"
#include "tables/automation_table.h"
#include "wavechip/wave_info.h"

namespace qvl::test {
namespace {

using namespace std::string_literals;

class HeldChord : public EngineRig {
 public:
  explicit HeldChord(chip::Bytes expansion = ExpansionWaveImage()) : EngineRig({InternalWaveImage(), expansion}) {
    Settle();
    Strike();
  }

  // No note-off is sent, so a further call strikes keys that may still be down.
  void Strike() {
    for (const int key : {36, 67}) engine->NoteOn(key, 100);
  }

  // Long renderings would starve the fuzzer, so an input has only so many blocks.
  void Listen(int blocks) {
    // With 390 of the 400 blocks spent, a request for 60 renders 10. After that every request
    // renders none, though messages are still fed to the engine.
    blocks = std::min(blocks, blocksLeft_);
    blocksLeft_ -= blocks;
    std::vector<float> left(blocks * kEngineBlockSamples), right(left.size());
    float* const outputs[] = {left.data(), right.data()};
    engine->Render(outputs, static_cast<int>(left.size()));
    EXPECT_TRUE(AllFinite(left) && AllFinite(right));
  }

  // Fails when the engine has stopped taking messages.
  void Finish() {
    Settle();
    Strike();
    // A fresh budget, so that the final check renders sound even when the input has spent its own.
    blocksLeft_ = 16;
    Listen(blocksLeft_);
  }

 private:
  int blocksLeft_ = 400;
};

// Bytes as they come down a cable.
class MidiTarget : public FuzzTarget {
  static constexpr uint8_t kPause = 0xF9;  // An undefined status.

  void Run(FuzzInput input) override {
    HeldChord rig;
    // Bytes are fed one at a time, so the engine has to keep its place in a message from call to
    // call. Fifty pauses of 8 blocks use up the whole budget.
    for (const uint8_t byte : input.Bytes()) byte == kPause ? rig.Listen(8) : rig.Feed({byte});
    rig.Finish();
  }

  std::vector<std::string> Seeds() override {
    // The s suffix keeps the zero bytes inside the literal, where a plain C string would end at
    // the first.
    const std::string playing =
        "\x90\x3C\x64\xF9\xB0\x40\x7F\x41\x7F\x65\x00\x64\x00\x06\x18\xE0\x7F\x7F\xF9\xF8\xD0\x7F\xA0\x3C\x40"
        "\xB0\x7E\x01\x00\x57\x20\x40\xC0\x05\x90\x40\x7F\x99\x26\x7F\xF9\x80\x3C\x40\xB0\x79\x00"s;
    std::vector<std::string> seeds{playing, "\xF0\x7E\x7F\x09\x01\xF7\xF9"s + playing,
                                   "\xF0\x7F\x7F\x04\x01\x00\x40\xF7\xF0\x7E\x7F\x06\x01\xF7"s + playing};
    for (uint8_t mode = 1; mode <= 4; ++mode) {
      const MidiBytes message = EngineRig::Dt1({1, 0, 0, 0}, {mode});
      seeds.push_back(std::string(message.begin(), message.end()) + "\xF9" + playing);
    }
    return seeds;
  }
};

// The maker's messages with a right checksum, which chance would seldom give. Each is its kind, an address, a length
// and the data.
class ExclusiveTarget : public FuzzTarget {
  // The count comes last so that a remainder turns any byte into a kind: 5 % 3 = 2 is kHbWrite.
  // The seeds write these values as bare bytes, so a new order here would change what they mean.
  enum Kind { kWrite, kRequest, kHbWrite, kKindCount };

  void Run(FuzzInput input) override {
    HeldChord rig;
    while (!input.Empty()) {
      const int kind = input.Byte() % kKindCount;
      // The address and the data are read in statements of their own because C++ does not fix the
      // order in which the arguments of one call are evaluated.
      const MidiBytes address = Take(input, kind == kHbWrite ? 3 : 4);
      const MidiBytes data = Take(input, input.DataByte());
      const auto message = kind == kWrite ? EngineRig::Dt1 : kind == kRequest ? EngineRig::Rq1 : EngineRig::HbDt1;
      rig.Feed(message(address, data));
      rig.Strike();
      rig.Listen(4);
    }
    rig.Finish();
  }

  std::vector<std::string> Seeds() override {
    std::vector<std::string> seeds{"\2\x40\x00\x7F\1\0\2\x40\x11\x15\1\1\2\x41\x01\x24\2\x7F\x7F"s};
    for (const AddressArea& area : AddressAreas()) {
      for (const AddressRegion& region : area.regions) {
        std::string address;
        // Splits the address into four groups of seven bits, the highest first, since MIDI data
        // bytes have no eighth bit. An address of 300 becomes 0, 0, 2, 44, as 2 * 128 + 44 = 300.
        for (const int shift : {21, 14, 7, 0})
          address += static_cast<char>((area.address + region.offset) >> shift & 0x7F);
        // For each region, a write of sixteen ones and then a request at the same address with
        // four bytes of data. The suffix on the first literal matters, because a plain "\0" would
        // add nothing.
        seeds.push_back("\0"s + address + "\x10" + std::string(16, '\1') + "\1" + address + "\4\0\0\1\0"s);
      }
    }
    return seeds;
  }

  static MidiBytes Take(FuzzInput& input, int count) {
    MidiBytes bytes(count);
    for (uint8_t& byte : bytes) byte = input.DataByte();
    return bytes;
  }
};

// Values within the editor's ranges, in any combination. A step is an action and three bytes.
class ParameterTarget : public FuzzTarget {
  // The count comes last for the remainder in Run. kListen has no case of its own there and is
  // what reaches the default.
  enum Action : uint8_t { kSetOne, kScramble, kSetEffectType, kNote, kController, kTempo, kListen, kActionCount };

  void Run(FuzzInput input) override {
    HeldChord rig;
    while (!input.Empty()) {
      const int action = input.Byte() % kActionCount;
      const int a = input.Byte(), b = input.Byte(), c = input.Byte();
      // One byte picks both the family, by its remainder, and part of the index, by its quotient.
      // If a is the family count plus 3 and b is 10, kSetOne takes family 3 and offset 256 + 10 =
      // 266, wrapped to the size of the family.
      const AutomationRange family = AutomationRangeOf(static_cast<AutomationFamily>(a % kAutomationFamilyCount));
      switch (action) {
        case kSetOne:
          Set(rig, family.first + (a / kAutomationFamilyCount * 256 + b) % family.Count(), c / 255.0f);
          break;
        case kScramble: Scramble(rig, family, b, c); break;
        case kSetEffectType: Set(rig, family.first, c / 255.0f); break;  // The type leads an effect's block.
        case kNote: rig.engine->NoteOn(b % 128, c % 128); break;
        case kController: rig.engine->ControlChange(b % 128, c % 128); break;
        case kTempo:
          // The 1 keeps the tempo above zero, so it runs from 1 to 65026. The bend below runs from
          // -8192 to 8128, within the 14 bits of a MIDI pitch bend.
          rig.engine->SetTempo(1 + b * c);
          rig.engine->PitchBend((a - 128) * 64);
          for (int tick = 0; tick < 6; ++tick) rig.engine->ClockTick();
          break;
        default: rig.Listen(c);
      }
    }
    rig.Finish();
  }

  // Every multi-effect with scrambled parameters, beside one other scrambled family.
  std::vector<std::string> Seeds() override {
    using enum AutomationFamily;
    constexpr int kTypeCount = 78;
    const auto step = [](Action action, auto a, int b, int c) {
      return std::string{static_cast<char>(action), static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
    };
    std::vector<std::string> seeds;
    for (int type = 1; type <= kTypeCount; ++type) {
      // The third byte spreads the types over the normalised range that Set expects: type 1 gives
      // 3, or 3 / 255 = 0.012, and type 78 gives 255, or 1. The type is also used as the first
      // scramble's family and seed, so the family beside the effect changes from seed to seed.
      seeds.push_back(step(kSetEffectType, kEMPF, 0, type * 255 / kTypeCount) + step(kScramble, type, type, 64) +
                      step(kListen, 0, 0, 100) + step(kScramble, kEMEFX, type, 255) + step(kTempo, 0, 30, 40) +
                      step(kNote, 0, 60, 127) + step(kListen, 0, 0, 60));
    }
    return seeds;
  }

  // Half of the values go to an end of their range.
  void Scramble(HeldChord& rig, AutomationRange family, int seed, int share) const {
    // Seeded from the input, so that the same input repeats the same values and a failure can be
    // replayed.
    std::mt19937 random(seed);
    for (int index = family.first; index <= family.last; ++index) {
      // Draws from -0.5 to 1.5, and the clamp below sends about a quarter to each end: 200 gives
      // -0.3 and so 0, 1200 gives 0.7, and 1800 gives 1.3 and so 1. The value is drawn even when
      // it is not used, so the share changes which parameters are set but not what they would get.
      const float value = static_cast<float>(random() % 2001) / 1000 - 0.5f;
      // A share of 64 sets about a quarter of the family. A share of 255 sets all of it, as the
      // remainder is at most 254.
      if (static_cast<int>(random() % 255) < share) Set(rig, index, std::clamp(value, 0.0f, 1.0f));
    }
  }

  // Turns a normalised value into the parameter's own units with its automation record, clamps it
  // there and writes it by address. The index is not checked, so callers have to take it from a
  // family's range.
  void Set(HeldChord& rig, int index, float value) const {
    const CAutomationMap::Record& record = instrument_.conductor.automationMap()[index];
    rig.engine->SetParameterByAddress(record.address, record.clamp(record.denormalise(value)));
  }

  // Belongs to the target and not to a run, so the automation map is built once while each input
  // gets a new engine.
  FuzzedInstrument instrument_;
};

// The input is the whole expansion image. Its waves are played, and its patches and rhythm sets selected.
class ExpansionTarget : public FuzzTarget {
  void Run(FuzzInput input) override {
    using namespace chip;
    HeldChord rig(input.Bytes());
    rig.Write("EMPT_WAV_GTYPE", 1);
    // The id comes from the input's own header, so the tone still names this image after the
    // fuzzer has changed the id.
    rig.Write("EMPT_WAV_GID", static_cast<int>(ReadBigEndian(input.Bytes(), image_header::kId, 2)));
    for (const int wave : {1, 2, 5}) {
      rig.Write("EMPT_WAV_NUML", wave);
      rig.Strike();
      rig.Listen(8);
    }
    for (const uint8_t bank : {kRhythmBank, kPatchBank}) {
      // Two bank select controllers, the second without a status byte of its own, and then program
      // 0. Finish strikes the chord on the new selection with a budget of its own.
      rig.Send({0xB0, 0, bank, 32, 0, 0xC0, 0});
      rig.Finish();
    }
  }

  // The real header and the start of each table, with made-up tables of patches and rhythm sets.
  std::vector<std::string> Seeds() override {
    using namespace chip;
    using namespace image_header;
    constexpr uint32_t kHeadSize = 256, kTableSize = 1024;
    const Bytes real = ExpansionWaveImage();
    const TableKind kinds[] = {TableKind::kSamples, TableKind::kMultisamples, TableKind::kPatches,
                               TableKind::kRhythmSets};
    std::vector<uint8_t> image(real.begin(), real.begin() + kHeadSize);
    // Replaces the real count, since the image built here has just these four tables.
    WriteBigEndian(image, kEntryCount, 2, std::size(kinds));
    size_t entry = kDirectory;
    for (const TableKind kind : kinds) {
      std::vector<uint8_t> table(kTableSize);
      // A real table is copied only if the real directory has the same kind at the same place.
      // Otherwise the table is made up from five numbers, with zeros after them.
      if (TableKind{ReadBigEndian(real, entry, 4)} == kind) {
        std::copy_n(&real[ReadBigEndian(real, entry + 4, 4)], kTableSize, table.begin());
      } else {
        const uint32_t bank = kind == TableKind::kPatches ? kPatchBank : kRhythmBank;
        size_t field = 0;
        // For patches the fourth number is 93 * 128 = 11904, for rhythm sets 92 * 128 = 11776.
        for (const uint32_t number : {1u, 20u, 900u, bank * 128, 100u}) WriteBigEndian(table, 4 * field++, 4, number);
      }
      WriteBigEndian(image, entry, 4, static_cast<uint32_t>(kind));
      // The offset has to be taken before the table is appended, while the size of the image is
      // still where the table will start. The four start at 256, 1280, 2304 and 3328.
      WriteBigEndian(image, entry + 4, 4, static_cast<uint32_t>(image.size()));
      image.insert(image.end(), table.begin(), table.end());
      entry += kEntrySize;
    }
    return {{image.begin(), image.end()}};
  }

  static constexpr uint8_t kRhythmBank = 92, kPatchBank = 93;
};

// The same images, only read. Without an engine to start, this tries far more of them.
class DirectoryTarget : public ExpansionTarget {
  void Run(FuzzInput input) override {
    const chip::CPrmWaveInfo info(input.Bytes(), 2);
    const auto expectInside = [image = input.Bytes()](chip::Bytes part) {
      // An empty part is accepted as nothing found. It has to be tested first, since front and
      // back need at least one element.
      EXPECT_TRUE(part.empty() || (&part.front() >= &image.front() && &part.back() <= &image.back()));
    };
    // The counts are read from the input, and each number is tried on every table, so a table is
    // also asked for records by the counts of the others.
    for (const int number : {0, 1, 2, info.MultisampleCount(), info.Patches().count, info.RhythmSets().count}) {
      if (const auto multisample = info.ReadMultisample(number)) {
        for (const int key : {0, 60, 127}) info.ReadSampleRecord(multisample->SampleNumberForKey(key));
      }
      expectInside(info.Patches().Record(number));
      expectInside(info.RhythmSets().Record(number));
      expectInside(info.ReadRhythmArea(number));
    }
  }
};

}  // namespace

// The values are factories, so listing the targets builds none of them. ParameterTarget's
// instrument is made only when that target is.
FuzzTargets EngineTargets() {
  return {{"midi", MakeTarget<MidiTarget>},
          {"sysex", MakeTarget<ExclusiveTarget>},
          {"parameters", MakeTarget<ParameterTarget>},
          {"expansion", MakeTarget<ExpansionTarget>},
          {"directory", MakeTarget<DirectoryTarget>}};
}

}  // namespace qvl::test
