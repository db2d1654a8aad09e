// The colour of a cell format part: automatic, a palette position, RGB, or a theme slot, each
// with a tint; and its BIFF8 colour code.
#pragma once
#include <cstdint>

#include "Source/Core/BitConverter.h"
#include "Source/Core/Formats/DrawingColor.h"
#include "Source/Core/Formats/UIColor.h"

namespace vv {

class IFormatWorkbook;

enum class TColorType : std::int32_t { Automatic = 0, RGB = 1, Theme = 2, Indexed = 3 };

// Which automatic colour an automatic TExcelColor stands for.
enum TAutomaticColor : std::int32_t {
  AutoNone = 0,
  AutoFont = 1,
  AutoForeground = 2,
  AutoBackground = 3,
  AutoChartForeground = 4,
  AutoChartBackground = 5,
  AutoChartNeutral = 6,
  AutoTooltipText = 7,
  AutoCode127 = 8,
};

struct TColorIndexCache;

class TExcelColor {
 public:
  // All-zero: automatic of kind AutoNone.
  TExcelColor() = default;

  // Tint clamped to -1..1; an undefined theme slot raises core message 163; an Indexed colour
  // outside 1-56 becomes the automatic colour of BIFF8 code index + 7 unless skipIndexCheck.
  static TExcelColor Create(TColorType kind, TAutomaticColor automatic, TThemeColor theme, double tint,
                            std::int32_t index, std::int64_t rgb, bool skipIndexCheck = false);
  static TExcelColor FromArgb(std::int64_t argb, double tint = 0);
  static TExcelColor FromArgb(int r, int g, int b, double tint = 0);
  static TExcelColor FromColor(TUIColor color) { return FromArgb(std::int64_t(color.ToArgb())); }
  static TExcelColor FromIndex(std::int32_t index, double tint = 0);
  static TExcelColor FromTheme(TThemeColor theme, double tint = 0);
  static TExcelColor FromAutomatic(TAutomaticColor kind);
  static TExcelColor Automatic() { return FromAutomatic(AutoNone); }
  // The colour of a 16-bit BIFF8 colour code (the high bit is ignored).
  static TExcelColor FromBiff8ColorIndex(std::int32_t code);
  // An extended-colour structure; type < 0 reads the type from the bytes. Out-of-range offsets
  // raise "Index out of bounds".
  static TExcelColor FromBiff8(const TBytes& bytes, std::int32_t typeOffset, std::int32_t tintOffset,
                               std::int32_t type, bool tintIs16Bit, std::int32_t indexOffset, std::int32_t rgbOffset);
  static TExcelColor FromBiff8(const TBytes& bytes) { return FromBiff8(bytes, 0, 2, -1, true, 4, 4); }

  TColorType ColorType() const { return type_; }
  double Tint() const { return tint_; }
  bool IsAutomatic() const { return type_ == TColorType::Automatic; }
  // Kind-checked; another kind raises core message 161.
  TAutomaticColor AutomaticFillType() const;
  std::uint32_t RGB() const;
  // The palette position; stored values below 1 read 8 higher.
  std::int32_t Index() const;
  TThemeColor Theme() const;
  // The index as stored, unchecked.
  std::int32_t StoredIndex() const { return index_; }

  // The RGB colour; automaticColor (when not empty) stands in for an automatic colour.
  TUIColor ToColor(const IFormatWorkbook* workbook, TUIColor automaticColor = TUIColor::Empty()) const;
  // The BIFF8 colour code; an automatic colour of kind AutoNone takes defaultKind.
  std::int32_t GetBiff8ColorIndex(const IFormatWorkbook* workbook, TAutomaticColor defaultKind) const;
  std::int32_t GetBiff8ColorIndex(const IFormatWorkbook* workbook, TAutomaticColor defaultKind,
                                  TColorIndexCache& cache) const;
  // The colour as it must be written into destination: a palette colour whose entry differs
  // there becomes the source entry's RGB.
  TExcelColor Copy(const IFormatWorkbook* source, const IFormatWorkbook* destination) const;
  // The colour with this colour's tint applied (opaque).
  TUIColor ApplyTint(TUIColor color) const;

  // Kind, tint to 8 decimals, then the kind's value.
  int CompareTo(const TExcelColor& other) const;
  std::int32_t GetHashCode() const;
  friend bool operator==(const TExcelColor& a, const TExcelColor& b) { return a.CompareTo(b) == 0; }

  // Border rules: every automatic colour equals every other.
  static bool EqualsAutomaticIsSame(const TExcelColor& a, const TExcelColor& b);
  static std::int32_t GetHashCodeAutomaticIsSame(const TExcelColor& color);

  static const char16_t* ColorTypeName(TColorType kind);

 private:
  std::int32_t NearestCode(const IFormatWorkbook& workbook, TUIColor color) const;

  TColorType type_ = TColorType::Automatic;
  TAutomaticColor automatic_ = AutoNone;
  std::uint64_t rgb_ = 0;
  std::int32_t index_ = 0;
  TThemeColor theme_ = 0;
  double tint_ = 0;
};

// The last BIFF8 code a colour converted to, and what it depended on.
struct TColorIndexCache {
  bool Valid = false;
  TExcelColor Color;
  std::uint32_t Argb = 0;
  TDrawingColor ThemeColor;
  std::int32_t Position = 0;
  std::int32_t PaletteVersion = 0;
};

}  // namespace vv
