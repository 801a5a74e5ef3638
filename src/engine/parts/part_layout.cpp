/*
 * Tells the part code which blocks and parameter numbers hold a part's values in each view, so
 * that it needs no branch per view. PartLayoutOf turns a kind into a row of kLayouts, and the
 * column in that row selects one field from each row of kStoredLiveValues. The same layout leads
 * to the ensemble's shared blocks and to the scale. All the tables are constant, so the references
 * and spans handed out stay valid.
 */
#include "engine/parts/part_layout.h"

#include "tables/block_catalogue.h"
#include "tables/param_numbers.h"

namespace qvl {
namespace {

// Each row gives the live parameter and then its performance, multi and Gpi numbers. With the
// multi column, HBP_LEVEL leads to MLTP_LEVEL. A live parameter may have one row only, since a
// search takes the first, and each value that a message writes back needs a row.
constexpr StoredLiveValue kStoredLiveValues[] = {
    {HBP_RX_NOTE, PRFP_SW, MLTP_SW, GPIP_SW},
    {HBP_LEVEL, PRFP_LEVEL, MLTP_LEVEL, GPIP_LEVEL},
    {HBP_PART_PAN, PRFP_PAN, MLTP_PAN, GPIP_PAN},
    {HBP_PIT_CRS, PRFP_PIT_CRS, MLTP_PIT_CRS, GPIP_PIT_CRS},
    {HBP_PIT_FINE, PRFP_PIT_FINE, MLTP_PIT_FINE, GPIP_PIT_FINE},
    {HBP_PART_MONO_POLY, PRFP_MONO_POLY, MLTP_MONO_POLY, GPIP_MONO_POLY},
    {HBP_PART_LEGATO_SW, PRFP_LEGATO_SW, MLTP_LEGATO_SW, GPIP_LEGATO_SW},
    {HBP_PART_BEND_RANGE, PRFP_BEND_RANGE, MLTP_BEND_RANGE, GPIP_BEND_RANGE},
    {HBP_PART_PORT_SW, PRFP_PORT_SW, MLTP_PORT_SW, GPIP_PORT_SW},
    {HBP_PART_PORT_TIME, PRFP_PORT_TIME, MLTP_PORT_TIME, GPIP_PORT_TIME},
    {HBP_CUTOFF_OFST, PRFP_CUTOFF_OFST, MLTP_CUTOFF_OFST, GPIP_CUTOFF_OFST},
    {HBP_RESO_OFST, PRFP_RESO_OFST, MLTP_RESO_OFST, GPIP_RESO_OFST},
    {HBP_ATK_OFST, PRFP_ATK_OFST, MLTP_ATK_OFST, GPIP_ATK_OFST},
    {HBP_DECAY_OFST, PRFP_DECAY_OFST, MLTP_DECAY_OFST, GPIP_DECAY_OFST},
    {HBP_REL_OFST, PRFP_REL_OFST, MLTP_REL_OFST, GPIP_REL_OFST},
    {HBP_VIB_RATE, PRFP_VIB_RATE, MLTP_VIB_RATE, GPIP_VIB_RATE},
    {HBP_VIB_DEPTH, PRFP_VIB_DEPTH, MLTP_VIB_DEPTH, GPIP_VIB_DEPTH},
    {HBP_VIB_DELAY, PRFP_VIB_DELAY, MLTP_VIB_DELAY, GPIP_VIB_DELAY},
    {HBP_OCTAVE, PRFP_OCTAVE, MLTP_OCTAVE, GPIP_OCTAVE},
    {HBP_VELOCITY_DEPTH, PRFP_VSENS_OFST, MLTP_VSENS_OFST, GPIP_VSENS_OFST},
    {HBP_KRANGE_LO, PRFP_KRANGE_LO, MLTP_KRANGE_LO, GPIP_KRANGE_LO},
    {HBP_KRANGE_UP, PRFP_KRANGE_UP, MLTP_KRANGE_UP, GPIP_KRANGE_UP},
    {HBP_KFADE_LO, PRFP_KFADE_LO, MLTP_KFADE_LO, GPIP_KFADE_LO},
    {HBP_KFADE_UP, PRFP_KFADE_UP, MLTP_KFADE_UP, GPIP_KFADE_UP},
    {HBP_MUTE, PRFP_MUTE, MLTP_MUTE, GPIP_MUTE},
    {HBP_DRY_SEND, PRFP_DRY_SEND, MLTP_DRY_SEND, GPIP_DRY_SEND},
    {HBP_PART_CHO_SEND, PRFP_CHO_SEND, MLTP_CHO_SEND, GPIP_CHO_SEND},
    {HBP_PART_REV_SEND, PRFP_REV_SEND, MLTP_REV_SEND, GPIP_REV_SEND},
    {HBP_PART_OUT_ASGN, PRFP_OUT_ASGN, MLTP_OUT_ASGN, GPIP_OUT_ASGN},
    {HBP_MFX_SELECT, PRFP_MFX_SELECT, MLTP_MFX_SELECT, GPIP_MFX_SELECT},
};

// The two numbers at the end are the first voice reserve and the solo part. The reserves of the
// other parts are reached by adding the part number to the first, so they must be consecutive.
constexpr EnsembleLayout kPerformance{kPerformanceCommonBlock,   kPerformanceChorusBlock, kPerformanceReverbBlock,
                                      kPerformancePartMidiBlock, PRFC_VOICE_RESERVE1,     PRFC_SOLO_PART};
constexpr EnsembleLayout kMulti{kMultiCommonBlock,   kMultiChorusBlock,   kMultiReverbBlock,
                                kMultiPartMidiBlock, MLTC_VOICE_RESERVE1, MLTC_SOLO_PART};

// In the order of PartView.
constexpr PartLayout kLayouts[kViewCount] = {
    {&kPerformancePartBlock, &StoredLiveValue::performance, &kPerformance, &kPerformancePartBlock, PRFP_TUNE_C},
    {nullptr, nullptr, nullptr, &kSystemCommonBlock, QORC_TUNE_C},
    {&kMultiPartBlock, &StoredLiveValue::multi, &kMulti, &kMultiPartBlock, MLTP_TUNE_C},
    {&kSetupSoundBlock, &StoredLiveValue::gpi, nullptr, &kSystemScaleBlock, SCALE_TUNE_C},
};

}  // namespace

std::span<const StoredLiveValue> StoredLiveValues() { return kStoredLiveValues; }

// The kinds 0, 1, 6 and 7 have gaps and cannot index the table, so ViewOf maps them first. Patch
// mode, kind 0, has the second row.
const PartLayout& PartLayoutOf(int kind) { return kLayouts[static_cast<int>(ViewOf(kind))]; }

}  // namespace qvl
