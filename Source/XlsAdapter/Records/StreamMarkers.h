// The BOF and EOF records that open and close every section of a workbook stream.
#pragma once
#include <cstdint>

#include "Source/Core/VvConsts.h"
#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

// Section types of the BOF.
enum TBOFType : std::uint16_t {
  BOFWorkbookGlobals = 0x0005,
  BOFWorksheet = 0x0010,
  BOFChart = 0x0020,
  BOFMacroSheet = 0x0040,
};

// Body: version 0x0600, section type, build, year, history flags, lowest version, version
// that last saved, reserved. Every save stamps bytes 4 to 13 with this program's version.
class TBOFRecord : public TClonable<TBOFRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x0809;

  // Adapter message 16 unless the body starts with version 0x0600.
  TBOFRecord(std::int32_t id, TBytes data);

  // A globals BOF for a workbook of the given last-edited version and build (-1: none).
  static TBOFRecord* CreateEmptyWorkbook(std::int32_t lastEditedVersion, std::int32_t build);
  // A sheet BOF for a sheet kind: 0 worksheet, 1 chart, 2 dialog sheet, 3 macro sheet.
  static TBOFRecord* CreateEmptyWorksheet(std::int32_t sheetKind);

  TExcelFileFormat BiffFileFormat() const;
  std::uint16_t Get_BOFType() const { return GetWord(2); }
  // Nothing when the save excludes BOF; never encoded. A body shorter than the stamp is
  // written as it is.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
};

class TEOFRecord : public TClonable<TEOFRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x000A;

  using TClonable::TClonable;
  TEOFRecord() : TClonable(RecordId, {}) {}
};

}  // namespace vv
