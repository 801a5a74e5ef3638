#include "platform/wave_images.h"

#include <windows.h>

#include "platform/windows/this_module.h"

namespace qvl::platform {

std::span<const uint8_t> FindWaveImage(WaveImage image) {
  const HMODULE module = ThisModule();
  const HRSRC resource = FindResourceW(module, image == WaveImage::kInternal ? L"InternalA" : L"QVL", L"WROM");
  const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const uint8_t*>(bytes), SizeofResource(module, resource)};
}

}  // namespace qvl::platform
