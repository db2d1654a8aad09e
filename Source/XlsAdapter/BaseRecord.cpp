/*
 * Implements the raw record: a body in Data, read and written through BitOps, and a singly linked
 * chain of CONTINUE records owned through unique_ptr in Continue. Saving, sizing and deep copying
 * all walk that chain from this record to its last link. Each link is written with its own header.
 * MemberwiseClone copies a single record, and DoCopyTo then clones the chain link by link.
 */
#include "Source/XlsAdapter/BaseRecord.h"

#include <limits>

#include "Source/Core/SysExceptions.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// Checks only the upper bound, because the sums it guards add non-negative sizes.
std::int32_t Checked(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) throw EIntOverflow(u"Integer overflow");
  return static_cast<std::int32_t>(v);
}

}  // namespace

TxBaseRecord::TxBaseRecord(std::int32_t id, TBytes data) : Id(id), Data(std::move(data)) {}

TxBaseRecord::TxBaseRecord(std::int32_t id, TBytes data, std::unique_ptr<TContinueRecord> continueChain)
    : Id(id), Data(std::move(data)), Continue(std::move(continueChain)) {}

TxBaseRecord::TxBaseRecord(const TxBaseRecord& other) : TBaseRecord(other), Id(other.Id), Data(other.Data) {}

TxBaseRecord::~TxBaseRecord() {
  // Unlinks the chain one link at a time: a long chain must not recurse.
  std::unique_ptr<TContinueRecord> link = std::move(Continue);
  while (link) link = std::move(link->Continue);
}

std::uint16_t TxBaseRecord::GetWord(std::int32_t position) const { return BitOps::GetWord(Data, position); }

std::int16_t TxBaseRecord::GetInt16(std::int32_t position) const {
  // Reinterprets the unsigned word, so 0xFFFF reads as -1.
  return static_cast<std::int16_t>(BitOps::GetWord(Data, position));
}

void TxBaseRecord::SetWord(std::int32_t position, std::uint16_t value) { BitOps::SetWord(Data, position, value); }

std::int64_t TxBaseRecord::GetCardinal(std::int32_t position) const { return BitOps::GetCardinal(Data, position); }

void TxBaseRecord::SetCardinal(std::int32_t position, std::int64_t value) {
  BitOps::SetCardinal(Data, position, value);
}

void TxBaseRecord::GetArray(std::int32_t position, std::int32_t count, TBytes& bytes) const {
  // The sum is taken in size_t so position plus count cannot overflow int. With a 10-byte body,
  // position 8 and count 3 reach 11, which is past 10, so message 14 is raised.
  if (position < 0 || count < 0 || static_cast<std::size_t>(position) + static_cast<std::size_t>(count) > Data.size())
    XlsMessages::ThrowException(14);
  bytes.assign(Data.begin() + position, Data.begin() + position + count);
}

void TxBaseRecord::SaveDataToStream(IDataStream& writer, const TBytes& data) const {
  if (data.size() > 0xFFFF) XlsMessages::ThrowException(0);  // the length would not fit its field
  // Only the low 16 bits of Id go into the header.
  writer.WriteHeader(static_cast<std::uint16_t>(Id), static_cast<std::uint16_t>(data.size()));
  writer.Write(data, static_cast<std::int32_t>(data.size()));
}

TBaseRecord* TxBaseRecord::MemberwiseClone() const {
  // An exact-type check, because a derived class reaching this implementation would otherwise come
  // back as a plain TxBaseRecord and lose its own fields.
  if (typeid(*this) != typeid(TxBaseRecord)) ThrowNotClonable();
  return new TxBaseRecord(*this);
}

void TxBaseRecord::ThrowNotClonable() { XlsMessages::ThrowException(0); }

TBaseRecord* TxBaseRecord::DoCopyTo(TCoreSheetInfo* /*sheetInfo*/) const {
  std::unique_ptr<TxBaseRecord> copy(static_cast<TxBaseRecord*>(MemberwiseClone()));
  // tail always points at the empty unique_ptr slot that the next cloned link fills. The copy
  // therefore gets a chain of the same length and order, and copy frees whatever was built if a
  // clone throws.
  std::unique_ptr<TContinueRecord>* tail = &copy->Continue;
  for (const TContinueRecord* link = Continue.get(); link != nullptr; link = link->Continue.get()) {
    tail->reset(static_cast<TContinueRecord*>(link->MemberwiseClone()));
    tail = &(*tail)->Continue;
  }
  return copy.release();
}

void TxBaseRecord::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  SaveDataToStream(writer, Data);
  for (const TContinueRecord* link = Continue.get(); link != nullptr; link = link->Continue.get())
    link->SaveDataToStream(writer, link->Data);
}

std::int32_t TxBaseRecord::TotalSize() const {
  std::int64_t total = 0;
  // Each record counts a 4-byte header plus its body. A 10-byte body with one 20-byte CONTINUE
  // gives (4+10)+(4+20)=38.
  for (const TxBaseRecord* r = this; r != nullptr; r = r->Continue.get())
    total = Checked(total + 4 + static_cast<std::int64_t>(r->Data.size()));
  return static_cast<std::int32_t>(total);
}

std::int32_t TxBaseRecord::TotalSizeNoHeaders() const {
  std::int64_t total = 0;
  for (const TxBaseRecord* r = this; r != nullptr; r = r->Continue.get())
    total = Checked(total + static_cast<std::int64_t>(r->Data.size()));
  return static_cast<std::int32_t>(total);
}

void TContinueRecord::AddContinue(std::unique_ptr<TContinueRecord> next) {
  // Refuses to overwrite an existing link, since replacing it would free the rest of the chain.
  if (Continue) TVvMessages::ThrowException(0);
  Continue = std::move(next);
}

}  // namespace vv
