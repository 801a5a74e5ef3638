#pragma once

#include <vector>

#include "editor/conductor_link.h"
#include "editor/linked_byte_ranges.h"
#include "patches/buffer_accessor.h"

namespace qvl {

// Hears every change of one instance's buffers, for as long as it lives, and reports it to the conductor. On the way it
// mirrors edits into linked tones and waves, selects the rhythm key that is played, and keeps the other instances'
// set-up and patch-manager state in step. Use with the UI lock held.
class CBufferHandlerA final : public IZelBufferHandler {
 public:
  CBufferHandlerA(CZelModuleContext& context, IConductor& conductor);
  ~CBufferHandlerA() override;
  CBufferHandlerA(const CBufferHandlerA&) = delete;
  CBufferHandlerA& operator=(const CBufferHandlerA&) = delete;

  // Off while the conductor writes what came from the host: such changes are neither mirrored nor reported back.
  void SetReporting(bool reporting) { reporting_ = reporting; }

  void OnChanged(CZelValueList values, bool final) override;
  void OnReceived(CZelValueList values) override { OnChanged(values, true); }

 private:
  void LinkTones();
  void LinkRhythmWaves();
  void SelectPlayedRhythmKey();
  void SetInOtherInstances(CZelValue* CBufferAccessor::*state, int32_t number) const;

  CZelModuleContext& context_;
  const CBufferAccessor& buffers_;
  IConductor& conductor_;
  bool reporting_ = true;
  std::vector<CLinkedByteRanges> groups_;
};

}  // namespace qvl
