#include "Source/Core/FormatWorkbook.h"

#include "Source/Core/Formats/DrawingColor.h"
#include "Source/Core/VvMessages.h"

namespace vv {

// Services a workbook without colours, fonts or formats does not offer.
std::int32_t IFormatWorkbook::NearestColorIndex(TUIColor) const { TVvMessages::ThrowException(0); }
TDrawingColor IFormatWorkbook::GetColorTheme(std::int32_t) const { TVvMessages::ThrowException(0); }
std::int32_t IFormatWorkbook::AddFont(const TVvFont&) { TVvMessages::ThrowException(0); }
std::int32_t IFormatWorkbook::AddFormat(const TVvFormat&) { TVvMessages::ThrowException(0); }

}  // namespace vv
