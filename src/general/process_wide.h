#pragma once

#include <optional>

#include "platform/ui_lock.h"

namespace qvl::GT {

// The one T of the process. It is destroyed under the UI lock, because a host may exit with its instances still open
// and the UI loop running.
template <typename T>
T& ProcessWide() {
  static struct Holder {
    ~Holder() {
      const platform::UiLock lock;
      object.reset();
    }
    std::optional<T> object{std::in_place};
  } holder;
  return *holder.object;
}

}  // namespace qvl::GT
