// INIT records: memory records in their neutral state. Each routine fills the whole record it is given, whose size is
// in tables/block_catalogue.h. They keep no state and do not allocate; any thread may call them.
//
// A name is cut or padded with spaces to its field. Without one, a record takes its INIT name, and a patch or rhythm
// set also has its first tone switched on so that it sounds.
#pragma once

#include <cstdint>

#include "tables/param_block.h"

namespace qvl {

void InitPatchBlock(uint8_t* record, const char* name = nullptr);
void InitRhythmBlock(uint8_t* record, const char* name = nullptr);
void InitPerformanceBlock(uint8_t* record, const char* name = nullptr);
void InitMultiBlock(uint8_t* record, const char* name = nullptr);
void InitArpeggioBlock(uint8_t* record, const char* name = nullptr);
void InitRhythmPatternBlock(uint8_t* record, const char* name = nullptr);
void InitChordFormBlock(uint8_t* record, const char* name = nullptr);
void InitRhythmGroupBlock(uint8_t* record, const char* name = nullptr);
void InitMultisampleBlock(uint8_t* record, const char* name = nullptr);
void InitSetupBlock(uint8_t* record);
void InitSystemBlock(uint8_t* record);

// These take one block, not a record.
void InitSoundModeBlock(uint8_t* block, int soundMode);
// One of the small system blocks, the tail blocks, or the insert block on its own (which then gets a flat equaliser).
void InitSystemSubBlock(uint8_t* block, const ParamBlock& kind);
void InitHbHeadBlock(uint8_t* block);
void InitHbSystemBlock(uint8_t* block);
// NRPN reception is off by default; it is switched on unless `keepNrpn`.
void InitHbPartBlock(uint8_t* block, int part, bool keepNrpn);

// Every parameter of one block at its descriptor's default, without the INIT values on top.
void WriteBlockDefaults(uint8_t* block, const ParamBlock& kind);

// Writes a name into the `length` character parameters from `firstCharacter` on.
void WriteBlockName(uint8_t* block, const ParamBlock& kind, int firstCharacter, int length, const char* name);

enum class BankSelectReset { kReceiveSwitches = 2, kBankNumbers = 4 };

// For all 16 parts of a performance record: switches bank select reception off, or zeroes the bank numbers.
void ClearPartBankSelects(uint8_t* record, BankSelectReset which);

}  // namespace qvl
