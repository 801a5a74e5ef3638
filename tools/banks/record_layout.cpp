/*
 * Places the editor's structs end to end in one record of bytes, and turns such a record into the
 * list of addresses and numbers that a host saves. The constructor gives an offset to each
 * instance of a struct; At and FindType hand out the resulting leaves, which then read and write
 * any record made by Initial.
 */
#include "banks/record_layout.h"

#include <algorithm>
#include <stdexcept>

namespace qvl::banks {
namespace {

// A value of several bytes has a nibble in each.
int DigitBits(const schema::EditorValue& value) { return value.size == 1 ? 7 : 4; }

}  // namespace

const schema::EditorValue* Leaf::Find(std::string_view name) const {
  // The values of an effect type carry its token as well: with family F and token T, SW is looked
  // up as F_T_SW.
  const std::string prefix = group->family + '_' + (group->effect ? group->effect->token + '_' : "");
  const auto found = std::ranges::find(group->values, prefix + std::string(name), &schema::EditorValue::automationName);
  return found == group->values.end() ? nullptr : &*found;
}

int Leaf::Get(const Record& record, const schema::EditorValue& value) const {
  int number = 0;
  // The highest digit comes first: the two bytes 6 and 4 read as 6 * 16 + 4 = 100.
  for (int i = 0; i < value.size; ++i) number = number << DigitBits(value) | record[offset + value.offset + i];
  return number;
}

void Leaf::Set(Record& record, const schema::EditorValue& value, int number) const {
  // Works back from the last byte: 100 in two bytes puts down 4, then 6. Bits beyond the value's
  // size are dropped, so callers check the range beforehand.
  for (int i = value.size - 1; i >= 0; --i, number >>= DigitBits(value)) {
    record[offset + value.offset + i] = static_cast<uint8_t>(number & ((1 << DigitBits(value)) - 1));
  }
}

void Leaf::SetText(Record& record, std::string text) const {
  // A struct without a text has length 0 and so refuses any name but an empty one.
  const size_t length = group->text ? group->text->length : 0;
  if (text.size() > length) throw std::runtime_error("the name " + text + " is too long");
  // The padding also wipes what is left of a longer name.
  text.resize(length, ' ');
  std::ranges::copy(text, &record[offset]);
}

RecordLayout::RecordLayout(const schema::EditorModel& editor) {
  for (const schema::EditorStruct& group : editor) {
    // Structs without a family get no room in the record, and At does not find them.
    if (group.family.empty()) continue;
    // The running size is the next leaf's offset, and at the end the length of a record.
    for (int instance = 0; instance < group.count; ++instance, size_ += group.size)
      leaves_.push_back({&group, instance, size_});
  }
}

const Leaf& RecordLayout::At(std::string_view path, int instance) const {
  const auto found = std::ranges::find_if(
      leaves_, [&](const Leaf& leaf) { return leaf.group->path == path && leaf.instance == instance; });
  // A tone or key number out of range ends here, as no leaf has that instance.
  if (found == leaves_.end()) throw std::runtime_error("there is no such tone or key");
  return *found;
}

const Leaf* RecordLayout::FindType(std::string_view path, std::string_view token) const {
  const auto found = std::ranges::find_if(leaves_, [&](const Leaf& leaf) {
    // The path tells apart types of different families that share a token.
    return leaf.group->effect && leaf.group->effect->token == token && leaf.group->path.starts_with(path);
  });
  return found == leaves_.end() ? nullptr : &*found;
}

Record RecordLayout::Initial() const {
  // Bytes that belong to no value or name stay zero.
  Record record(size_);
  for (const Leaf& leaf : leaves_) {
    for (const schema::EditorValue& value : leaf.group->values) leaf.Set(record, value, value.initial);
    if (leaf.group->text) leaf.SetText(record, leaf.group->text->initText);
  }
  return record;
}

std::vector<uint8_t> RecordLayout::Chunk(const Record& record) const {
  std::vector<uint8_t> chunk;
  const auto put = [&chunk](uint32_t field) {
    // Four bytes, the highest first, so a value takes eight: its address and its number.
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(field >> shift));
  };
  const auto address = [](const Leaf& leaf, int offset) {
    // Instances lie a stride apart here, but just their size apart in the record.
    return leaf.group->address + leaf.instance * leaf.group->stride + offset;
  };
  for (const Leaf& leaf : leaves_) {
    for (const schema::EditorValue& value : leaf.group->values) {
      if (!value.listed) continue;
      put(address(leaf, value.offset));
      put(leaf.Get(record, value));
    }
  }
  // A name's characters, one by one, at the start of their struct.
  for (const Leaf& leaf : leaves_) {
    for (int i = 0; leaf.group->text && i < leaf.group->text->length; ++i) {
      put(address(leaf, i));
      put(record[leaf.offset + i]);
    }
  }
  return chunk;
}

}  // namespace qvl::banks
