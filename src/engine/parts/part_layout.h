// Where each view stores its parts. The views behave alike and differ only in these numbers. Constant data.
#pragma once

#include <span>

#include "engine/params/part_kind.h"
#include "tables/param_block.h"

namespace qvl {

// A live value, and the parameter that stores it in the part's own block.
struct StoredLiveValue {
  int live;
  int performance;
  int multi;
  int gpi;
};

std::span<const StoredLiveValue> StoredLiveValues();

// The records that hold sixteen parts and their effects: the performance and the multi.
struct EnsembleLayout {
  const ParamBlock& common;
  const ParamBlock& chorus;
  const ParamBlock& reverb;
  const ParamBlock& partMidi;
  int firstVoiceReserve;
  int soloPart;
};

struct PartLayout {
  const ParamBlock* block;         // Null in patch mode, whose parts have none.
  int StoredLiveValue::*column;    // Of StoredLiveValues.
  const EnsembleLayout* ensemble;  // Null for the other two views.
  const ParamBlock* scaleBlock;
  int firstScaleTune;
};

const PartLayout& PartLayoutOf(int kind);

}  // namespace qvl
