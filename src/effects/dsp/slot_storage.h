// The memory in which an effect unit builds what a change of type makes: its program, or its parameter object and the
// object's wiring. It is taken before audio runs, so that a change of type, which runs on the audio thread, neither
// allocates nor frees. What was built in it is dropped all at once, when the next build begins.
//
// Each build names its storage. Nothing here depends on the thread that builds, nor on what another unit or instance
// builds meanwhile: a change of type hands the turn back in the middle of its set-up, and the next turn may come on
// another thread, after other instances' passes.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>
#include <utility>

namespace qvl::fx {

class SlotStorage final : public std::pmr::memory_resource {
 public:
  explicit SlotStorage(size_t capacity);

  // Forgets everything built in it, none of which may be used again.
  void Reset() { used_ = 0; }
  size_t used() const { return used_; }
  size_t capacity() const { return capacity_; }
  // The most that one build has yet taken, or would have taken where it did not fit, for sizing the storage.
  size_t mostUsed() const { return mostUsed_; }

 private:
  void* do_allocate(size_t bytes, size_t alignment) override;
  // Nothing is freed one by one. A build that overflows the storage goes to the heap, and returns there.
  void do_deallocate(void* memory, size_t bytes, size_t alignment) override;
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  std::unique_ptr<std::byte[]> memory_;
  size_t capacity_;
  size_t used_ = 0;
  size_t mostUsed_ = 0;
};

// Objects of a class derived from this one are built in the storage that BuildIn() names, and remember where they were
// built, so that deleting one returns it there.
class BuiltInSlot {
 public:
  static void* operator new(size_t size, std::pmr::memory_resource& storage) {
    return Allocate(size, alignof(std::max_align_t), storage);
  }
  static void* operator new(size_t size, std::align_val_t alignment, std::pmr::memory_resource& storage) {
    return Allocate(size, static_cast<size_t>(alignment), storage);
  }
  static void operator delete(void* object) { Free(object); }
  static void operator delete(void* object, std::align_val_t) { Free(object); }
  // For a constructor that throws.
  static void operator delete(void* object, std::pmr::memory_resource&) { Free(object); }
  static void operator delete(void* object, std::align_val_t, std::pmr::memory_resource&) { Free(object); }

 private:
  static void* Allocate(size_t size, size_t alignment, std::pmr::memory_resource& storage);
  static void Free(void* object);
};

// A test that builds an object of its own may name the heap.
template <std::derived_from<BuiltInSlot> Object, typename... Arguments>
std::unique_ptr<Object> BuildIn(std::pmr::memory_resource& storage, Arguments&&... arguments) {
  return std::unique_ptr<Object>(new (storage) Object(std::forward<Arguments>(arguments)...));
}

// A callable that takes a number, of any size, kept in the storage that it is made in; a copy goes to the same storage.
class StoredFunction {
 public:
  template <typename Function>
  requires(std::invocable<Function&, int> && !std::same_as<std::decay_t<Function>, StoredFunction>)
      StoredFunction(std::pmr::memory_resource& storage, Function function)
      : callable_(new (storage) Model<Function>(std::move(function), storage)) {}
  StoredFunction(const StoredFunction& other) : callable_(other.callable_->Clone()) {}
  StoredFunction(StoredFunction&& other) noexcept : callable_(std::exchange(other.callable_, nullptr)) {}
  StoredFunction& operator=(StoredFunction other) noexcept {
    std::swap(callable_, other.callable_);
    return *this;
  }
  ~StoredFunction() { delete callable_; }

  void operator()(int value) const { callable_->Call(value); }

 private:
  struct Callable : BuiltInSlot {
    explicit Callable(std::pmr::memory_resource& storage) : storage(storage) {}
    virtual ~Callable() = default;
    virtual void Call(int value) = 0;
    virtual Callable* Clone() const = 0;
    std::pmr::memory_resource& storage;
  };
  template <typename Function>
  struct Model final : Callable {
    Model(Function f, std::pmr::memory_resource& storage) : Callable(storage), function(std::move(f)) {}
    void Call(int value) override { function(value); }
    Callable* Clone() const override { return new (storage) Model(function, storage); }
    Function function;
  };

  Callable* callable_;
};

}  // namespace qvl::fx
