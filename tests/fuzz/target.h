// The things that are fuzzed. A target reports a fault through GoogleTest's assertions or through a sanitizer, so the
// same code serves the fuzzer (driver.cpp) and the replay of what it has found (replay_test.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvl::test {

// An input, consumed from the front. It reads as zeros once it is used up.
class FuzzInput {
 public:
  explicit FuzzInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Empty() const { return bytes_.empty(); }
  std::span<const uint8_t> Bytes() const { return bytes_; }
  std::string_view Text() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

  uint8_t Byte() {
    if (Empty()) return 0;
    const uint8_t byte = bytes_.front();
    bytes_ = bytes_.subspan(1);
    return byte;
  }
  uint8_t DataByte() { return Byte() & 0x7F; }
  int Word() {
    const int high = Byte();
    return high << 8 | Byte();
  }

 private:
  std::span<const uint8_t> bytes_;
};

class FuzzTarget {
 public:
  virtual ~FuzzTarget() = default;

  virtual void Run(FuzzInput input) = 0;
  // Good inputs for the fuzzer to start from.
  virtual std::vector<std::string> Seeds() = 0;
};

// By name. Only one target may exist at a time.
using FuzzTargets = std::map<std::string, std::unique_ptr<FuzzTarget> (*)()>;

template <typename Target>
std::unique_ptr<FuzzTarget> MakeTarget() {
  return std::make_unique<Target>();
}

FuzzTargets EngineTargets();
FuzzTargets FileTargets();

inline FuzzTargets AllTargets() {
  FuzzTargets targets = EngineTargets();
  targets.merge(FileTargets());
  return targets;
}

}  // namespace qvl::test
