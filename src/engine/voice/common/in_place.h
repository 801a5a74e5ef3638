// Room for one object of any class derived from Base, so that a voice or a part can change its kind without allocating.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace qvl::voice {

template <typename Base, size_t kBytes>
class InPlace {
 public:
  InPlace() = default;
  InPlace(const InPlace&) = delete;
  InPlace& operator=(const InPlace&) = delete;
  ~InPlace() { Reset(); }

  template <typename Derived, typename... Args>
  Derived& Emplace(Args&&... args) {
    static_assert(sizeof(Derived) <= kBytes && alignof(Derived) <= alignof(std::max_align_t));
    Reset();
    auto* object = new (storage_) Derived(std::forward<Args>(args)...);
    object_ = object;
    return *object;
  }

  void Reset() {
    if (object_) std::destroy_at(std::exchange(object_, nullptr));
  }

  explicit operator bool() const { return object_ != nullptr; }
  Base& operator*() const { return *object_; }
  Base* operator->() const { return object_; }

 private:
  alignas(std::max_align_t) std::byte storage_[kBytes];
  Base* object_ = nullptr;
};

}  // namespace qvl::voice
