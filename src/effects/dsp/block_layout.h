// Where each effect's coefficients, address words and delay region lie in the DSP's global numbering.
#pragma once

#include <array>

namespace qvl::fx {

// The program slots. Each has a switch of its own in the mixer.
enum class EffectUnit { kInsert, kMfx0, kMfx1, kMfx2, kChorus, kReverb, kMastering };

inline constexpr int kEffectUnitCount = 7;
inline constexpr int kMfxSlotCount = 3;
inline constexpr int kCoefCount = 2048;
inline constexpr int kAddressCount = 256;

constexpr int Index(EffectUnit unit) { return static_cast<int>(unit); }
constexpr EffectUnit MfxUnit(int slot) { return static_cast<EffectUnit>(Index(EffectUnit::kMfx0) + slot); }

// Programs and set-ups count from `origin`, so that one text serves all three multi-effect slots.
struct DspRange {
  int base;
  int count;
  int origin;

  constexpr bool Contains(int global) const { return global >= base && global < base + count; }
  constexpr int ToGlobal(int local) const { return local - origin + base; }
  constexpr int ToLocal(int global) const { return global - base + origin; }
};

struct DspBlockDesc {
  DspRange coefs;
  DspRange addresses;
  DspRange region;  // In delay words.
};

inline constexpr int kInsertRegion = 0x800;
inline constexpr int kMfxRegion = 0x1800;
inline constexpr int kChorusRegion = 0x61800;
inline constexpr int kMasteringRegion = 0x6D800;
inline constexpr int kReverbRegion = 0xF0000;

inline constexpr std::array<DspBlockDesc, kEffectUnitCount> kUnitBlocks = {{
    {{23, 55, 23}, {8, 5, 8}, {kInsertRegion, 0x1000, kInsertRegion}},
    {{140, 240, 140}, {13, 40, 13}, {kMfxRegion, 0x20000, kMfxRegion}},
    {{380, 240, 140}, {53, 40, 13}, {kMfxRegion + 0x20000, 0x20000, kMfxRegion}},
    {{620, 240, 140}, {93, 40, 13}, {kMfxRegion + 0x40000, 0x20000, kMfxRegion}},
    {{972, 59, 972}, {133, 13, 133}, {kChorusRegion, 0xC000, kChorusRegion}},
    {{1055, 133, 1055}, {146, 69, 146}, {kReverbRegion, 0x10000, kReverbRegion}},
    {{1245, 173, 1245}, {215, 13, 215}, {kMasteringRegion, 0x1000, kMasteringRegion}},
}};

// The mixer owns whatever no unit does, and has no delay memory.
inline constexpr DspBlockDesc kMixerBlock = {{0, kCoefCount, 0}, {0, kAddressCount, 0}, {0, 0, 0}};

constexpr const DspBlockDesc& BlockOf(EffectUnit unit) { return kUnitBlocks[Index(unit)]; }

}  // namespace qvl::fx
