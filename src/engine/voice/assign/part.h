// A part turns the notes of its channel into voices. The slot lasts as long as the engine; the assigner in it changes
// with the kind of sound. Domain lock.
#pragma once

#include <boost/range/adaptor/filtered.hpp>
#include <boost/range/adaptor/transformed.hpp>

#include "engine/voice/assign/voice_context.h"
#include "engine/voice/servers/part_servers.h"

namespace qvl::voice {

// Ports 1 to 6 each have a group of channels and of part slots. Only port 1 is fed from outside.
inline constexpr int kPortGroupCount = 6;
inline constexpr int kTestPortGroup = 5;  // Its multi parts receive in every sound mode.

// Voices are counted, and reserved, by owner. The parts of a performance own theirs in every group.
inline constexpr int kPatchModeOwner = 17;  // And 18.
inline constexpr int kSharedOwner = 28;     // The multi parts, the metronome and the sample part.
inline constexpr int kOwnerCount = kSharedOwner + 1;

// What a slot's assigner plays. The numbers are those that the kind table records.
enum class AssignerKind : uint8_t {
  kNone = 0,
  kPatch = 1,
  kRhythmSet = 2,
  kToneMode = 3,
  kHbTone = 5,
  kHbDrumSet = 6,
  kSample = 7,
  kMultisample = 8,
  kSoloSynth = 9,
};

// The assigner for a part's sound. Kinds of sound without one leave the part silent.
AssignerKind AssignerKindOf(SoundGroup group);

// As it stands, the assigner of a part without a sound.
class CASGNPart {
 public:
  CASGNPart(VoiceContext& context, PartSlot& slot) : context_(context), slot_(slot) {}
  virtual ~CASGNPart() = default;

  // The channel has recorded the note. Voices get their key-off from the channel, after NoteOff.
  virtual void NoteOn(ChannelNoteState& /*channel*/, int /*key*/) {}
  virtual void NoteOff(ChannelNoteState& /*channel*/) {}

  // The sound, the part or the system has been edited; the system's key shift has changed.
  virtual void ReloadPartVoices() {}
  // The same, where the part sounds no voice: it only reads its settings again at its next note.
  virtual void ForgetSettings() {}
  // Only the key's own sound has been edited. Where each key has a sound of its own, the other keys' voices would
  // read again what they already play, so only this key's are reloaded.
  virtual void ReloadKeyVoices(int /*key*/) { ReloadPartVoices(); }
  virtual void RefreshVoicesPitch() {}

  // The sound has been replaced. Its notes are cut unless they are to be kept.
  void ReleasePartVoices(bool keep);

 protected:
  auto Voices() const {
    const auto active = context_.pool.active();
    return boost::make_iterator_range(active.begin(), active.end()) |
           boost::adaptors::filtered([this](CASGNVoice* voice) { return &voice->part() == &slot_; });
  }

  // Those that are not orphans. This assigner made them all, so it knows their class.
  template <typename Voice>
  auto OwnVoices() const {
    return Voices() | boost::adaptors::filtered([](CASGNVoice* voice) { return !voice->IsOrphan(); }) |
           boost::adaptors::transformed([](CASGNVoice* voice) { return static_cast<Voice*>(voice); });
  }

  void CutPartVoices();
  // Cuts the held notes of a key, and tells whether there were any.
  bool ReleaseSourceKeyVoices(int key);
  void ReleaseSameKey(int key, bool single, int muteGroup);

  template <typename Voice, typename... Args>
  Voice* AllocateVoice(const ChannelNoteState& channel, Structure structure, Args&&... args) {
    return context_.pool.AllocateVoice<Voice>({context_, slot_, channel, structure}, std::forward<Args>(args)...);
  }
  void StartNewVoices(const ChannelNoteState& channel) {
    context_.pool.StartNewVoices(context_.kernel.worker, channel.deferCommit);
  }

  VoiceContext& context_;
  PartSlot& slot_;
};

struct PartSlot {
  static constexpr size_t kAssignerBytes = 4096;

  PartSlot(VoiceContext& context, const CPrmPartInfo& partInfo, int voiceOwner);

  // Makes the assigner anew. The notes of the old one become orphans.
  void SetAssignerKind(VoiceContext& context, AssignerKind newKind);

  // Patches and rhythm sets are shared while the system names other units.
  static bool IsUnitShared(const VoiceContext& context) { return context.servers.system.unitCount > 0; }
  bool IsBuiltAs(const VoiceContext& context, AssignerKind other) const {
    return kind == other && unitShared == IsUnitShared(context);
  }

  const CPrmPartInfo& info;
  const int owner;
  std::optional<int> channel;
  int reserve = 0;          // Of voices that other parts cannot steal.
  bool soundFaded = false;  // A voice of its last note has come to silence by its own envelope or wave.
  bool soundTaken = false;  // Another note has taken a voice of its last note that still sounded.
  PartNoteState notes;
  PartServers servers;
  AssignerKind kind = AssignerKind::kNone;
  bool unitShared = false;  // The patch or rhythm set is shared with other units.
  InPlace<CASGNPart, kAssignerBytes> assigner;
};

}  // namespace qvl::voice
