#include "effects/dsp/slot_storage.h"

#include <algorithm>

namespace qvl::fx {
namespace {

// What BuiltInSlot keeps in front of an object.
struct Origin {
  std::pmr::memory_resource* resource;
  size_t bytes;
  size_t alignment;
  size_t offset;  // From the start of the block to the object.
};

}  // namespace

// Cleared, so that every page is written here: a build on the audio thread must not stop to have one mapped.
SlotStorage::SlotStorage(size_t capacity) : memory_(std::make_unique<std::byte[]>(capacity)), capacity_(capacity) {}

void* SlotStorage::do_allocate(size_t bytes, size_t alignment) {
  void* start = memory_.get() + used_;
  size_t space = capacity_ - used_;
  if (!std::align(alignment, bytes, start, space)) {
    mostUsed_ = std::max(mostUsed_, used_ + alignment + bytes);
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  }
  used_ = capacity_ - space + bytes;
  mostUsed_ = std::max(mostUsed_, used_);
  return start;
}

void SlotStorage::do_deallocate(void* memory, size_t bytes, size_t alignment) {
  const auto* byte = static_cast<const std::byte*>(memory);
  if (byte >= memory_.get() && byte < memory_.get() + capacity_) return;
  std::pmr::new_delete_resource()->deallocate(memory, bytes, alignment);
}

void* BuiltInSlot::Allocate(size_t size, size_t alignment, std::pmr::memory_resource& resource) {
  alignment = std::max(alignment, alignof(Origin));
  const size_t offset = (sizeof(Origin) + alignment - 1) / alignment * alignment;
  auto* block = static_cast<std::byte*>(resource.allocate(offset + size, alignment));
  new (block + offset - sizeof(Origin)) Origin{&resource, offset + size, alignment, offset};
  return block + offset;
}

void BuiltInSlot::Free(void* object) {
  if (!object) return;
  auto* end = static_cast<std::byte*>(object);
  const Origin origin = *reinterpret_cast<const Origin*>(end - sizeof(Origin));
  origin.resource->deallocate(end - origin.offset, origin.bytes, origin.alignment);
}

}  // namespace qvl::fx
