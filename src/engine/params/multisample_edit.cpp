/*
 * Edits and reads user multisamples through copies held by the tables. Opening loads a record into
 * the shared scratch copy, PutBytes changes it there, and Commit stores it, hands it to the parts
 * and posts the event. Because the scratch copy is shared, each edit compares its open count with
 * the tables' before relying on the contents. Requests use separate cached copies, which go stale
 * when a record is written.
 */
#include "engine/params/multisample_edit.h"

namespace qvl {
namespace {

const ParamBlock& KindOf(const std::optional<int>& key) { return key ? kMultisampleKeyBlock : kMultisampleHeadBlock; }

bool ReadInto(MultisampleTables& tables, MultisampleTables::Copy& copy, MultisampleName name) {
  if (tables.ReadMultisampleRecord(name.table, copy.record, name.number) < 0) return false;
  copy.table = name.table;
  copy.number = name.number;
  // Stamps the copy with the write count, which ReadMultisampleBlock compares to detect an
  // outdated one.
  copy.writes = tables.writes();
  return true;
}

void WriteBack(MultisampleTables& tables) {
  const MultisampleTables::Copy& scratch = tables.scratch;
  tables.unsaved = false;
  // Goes by the scratch copy's own table and number, not the caller's, since Open may be storing
  // another edit's multisample.
  if (tables.WriteMultisampleRecord(scratch.table, scratch.record, scratch.number) > 0) {
    tables.MarkEdited(scratch.table, scratch.number);
  }
}

// The parts keep a copy of their own, taken when they were given the multisample.
void HandToParts(EditContext& context, MultisampleName name) {
  for (const int kind : kPartKinds) {
    for (int part = 0; part < PartCountOf(kind); ++part) {
      BlockDescriptor* descriptor = context.memory.GetBlockDescriptor(kind, part);
      if (descriptor && descriptor->multisampleSource == name) {
        descriptor->multisample.bytes = context.multisamples.scratch.record;
      }
    }
  }
}

bool Holds(const MultisampleTables::Copy& copy, MultisampleName name) {
  return copy.table == name.table && copy.number == name.number;
}

}  // namespace

MultisampleEdit::MultisampleEdit(EditContext& context, int table, int number, std::optional<int> key)
    : context_(context), name_{table, number}, key_(key) {
  Open();
}

void MultisampleEdit::Open() {
  MultisampleTables& tables = context_.multisamples;
  // Has to come before the read, which overwrites the scratch copy and would lose the pending
  // edit.
  if (tables.unsaved) WriteBack(tables);
  found_ = ReadInto(tables, tables.scratch, name_);
  if (!found_) return;
  tables.unsaved = true;
  opened_ = ++tables.opens;
}

uint8_t* MultisampleEdit::BlockIn(std::span<uint8_t> record) const {
  // The head block has one instance, so a missing key means instance 0.
  return KindOf(key_).In(record.data(), key_.value_or(0));
}

ParamBlockRef MultisampleEdit::block() const {
  return {KindOf(key_), found_ ? BlockIn(context_.multisamples.scratch.record) : nullptr};
}

int MultisampleEdit::PutBytes(int first, std::span<const uint8_t> data) {
  const MultisampleTables& tables = context_.multisamples;
  // Also true after a commit. The table then already holds the earlier bytes, because commit or
  // the overtaking edit wrote them back, so reading again loses none of them.
  if (!tables.unsaved || tables.opens != opened_) Open();
  if (!found_) return 0;
  return MultisampleParamTable.UnpackSysExToParams(BlockIn(context_.multisamples.scratch.record), first, data);
}

void MultisampleEdit::Commit() {
  MultisampleTables& tables = context_.multisamples;
  if (!found_) return;
  // Otherwise the scratch copy may belong to another multisample, which must not reach this one's
  // parts.
  if (tables.unsaved && tables.opens == opened_) {
    WriteBack(tables);
    HandToParts(context_, name_);
  }
  const auto byte = [](int value) { return static_cast<uint8_t>(value); };
  context_.hub.PostParamEvent({key_ ? ParamEventKind::kMultisampleKey : ParamEventKind::kMultisampleRecord,
                               byte(name_.table), byte(name_.number), byte(key_.value_or(0))});
}

ParamBlockRef ReadMultisampleBlock(EditContext& context, int table, int number, std::optional<int> key) {
  MultisampleTables& tables = context.multisamples;
  // Head and key requests have a copy each, so alternating between them does not force a new read
  // each time.
  MultisampleTables::Copy& copy = tables.readCopies[key ? 1 : 0];
  const MultisampleName name{table, number};
  if ((!Holds(copy, name) || copy.writes != tables.writes()) && !ReadInto(tables, copy, name)) {
    copy = {};
    return {KindOf(key), nullptr};
  }
  return {KindOf(key), KindOf(key).In(copy.record.data(), key.value_or(0))};
}

}  // namespace qvl
