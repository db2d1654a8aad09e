// SETUP: the sheet's printer settings, read and written in place in its 34-byte body.
#pragma once
#include <cstdint>

#include "Source/Core/Nullable.h"
#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

// Body: paper size, scale, first page number, fit width, fit height, options, horizontal and
// vertical resolution (u16 each, the page number signed), header and footer margins (double),
// copies (u16). While option 0x0004 is set the printer fields are not valid: getters answer
// defaults and the setters of printer fields initialise them first.
class TSetupRecord : public TClonable<TSetupRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x00A1;
  static constexpr std::uint16_t Portrait = 0x0002;
  static constexpr std::uint16_t NotInitialized = 0x0004;
  static constexpr std::uint16_t PageStartSet = 0x0080;

  using TClonable::TClonable;
  // The default body: scale 255, first page 1, fit 1 x 1, options 0x0104, margins 0.5, one copy.
  TSetupRecord();

  bool Get_PrintOptionsNotInit() const { return (Options() & NotInitialized) != 0; }
  // Sets the printer defaults while not initialised, then marks the record initialised.
  void InitPrintOptions();
  void UnInitPrintOptions() { SetOptions(Options() | NotInitialized); }
  std::int32_t GetPrintOptions(bool portraitWhenNotInit) const;
  void SetPrintOptions(std::int32_t value) { SetOptions(static_cast<std::uint16_t>(value & 0xFFFF)); }
  bool GetPageLandscape(bool defaultValue) const;
  void SetPageLandscape(bool landscape);

  // Setters with a range raise adapter message 31 outside it.
  std::int32_t Get_PaperSize() const;
  void Set_PaperSize(std::int32_t value);
  std::int32_t Get_Scale() const;
  void Set_Scale(std::int32_t value);
  Nullable<std::int32_t> Get_PageStart() const;
  void Set_PageStart(Nullable<std::int32_t> value);
  bool Get_PageStartInitialized() const { return (Options() & PageStartSet) != 0; }
  void Set_PageStartInitialized(bool value);
  std::int32_t Get_FitWidth() const { return GetWord(6); }
  void Set_FitWidth(std::int32_t value);
  std::int32_t Get_FitHeight() const { return GetWord(8); }
  void Set_FitHeight(std::int32_t value);
  std::int32_t Get_HPrintRes() const;
  void Set_HPrintRes(std::int32_t value);
  std::int32_t Get_VPrintRes() const;
  void Set_VPrintRes(std::int32_t value);
  double Get_HeaderMargin() const { return GetDouble(16); }
  void Set_HeaderMargin(double value) { SetDouble(16, value); }
  double Get_FooterMargin() const { return GetDouble(24); }
  void Set_FooterMargin(double value) { SetDouble(24, value); }
  std::int32_t Get_Copies() const;
  void Set_Copies(std::int32_t value);
  // Paper 1 and resolutions 600, for a sheet going into a package.
  void InitXlsx();

 private:
  std::uint16_t Options() const { return GetWord(10); }
  void SetOptions(std::uint16_t value) { SetWord(10, value); }
  double GetDouble(std::int32_t position) const;
  void SetDouble(std::int32_t position, double value);
  // Checks the range, initialises the printer fields and stores the word.
  void SetPrinterWord(std::int32_t position, std::int32_t value, const char16_t* property);
};

}  // namespace vv
