// Values the entry object's page setup, window, protection and option operations take and give.
#pragma once
#include <cstdint>
#include <string>

#include "Source/XlsAdapter/XlsCellRange.h"

namespace vv {

// Page margins in inches; header and footer are their distances from the page's edge.
struct TXlsMargins {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  double Header = 0;
  double Footer = 0;
  friend bool operator==(const TXlsMargins&, const TXlsMargins&) = default;
};

// A paper's name and size in inches, portrait.
struct TPaperDimensions {
  std::u16string PaperName;
  double Width = 0;
  double Height = 0;
};

// Bits of the SETUP options word a caller may set.
enum TPrintOptions : std::int32_t {
  poLeftToRight = 0x0001,
  poPortrait = 0x0002,
  poNoPrinterSettings = 0x0004,
  poNoColor = 0x0008,
  poDraftQuality = 0x0010,
  poPrintNotes = 0x0020,
  poNoOrientation = 0x0040,
  poUsePageNumber = 0x0080,
  poPrintNotesAtEnd = 0x0200,
};

// Bits of the sheet view options (the WINDOW2 flags a caller may set).
enum TSheetOptions : std::int32_t {
  soShowFormulaText = 0x0001,
  soShowGridLines = 0x0002,
  soShowRowAndColumnHeaders = 0x0004,
  soShowZeroValues = 0x0010,
  soAutomaticGridLineColors = 0x0020,
  soRightToLeft = 0x0040,
  soShowOutlineSymbols = 0x0080,
  soPageBreakView = 0x0800,
};

// Bits of the workbook window options.
enum TSheetWindowOptions : std::int32_t {
  swoHidden = 0x01,
  swoMinimized = 0x02,
  swoShowHorizontalScrollBar = 0x08,
  swoShowVerticalScrollBar = 0x10,
  swoShowSheetTabBar = 0x20,
};

enum class TSheetView : std::int32_t { Normal = 0, PageBreakPreview = 1, PageLayout = 2 };

// The split of a window in twips (1/20 point); 0 for no split that way.
struct TSplitPosition {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TSplitPosition&, const TSplitPosition&) = default;
};

struct TSheetProtectionOptions {
  bool Contents = false;
  bool Objects = false;
  bool Scenarios = false;
  friend bool operator==(const TSheetProtectionOptions&, const TSheetProtectionOptions&) = default;
};

struct TWorkbookProtectionOptions {
  bool Window = false;
  bool Structure = false;
  friend bool operator==(const TWorkbookProtectionOptions&, const TWorkbookProtectionOptions&) = default;
};

struct TSharedWorkbookProtectionOptions {
  bool SharingWithTrackChanges = false;
};

// A range of a protected sheet that its own password unlocks; the range is 1-based.
struct TProtectedRange {
  std::u16string Name;
  TXlsCellRange Range = TXlsCellRange::Null();
  // The password verifier, 0 for none.
  std::uint16_t PasswordHash = 0;
};

// 0 manual, 1 automatic, 2 automatic except tables.
enum class TSheetCalcMode : std::int32_t { Manual = 0, Automatic = 1, AutomaticExceptTables = 2 };

// Whether a reader recalculates the workbook when it opens it.
enum class TFullRecalcOnLoad : std::int32_t { Default = 0, ForceTrue = 1, ForceFalse = 2 };

// How a range edit moves what follows: whole rows down, whole columns right, the range's own
// columns down or its own rows right.
enum class TFlxInsertMode : std::int32_t { ShiftRowDown = 0, ShiftColRight = 1, ShiftRangeDown = 2, ShiftRangeRight = 3 };

// What a range copy carries: every cell, only the room, or formats (values become blanks).
enum class TRangeCopyMode : std::int32_t { All = 0, None = 2, Formats = 5 };

}  // namespace vv
