/*
 * Converts between address integers and their 7-bit bytes: hexadecimal 10 00 is 16 * 128 + 0 =
 * 2048, and packing 2048 with two digits gives those bytes back.
 */
#include "uiframework/buffers/address.h"

#include "general/numbers.h"

namespace qvl {

std::vector<uint8_t> PackAddress(int32_t address, int count) {
  std::vector<uint8_t> bytes;
  for (int digit = std::clamp(count, 1, 4) - 1; digit >= 0; --digit) bytes.push_back(address >> 7 * digit & 0x7F);
  return bytes;
}

int32_t UnpackAddress(std::span<const uint8_t> bytes) {
  uint32_t address = 0;
  for (uint8_t byte : bytes) address = address * 128 + byte;
  return static_cast<int32_t>(address);
}

bool ParseAddress(std::string_view text, int32_t& address) {
  constexpr int32_t kLimit = 1 << 29;
  std::vector<uint8_t> bytes;
  if (!GT::ParseHexBytes(text, bytes)) return false;
  // Assigned before the limit is tested, so a false return may have changed it.
  address = UnpackAddress(bytes);
  return address >= 0 && address < kLimit;
}

}  // namespace qvl
