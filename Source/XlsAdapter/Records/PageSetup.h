// A sheet's page setup: headers and footers, centring, margins, the printer records and the
// chart print size, written as one block of records.
#pragma once
#include <cstdint>
#include <memory>

#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/Records/HeaderAndFooter.h"
#include "Source/XlsAdapter/Records/PageSetupRecords.h"
#include "Source/XlsAdapter/Records/PrinterDriverSettings.h"
#include "Source/XlsAdapter/Records/SetupRecord.h"

namespace vv {

class TPageSetup {
 public:
  TPageSetup();
  TPageSetup(const TPageSetup& other);
  TPageSetup& operator=(const TPageSetup&) = delete;

  // Takes the record over (nil: none).
  void SetSetup(std::unique_ptr<TSetupRecord> setup) { Setup = std::move(setup); }
  void SetPls(std::unique_ptr<TxBaseRecord> pls) { Pls = std::move(pls); }
  // PLS and its CONTINUE records joined; empty without PLS.
  TPrinterDriverSettings GetPrinterDriverSettings() const;
  // Empty data removes PLS; data beyond one record's body continues in CONTINUE records.
  void SetPrinterDriverSettings(const TPrinterDriverSettings& settings);
  // A default SETUP when there is none; a chart prints in size 3 unless set.
  void EnsureRequiredRecords(bool isChart);

  // HEADER, FOOTER, HCENTER, VCENTER, the margins that are set, PLS, SETUP, PRINTSIZE when
  // set and HEADERFOOTER when needed, with the view GUID given.
  void SaveToStream(IDataStream& writer, TSaveData* saveData,
                    const std::uint8_t (&viewGuid)[THeaderFooterExtRecord::GuidSize]) const;
  // Writes the sheet's own HEADERFOOTER (all-zero GUID).
  void SaveToStream(IDataStream& writer, TSaveData* saveData) const;
  std::int32_t TotalSize() const;

  std::unique_ptr<TSetupRecord> Setup;
  THeaderAndFooter HeaderAndFooter;
  bool HCenter = false;
  bool VCenter = false;
  // Inches; negative is unset.
  double LeftMargin = -1;
  double RightMargin = -1;
  double TopMargin = -1;
  double BottomMargin = -1;
  // Printer-specific data, kept as loaded.
  std::unique_ptr<TxBaseRecord> Pls;
  std::int32_t PrintSize = -1;
};

}  // namespace vv
