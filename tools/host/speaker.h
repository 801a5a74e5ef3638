#pragma once

#include <memory>
#include <span>

namespace qvl::host {

// The system's default sound output.
class Speaker {
 public:
  // Null when there is none.
  static std::unique_ptr<Speaker> Open(int sampleRate);
  virtual ~Speaker() = default;

  // Left and right in turn. Waits until the device has room.
  virtual void Play(std::span<const float> samples) = 0;
};

}  // namespace qvl::host
