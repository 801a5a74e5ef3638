// The memory in which an effect unit builds what a change of type makes: its program, or its parameter object and the
// object's wiring. It is taken before audio runs, so that a change of type, which runs on the audio thread, neither
// allocates nor frees. What was built in it is dropped all at once, when the next build begins.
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

  // While one lives, what is built with the operators of BuiltInSlot, or through Current(), on this thread goes into
  // the storage.
  class Use {
   public:
    explicit Use(SlotStorage& storage);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    std::pmr::memory_resource* previous_;
  };

  // The storage in use on this thread, or else the heap, as for a test that builds a program of its own.
  static std::pmr::memory_resource& Current();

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

// Objects of a class derived from this one are built in the storage in use, and remember where they were built.
class BuiltInSlot {
 public:
  static void* operator new(size_t size) { return Allocate(size, alignof(std::max_align_t)); }
  static void* operator new(size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<size_t>(alignment));
  }
  static void operator delete(void* object) { Free(object); }
  static void operator delete(void* object, std::align_val_t) { Free(object); }

 private:
  static void* Allocate(size_t size, size_t alignment);
  static void Free(void* object);
};

// A callable that takes a number, of any size, kept in the storage in use where it is made or copied.
class StoredFunction {
 public:
  template <typename Function>
  requires(std::invocable<Function&, int> && !std::same_as<std::decay_t<Function>, StoredFunction>)
      StoredFunction(Function function)  // NOLINT(google-explicit-constructor): it stands for any callable.
      : callable_(new Model<Function>(std::move(function))) {}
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
    virtual ~Callable() = default;
    virtual void Call(int value) = 0;
    virtual Callable* Clone() const = 0;
  };
  template <typename Function>
  struct Model final : Callable {
    explicit Model(Function f) : function(std::move(f)) {}
    void Call(int value) override { function(value); }
    Callable* Clone() const override { return new Model(function); }
    Function function;
  };

  Callable* callable_;
};

}  // namespace qvl::fx
