// Hands the chip's 128 voices out in aligned blocks, steals when none is free, and takes them back. Domain lock.
#pragma once

#include <boost/container/static_vector.hpp>
#include <span>

#include "engine/kernel/engine_worker.h"
#include "engine/voice/assign/voice.h"
#include "engine/voice/common/in_place.h"

namespace qvl::voice {

class VoicePool {
 public:
  explicit VoicePool(ToneGenDriver& driver);

  // Makes a Voice from the claim, with its `first` filled in, and the arguments. It may destroy any active voice to do
  // so, and gives null when every one is protected. StartNewVoices must follow.
  template <typename Voice, typename... Args>
  Voice* AllocateVoice(VoiceClaim claim, Args&&... args) {
    const std::optional<int> first = FindBlock(claim.part, claim.structure.VoiceCount());
    if (!first) return nullptr;
    claim.first = *first;
    TakeBlock(*first, claim.structure.VoiceCount());
    Voice& voice = storage_[*first].Emplace<Voice>(claim, std::forward<Args>(args)...);
    Claim(voice);
    return &voice;
  }

  bool AnyClaimed() const { return !claimed_.empty(); }

  // Lets the engine render until the stolen voices have faded, then starts all that were claimed in the same block.
  void StartNewVoices(CEngineWorker& worker, bool deferCommit);
  // At once, and committed at once, over whatever the stolen voices still play.
  void StartNewVoicesNoWait();

  // The newest first.
  std::span<CASGNVoice* const> active() const { return {active_.data(), active_.size()}; }
  int FreeCount() const { return static_cast<int>(free_[0].size() + free_[1].size()); }
  uint64_t NextAge() { return ++age_; }

  // The driver's reports. The voices that have fallen silent are freed later, by the sound task.
  void NoteVoiceEnd(int voice, VoiceEnd end);
  void ProcessVoiceEndNotices();

 private:
  static constexpr int kHalf = kVoiceCount / 2;
  static constexpr size_t kVoiceBytes = 4096;
  using Voices = boost::container::static_vector<CASGNVoice*, kVoiceCount>;
  using FreeList = boost::container::static_vector<int, kHalf>;

  std::optional<int> FindBlock(const PartSlot& part, int count) const;
  void TakeBlock(int first, int count);
  void Claim(CASGNVoice& voice);
  void FreeVoiceBlock(CASGNVoice& voice, bool useNext);
  void StartClaimed(bool commit);

  ToneGenDriver& driver_;
  std::array<InPlace<CASGNVoice, kVoiceBytes>, kVoiceCount> storage_;  // By first chip voice.
  std::array<CASGNVoice*, kVoiceCount> holders_{};
  std::array<FreeList, 2> free_;
  int preferredHalf_ = 0;
  Voices active_, claimed_;
  chip::KeyMask fallenSilent_;
  uint64_t age_ = 0;
};

}  // namespace qvl::voice
