// Size limits of the engine's workbook model.
#pragma once
#include <cstdint>

namespace vv {

// The edition of an empty workbook template.
enum class TExcelFileFormat : std::int32_t { v2003 = 0, v2007 = 1, v2010 = 2, v2013 = 3, v2016 = 4 };

// A compression setting: 1 fastest, 2 none, 3 best, anything else zlib's default.
enum class TCompressionLevel : std::int32_t { Default = 0, Fastest = 1, None = 2, Best = 3 };

// The zlib level of a compression setting (-1 = Z_DEFAULT_COMPRESSION).
int ConvertZLibCompressionLevel(TCompressionLevel level);

// Limits and settings the engine reads as constants; all the size getters are constexpr, so they
// can size arrays at compile time.
class TVvConsts {
 public:
  // Excel-97 limits: never switched on in this program.
  static constexpr std::int32_t Excel97Mode = 0;
  static constexpr double DefaultRowHeightForAnchors = 15.0;
  static constexpr double DpiForImages = 96.0;
  static constexpr double DpiForReadingImages = 0.0;
  // Both compression settings are Default, which ConvertZLibCompressionLevel maps to -1.
  static constexpr TCompressionLevel XlsxCompressionLevel = TCompressionLevel::Default;
  static constexpr TCompressionLevel PdfPngCompressionLevel = TCompressionLevel::Default;

  // With Excel97Mode at 0, the largest row index is 0xFFFFF = 1048575.
  static constexpr std::int32_t Get_Max_Rows() { return Excel97Mode ? 0xFFFF : 0xFFFFF; }
  // One more than the largest index, counting row 0: 1048576 rows.
  static constexpr std::int32_t Get_MaxRowCount() { return Get_Max_Rows() + 1; }
  // The largest column index is 0x3FFF = 16383, so Get_MaxColCount gives 16384.
  static constexpr std::int32_t Get_Max_Columns() { return Excel97Mode ? 0xFF : 0x3FFF; }
  static constexpr std::int32_t Get_MaxColCount() { return Get_Max_Columns() + 1; }
  // Three letters cover column names up to the 16384th column.
  static constexpr std::int32_t Get_Max_LettersInColumnName() { return Excel97Mode ? 2 : 3; }
  static constexpr std::int32_t Get_Max_FormulaLen2007() { return 8192; }
  static constexpr std::int32_t Get_Max_FormulaLen97_2003() { return 1024; }
  // Returns 8192 here, because Excel97Mode is 0.
  static constexpr std::int32_t Get_Max_FormulaLen() {
    return Excel97Mode ? Get_Max_FormulaLen97_2003() : Get_Max_FormulaLen2007();
  }
  static constexpr std::int32_t Get_Max_FormulaStringConstant() { return 255; }
  static constexpr std::int32_t Get_Max_DvErrorTitleLen() { return 32; }
  static constexpr std::int32_t Get_Max_DvErrorTextLen() { return 225; }
  static constexpr std::int32_t Get_Max_DvInputTitleLen() { return 32; }
  static constexpr std::int32_t Get_Max_DvInputTextLen() { return 255; }
  static constexpr std::int32_t Get_Max_CommentAuthor() { return 54; }
  static constexpr std::int32_t Get_MaxRowHeight() { return 8192; }

  // Both give -1, zlib's default level, since each setting is Default.
  static int XlsxCompressionLevelZLib() { return ConvertZLibCompressionLevel(XlsxCompressionLevel); }
  static int PdfPngCompressionLevelZLib() { return ConvertZLibCompressionLevel(PdfPngCompressionLevel); }
};

}  // namespace vv
