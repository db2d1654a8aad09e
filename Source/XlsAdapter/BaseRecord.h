// The base of every workbook record, the raw record that keeps its id and body bytes, and the
// CONTINUE records that carry a body beyond one record.
#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "Source/Core/BitConverter.h"
#include "Source/Core/VereVadObject.h"

namespace vv {

class IDataStream;
class TSaveData;
class TCoreSheetInfo;

class TBaseRecord : public TObject {
 public:
  // A deep copy adjusted for the sheet described by sheetInfo (nil: no adjustment); owned by
  // the caller unless the record is shared (then the record itself).
  virtual TBaseRecord* DoCopyTo(TCoreSheetInfo* sheetInfo) const = 0;
  // A new record of the same class with this one's own fields copied (nothing it owns through
  // pointers, such as a CONTINUE chain).
  virtual TBaseRecord* MemberwiseClone() const = 0;
  // The BIFF8 record id.
  virtual std::int32_t Get_GetId() const = 0;
  // Releases one use of the record: frees it unless a class shares it.
  virtual void ReleaseRecVirt() { delete this; }
  virtual void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) = 0;
  // The pocket format is not produced.
  virtual void SaveToPxl(IDataStream& /*writer*/, TSaveData* /*saveData*/, std::int32_t /*row*/) {}
  // Bytes SaveToStream writes, headers included.
  virtual std::int32_t TotalSize() const = 0;
  virtual std::int32_t TotalSizeNoHeaders() const = 0;
  // Records are equal unless a class says otherwise.
  virtual std::int32_t CompareTo(const TBaseRecord* /*other*/) const { return 0; }

  // Nil for nil, else the record's DoCopyTo.
  static TBaseRecord* Clone(const TBaseRecord* record, TCoreSheetInfo* sheetInfo) {
    return record == nullptr ? nullptr : record->DoCopyTo(sheetInfo);
  }
  static void ReleaseRec(TBaseRecord* record) {
    if (record != nullptr) record->ReleaseRecVirt();
  }
};

class TContinueRecord;

// A record kept as its id and body bytes, with an optional chain of CONTINUE records.
class TxBaseRecord : public TBaseRecord {
 public:
  TxBaseRecord(std::int32_t id, TBytes data);
  // Takes the chain over.
  TxBaseRecord(std::int32_t id, TBytes data, std::unique_ptr<TContinueRecord> continueChain);
  // Copies the id and the body, not the chain.
  TxBaseRecord(const TxBaseRecord& other);
  TxBaseRecord& operator=(const TxBaseRecord&) = delete;
  ~TxBaseRecord() override;

  // Body access; a position outside the body raises adapter message 14 (reads) or
  // "Index out of bounds" (writes).
  std::uint16_t GetWord(std::int32_t position) const;
  std::int16_t GetInt16(std::int32_t position) const;
  void SetWord(std::int32_t position, std::uint16_t value);
  std::int64_t GetCardinal(std::int32_t position) const;
  void SetCardinal(std::int32_t position, std::int64_t value);
  void GetArray(std::int32_t position, std::int32_t count, TBytes& bytes) const;

  std::int32_t Get_DataSize() const { return static_cast<std::int32_t>(Data.size()); }
  std::int32_t Get_GetId() const override { return Id; }
  // Header (id, length of data) and then the bytes.
  void SaveDataToStream(IDataStream& writer, const TBytes& data) const;

  TBaseRecord* DoCopyTo(TCoreSheetInfo* sheetInfo) const override;
  // A copy of a raw record; adapter message 0 for a derived class, which clones through
  // TClonable.
  TBaseRecord* MemberwiseClone() const override;
  // This record, then every link of the chain, each with its own header.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  std::int32_t TotalSize() const override;
  std::int32_t TotalSizeNoHeaders() const override;

  std::int32_t Id;
  TBytes Data;
  std::unique_ptr<TContinueRecord> Continue;

  // Adapter message 0: a record class that cannot give a copy of its own class.
  [[noreturn]] static void ThrowNotClonable();
};

// Every record class derives through this, as `class TFoo : public TClonable<TFoo, TBase>`, so
// that MemberwiseClone returns a copy of its own class without each class writing it. A class
// derived from TFoo without passing through TClonable again raises adapter message 0 when
// cloned, instead of coming back as a TFoo.
template <class Derived, class Base = TxBaseRecord>
class TClonable : public Base {
 public:
  using Base::Base;
  TBaseRecord* MemberwiseClone() const override {
    static_assert(std::is_base_of_v<TClonable, Derived>, "Derived must derive from TClonable<Derived, ...>");
    if (typeid(*this) != typeid(Derived)) TxBaseRecord::ThrowNotClonable();
    return new Derived(static_cast<const Derived&>(*this));
  }
};

class TContinueRecord : public TClonable<TContinueRecord> {
 public:
  static constexpr std::int32_t ContinueId = 0x003C;

  explicit TContinueRecord(TBytes data) : TClonable(ContinueId, std::move(data)) {}
  TContinueRecord(std::int32_t id, TBytes data) : TClonable(id, std::move(data)) {}
  TContinueRecord(const TContinueRecord& other) = default;

  // Attaches the next link; core message 0 when one is already there.
  void AddContinue(std::unique_ptr<TContinueRecord> next);
};

}  // namespace vv
