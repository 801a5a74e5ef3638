// The reverb's parameter objects, and its tables of types and programs.
#include <boost/container/static_vector.hpp>

#include "effects/system/reverb/tank.h"
#include "effects/system/reverb/twin_loop.h"
#include "effects/system/system_programs.h"
#include "effects/system/system_types.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx {

namespace reverb::twin_loop {
namespace {

// Every tap counts from the first diffuser's write address.
constexpr int kTapSource = kDiffusers[0].line.write;
// Written between the old character and the new one, under the mute, to empty the lines.
constexpr int kDrainCharacter = 8;
constexpr int kDrainMs = 120;

// The words in the order in which the two character writers fill them.
constexpr CoefList<52> kCharacterList = {
    1064, 1065, 1066, 1069,                                                                          // Input
    1070, 1072, 1073, 1075, 1076, 1078, 1079, 1081, 1092, 1094, 1096, 1098, 1110, 1112, 1114, 1116,  // All-passes
    147,  160,  148,  161,  149,  162,  150,  163,                                                   // Diffusers
    151,  164,  152,  165,  166,  167,  153,  168,  154,  169,  170,  171,                           // Left loop
    155,  172,  156,  173,  174,  175,  157,  176,  158,  177,  178,  179,                           // Right loop
};
// The type that uses this list writes the pre-filter from a parameter of its own but has none for
// damping. So words 1064 to 1066 are absent here and four damping words are present, the reverse
// of kCharacterList.
constexpr CoefList<53> kSoundSetCharacterList = {
    1069,                                                                                            // Input
    1070, 1072, 1073, 1075, 1076, 1078, 1079, 1081, 1092, 1094, 1096, 1098, 1110, 1112, 1114, 1116,  // All-passes
    1087, 1086, 1105, 1104,                                                                          // Damping
    147,  160,  148,  161,  149,  162,  150,  163,                                                   // Diffusers
    151,  164,  152,  167,  153,  168,  154,  171,  155,  172,  156,  175,  157,  176,  158,  179,   // Loops
    165,  166,  169,  170,  173,  174,  177,  178,                                                   // Outputs
};

// The eight output taps, and the end of the loop that feeds back.
constexpr CoefList<9> kDelayTaps = {165, 166, 169, 170, 173, 174, 177, 178, 179};

// Characters 6 and 7 are delays: their time moves the taps, and the loop gain is their feedback.
class CRevREV : public EffectPrm {
 public:
  using EffectPrm::EffectPrm;

  // Only the first diffuser's write address is loaded, since the delay taps are all counted from
  // it, and the load sets the block's other address words to 0. The pre-delay stays at step 0, as
  // neither type has a parameter for it.
  void Setup() override {
    dsp().LoadAddressWords({{kTapSource, kReverbRegion + 1}});
    SelectProgram(kReverbId);
    dsp().WriteAddressTimeCurve(kPreDelay.end, kPreDelayStart, 0);
    dsp().WriteCoefHalf(kGateOn);
  }

 protected:
  // Parameter numbers, not values: the two types keep the same controls under different numbers,
  // and Changed and Value look them up.
  struct Params {
    int character, time, feedback;
  };

  // The lines are emptied first, or the new taps would play what the old ones left.
  void ApplyCharacter(Params params) {
    if (!Changed(params.character)) return;
    // Lasts until the function returns, so it covers both writes and the 120 ms wait between them.
    const ScopedMute mute = Mute();
    WriteCharacter(kDrainCharacter);
    timing().WaitDspSettleMs(kDrainMs);
    WriteCharacter(Value(params.character));
  }

  // Has to run after ApplyCharacter, which rewrites the words in kDelayTaps. A new character
  // therefore counts as a change of time and of feedback too, even if both values stand still.
  void ApplyTimeAndFeedback(Params params) {
    const int character = Value(params.character);
    const bool delay = character == 6 || character == 7;
    if (Changed(params.time, params.character)) {
      // With character 6 the time moves the nine words of kDelayTaps and leaves the loop gain to
      // the feedback. With character 3 the same time sets the loop gain instead.
      delay ? dsp().WriteTapAddressSet(kDelayTaps, kTapSource, Value(params.time), character)
            : WriteDecay(Value(params.time));
    }
    // Feedback and decay share one word, so outside characters 6 and 7 a feedback change writes
    // nothing. Its value is picked up once the character becomes a delay.
    if (delay && Changed(params.feedback, params.character)) WriteFeedback(Value(params.feedback));
  }

 private:
  virtual void WriteCharacter(int character) const = 0;
  virtual void WriteDecay(int time) const = 0;
  virtual void WriteFeedback(int feedback) const = 0;
};

class CRevREVPrm final : public CRevREV {
 public:
  explicit CRevREVPrm(const EffectBinding& binding) : CRevREV(binding, EMREV_REV_TYPE) {}

 private:
  void ApplyChanges() override {
    constexpr Params kParams = {EMREV_REV_TYPE, EMREV_REV_TIME, EMREV_REV_FB};
    ApplyCharacter(kParams);
    ApplyTimeAndFeedback(kParams);
    if (Changed(EMREV_REV_HF)) {
      // One value serves both loops. The character list holds none of the damping words, so a new
      // character does not undo this.
      for (const Loop& loop : kLoops) dsp().WriteLowPassCutoff18(loop.damping, Value(EMREV_REV_HF));
    }
  }

  void WriteCharacter(int character) const override { dsp().WriteTypeTableSet(kCharacterList, character, 0); }
  // A time of 100 gives the word 19200.
  void WriteDecay(int time) const override { dsp().WriteCoefScaled192(kLoopGain, time); }
  // A feedback of 100 gives 25600 in the same word as the decay, and 127 gives 32512, which still
  // fits a signed 16-bit word.
  void WriteFeedback(int feedback) const override { dsp().WriteCoefScaled256(kLoopGain, feedback); }
};

// The reverb of the HB sound set.
class CRevHBREVPrm final : public CRevREV {
 public:
  explicit CRevHBREVPrm(const EffectBinding& binding) : CRevREV(binding, EMREV_GM2REV_CHAR) {}

 private:
  void ApplyChanges() override {
    constexpr Params kParams = {EMREV_GM2REV_CHAR, EMREV_GM2REV_TIME, EMREV_GM2REV_FB};
    ApplyCharacter(kParams);
    if (Changed(EMREV_GM2REV_PRE_LPF)) dsp().WriteRateTriple(kPreFilter, Value(EMREV_GM2REV_PRE_LPF));
    if (Changed(EMREV_GM2REV_LEVEL)) {
      // Left and right get the same word: a level of 127 gives 32766.
      for (int coef : kOutputLevel) dsp().WriteCoefScaled258(coef, Value(EMREV_GM2REV_LEVEL));
    }
    ApplyTimeAndFeedback(kParams);
  }

  void WriteCharacter(int character) const override { dsp().WriteReverbTypeSet(kSoundSetCharacterList, character); }
  void WriteDecay(int time) const override { dsp().WriteCoefClamped225(kLoopGain, time); }
  void WriteFeedback(int feedback) const override { dsp().WriteCoefScaled256Capped(kLoopGain, feedback); }
};

}  // namespace
}  // namespace reverb::twin_loop

namespace reverb {
namespace {

// Keeps the order and the number of the stages. The gain writers take spans of a fixed size, so a
// table with a stage too few or too many does not compile.
template <size_t N>
constexpr std::array<AllpassCoefs, N> CoefsOf(const std::array<Stage, N>& stages) {
  std::array<AllpassCoefs, N> coefs{};
  for (size_t i = 0; i < N; ++i) coefs[i] = stages[i].coefs;
  return coefs;
}

// The capacity of the list that Setup builds in place, without the heap. The longest table has 18
// lines.
constexpr size_t kMaxTankLines = 32;

// The hall, room and plate have the same parameters, here under the hall's names.
class TankPrm : public EffectPrm {
 public:
  TankPrm(const EffectBinding& binding, int programId, const TankMap& map, std::span<const TankLine> lines)
      : EffectPrm(binding, EMREV_BRHL_DLY), programId_(programId), map_(map), lines_(lines) {}

  void Setup() override {
    boost::container::static_vector<CDspBlockAccess::AddressWord, kMaxTankLines> starts;
    int index = map_.preDelay.write;
    // The index is advanced first, so the pre-delay's own word is passed over: the hall's first
    // line gives word 147 the address 4801 from the region's start. ForEachTap counts its sources
    // in the same way, and the two must stay in step.
    for (const TankLine& line : lines_) starts.push_back({++index, kReverbRegion + line.start});
    // Has to come before any size is applied, because a tap's address is worked out from its
    // line's write address.
    dsp().LoadAddressWords(std::span(starts.data(), starts.size()));
    SelectProgram(programId_);
    dsp().WriteCoefHalf(map_.gateOn);
  }

 private:
  // Left to the derived classes because the programs differ in their number of stages, and each
  // number has its own writer.
  virtual void WriteDensity(int density) const = 0;
  virtual void WriteDiffusion(int time, int diffusion) const = 0;

  // The time is used twice: alone it sets the loop gains, and with the diffusion it sets the
  // loops' all-passes, so a new time rewrites both. The high cut and the two dampings each write
  // the same values for both sides.
  void ApplyChanges() override {
    if (Changed(EMREV_BRHL_DLY)) dsp().WriteAddressTimeCurve(map_.preDelay.end, kReverbRegion, Value(EMREV_BRHL_DLY));
    if (Changed(EMREV_BRHL_TM)) dsp().WriteDecayCoefSet(map_.decay, Value(EMREV_BRHL_TM));
    if (Changed(EMREV_BRHL_SIZE)) {
      // Rewrites all the taps, 48 in the hall and the room and 46 in the plate.
      ForEachTap(map_, lines_, [&](ScaledAddress tap) { dsp().WriteScaledAddress(tap, Value(EMREV_BRHL_SIZE)); });
    }
    if (Changed(EMREV_BRHL_DNSTY)) WriteDensity(Value(EMREV_BRHL_DNSTY));
    if (Changed(EMREV_BRHL_TM, EMREV_BRHL_DFSN)) WriteDiffusion(Value(EMREV_BRHL_TM), Value(EMREV_BRHL_DFSN));
    for (int side = 0; side < 2; ++side) {
      if (Changed(EMREV_BRHL_HICUT)) {
        dsp().WriteDampingPair(map_.highCut[side].gain, map_.highCut[side].pole, Value(EMREV_BRHL_HICUT));
      }
      if (Changed(EMREV_BRHL_LFDMPF, EMREV_BRHL_LFDMPG)) {
        dsp().WriteShelfEqB(map_.lowDamping[side], Value(EMREV_BRHL_LFDMPF), Value(EMREV_BRHL_LFDMPG));
      }
      if (Changed(EMREV_BRHL_HFDMPF, EMREV_BRHL_HFDMPG)) {
        dsp().WriteShelfEqA(map_.highDamping[side], Value(EMREV_BRHL_HFDMPF), Value(EMREV_BRHL_HFDMPG));
      }
    }
  }

  const int programId_;
  // Held by reference, like the view of the lines below, so both must outlive this object. The
  // derived classes pass constants with static storage.
  const TankMap& map_;
  const std::span<const TankLine> lines_;
};

// The hall and the room.
class CRevBRHLPrm final : public TankPrm {
 public:
  CRevBRHLPrm(const EffectBinding& binding, int programId, std::span<const TankLine> lines)
      : TankPrm(binding, programId, hall::kMap, lines) {}

 private:
  void WriteDensity(int density) const override { dsp().WriteDiffuserGains4(CoefsOf(hall::kDiffusers), density); }

  // The first all-pass of each loop takes the lower limit.
  void WriteDiffusion(int time, int diffusion) const override {
    constexpr auto kAll = CoefsOf(hall::kLoopAllpasses);
    // The last two places are the ones with the lower limit, so stages 0 and 3 move there: the
    // gains at 1084, 1088, 1117 and 1121 go first, then those at 1080 and 1100.
    dsp().WriteLoopAllpassGains6(std::array{kAll[1], kAll[2], kAll[4], kAll[5], kAll[0], kAll[3]}, time, diffusion);
  }
};

class CRevPLATEPrm final : public TankPrm {
 public:
  explicit CRevPLATEPrm(const EffectBinding& binding) : TankPrm(binding, kPlateId, plate::kMap, plate::kLines) {}

 private:
  void WriteDensity(int density) const override { dsp().WriteDiffuserGains6(CoefsOf(plate::kDiffusers), density); }

  // The stages go over in the table's own order, the first loop's two and then the second loop's
  // three.
  void WriteDiffusion(int time, int diffusion) const override {
    dsp().WriteLoopAllpassGains5(CoefsOf(plate::kLoopAllpasses), time, diffusion);
  }
};

}  // namespace
}  // namespace reverb

// Hands back a factory and builds nothing itself. Two ids lead to the twin loop, while
// kReverbOffId has no case of its own and falls, like an unknown id, to the silent program.
ProgramFactory FindReverbProgram(int id) {
  switch (id) {
    case kReverbId:
    case kReverbAltId: return reverb::MakeTwinLoop;
    case kRoomId: return reverb::MakeRoom;
    case kHallId: return reverb::MakeHall;
    case kPlateId: return reverb::MakePlate;
    case kReverbRamClearId: return MakeProgram<RamClearProgram>;
    default: return MakeProgram<SilentProgram>;
  }
}

// The type picks the parameter object, and the program follows from the id that this object
// selects in its set-up. The room and the hall share a class and differ only in program id and
// line table.
std::unique_ptr<EffectPrm> CreateReverbPrm(const EffectBinding& binding, int type) {
  using namespace reverb;
  switch (type) {
    case EMREV_TYPE_REV: return BuildPrm<twin_loop::CRevREVPrm>(binding);
    case EMREV_TYPE_BRRM: return BuildPrm<CRevBRHLPrm>(binding, kRoomId, hall::kRoomLines);
    case EMREV_TYPE_BRHL: return BuildPrm<CRevBRHLPrm>(binding, kHallId, hall::kHallLines);
    case EMREV_TYPE_PLATE: return BuildPrm<CRevPLATEPrm>(binding);
    case EMREV_TYPE_GM2REV: return BuildPrm<twin_loop::CRevHBREVPrm>(binding);
    default: return BuildPrm<FixedProgramPrm>(binding, kReverbOffId);
  }
}

}  // namespace qvl::fx
