#include "platform/wave_images.h"

// The images are read-only data of the library, so every process shares their pages. The assembler finds the files on
// its include path.
asm(R"(
  .pushsection .rodata
  .balign 4096
qvlInternalImage:
  .incbin "internal.bin"
qvlExpansionImage:
  .incbin "expansion.bin"
qvlImagesEnd:
  .popsection
)");

extern "C" [[gnu::visibility("hidden")]] const uint8_t qvlInternalImage[], qvlExpansionImage[], qvlImagesEnd[];

namespace qvl::platform {

std::span<const uint8_t> FindWaveImage(WaveImage image) {
  if (image == WaveImage::kInternal) return {qvlInternalImage, qvlExpansionImage};
  return {qvlExpansionImage, qvlImagesEnd};
}

}  // namespace qvl::platform
