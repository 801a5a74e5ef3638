// Answers data requests (RQ1) with one DT1 for each block that they overlap. The first answer goes out at once and the
// rest step by step as a child task. Domain lock held.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/kernel/child_tasks.h"
#include "engine/params/edit_context.h"

namespace qvl {

class CPrmExecRQ1 final : private CCHLDClient {
 public:
  CPrmExecRQ1(CCHLDServerBase& children, EditContext& context) : CCHLDClient(children), context_(context) {}

  // One request can wait behind the one being answered; a third is dropped.
  void SubmitRequest(int32_t address, int32_t size);

  // Asks for the next step, if any is left. The render loop calls it once a block.
  void Resume() {
    if (busy_) Request();
  }

 private:
  struct Range {
    int32_t current;
    int32_t end;
  };

  uint16_t Run() override;
  bool ContinueRequest();

  EditContext& context_;
  Range range_{};
  std::optional<Range> waiting_;
  bool busy_ = false;
};

}  // namespace qvl
