// The workbook protection records: a 16-bit flag or password verifier each.
#pragma once
#include <cstdint>
#include <string_view>

#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/Records/XorEncryption.h"

namespace vv {

// Each protection record has one 16-bit word at offset 0; this base reads it as a flag, so a
// stored 2 reads as unprotected.
class TBaseProtectRecord : public TxBaseRecord {
 public:
  using TxBaseRecord::TxBaseRecord;
  // The word is exactly 1.
  bool Get_Protected() const { return GetWord(0) == 1; }
  // Only 0 or 1 is written, so a set value always reads back the same.
  void Set_Protected(bool value) { SetWord(0, value ? 1 : 0); }
};

// The record id is a template argument, so a default-built record already carries the right id
// without the caller passing it.
template <class Derived, std::int32_t Id>
class TProtectFlagRecord : public TClonable<Derived, TBaseProtectRecord> {
 public:
  static constexpr std::int32_t RecordId = Id;
  using TClonable<Derived, TBaseProtectRecord>::TClonable;
  // A new body is two zero bytes: unprotected.
  TProtectFlagRecord() : TClonable<Derived, TBaseProtectRecord>(Id, TBytes{0, 0}) {}
  // Delegates first so the two-byte body exists before Set_Protected writes into it.
  explicit TProtectFlagRecord(bool value) : TProtectFlagRecord() { this->Set_Protected(value); }
};

// Sheet or workbook protection flag.
class TProtectRecord : public TProtectFlagRecord<TProtectRecord, 0x0012> {
 public:
  using TProtectFlagRecord::TProtectFlagRecord;
};

// Window protection flag.
class TWindowProtectRecord : public TProtectFlagRecord<TWindowProtectRecord, 0x0019> {
 public:
  using TProtectFlagRecord::TProtectFlagRecord;
};

// Shared-workbook protection flag.
class TProt4RevRecord : public TProtectFlagRecord<TProt4RevRecord, 0x01AF> {
 public:
  using TProtectFlagRecord::TProtectFlagRecord;
};

// A password verifier, 0 for none.
template <class Derived, std::int32_t Id>
class TPasswordVerifierRecord : public TClonable<Derived, TBaseProtectRecord> {
 public:
  static constexpr std::int32_t RecordId = Id;
  using TClonable<Derived, TBaseProtectRecord>::TClonable;
  // A new verifier starts at 0, so Get_HasValue is false until a password is set.
  TPasswordVerifierRecord() : TClonable<Derived, TBaseProtectRecord>(Id, TBytes{0, 0}) {}

  // An empty text stores 0; adapter message 53 for more than 15 characters, keeping the old value.
  void SetPassword(std::u16string_view password) { this->SetWord(0, TXorEncryption::CalcHash(password)); }
  // The stored hash as it stands; it cannot be turned back into the text.
  std::uint16_t GetHash() const { return this->GetWord(0); }
  bool Get_HasValue() const { return GetHash() != 0; }
};

class TPasswordRecord : public TPasswordVerifierRecord<TPasswordRecord, 0x0013> {
 public:
  using TPasswordVerifierRecord::TPasswordVerifierRecord;
  // The verifier is stored as given, without going through CalcHash.
  explicit TPasswordRecord(std::uint16_t verifier) : TPasswordVerifierRecord() { SetWord(0, verifier); }
};

// The password of the shared-workbook protection.
class TProt4RevPassRecord : public TPasswordVerifierRecord<TProt4RevPassRecord, 0x01BC> {
 public:
  using TPasswordVerifierRecord::TPasswordVerifierRecord;
};

}  // namespace vv
