// Maps a lower-cased file-name extension (with its dot) to the kind of file it denotes.
#pragma once
#include <cstdint>
#include <string_view>

namespace vv {

class XlsAdapterSwitch {
 public:
  enum TFileFormatCase : std::int32_t {
    None = 0,
    Csv,
    Pxl,
    Txt,
    Xls,
    Xlsm,
    Xlsx,
    Xlt,
    Xltm,
    Xltx,
  };
  // Any of the nine known extensions; None otherwise (".XLSX" included: callers lower-case).
  static TFileFormatCase HashGetFileFormat(std::u16string_view extension);
  // Only the six workbook extensions (.xls .xlsm .xlsx .xlt .xltm .xltx); None otherwise.
  static TFileFormatCase HashGetFileIsTemplate(std::u16string_view extension);
};

}  // namespace vv
