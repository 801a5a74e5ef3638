// The guitar amplifier: the words that its program and its type have in common, in the order of the signal.
#pragma once

#include "effects/mfx/drive/speaker.h"

namespace qvl::fx::drive::amplifier {

// These glide.
inline constexpr SideCoefs kPan = {141, 143};
inline constexpr int kLevel = 145;
inline constexpr int kVolumeDrive = 147;
inline constexpr int kVolumeScale = 149;
inline constexpr int kClipGain = 151;
inline constexpr int kSwitchPoint = 153;
inline constexpr int kCleanBlend = 155;
inline constexpr int kBrightDrive = 157;
inline constexpr int kMaster = 159;
inline constexpr int kFade = 161;

inline constexpr SectionCoefs kFirstInput = {167, 168, 169};
inline constexpr SectionCoefs kSecondInput = SectionAt(170);
// It has no b2, so InputStage computes this filter by hand, with two past outputs but only one
// past input.
inline constexpr BiquadCoefs kThirdInput = {174, 173, kNoCoef, 176, 175};
inline constexpr SectionCoefs kGainFilter = SectionAt(177);

// The mixers (...To...) let a model put its tone stack before the drive, or behind it.
inline constexpr int kInputToTone = 181;
// Brings in the drive's output of the previous sample, as the tone stack runs before the drive.
inline constexpr int kDrivenToTone = 180;

inline constexpr SectionCoefs kBassFilter = SectionAt(182);
inline constexpr SectionCoefs kMiddleFilter = SectionAt(185);
inline constexpr SectionCoefs kScoopFilter = SectionAt(188);
// Sets how deep the dip in the middle is when the middle control is up.
inline constexpr int kFlatWeight = 191;
inline constexpr int kBassWeight = 194;
inline constexpr SectionCoefs kBodyFilter = SectionAt(198);
inline constexpr SectionCoefs kTrebleFilter = {201, 202, 203};
inline constexpr int kBodyWeight = 204;
inline constexpr int kTrebleWeight = 205;

// A tone control fades between two signals.
struct Knob {
  // The weights of the signals at the two ends of the control. Setting one without the other
  // changes the loudness as well as the blend.
  int up, down;
};
inline constexpr Knob kMiddle = {193, 192};
// Keeps some middle in the signal that the bass control fades to.
inline constexpr int kMiddleInBass = 195;
inline constexpr Knob kBass = {197, 196};
inline constexpr Knob kTreble = {207, 206};

// Counts four times, where the other two mixers into the presence count twice, so a quarter is
// unity here and a half there.
inline constexpr int kToneToPresence = 209;
inline constexpr int kInputToPresence = 208;
inline constexpr int kDrivenToPresence = 210;
inline constexpr SectionCoefs kPresenceFilter = SectionAt(211);
// Counts 16 times: 1/16 adds the filtered band once.
inline constexpr int kPresence = 215;

// The mixers into the drive count 16 times, so 1/16 is already unity.
inline constexpr int kPresenceToDrive = 217;
inline constexpr int kInputToDrive = 216;
inline constexpr int kToneToDrive = 218;
inline constexpr SectionCoefs kBrightFilter = SectionAt(219);
inline constexpr int kBright = 226;
inline constexpr int kSoftGain = 232;
inline constexpr int kHardGain = 234;
inline constexpr int kPreviousHardGain = 233;
// Multiplies the gliding switch point, again 16 times, to give the level at which the hard clip
// snaps.
inline constexpr int kSwitchScale = 243;
inline constexpr int kSoftWeight = 269;
inline constexpr int kPreviousSoftWeight = 268;
inline constexpr int kHardWeight = 270;

// The mixers into the power filters count twice, so a half is unity.
inline constexpr int kDrivenToPower = 289;
inline constexpr int kPresenceToPower = 290;
inline constexpr int kToneToPower = 288;
inline constexpr SectionCoefs kFirstPower = SectionAt(291);
inline constexpr SectionCoefs kSecondPower = SectionAt(294);
inline constexpr BiquadCoefs kPowerBiquad = BiquadAt(297);
inline constexpr int kPowerWeight = 312;
inline constexpr int kAmplifierOn = 317;
inline constexpr int kAmplifierOff = 318;

inline constexpr SpeakerCoefs kSpeaker = SpeakerAt(323, kMfxRegion, kReflectionLineWord, kReflectionTapWord);
// Weighs the speaker's sound against the direct one, which skips the speaker. Both are heard only
// through kSpeakerOn.
inline constexpr int kMicrophoneLevel = 368;
inline constexpr int kDirectLevel = 369;
inline constexpr int kSpeakerOff = 370;
inline constexpr int kSpeakerOn = 371;

}  // namespace qvl::fx::drive::amplifier
