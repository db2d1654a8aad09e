// The package a THEME record stores for a non-standard theme: a theme-manager part as the
// office document, and the theme part related from it.
#pragma once
#include "Source/XlsAdapter/Records/ThemeRecord.h"

namespace vv {

class TThemePackageWriter : public IThemePackageWriter {
 public:
  // The relationship ids follow the workbook's choice ("rId" or "flId").
  TBytes WriteThemePackage(const TTheme& theme, const IFormatWorkbook* workbook) override;
};

}  // namespace vv
