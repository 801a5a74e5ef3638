#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/conductor_link.h"

namespace qvl {

// Ties together the three names of each parameter: its value in the editor's buffers, its address in the engine and,
// for a few, its index in the host. It also knows which MIDI controller moves which.
//
// Between build() and clear() the const functions may be called from any thread, but a record's buffer only touched
// with the UI lock held. Everything else needs that lock.
class CAutomationMap final : public IControllerMap {
 public:
  static constexpr int kControllerCount = 128;

  struct Record {
    CZelValue* buffer;
    int32_t address;
    int hostIndex;  // kNone when the host does not see it.
    bool stored;    // In the state chunk.
    // One character of a name's text. The engine has no use for it: only the state, and so a saved project, keeps it.
    bool inText = false;

    // Between the parameter's own numbers and the host's 0 to 1.
    float normalise(int32_t number) const;
    int32_t denormalise(float normalised) const;
    float controllerToNormalised(int controllerValue) const;
    int32_t clamp(int32_t number) const { return buffer->GetDefinition().ClampNumber(number); }
    // What the host shows: the value's name, after that of its tone, key or effect block.
    std::string displayName() const;
  };

  CAutomationMap() { resetControllers(); }

  // One record for each parameter path. Paths that the context lacks are logged and left out.
  void build(const CZelModuleContext& context);
  void clear();

  int recordCount() const { return static_cast<int>(records_.size()); }
  int automatableCount() const { return static_cast<int>(recordOfHostIndex_.size()); }
  const Record& operator[](int record) const { return records_[record]; }

  // These give a record index, or kNone. No controller is found while a learn is pending.
  int findByHostIndex(int hostIndex) const;
  int findByAddress(int32_t address) const;
  int findByController(int controller) const;
  int indexOfBuffer(const CZelValue* value) const override;
  // The records that begin within the addresses, in address order: one for a parameter's own value, and one for each
  // character of a name's text.
  std::span<const int> recordsWithin(CZelRange range) const;

  bool isAutomatable(int record) const override { return records_[record].hostIndex != kNone; }
  int controllerOf(int record) const override;
  void setPendingLearn(int record) override { pendingLearn_ = record; }
  // Completes a pending learn. The channel mode messages, from 120 up, cannot be learned.
  bool learnCc(int controller);
  void forgetController(int record) override;
  void resetControllers() override;
  bool isDefaultControllerMap() const override;

  // The assignments as they are saved and restored, whatever is pending.
  int assignedRecord(int controller) const { return recordOfCc_[controller]; }
  void assignController(int controller, int record) { recordOfCc_[controller] = record; }

 private:
  void MarkCharacters();

  std::vector<Record> records_;
  std::vector<int> recordOfHostIndex_;
  std::unordered_map<int32_t, int> recordOfAddress_;
  std::unordered_map<const CZelValue*, int> recordOfBuffer_;
  std::vector<int> recordsByAddress_;
  std::array<std::atomic<int>, kControllerCount> recordOfCc_;
  std::atomic<int> pendingLearn_ = kNone;
};

}  // namespace qvl
