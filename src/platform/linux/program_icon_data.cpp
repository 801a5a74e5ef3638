#include "platform/linux/program_icon.h"

// Only the library itself carries the icon. The assembler finds the file on its include path.
asm(R"(
  .pushsection .rodata
qvlProgramIcon:
  .incbin "program.ico"
qvlProgramIconEnd:
  .popsection
)");

extern "C" [[gnu::visibility("hidden")]] const uint8_t qvlProgramIcon[], qvlProgramIconEnd[];

namespace qvl::platform {

std::span<const uint8_t> CarriedProgramIcon() { return {qvlProgramIcon, qvlProgramIconEnd}; }

}  // namespace qvl::platform
