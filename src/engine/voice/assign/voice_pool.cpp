/*
 * Keeps each chip voice either in a free list or with a holder, and carries a note from its claim
 * to its release. FindBlock picks a block, TakeBlock empties it, and Claim records the new voice,
 * which becomes active only when StartClaimed starts the whole batch. Silence that the driver
 * reports is only noted, and a later pass frees those blocks.
 */
#include "engine/voice/assign/voice_pool.h"

#include <algorithm>

#include "engine/voice/assign/part.h"

namespace qvl::voice {
namespace {

constexpr uint64_t kProtected = UINT64_MAX;

template <typename List, typename Value>
void Remove(List& list, Value value) {
  // The value must be in the list, because erasing at the end iterator is undefined.
  list.erase(std::ranges::find(list, value));
}

}  // namespace

VoicePool::VoicePool(ToneGenDriver& driver) : driver_(driver) {
  for (int voice = 0; voice < kVoiceCount; ++voice) free_[voice / kHalf].push_back(voice);
}

void VoicePool::StartNewVoices(CEngineWorker& worker, bool deferCommit) {
  if (claimed_.empty()) return;
  while (driver_.AnyStopping() && worker.Yield()) {
  }
  StartClaimed(!deferCommit);
}

void VoicePool::StartNewVoicesNoWait() {
  if (!claimed_.empty()) StartClaimed(true);
}

void VoicePool::StartClaimed(bool commit) {
  driver_.CommitKeyMasks(false);
  for (CASGNVoice* voice : claimed_) voice->Start();
  driver_.CommitKeyMasks(commit);
  // It flips once a batch, so notes claimed together look in the same half first.
  preferredHalf_ ^= 1;
  active_.insert(active_.begin(), claimed_.begin(), claimed_.end());
  claimed_.clear();
}

void VoicePool::NoteVoiceEnd(int voice, VoiceEnd end) {
  if (end == VoiceEnd::kFallenSilent) fallenSilent_[voice] = true;
  if (end == VoiceEnd::kWaveEnded && holders_[voice]) holders_[voice]->OnWaveEnd(voice);
}

void VoicePool::ProcessVoiceEndNotices() {
  // The loop has no bound of its own. Each set bit must be the first voice of a held block, as
  // that is the one bit FreeVoiceBlock clears.
  for (int voice = 0; fallenSilent_.any(); ++voice) {
    if (fallenSilent_[voice]) FreeVoiceBlock(*holders_[voice], false);
  }
}

// A block costs as much as its most important voice. Another part's voices are safe while it is within its reserve.
std::optional<int> VoicePool::FindBlock(const PartSlot& part, int count) const {
  const auto isFree = [&](int first) {
    return first % count == 0 && std::ranges::count(std::span(holders_).subspan(first, count), nullptr) == count;
  };
  const FreeList* halves[] = {&free_[preferredHalf_], &free_[preferredHalf_ ^ 1]};
  for (const FreeList* half : halves) {
    if (const auto found = std::ranges::find_if(*half, isFree); found != half->end()) return *found;
  }

  // Counts chip voices and not notes, so a note that holds two counts twice against the reserve.
  std::array<int, kOwnerCount> owned{};
  for (const CASGNVoice* voice : holders_) {
    if (voice && !voice->IsReleased()) ++owned[voice->part().owner];
  }
  const auto costOf = [&](const CASGNVoice* voice) -> uint64_t {
    if (!voice) return 0;
    const PartSlot& owner = voice->part();
    const bool reserved = !voice->IsReleased() && owner.owner != part.owner && owned[owner.owner] <= owner.reserve;
    // A claimed voice has not started yet, so a later claim in the same batch must not take it.
    return reserved || std::ranges::count(claimed_, voice) ? kProtected : voice->Priority();
  };

  std::optional<int> cheapest;
  uint64_t lowestCost = kProtected;
  const auto consider = [&](int first) {
    if (first % count != 0) return;
    // A block with costs of 10 and 900 counts as 900, and so loses to one of 500.
    uint64_t cost = 0;
    for (int voice = first; voice < first + count; ++voice) cost = std::max(cost, costOf(holders_[voice]));
    if (cost >= lowestCost) return;
    lowestCost = cost;
    cheapest = first;
  };
  for (const FreeList* half : halves) std::ranges::for_each(*half, consider);
  for (const CASGNVoice* voice : active_) {
    if (!voice->IsMetronome()) consider(voice->first());
  }
  return cheapest;
}

void VoicePool::TakeBlock(int first, int count) {
  for (int voice = first; voice < first + count; ++voice) {
    if (CASGNVoice* const holder = holders_[voice]) {
      holder->OnStolen();
      FreeVoiceBlock(*holder, true);
    }
    // Freeing a holder has put this voice back in the list too, so it is there to be removed in
    // either case.
    Remove(free_[voice / kHalf], voice);
  }
}

void VoicePool::Claim(CASGNVoice& voice) {
  std::fill_n(holders_.begin() + voice.first(), voice.structure().VoiceCount(), &voice);
  claimed_.push_back(&voice);
}

void VoicePool::FreeVoiceBlock(CASGNVoice& voice, bool useNext) {
  const int first = voice.first();
  driver_.StopToneGenVoices(first);
  FreeList& half = free_[first / kHalf];
  for (int member = first; member < first + voice.structure().VoiceCount(); ++member) {
    holders_[member] = nullptr;
    // Inserting at the front reverses a pair: 4 and 5 become 5, 4. FindBlock then passes over 5,
    // which is not aligned, and finds 4.
    half.insert(useNext ? half.begin() : half.end(), member);
  }
  // A notice left set here would free the block's next holder.
  fallenSilent_[first] = false;
  Remove(active_, &voice);
  // This comes last, since the voice lives in this slot and the steps above still read it.
  storage_[first].Reset();
}

}  // namespace qvl::voice
