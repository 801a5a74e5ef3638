/*
 * Turns a block section into a Block whose descriptors are laid out bit by bit. BlockReader takes
 * the rows in order and carries a running bit position, the end of the highest bits used and the
 * descriptors added so far, whose count gives the next parameter number. The order of rows
 * therefore decides both numbers and places, and a row that refers to a field must stand below it.
 * At the end ReadBlock compares the number of descriptors and the bytes used with what the head
 * promises.
 */
#include <fmt/core.h>

#include <algorithm>

#include "schema/model.h"

namespace qvl::schema {
namespace {

constexpr int kCharacterBits = 7;
constexpr int kSpace = 32;
constexpr int kLastCharacter = 127;

// The bits that each data byte of a field carries: "7", "4x4" (four bytes of four bits) or "4+4x7".
std::vector<int> ReadSlices(const Line& line, std::string text) {
  // "4+4x7" gives 4, 7, 7, 7, 7: 32 bits over five data bytes. The part before the plus is one
  // slice, the rest a count and a width.
  std::vector<int> slices;
  if (const size_t plus = text.find('+'); plus != std::string::npos) {
    slices.push_back(line.Number(text.substr(0, plus)));
    text.erase(0, plus + 1);
  }
  const size_t times = text.find('x');
  const int count = times == std::string::npos ? 1 : line.Number(text.substr(0, times));
  slices.insert(slices.end(), count, line.Number(times == std::string::npos ? text : text.substr(times + 1)));
  return slices;
}

// "byte.bit", as a number of bits.
int ReadPosition(const Line& line, const std::string& text) {
  // "3.4" is bit 28.
  const size_t point = text.find('.');
  return line.Number(text.substr(0, point)) * 8 + line.Number(text.substr(point + 1));
}

class BlockReader {
 public:
  explicit BlockReader(Block& block) : block_(block) {}

  void Read(const Line& line) {
    const std::string& keyword = line.Word(0);
    if (keyword == "placeholder") {
      // Placeholders use up parameter numbers but no bits.
      block_.descriptors.resize(block_.descriptors.size() + (line.words.size() > 1 ? line.Number(line.Word(1)) : 1));
    } else if (keyword == "pad") {
      // Padding takes bits and numbers like a field, but gets no Field entry, so no later row can
      // name it.
      Place(line, ReadSlices(line, line.Word(1)), {});
    } else if (keyword == "from") {
      // Moves the rows that follow. UsedBytes does not change until one of them is placed.
      position_ = ReadPosition(line, line.Word(1));
    } else if (keyword == "typedBase") {
      block_.typedBase = NextNumber();
    } else if (keyword == "name") {
      ReadName(line);
    } else if (keyword == "host") {
      for (size_t i = 1; i < line.words.size(); ++i) FieldNamed(line, line.words[i]).host = true;
    } else if (keyword == "init" || keyword == "unnamed") {
      ReadInitValues(line);
    } else {
      // Any other first word is a field's name, so a field cannot share a name with the keywords
      // above.
      ReadField(line);
    }
  }

  // Rounded up to whole bytes: 17 bits use 3.
  int UsedBytes() const { return (end_ + 7) / 8; }

 private:
  int NextNumber() const { return block_.first + static_cast<int>(block_.descriptors.size()); }

  Field& FieldNamed(const Line& line, const std::string& name) {
    const auto field = std::ranges::find(block_.fields, name, &Field::name);
    if (field == block_.fields.end()) line.Fail("no field " + name);
    return *field;
  }

  // Adds the pieces, if there are any, and then the whole field.
  void Place(const Line& line, const std::vector<int>& slices, ParamDesc whole) {
    const auto at = line.Option("at");
    // A field with "at" lies outside the run: position_ stays, and the next row goes on where the
    // last one without "at" ended.
    const int start = at ? ReadPosition(line, *at) : position_;
    const auto add = [&](ParamDesc desc, int position, int width) {
      // Counted from the start of the first byte touched: 26 bits from bit 7 reach 33 and fail.
      if (position % 8 + std::abs(width) > 32) line.Fail("the field touches more than four bytes");
      desc.byteOffset = static_cast<uint16_t>(width == 0 ? 0 : position / 8);
      desc.bitPosition = static_cast<uint8_t>(width == 0 ? 0 : position % 8);
      desc.width = static_cast<int8_t>(width);
      block_.descriptors.push_back(desc);
    };
    int bits = 0;
    // Pieces have negative widths, and so has the whole of a sliced field. "4x4" at bit 0 makes
    // three pieces of -4 at bits 0, 4 and 8, then the whole at bit 0 with -16. That is one
    // descriptor for each data byte, which WireOffsetOf relies on.
    for (size_t i = 0; i + 1 < slices.size(); bits += slices[i++]) add({}, start + bits, -slices[i]);
    bits += slices.back();
    add(whole, start, slices.size() > 1 ? -bits : bits);
    // The maximum is needed because "at" and "from" can place a field below an earlier one.
    end_ = std::max(end_, start + bits);
    if (!at) position_ += bits;
  }

  void AddField(const Line& line, const std::string& name, const std::vector<int>& slices, ParamDesc desc) {
    if (std::ranges::count(block_.fields, name, &Field::name)) line.Fail("a second field " + name);
    Place(line, slices, desc);
    // Place has to run first: the number just used is then that of the whole field, the last
    // descriptor added.
    block_.fields.push_back({name, NextNumber() - 1, static_cast<int>(slices.size())});
  }

  void ReadField(const Line& line) {
    const int bias = line.NumberOption("bias", 0);
    // Stored values are unsigned, and the bias shifts the range up to fit: -64..63 with a bias of
    // 64 is stored as 0..127.
    const auto stored = [&](int value) {
      if (value + bias < 0 || value + bias > UINT16_MAX) line.Fail("a value cannot be stored");
      return static_cast<uint16_t>(value + bias);
    };
    ParamDesc desc{.bias = static_cast<uint16_t>(bias), .defaultStored = stored(line.Number(line.Word(3)))};
    // With "any" the descriptor keeps the limits that a new ParamDesc has.
    if (line.Word(2) != "any") {
      const auto [minimum, maximum] = line.Range(line.Word(2));
      desc.minimumStored = stored(minimum);
      desc.maximumStored = stored(maximum);
    }
    AddField(line, line.Word(0), ReadSlices(line, line.Word(1)), desc);

    // Read back from the block because the width is set by Place, not in desc. A field of width 0
    // has no bits, so its range is not held against a mask.
    const ParamDesc& placed = block_.descriptors.back();
    if (!placed.Accepts(StoredValue{placed.defaultStored})) line.Fail("the default is out of range");
    if (placed.width != 0 && placed.maximumStored > placed.Mask()) line.Fail("the range does not fit the width");
    // A fifth word makes the sixth and seventh compulsory, since Word throws when they are
    // missing.
    if (line.words.size() > 4) block_.fields.back().presentation = {line.Word(4), line.Word(5), line.Word(6)};
  }

  void ReadName(const Line& line) {
    const int length = line.Number(line.Word(1));
    // NextNumber must be taken before the loop adds the characters, so that it is the number of
    // NAME1.
    block_.text = {NextNumber(), length, line.words.size() > 2 ? line.Word(2) : "",
                   line.words.size() > 3 ? line.Word(3) : "", line.NumberOption("charactersInPlace", length)};
    for (int i = 1; i <= length; ++i) {
      AddField(line, fmt::format("NAME{}", i), {kCharacterBits},
               {.defaultStored = kSpace, .minimumStored = kSpace, .maximumStored = kLastCharacter});
    }
  }

  void ReadInitValues(const Line& line) {
    for (const auto& [name, text] : line.options) {
      // FieldNamed finds fields already read, so these rows go below the fields they set. For a
      // field named twice the last value and keyword hold.
      Field& field = FieldNamed(line, name);
      field.initValue = line.Number(text);
      field.initOnlyUnnamed = line.Word(0) == "unnamed";
      const ParamDesc& desc = block_.DescOf(field);
      if (!desc.Accepts(desc.ToStored(*field.initValue))) line.Fail("the INIT value of " + name + " is out of range");
    }
  }

  Block& block_;
  int position_ = 0;  // Bits.
  int end_ = 0;
};

}  // namespace

Block ReadBlock(const Section& section) {
  const Line& head = section.head;
  const auto [first, last] = head.Range(head.Word(4));
  Block block{
      head.Word(1), head.Word(2), head.Word(3), first, head.NumberOption("bytes", 0), head.NumberOption("wire", 0)};
  BlockReader reader(block);
  for (const Line& line : section.body) reader.Read(line);

  // The range in the head is inclusive: 10..19 needs ten descriptors, with pieces, pads and
  // placeholders counted.
  if (std::ssize(block.descriptors) != last - first + 1 || reader.UsedBytes() != block.packedSize) {
    head.Fail(fmt::format("the rows make descriptors {}..{} in {} bytes", first, first + block.descriptors.size() - 1,
                          reader.UsedBytes()));
  }
  return block;
}

}  // namespace qvl::schema
