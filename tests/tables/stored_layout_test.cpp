// Saved projects keep parameters by address and by path, and hosts keep their automation by host index. All of these
// come from one schema, where a moved row would shift every table alike and leave them agreeing with one another, so
// they are held here against rows written out independently and against digests of the whole tables.
#include <gtest/gtest.h>

#include <fmt/core.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tables/automation_table.h"
#include "tables/parameter_paths.h"

namespace qvl {
namespace {

// Each digit has seven bits, so the address after (0, 0, 0, 0x7F) is (0, 0, 1, 0), that is 0x80
// after 0x7F.
constexpr int32_t Address(int a, int b, int c, int d) { return a << 21 | b << 14 | c << 7 | d; }

// FNV-1a, 64 bits, over the bytes of the rows in order; a text ends with its zero byte.
class Digest {
 public:
  Digest& Add(std::string_view text) {
    for (const char c : text) Byte(static_cast<uint8_t>(c));
    // Without the zero byte the rows "ab", "c" and "a", "bc" would give the same digest.
    Byte(0);
    return *this;
  }
  Digest& Add(int32_t number) {
    // The low byte goes first whatever the machine's byte order, and always four bytes: 618 is
    // 0x26A and is added as 6A 02 00 00. The cast to unsigned gives negative numbers a defined bit
    // pattern as well.
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(static_cast<uint32_t>(number) >> shift));
    return *this;
  }
  uint64_t Value() const { return value_; }

 private:
  // The order of the two operations matters: the XOR comes before the multiplication. The product
  // wraps at 64 bits, which unsigned arithmetic defines.
  void Byte(uint8_t byte) { value_ = (value_ ^ byte) * 0x100000001B3; }

  // The state before the first byte, so this is also the digest of no rows at all.
  uint64_t value_ = 0xCBF29CE484222325;
};

// The order of the paths counts, so swapping two of them changes the result even though the set
// stays the same.
uint64_t DigestOf(std::span<const char* const> paths) {
  Digest digest;
  for (const char* path : paths) digest.Add(path);
  return digest.Value();
}

// Projects kept only the first eight characters of the patch's name while the list ended here.
constexpr size_t kPathsBeforeTheWholePatchName = 16299;

// A change here changes what saved projects and host automation mean. Update a digest only together with a way to
// read the projects saved before.
TEST(StoredLayout, TheTablesAreAsFrozen) {
  Digest records, addresses;
  // The order of these three fields is part of the frozen digest; adding them in another order
  // would change it with the table untouched.
  for (const AutomationParameterRecord& record : AutomationParameterTable)
    records.Add(record.name).Add(record.number).Add(record.subIndex);
  for (const int32_t address : ParameterAddressIndexMap) addresses.Add(address);
  // A digest tells that something moved but not where; the tests below narrow it down. The path
  // digest leaves out the four paths at the end, so their being appended did not disturb it.
  const struct {
    const char* table;
    uint64_t digest, frozen;
  } cases[] = {
      {"automation records", records.Value(), 0x4e9c07ad17cf469c},
      {"addresses", addresses.Value(), 0x226f4d0d0657343f},
      {"paths", DigestOf(allParameterPaths().first(kPathsBeforeTheWholePatchName)), 0x80fc9743a45adf36},
      {"host parameters", DigestOf(automatableParameterPaths()), 0x48ca335891ace644},
  };
  // The message prints the current digest in hexadecimal, the form in which the frozen ones are
  // written above.
  for (const auto& [table, digest, frozen] : cases) EXPECT_EQ(digest, frozen) << table << fmt::format(" {:#x}", digest);

  EXPECT_EQ(std::ssize(allParameterPaths()), kParameterPathCount);
  EXPECT_EQ(kParameterPathCount, 16303);
  EXPECT_EQ(kAutomationParameterCount, 15216);
  // Exactly one path is left out of what is stored; another one appearing here would no longer be
  // kept in a project.
  EXPECT_EQ(std::vector<std::string>(unstoredParameterPaths().begin(), unstoredParameterPaths().end()),
            std::vector<std::string>{"kt.gl.writePatch"});
}

// The sixteen families, each a run of positions with its own names, numbers, addresses and paths. A family of several
// units repeats one block of names once per tone or key; "{}" in its path stands for the unit.
TEST(StoredLayout, EachFamilyKeepsItsRun) {
  // Both first and last are inclusive, and names counts one unit only. EMPT_ spans 219 to 786,
  // which is 568 positions, or four tones of 142 names. The numbers are the lowest and highest in
  // the run and may have gaps between them: QORTP_ has four names between 2 and 16.
  const struct {
    AutomationFamily family;
    std::string_view prefix;
    int first, last, names, firstNumber, lastNumber;
    int32_t base;  // of unit 0; a unit spans 0x100 addresses
    std::string_view path;
  } cases[] = {
      {AutomationFamily::kQORTP, "QORTP_", 0, 3, 4, 2, 16, Address(0x01, 0, 0, 0), "fm.stp."},
      {AutomationFamily::kQORC, "QORC_", 4, 19, 16, 166, 186, Address(0x02, 0, 0, 0), "fm.sys.com."},
      {AutomationFamily::kEMPC, "EMPC_", 20, 81, 62, 618, 684, Address(0x1F, 0, 0, 0), "fm.pat.com."},
      {AutomationFamily::kEMPF, "EMPF_", 82, 130, 49, 688, 832, Address(0x1F, 0, 2, 0), "fm.pat.mfx."},
      {AutomationFamily::kEMPH, "EMPH_", 131, 154, 24, 834, 917, Address(0x1F, 0, 4, 0), "fm.pat.cho."},
      {AutomationFamily::kEMPV, "EMPV_", 155, 177, 23, 919, 1001, Address(0x1F, 0, 6, 0), "fm.pat.rev."},
      {AutomationFamily::kEMPX, "EMPX_", 178, 218, 41, 1003, 1043, Address(0x1F, 0, 0x10, 0), "fm.pat.tmt."},
      {AutomationFamily::kEMPT, "EMPT_", 219, 786, 142, 1045, 1198, Address(0x1F, 0, 0x20, 0), "fm.pat.t[{}]."},
      {AutomationFamily::kEMRC, "EMRC_", 787, 788, 2, 1254, 1259, Address(0x1F, 0x10, 0, 0), "fm.rhy.com."},
      {AutomationFamily::kEMRF, "EMRF_", 789, 837, 49, 1262, 1406, Address(0x1F, 0x10, 2, 0), "fm.rhy.mfx."},
      {AutomationFamily::kEMRH, "EMRH_", 838, 861, 24, 1408, 1491, Address(0x1F, 0x10, 4, 0), "fm.rhy.cho."},
      {AutomationFamily::kEMRV, "EMRV_", 862, 884, 23, 1493, 1575, Address(0x1F, 0x10, 6, 0), "fm.rhy.rev."},
      {AutomationFamily::kEMRT, "EMRT_", 885, 13820, 147, 1589, 1771, Address(0x1F, 0x10, 0x10, 0), "fm.rhy.t[{}]."},
      {AutomationFamily::kEMEFX, "EMEFX_", 13821, 15146, 1326, 1818, 3144, 0, ""},
      {AutomationFamily::kEMCHO, "EMCHO_", 15147, 15176, 30, 3211, 3240, 0, ""},
      {AutomationFamily::kEMREV, "EMREV_", 15177, 15215, 39, 3249, 3287, 0, ""},
  };
  // These two collect over all families, to show at the end that names and numbers pair off one to
  // one.
  std::map<std::string_view, int> numberOfName;
  std::set<int> numbers;
  int next = 0;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.prefix);
    const AutomationRange range = AutomationRangeOf(row.family);
    EXPECT_EQ(range.first, row.first);
    EXPECT_EQ(range.last, row.last);
    // Each run must begin right behind the one before, so the families leave neither gap nor
    // overlap.
    EXPECT_EQ(row.first, next);
    next = row.last + 1;
    std::set<std::string_view> names;
    int lowest = INT32_MAX, highest = 0;
    for (int index = row.first; index <= row.last; ++index) {
      const AutomationParameterRecord& record = AutomationParameterTable[index];
      // Position 361 is 142 past 219, so it is unit 1, and its counterpart in unit 0 is position
      // 219. Both are EMPT_LEVEL, with subIndex 1 and 0.
      const int unit = (index - row.first) / row.names;
      const int inUnit = row.first + (index - row.first) % row.names;
      ASSERT_TRUE(std::string_view(record.name).starts_with(row.prefix)) << index;
      ASSERT_EQ(record.subIndex, unit) << index;
      ASSERT_STREQ(record.name, AutomationParameterTable[inUnit].name) << index;
      names.insert(record.name);
      lowest = std::min<int>(lowest, record.number);
      highest = std::max<int>(highest, record.number);
      // For a name seen before, emplace returns the existing entry, so the numbers of later units
      // are compared with that of the first.
      ASSERT_EQ(numberOfName.emplace(record.name, record.number).first->second, record.number) << index;
      numbers.insert(record.number);
      // Addresses rise strictly across family borders too, which also rules out duplicates.
      // Position 0 has nothing before it to compare with.
      if (index > 0) {
        ASSERT_GT(ParameterAddressIndexMap[index], ParameterAddressIndexMap[index - 1]) << index;
      }
      // The three effect type families have no single base and path to check against;
      // EachEffectTypeKeepsItsBlock covers their addresses and paths.
      if (row.path.empty()) continue;
      // For position 361 the address digits (0x1F, 0, 0x22, 0) lie 0x100 past the base, and taking
      // off one unit leaves offset 0, the same as position 219.
      const int32_t offset = ParameterAddressIndexMap[index] - row.base - 0x100 * unit;
      ASSERT_TRUE(offset >= 0 && offset < 0x100) << index;
      ASSERT_EQ(offset, ParameterAddressIndexMap[inUnit] - row.base) << index;
      // The pattern comes from the table, so fmt::runtime is needed to skip the compile-time
      // check. A path without "{}" simply ignores the unit.
      ASSERT_TRUE(std::string_view(allParameterPaths()[index]).starts_with(fmt::format(fmt::runtime(row.path), unit)))
          << index;
    }
    EXPECT_EQ(std::ssize(names), row.names);
    EXPECT_EQ(lowest, row.firstNumber);
    EXPECT_EQ(highest, row.lastNumber);
  }
  // The last run has to end at the last automation position, so no record lies outside the sixteen
  // families.
  EXPECT_EQ(next, kAutomationParameterCount);
  // 2001 is the sum of the names column. Equal counts here mean that no two families share a name
  // and no two names share a number.
  EXPECT_EQ(numberOfName.size(), 2001u);
  EXPECT_EQ(numbers.size(), 2001u);
}

// The effect types' blocks: the MFX types 0 to 78, the chorus types 1 to 3 and the reverb types 1 to 5, in that order.
// An MFX block is its four control assigns, one address each, then its n parameters, four addresses each; a chorus or
// reverb block is its n parameters alone.
TEST(StoredLayout, EachEffectTypeKeepsItsBlock) {
  // The offset and firstIndex follow from the blocks before, yet are written out so that a wrong n
  // shows at the next block. STEQ takes 4 + 11 * 4 = 0x30 addresses and 15 positions, leading to
  // 0x034 and 13840.
  struct Block {
    const char* tag;
    int n;
    int32_t offset;  // from the family's first address
    int firstIndex;
  };
  const Block mfx[] = {
      {"THRU", 0, 0x000, 13821},      {"STEQ", 11, 0x004, 13825},     {"SPECT", 10, 0x034, 13840},
      {"ISOLATE", 10, 0x060, 13854},  {"BOOST", 6, 0x08C, 13868},     {"SUPFIL", 13, 0x0A8, 13878},
      {"STEPFIL", 25, 0x0E0, 13895},  {"EH", 5, 0x148, 13924},        {"WAH", 13, 0x160, 13933},
      {"FORMANT", 15, 0x198, 13950},  {"SPSIM", 5, 0x1D8, 13969},     {"STPH", 13, 0x1F0, 13978},
      {"STEPPH", 16, 0x228, 13995},   {"MTPH", 12, 0x26C, 14015},     {"INFPH", 8, 0x2A0, 14031},
      {"RING", 7, 0x2C4, 14043},      {"STEPRING", 24, 0x2E4, 14054}, {"TRE", 8, 0x348, 14082},
      {"AUTOPAN", 8, 0x36C, 14094},   {"STEPPAN", 23, 0x390, 14106},  {"SLICER", 25, 0x3F0, 14133},
      {"ROT", 11, 0x458, 14162},      {"NQROT", 16, 0x488, 14177},    {"STCHO", 12, 0x4CC, 14197},
      {"STFLG", 13, 0x500, 14213},    {"STEPFLG", 16, 0x538, 14230},  {"HEXCHO", 10, 0x57C, 14250},
      {"TRECHO", 12, 0x5A8, 14264},   {"XFCHO", 10, 0x5DC, 14280},    {"THRDCHO", 13, 0x608, 14294},
      {"THRDFLG", 14, 0x640, 14311},  {"THRDSFLG", 17, 0x67C, 14329}, {"BANDCHO", 15, 0x6C4, 14350},
      {"BANDFLG", 17, 0x704, 14369},  {"BANDSFLG", 23, 0x74C, 14390}, {"OD", 6, 0x7AC, 14417},
      {"DST", 6, 0x7C8, 14427},       {"GLOD", 8, 0x7E4, 14437},      {"GLDST", 8, 0x808, 14449},
      {"GAMPSIM", 17, 0x82C, 14461},  {"COMP", 6, 0x874, 14482},      {"LIMIT", 7, 0x890, 14492},
      {"GATE", 7, 0x8B0, 14503},      {"STDLY", 15, 0x8D0, 14514},    {"MONODLY", 11, 0x910, 14533},
      {"DLYSDLY", 15, 0x940, 14548},  {"MODDLY", 18, 0x980, 14567},   {"TRIDLY", 18, 0x9CC, 14589},
      {"QUADDLY", 22, 0xA18, 14611},  {"MTDLY", 26, 0xA74, 14637},    {"RVSDLY", 27, 0xAE0, 14667},
      {"SFDLY", 15, 0xB50, 14698},    {"THRDDLY", 19, 0xB90, 14717},  {"STTMDLY", 10, 0xBE0, 14740},
      {"TMDLY", 11, 0xC0C, 14754},    {"VQ514", 14, 0xC3C, 14769},    {"LFNOIZ", 16, 0xC78, 14787},
      {"LFCOMP", 8, 0xCBC, 14807},    {"RADIO", 9, 0xCE0, 14819},     {"TELFIL", 4, 0xD08, 14832},
      {"PHONO", 13, 0xD1C, 14840},    {"STPS", 10, 0xD54, 14857},     {"TVPS", 20, 0xD80, 14871},
      {"STEPPS", 30, 0xDD4, 14895},   {"RV", 8, 0xE50, 14929},        {"GATERV", 7, 0xE74, 14941},
      {"ODSCHO", 9, 0xE94, 14952},    {"ODSFLG", 10, 0xEBC, 14965},   {"ODSDLY", 9, 0xEE8, 14979},
      {"DSTSCHO", 9, 0xF10, 14992},   {"DSTSFLG", 10, 0xF38, 15005},  {"DSTSDLY", 9, 0xF64, 15019},
      {"EHSCHO", 9, 0xF8C, 15032},    {"EHSFLG", 10, 0xFB4, 15045},   {"EHSDLY", 9, 0xFE0, 15059},
      {"CHOSDLY", 13, 0x1008, 15072}, {"FLGSDLY", 14, 0x1040, 15089}, {"CHOSFLG", 14, 0x107C, 15107},
      {"SYMRESO", 18, 0x10B8, 15125},
  };
  // Paths count from the row's place in the array, so the first chorus row is t0 although it is
  // chorus type 1. The same holds for the reverb rows.
  const Block chorus[] = {{"CHO", 9, 0x00, 15147}, {"DLY", 14, 0x24, 15156}, {"GM2CHO", 7, 0x5C, 15170}};
  const Block reverb[] = {{"REV", 4, 0x00, 15177},
                          {"BRRM", 10, 0x10, 15181},
                          {"BRHL", 10, 0x38, 15191},
                          {"PLATE", 10, 0x60, 15201},
                          {"GM2REV", 5, 0x88, 15211}};
  const struct {
    std::span<const Block> blocks;
    const char* prefix;
    int32_t base;
    int controls;
    const char* path;  // with the block's number
    int numberOffset;  // the position less the engine's parameter number
  } families[] = {
      {mfx, "EMEFX_", Address(0x20, 0, 0, 0), 4, "fm.mfx.t{}.", 12002},
      {chorus, "EMCHO_", Address(0x20, 0x10, 0, 0), 0, "fm.cho.t{}.", 11936},
      {reverb, "EMREV_", Address(0x20, 0x20, 0, 0), 0, "fm.rev.t{}.", 11928},
  };
  // The position runs on through all three families, while the address starts again at each
  // family's base.
  int index = 13821;
  for (const auto& family : families) {
    int32_t address = family.base;
    for (size_t number = 0; number < family.blocks.size(); ++number) {
      const Block& block = family.blocks[number];
      SCOPED_TRACE(block.tag);
      EXPECT_EQ(block.firstIndex, index);
      EXPECT_EQ(family.base + block.offset, address);
      // The closing underscore keeps a tag from matching a longer one, as OD would otherwise match
      // ODSCHO.
      const std::string name = family.prefix + std::string(block.tag) + "_";
      const std::string path = fmt::format(fmt::runtime(family.path), number);
      // The first MFX block sits one number lower than the offset gives: positions 13821 to 13824
      // have numbers 1818 to 1821, and 13825 has 1823. Number 1822 belongs to no automation
      // position.
      const bool thru = family.controls != 0 && number == 0;
      for (int entry = 0; entry < family.controls + block.n; ++entry, ++index) {
        const bool control = entry < family.controls;
        const AutomationParameterRecord& record = AutomationParameterTable[index];
        ASSERT_EQ(ParameterAddressIndexMap[index], address) << index;
        ASSERT_TRUE(std::string_view(record.name).starts_with(name)) << index;
        ASSERT_EQ(record.number, index - family.numberOffset - (thru ? 1 : 0)) << index;
        ASSERT_TRUE(std::string_view(allParameterPaths()[index]).starts_with(path)) << index;
        if (control) {
          // Only the control assigns are compared in full, as their names follow a pattern. The
          // other entries are held to their prefix here and to the digests for the rest.
          EXPECT_EQ(record.name, name + "CTRL_ASGN" + std::to_string(entry + 1));
          EXPECT_EQ(allParameterPaths()[index], path + "ctrlAssign" + std::to_string(entry + 1));
        }
        // The control assigns of STEQ lie at 0x04 to 0x07, its first parameter at 0x08 and its
        // second at 0x0C.
        address += control ? 1 : 4;
      }
    }
  }
  EXPECT_EQ(index, kAutomationParameterCount);
}

// Rows given one by one: addresses with their records, and paths at their positions.
TEST(StoredLayout, TellingRowsStand) {
  // Many rows sit where a digit carries. EMPT_LFO2_RATE_DETN at (0x20, 0x7F) is followed by
  // EMPT_LFO2_DELAY at (0x21, 0x00), and key 56 moves into the second digit because 0x10 + 2 * 56
  // is 0x80.
  const struct {
    int32_t address;
    int index;
    const char* name;
    int subIndex;
  } records[] = {
      {Address(0x01, 0x00, 0x00, 0x00), 0, "QORTP_SND_MODE", 0},
      {Address(0x01, 0x00, 0x00, 0x0E), 3, "QORTP_REV_SW", 0},
      {Address(0x02, 0x00, 0x00, 0x00), 4, "QORC_TUNE", 0},
      {Address(0x02, 0x00, 0x00, 0x17), 19, "QORC_TUNE_B", 0},
      {Address(0x1F, 0x00, 0x00, 0x0C), 20, "EMPC_CATE", 0},
      {Address(0x1F, 0x00, 0x02, 0x11), 99, "EMPF_EFX_PRM1", 0},
      {Address(0x1F, 0x00, 0x02, 0x7D), 126, "EMPF_EFX_PRM28", 0},
      {Address(0x1F, 0x00, 0x03, 0x01), 127, "EMPF_EFX_PRM29", 0},
      {Address(0x1F, 0x00, 0x20, 0x00), 219, "EMPT_LEVEL", 0},
      {Address(0x1F, 0x00, 0x20, 0x0A), 229, "EMPT_DELAY_TIME", 0},
      {Address(0x1F, 0x00, 0x20, 0x7F), 334, "EMPT_LFO2_RATE_DETN", 0},
      {Address(0x1F, 0x00, 0x21, 0x00), 335, "EMPT_LFO2_DELAY", 0},
      {Address(0x1F, 0x00, 0x22, 0x00), 361, "EMPT_LEVEL", 1},
      {Address(0x1F, 0x00, 0x27, 0x19), 786, "EMPT_LFO_STEP16", 3},
      {Address(0x1F, 0x10, 0x00, 0x0C), 787, "EMRC_LEVEL", 0},
      {Address(0x1F, 0x10, 0x10, 0x0C), 885, "EMRT_ASGN_TYPE", 0},
      {Address(0x1F, 0x10, 0x10, 0x7E), 969, "EMRT_WMT4_WAV_NUML", 0},
      {Address(0x1F, 0x10, 0x11, 0x02), 970, "EMRT_WMT4_WAV_NUMR", 0},
      {Address(0x1F, 0x10, 0x11, 0x42), 1031, "EMRT_TIME_AFT_SENS", 0},
      {Address(0x1F, 0x10, 0x6C, 0x73), 7723, "EMRT_WMT3_LEVEL", 46},
      {Address(0x1F, 0x10, 0x7F, 0x42), 9116, "EMRT_TIME_AFT_SENS", 55},
      {Address(0x1F, 0x11, 0x00, 0x0C), 9117, "EMRT_ASGN_TYPE", 56},
      {Address(0x1F, 0x11, 0x3F, 0x42), 13820, "EMRT_TIME_AFT_SENS", 87},
      {Address(0x20, 0x00, 0x00, 0x00), 13821, "EMEFX_THRU_CTRL_ASGN1", 0},
      {Address(0x20, 0x00, 0x00, 0x03), 13824, "EMEFX_THRU_CTRL_ASGN4", 0},
      {Address(0x20, 0x00, 0x00, 0x04), 13825, "EMEFX_STEQ_CTRL_ASGN1", 0},
      {Address(0x20, 0x00, 0x00, 0x08), 13829, "EMEFX_STEQ_LO_FREQ", 0},
      {Address(0x20, 0x00, 0x00, 0x0C), 13830, "EMEFX_STEQ_LO_GAIN", 0},
      {Address(0x20, 0x00, 0x00, 0x30), 13839, "EMEFX_STEQ_LEVEL", 0},
      {Address(0x20, 0x00, 0x00, 0x7C), 13864, "EMEFX_ISOLATE_MID_AP", 0},
      {Address(0x20, 0x00, 0x01, 0x00), 13865, "EMEFX_ISOLATE_BOOST_SW", 0},
      {Address(0x20, 0x00, 0x09, 0x08), 14177, "EMEFX_NQROT_CTRL_ASGN1", 0},
      {Address(0x20, 0x00, 0x18, 0x3C), 14769, "EMEFX_VQ514_CTRL_ASGN1", 0},
      {Address(0x20, 0x00, 0x21, 0x38), 15125, "EMEFX_SYMRESO_CTRL_ASGN1", 0},
      {Address(0x20, 0x00, 0x22, 0x00), 15146, "EMEFX_SYMRESO_LEVEL", 0},
      {Address(0x20, 0x10, 0x00, 0x00), 15147, "EMCHO_CHO_FILT", 0},
      {Address(0x20, 0x10, 0x00, 0x24), 15156, "EMCHO_DLY_DLY_L_SYNC", 0},
      {Address(0x20, 0x10, 0x00, 0x48), 15165, "EMCHO_DLY_FBK", 0},
      {Address(0x20, 0x10, 0x00, 0x74), 15176, "EMCHO_GM2CHO_REV_SEND", 0},
      {Address(0x20, 0x20, 0x00, 0x00), 15177, "EMREV_REV_TYPE", 0},
      {Address(0x20, 0x20, 0x00, 0x7C), 15208, "EMREV_PLATE_LFDMPG", 0},
      {Address(0x20, 0x20, 0x01, 0x00), 15209, "EMREV_PLATE_HFDMPF", 0},
      {Address(0x20, 0x20, 0x01, 0x18), 15215, "EMREV_GM2REV_FB", 0},
  };
  for (const auto& [address, index, name, subIndex] : records) {
    EXPECT_EQ(ParameterAddressIndexMap[index], address) << index;
    // The lookup is tried in both directions, from position to address and from address back to
    // position.
    EXPECT_EQ(FindAutomationIndex(address), index) << index;
    EXPECT_STREQ(AutomationParameterTable[index].name, name) << index;
    EXPECT_EQ(AutomationParameterTable[index].subIndex, subIndex) << index;
  }

  // The setup and system parameters whole: position, path, record, number, address.
  const struct {
    int index;
    std::string path, name;
    int number;
    int32_t address;
  } system[] = {
      {0, "fm.stp.soundMode", "QORTP_SND_MODE", 2, Address(0x01, 0x00, 0x00, 0x00)},
      {1, "fm.stp.mfx1Sw", "QORTP_MFX1_SW", 12, Address(0x01, 0x00, 0x00, 0x0A)},
      {2, "fm.stp.choSw", "QORTP_CHO_SW", 15, Address(0x01, 0x00, 0x00, 0x0D)},
      {3, "fm.stp.revSw", "QORTP_REV_SW", 16, Address(0x01, 0x00, 0x00, 0x0E)},
      {4, "fm.sys.com.masterTune", "QORC_TUNE", 166, Address(0x02, 0x00, 0x00, 0x00)},
      {5, "fm.sys.com.masterKeyShift", "QORC_KEY_SHIFT", 167, Address(0x02, 0x00, 0x00, 0x04)},
      {6, "fm.sys.com.MASTER LEVEL", "QORC_LEVEL", 168, Address(0x02, 0x00, 0x00, 0x05)},
      {7, "fm.sys.com.scaleTuneSw", "QORC_SCALE_SW", 169, Address(0x02, 0x00, 0x00, 0x06)},
  };
  for (const auto& [index, path, name, number, address] : system) {
    EXPECT_EQ(allParameterPaths()[index], path);
    EXPECT_EQ(AutomationParameterTable[index].name, name);
    EXPECT_EQ(AutomationParameterTable[index].number, number);
    EXPECT_EQ(ParameterAddressIndexMap[index], address);
  }
  const char* notes[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  for (int note = 0; note < 12; ++note) {
    std::string letter = notes[note];
    EXPECT_EQ(allParameterPaths()[8 + note], "fm.sys.com.scaleTune" + letter);
    // The path keeps the sharp sign and the record name has an S instead, as in scaleTuneC# and
    // QORC_TUNE_CS. The path must therefore be compared before this line changes the letter.
    if (letter.ends_with('#')) letter.back() = 'S';
    EXPECT_EQ(AutomationParameterTable[8 + note].name, "QORC_TUNE_" + letter);
    // Twelve consecutive numbers and addresses: B, the last note, has number 186 and address digit
    // 0x17.
    EXPECT_EQ(AutomationParameterTable[8 + note].number, 175 + note);
    EXPECT_EQ(ParameterAddressIndexMap[8 + note], Address(0x02, 0, 0, 0x0C + note));
  }

  // Samples of path texts that the checks on prefixes above do not compare to their end.
  const std::pair<int, const char*> paths[] = {
      {231, "fm.pat.t[0].CHO SEND(MFX)"}, {233, "fm.pat.t[0].CHO SEND(nonMFX)"},
      {7723, "fm.rhy.t[46].wavLevel[2]"}, {13821, "fm.mfx.t0.ctrlAssign1"},
      {15147, "fm.cho.t0.filt"},          {15215, "fm.rev.t4.fb"},
  };
  for (const auto& [index, path] : paths) EXPECT_STREQ(allParameterPaths()[index], path);

  // Behind the automation positions: the name characters, the editor's view, and the rest of the patch's name.
  std::vector<std::string> tail;
  // The tail has 8 + 12 + 88 * 12 + 7 + 4 = 1087 entries, which is 16303 less 15216.
  tail.reserve(kParameterPathCount - kAutomationParameterCount);
  for (int c = 0; c < 8; ++c) tail.push_back(fmt::format("fm.pat.com.name[{}]", c));
  for (int c = 0; c < 12; ++c) tail.push_back(fmt::format("fm.rhy.com.name[{}]", c));
  for (int key = 0; key < 88; ++key)
    for (int c = 0; c < 12; ++c) tail.push_back(fmt::format("fm.rhy.t[{}].name[{}]", key, c));
  for (const char* field : {"mode", "panelSize", "mainZoom", "bankId", "patchId", "patchZoom", "writePatch"})
    tail.push_back(std::string("kt.gl.") + field);
  // These stand at the very end rather than beside the first eight, so that no earlier path
  // changes its position.
  for (int c = 8; c < 12; ++c) tail.push_back(fmt::format("fm.pat.com.name[{}]", c));
  EXPECT_EQ(
      std::vector<std::string>(allParameterPaths().begin() + kAutomationParameterCount, allParameterPaths().end()),
      tail);
}

// The parameters that the host sees, by host index.
TEST(StoredLayout, TheHostParametersKeepTheirOrder) {
  // The order of the push_back calls is the host index, so the blocks below must stay in this
  // sequence. The total is 1 + 9 + 5 + 4 * 31 + 1 + 5 + 88 = 233.
  std::vector<std::string> expected = {"fm.sys.com.MASTER LEVEL"};
  for (const char* field : {"PATCH LEVEL", "PATCH PAN", "COARSE TUNE", "FINE TUNE", "CUTOFF OFFSET", "RESOANCE OFFSET",
                            "ATTACK TIME OFFSET", "RELEASE TIME OFFSET", "VELOCITY SENSE OFFSET"})
    expected.push_back(std::string("fm.pat.com.") + field);
  // Used for the patch and then for the rhythm set, taking host indices 10 to 14 and 140 to 144.
  const auto effects = [&](const std::string& sound) {
    for (const char* path :
         {"mfx.MFX DRY SEND", "mfx.MFX CHO SEND", "mfx.MFX REV SEND", "cho.CHORUS LEVEL", "rev.REVERB LEVEL"})
      expected.push_back(sound + path);
  };
  effects("fm.pat.");
  for (int tone = 0; tone < 4; ++tone) {
    for (const char* field :
         {"LEVEL",          "COARSE TUNE",      "FINE TUNE",        "PAN",           "DRY SEND",      "CHO SEND(MFX)",
          "REV SEND(MFX)",  "CHO SEND(nonMFX)", "REV SEND(nonMFX)", "FXM COLOR",     "FXM DEPTH",     "PITCH ENV DEPTH",
          "PIT ENV TIME 1", "PIT ENV TIME 4",   "TVF CUTOFF FREQ",  "TVF RESONANCE", "TVF ENV DEPTH", "TVF ENV TIME 1",
          "TVF ENV TIME 4", "TVA ENV TIME 1",   "TVA ENV TIME 4",   "LFO1 RATE",     "LFO1 PITCH",    "LFO1 TVF",
          "LFO1 TVA",       "LFO1 PAN DEPTH",   "LFO2 RATE",        "LFO2 PITCH",    "LFO2 TVF",      "LFO2 TVA",
          "LFO2 PAN DEPTH"})
      expected.push_back(fmt::format("fm.pat.t[{}].{}", tone, field));
  }
  expected.push_back("fm.rhy.com.RHYTHM LEVEL");
  effects("fm.rhy.");
  // Each key offers only its level, at host index 145 + key.
  for (int key = 0; key < 88; ++key) expected.push_back(fmt::format("fm.rhy.t[{}].LEVEL", key));

  ASSERT_EQ(std::vector<std::string>(automatableParameterPaths().begin(), automatableParameterPaths().end()), expected);
  EXPECT_EQ(kHostParameterCount, 233);
  EXPECT_EQ(expected[139], "fm.rhy.com.RHYTHM LEVEL");
  // Pairs of host index and position in the full path list, taken at the borders of the blocks.
  // The last is key 87: 885 + 87 * 147 + 2 = 13676.
  const std::pair<int, int> positions[] = {{0, 6}, {1, 21}, {144, 863}, {145, 887}, {232, 13676}};
  for (const auto& [host, position] : positions) EXPECT_EQ(allParameterPaths()[position], expected[host]) << host;
}

}  // namespace
}  // namespace qvl
