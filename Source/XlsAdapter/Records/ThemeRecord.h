// The THEME record: the workbook's theme, and the BIFF8 bytes that store a non-standard theme
// as a theme package (split over CONTINUEFRT records past 8,223 bytes).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "Source/Core/Formats/Theme.h"
#include "Source/XlsAdapter/BaseRecord.h"

namespace vv {

class IFormatWorkbook;

// Writes a theme as the package a THEME record stores: a zip of the theme manager part and
// the theme part. The .xlsx writers implement it.
class IThemePackageWriter {
 public:
  virtual ~IThemePackageWriter() = default;
  virtual TBytes WriteThemePackage(const TTheme& theme, const IFormatWorkbook* workbook) = 0;
};

class TThemeRecord : public TClonable<TThemeRecord, TBaseRecord> {
 public:
  static constexpr std::int32_t Id = 0x0896;
  static constexpr std::int32_t ContinueFrtId = 0x087F;
  // Largest body of the THEME record and of each continuation.
  static constexpr std::int32_t MaxBody = 8223;
  static constexpr std::int32_t FrtHeader = 12;
  static constexpr std::int32_t HeaderSize = 16;

  // A new workbook's record: the default theme, no bytes.
  TThemeRecord() : theme_(TTheme_Create()) {}
  // A loaded record: the body and the records that continue it. A continuation shorter than
  // its 12-byte header raises adapter message 4.
  TThemeRecord(TBytes data, std::unique_ptr<TContinueRecord> continueChain);

  const ITheme& Theme() const { return theme_; }
  const std::optional<TBytes>& Data() const { return data_; }
  // Serialises a non-standard theme when there are no bytes yet. Until the package writer
  // exists (writer none) the record stays without bytes.
  void CalcData(const IFormatWorkbook* workbook, IThemePackageWriter* writer);
  // The theme changed: version 0, bytes dropped.
  void InvalidateData();
  // Holds another theme, as changed.
  void SetTheme(ITheme theme) {
    theme_ = std::move(theme);
    InvalidateData();
  }
  std::int32_t CalcContinues() const;

  std::int32_t Get_GetId() const override { return Id; }
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  std::int32_t TotalSize() const override;
  std::int32_t TotalSizeNoHeaders() const override;
  // A clone of the theme (no name, version 0) with the same bytes.
  TBaseRecord* DoCopyTo(TCoreSheetInfo* sheetInfo) const override;

 private:
  void JoinContinues(const TContinueRecord* first);

  ITheme theme_;
  std::optional<TBytes> data_;
};

}  // namespace vv
