// Small records of the workbook globals that keep their loaded body and are written back as
// loaded, some with a few accessors.
#pragma once
#include <cstdint>
#include <string>

#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

// The code page of the user interface; never encoded.
class TInterfaceHdrRecord : public TClonable<TInterfaceHdrRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x00E1;
  // An empty body becomes 1200 (B0 04).
  TInterfaceHdrRecord(std::int32_t id, TBytes data);
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
};

class TInterfaceEndRecord : public TClonable<TInterfaceEndRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x00E2;
  using TClonable::TClonable;
};

// Country of the user interface and of the system settings.
class TCountryRecord : public TClonable<TCountryRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x008C;
  using TClonable::TClonable;
};

// Code page of the workbook's byte strings.
class TCodePageRecord : public TClonable<TCodePageRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x0042;
  using TClonable::TClonable;
};

class TExcel9FileRecord : public TClonable<TExcel9FileRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x01C0;
  using TClonable::TClonable;
};

// FNGROUPNAME (0x009A), FNGROUPCOUNT (0x009C) or FNGRP12 (0x0898).
class TFnGroupRecord : public TClonable<TFnGroupRecord> {
 public:
  using TClonable::TClonable;
};

// One sheet id a sheet; the bound-sheet list writes its own.
class TTabIdRecord : public TClonable<TTabIdRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x013D;
  using TClonable::TClonable;
};

// How external links are updated.
enum class TUpdateLinkOption { Ask = 0, Never = 1, Always = 2 };

// Workbook flags: bit 0 external link values not saved, bits 5-6 link update mode, bit 8
// borders of unselected tables hidden; other bits kept.
class TBookBoolRecord : public TClonable<TBookBoolRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x00DA;
  static constexpr std::uint16_t HideBorderUnselLists = 0x0100;

  using TClonable::TClonable;
  TBookBoolRecord() : TClonable(RecordId, TBytes{0, 0}) {}

  // True when any bit of the mask is set.
  bool GetFlag(std::uint16_t mask) const { return (GetWord(0) & mask) != 0; }
  void SetFlag(std::uint16_t mask, bool value);
  bool Get_SaveExternalLinkValues() const { return !GetFlag(0x0001); }
  void Set_SaveExternalLinkValues(bool value) { SetFlag(0x0001, !value); }
  TUpdateLinkOption Get_UpdateLinks() const { return static_cast<TUpdateLinkOption>((GetWord(0) >> 5) & 3); }
  // A mode outside Ask ... Always changes nothing.
  void Set_UpdateLinks(TUpdateLinkOption mode);
};

// The name of the user who last saved, padded with spaces to the body's length.
class TWriteAccessRecord : public TClonable<TWriteAccessRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x005C;
  static constexpr std::int32_t MaxUserNameLength = 31;

  using TClonable::TClonable;

  std::u16string Get_UserName() const;
  // Keeps the first 31 characters; the body grows when it cannot hold the name.
  void Set_UserName(std::u16string_view name);
  // Nothing when the save excludes WRITEACCESS.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
};

}  // namespace vv
