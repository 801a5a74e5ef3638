/*
 * Turns the panel values of an amplifier and speaker simulation into words of the running program.
 * Setup() loads the speaker's line address, selects the program, then wires the amplifier, the
 * speaker, pan and level. Choosing an amplifier copies a whole AmplifierModel into the program
 * while its output is closed. Volume, presence and bright then look up that same model, since
 * their words depend on it as well as on their own value. The class stores no model: model() reads
 * the type parameter at each call, so handlers work from the current choice.
 */
#include "effects/mfx/drive/amplifier.h"
#include "effects/mfx/drive/amplifier_models.h"
#include "effects/mfx/drive/family.h"
#include "tables/effect_param_numbers.h"

namespace qvl::fx::drive {
namespace {

using namespace amplifier;

// In bytes.
constexpr ControlCurve kKnobUp = {{0, 32, 64, 96, 127}};
// Ends at 1 where the middle's curve ends at 0, so the falling side of the bass stays slightly
// open even with the knob full up.
constexpr ControlCurve kBassDown = {{127, 96, 64, 32, 1}};
constexpr ControlCurve kMiddleDown = {{127, 96, 64, 32, 0}};
constexpr ControlCurve kTrebleUp = {{0, 25, 50, 88, 127}};
// The drive rests at 8 for the first quarter and reaches only 13 at half travel, while
// kVolumeScales already climbs from 20 to 126. The lower half of the knob therefore works mainly
// through the scale, and the upper half through the drive, from 13 to 127.
constexpr ControlCurve kVolumeDrives = {{8, 8, 13, 41, 127}};
constexpr ControlCurve kVolumeScales = {{20, 49, 126, 126, 127}};
// Falls from 0 to -128, which is -1 in 128ths, within the first quarter of the travel and then
// stays there. kSwitchPoints drops from 127 to 4 over the same stretch.
constexpr ControlCurve kClipGains = {{0, -128, -128, -128, -128}};
constexpr ControlCurve kSwitchPoints = {{127, 4, 4, 4, 4}};

// In words.
constexpr ControlCurve kPresences = {{0, 1594, 4428, 9468, 18432}};
// Rises slowly at first: half travel gives 5828, about 0.18 of the end value.
constexpr ControlCurve kMasters = {{0, 964, 5828, 13818, 32766}};

// The order must match the columns of kGains. The first three are single gains, the fourth is the
// switch scale, and the last three belong to the gain filter.
constexpr CoefList<7> kGainWords = Joined(kSoftGain, kHardGain, kPreviousHardGain, kSwitchScale, kGainFilter);
constexpr Table<3, Words<7>> kGains = {{{
    {-8189, -8189, -8189, 4099, 8194, -8190, 32512},
    {-32765, -32765, -32765, 1027, 8194, -8190, 32512},
    {-32765, -32765, -32765, 1027, 32514, -32510, 31744},
}}};

class CMfxGAMPSIMPrm final : public WiredPrm {
 public:
  using WiredPrm::WiredPrm;

  void Setup() override {
    dsp().LoadAddressWords({{kSpeaker.lineWord, kSpeaker.line}});
    SelectProgram(MfxProgramId::kGampsim);
    WireAmplifier();
    WireSpeaker();
    ControlPan(EMEFX_GAMPSIM_PAN, kPan);
    ControlLevel(EMEFX_GAMPSIM_LEVEL, kLevel);
  }

 private:
  void WireAmplifier() {
    constexpr int kModel = EMEFX_GAMPSIM_AMP_TYPE;
    Wire(EMEFX_GAMPSIM_AMP_SW, [this](int on) { dsp().WriteCoefSwitchPair(kAmplifierOn, kAmplifierOff, on != 0); });
    Wire(kModel, [this](int) { Unheard([this] { WriteModel(model()); }); });
    // Volume, presence and bright also name kModel because their handlers read model(). The volume
    // needs it twice over, as WriteModel() clears the clean blend that WriteVolume() sets.
    Control(EMEFX_GAMPSIM_AMP_VOLUME, [this](int volume) { WriteVolume(volume); }, {kModel});
    Control(EMEFX_GAMPSIM_AMP_MASTER, [this](int master) { dsp().WriteCoef(kMaster, kMasters.At(master)); });
    Wire(EMEFX_GAMPSIM_AMP_GAIN, [this](int gain) { dsp().WriteCoefs(kGainWords, kGains[gain]); });
    Wire(EMEFX_GAMPSIM_AMP_BASS, [this](int bass) { WriteKnob(kBass, kKnobUp.At(bass), kBassDown.At(bass)); });
    Wire(EMEFX_GAMPSIM_AMP_MIDDLE, [this](int middle) {
      WriteKnob(kMiddle, kKnobUp.At(middle), kMiddleDown.At(middle));
      // The middle knob's rising side has a second word in the bass branch, which must follow it.
      WriteByte(kMiddleInBass, kKnobUp.At(middle));
    });
    // The falling side is the complement, so the two bytes add up to 127 at each position: 0 and
    // 127 at the bottom, 127 and 0 at the top.
    Wire(EMEFX_GAMPSIM_AMP_TREBLE,
         [this](int treble) { WriteKnob(kTreble, kTrebleUp.At(treble), 127 - kTrebleUp.At(treble)); });
    Wire(EMEFX_GAMPSIM_AMP_PRESENCE, [this](int presence) { WritePresence(presence); }, {kModel});
    Wire(EMEFX_GAMPSIM_AMP_BRIGHT, [this](int on) { WriteBright(on != 0); }, {kModel});
  }

  void WireSpeaker() {
    Wire(EMEFX_GAMPSIM_SP_SW, [this](int on) { dsp().WriteCoefSwitchPair(kSpeakerOn, kSpeakerOff, on != 0); });
    Wire(EMEFX_GAMPSIM_SP_TYPE,
         [this](int speaker) { Unheard([&] { dsp().WriteFilterSetByRate16(kSpeaker.List(), speaker); }); });
    Wire(EMEFX_GAMPSIM_MIC_SETTING,
         [this](int position) { dsp().WriteCoef(kSpeaker.position, kMicrophonePositions[position]); });
    WireWords(EMEFX_GAMPSIM_MIC_LEVEL, &CDspBlockAccess::WriteCoefScaled256, {kMicrophoneLevel});
    WireWords(EMEFX_GAMPSIM_DIRECT_LEVEL, &CDspBlockAccess::WriteCoefScaled256, {kDirectLevel});
  }

  const AmplifierModel& model() const { return GetAmplifierModel(Value(EMEFX_GAMPSIM_AMP_TYPE)); }

  // Changes words with the amplifier faded out and the slot muted, until the filters have settled.
  void Unheard(auto write) const {
    dsp().WriteCoefZero(kFade);
    {
      const ScopedMute mute = Mute();
      write();
      timing().WaitDspSettleMs(30);
    }
    // The inner braces release the mute first, so the amplifier comes back only after the slot has
    // been opened again.
    dsp().WriteCoefHalf(kFade);
  }

  // The amplifier's output is closed while its words change.
  void WriteModel(const AmplifierModel& model) const {
    // Must come first, and its return to a half last: in between, the filters and weights belong
    // partly to the old model and partly to the new one.
    dsp().WriteCoefZero(kPowerWeight);
    WriteBytes(ListOf(kFirstInput), model.firstInput);
    WriteBytes(ListOf(kSecondInput), model.secondInput);
    WriteBytes(Joined(kThirdInput.b0, kThirdInput.b1, kThirdInput.a1, kThirdInput.a2), model.thirdInput);
    WriteToneStack(model.toneStack);
    WriteRouting(model.routing);
    WriteBytes(ListOf(kPresenceFilter), model.presenceFilter);
    WriteBytes(ListOf(kBrightFilter), model.brightFilter);
    WriteBytes(Joined(kSoftWeight, kPreviousSoftWeight, kHardWeight),
               {model.softWeight, model.softWeight, model.hardWeight});
    WriteBytes(ListOf(kFirstPower), model.firstPower);
    WriteBytes(ListOf(kSecondPower), model.secondPower);
    dsp().WriteCoefs(ListOf(kPowerBiquad), model.powerBiquad);
    // WriteVolume() writes this word only for models that have a cleanBlend curve. Without the
    // reset, a model that has none would keep the blend of the one before.
    dsp().WriteCoefZero(kCleanBlend);
    dsp().WriteCoefHalf(kPowerWeight);
  }

  void WriteToneStack(const ToneStackModel& stack) const {
    dsp().WriteSection(kBassFilter, stack.bass);
    WriteBytes(ListOf(kMiddleFilter), stack.middle);
    WriteBytes(ListOf(kScoopFilter), stack.scoop);
    WriteBytes(ListOf(kBodyFilter), stack.body);
    WriteBytes(ListOf(kTrebleFilter), stack.treble);
    WriteBytes(Joined(kFlatWeight, kBassWeight, kBodyWeight, kTrebleWeight),
               {stack.flatWeight, stack.bassWeight, stack.bodyWeight, stack.trebleWeight});
  }

  void WriteRouting(const Routing& routing) const {
    WriteByte(kInputToTone, routing.inputToTone);
    WriteByte(kDrivenToTone, routing.drivenToTone);
    WriteByte(kToneToPresence, routing.toneToPresence);
    WriteByte(kPresenceToDrive, routing.presenceToDrive);
    WriteByte(kInputToDrive, routing.inputToDrive);
    WriteByte(kDrivenToPower, routing.drivenToPower);
    WriteByte(kPresenceToPower, routing.presenceToPower);
  }

  void WriteVolume(int volume) const {
    WriteByte(kVolumeDrive, kVolumeDrives.At(volume));
    WriteByte(kVolumeScale, kVolumeScales.At(volume));
    WriteByte(kClipGain, kClipGains.At(volume));
    WriteByte(kSwitchPoint, kSwitchPoints.At(volume));
    if (model().brightDrive) WriteByte(kBrightDrive, model().brightDrive->At(volume));
    if (model().cleanBlend) WriteByte(kCleanBlend, model().cleanBlend->At(volume));
  }

  // An inverted model reads the curve backwards: presence 0 takes the point at 127, which is
  // 18432, and presence 127 takes the point at 0, which is 0.
  void WritePresence(int presence) const {
    dsp().WriteCoef(kPresence, kPresences.At(model().presenceInverted ? 127 - presence : presence));
  }

  // The switch matters only to kSwitched models; kAlways keeps the path open with the switch off,
  // and kNever keeps it closed with the switch on.
  void WriteBright(bool on) const {
    dsp().WriteCoefSwitch(kBright, model().bright == Bright::kAlways || (model().bright == Bright::kSwitched && on));
  }

  void WriteKnob(Knob knob, int up, int down) const { WriteBytes(Joined(knob.up, knob.down), {up, down}); }
  void WriteByte(int coef, int byte) const { dsp().WriteCoefScaled256(coef, byte); }

  // Coefficients and bytes pair up by index, so a caller's Joined() list must be in the order of
  // its bytes.
  template <size_t N>
  void WriteBytes(const CoefList<N>& coefs, const Bytes<N>& bytes) const {
    for (size_t i = 0; i < N; ++i) WriteByte(coefs[i], bytes[i]);
  }
};

}  // namespace

void AddAmplifierType(MfxRegistry& registry) { registry.AddType<CMfxGAMPSIMPrm>(EMEFX_TYPE_GAMPSIM); }

}  // namespace qvl::fx::drive
