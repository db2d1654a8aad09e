#include "Source/Core/CellValue.h"

#include "Source/Core/Formats/DateTimeText.h"
#include "Source/Core/FloatText.h"
#include "Source/Core/FormulaMessages.h"
#include "Source/Core/VereVadFormatSettings.h"

namespace vv {

std::u16string TCellValue::ToSimpleString() const {
  const platform::TFormatSettings& fs = TVereVadFormatSettings::Current().Settings();
  switch (kind_) {
    case TCellValueKind::Empty:
      return {};
    case TCellValueKind::Number:
      return TFloatText::ToStr(number_, fs);
    case TCellValueKind::DateTime:
      return TDateTimeText::DateTimeToStr(number_, fs);
    case TCellValueKind::StringValue:
      return text_.Value();
    case TCellValueKind::Boolean:
      return TFormulaMessages::TokenString(AsBoolean() ? 1 : 2);
    case TCellValueKind::Error:
      return TFormulaMessages::ErrString(int(AsError()));
    default:
      return u"ERROR";
  }
}

}  // namespace vv
