/*
 * Reads and writes SETUP fields at fixed offsets in the record body. The options word decides
 * whether the printer fields (paper, scale, resolutions, copies and orientation) are valid. While
 * its not-initialised bit is set, getters answer defaults, and printer setters first call
 * InitPrintOptions, which fills those fields and clears the bit. The first page number has its own
 * flag bit. Ranged setters check the value before anything is written.
 */
#include "Source/XlsAdapter/Records/SetupRecord.h"

#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// These are byte offsets within the body; the options word sits at 10 and the margins at 16 and
// 24.
constexpr std::int32_t PaperPos = 0, ScalePos = 2, PageStartPos = 4, FitWidthPos = 6, FitHeightPos = 8;
constexpr std::int32_t HResPos = 12, VResPos = 14, CopiesPos = 32;

void CheckRange(std::int32_t value, std::int32_t low, std::int32_t high, const char16_t* property) {
  // Message 31 receives the rejected value, the property name and both bounds.
  if (value < low || value > high) XlsMessages::ThrowException(31, value, property, low, high);
}

}  // namespace

TSetupRecord::TSetupRecord()
    : TClonable(RecordId, TBytes{0x00, 0x00, 0xFF, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x04, 0x01,
                                 0x00, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F, 0x01, 0x00}) {}

void TSetupRecord::InitPrintOptions() {
  // Defaults are written only while the bit is set, so an already initialised record keeps its
  // values; the bit is cleared either way.
  if (Get_PrintOptionsNotInit()) {
    SetWord(ScalePos, 100);
    SetWord(PaperPos, 1);
    SetOptions(Options() | Portrait);
    SetWord(HResPos, 600);
    SetWord(VResPos, 600);
    SetWord(CopiesPos, 1);
  }
  SetOptions(Options() & ~NotInitialized);
}

std::int32_t TSetupRecord::GetPrintOptions(bool portraitWhenNotInit) const {
  std::int32_t options = Options();
  // For an uninitialised record the orientation comes from the caller rather than the stored bit;
  // all other bits are returned as stored.
  if (Get_PrintOptionsNotInit()) options = portraitWhenNotInit ? (options | Portrait) : (options & ~Portrait);
  return options;
}

bool TSetupRecord::GetPageLandscape(bool defaultValue) const {
  if (Get_PrintOptionsNotInit()) return defaultValue;
  return (Options() & Portrait) == 0;
}

void TSetupRecord::SetPageLandscape(bool landscape) {
  // On a fresh record this first writes the defaults, including the portrait bit, and the next
  // line then clears that bit for landscape.
  InitPrintOptions();
  SetOptions(landscape ? (Options() & ~Portrait) : (Options() | Portrait));
}

std::int32_t TSetupRecord::Get_PaperSize() const { return Get_PrintOptionsNotInit() ? 0 : GetWord(PaperPos); }

void TSetupRecord::Set_PaperSize(std::int32_t value) {
  InitPrintOptions();
  SetWord(PaperPos, static_cast<std::uint16_t>(value));
}

// An uninitialised record answers 100 without reading the stored word.
std::int32_t TSetupRecord::Get_Scale() const { return Get_PrintOptionsNotInit() ? 100 : GetWord(ScalePos); }
void TSetupRecord::Set_Scale(std::int32_t value) { SetPrinterWord(ScalePos, value, u"PrintScale"); }

Nullable<std::int32_t> TSetupRecord::Get_PageStart() const {
  if (!Get_PageStartInitialized()) return {};
  // The word is read signed, so a stored 0xFFFF gives -1.
  return Nullable<std::int32_t>(GetInt16(PageStartPos));
}

void TSetupRecord::Set_PageStart(Nullable<std::int32_t> value) {
  if (value.GetIsNull()) {
    // A null value only clears the flag. The stored word stays and shows again if the flag is set
    // back.
    Set_PageStartInitialized(false);
    return;
  }
  // The signed range is checked before the cast to u16, so -1 is stored as 0xFFFF.
  CheckRange(value.GetValue(), -32768, 32767, u"PageStart");
  SetWord(PageStartPos, static_cast<std::uint16_t>(value.GetValue()));
  Set_PageStartInitialized(true);
}

void TSetupRecord::Set_PageStartInitialized(bool value) {
  SetOptions(value ? (Options() | PageStartSet) : (Options() & ~PageStartSet));
}

void TSetupRecord::Set_FitWidth(std::int32_t value) {
  // Fit width and height are written without initialising the printer defaults.
  CheckRange(value, 0, 0xFFFF, u"PrintNumberHorizontalPages");
  SetWord(FitWidthPos, static_cast<std::uint16_t>(value));
}

void TSetupRecord::Set_FitHeight(std::int32_t value) {
  CheckRange(value, 0, 0xFFFF, u"PrintNumberVerticalPages");
  SetWord(FitHeightPos, static_cast<std::uint16_t>(value));
}

std::int32_t TSetupRecord::Get_HPrintRes() const { return Get_PrintOptionsNotInit() ? 100 : GetWord(HResPos); }
void TSetupRecord::Set_HPrintRes(std::int32_t value) { SetPrinterWord(HResPos, value, u"PrintXResolution"); }
std::int32_t TSetupRecord::Get_VPrintRes() const { return Get_PrintOptionsNotInit() ? 100 : GetWord(VResPos); }
void TSetupRecord::Set_VPrintRes(std::int32_t value) { SetPrinterWord(VResPos, value, u"PrintYResolution"); }
std::int32_t TSetupRecord::Get_Copies() const { return Get_PrintOptionsNotInit() ? 1 : GetWord(CopiesPos); }
void TSetupRecord::Set_Copies(std::int32_t value) { SetPrinterWord(CopiesPos, value, u"PrintCopies"); }

void TSetupRecord::InitXlsx() {
  // Paper and resolutions are written unconditionally, leaving the options word and the other
  // fields untouched.
  SetWord(PaperPos, 1);
  SetWord(HResPos, 600);
  SetWord(VResPos, 600);
}

double TSetupRecord::GetDouble(std::int32_t position) const {
  TBytes bytes;
  GetArray(position, 8, bytes);
  return BitConverter::ToDouble(bytes, 0);
}

void TSetupRecord::SetDouble(std::int32_t position, double value) {
  // Offsets 16 and 24 fit in the 34-byte default body; 27 would not, since 27 + 8 = 35.
  if (position < 0 || static_cast<std::size_t>(position) + 8 > Data.size()) XlsMessages::ThrowException(14);
  ValueArray_Copy(Data, position, value);
}

void TSetupRecord::SetPrinterWord(std::int32_t position, std::int32_t value, const char16_t* property) {
  // The range is checked before initialising, so a rejected value leaves the record unchanged.
  CheckRange(value, 0, 0xFFFF, property);
  InitPrintOptions();
  SetWord(position, static_cast<std::uint16_t>(value));
}

}  // namespace vv
