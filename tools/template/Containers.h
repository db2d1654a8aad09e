// The layouts of the two template workbooks' compound files.
#pragma once
#include "tools/template/CompoundFile.h"

namespace tmpl {

// "EmptyWorkbook.xls": the records, loaded for every new workbook.
TContainer EmptyWorkbookLayout();

// "EmptyWorkbook2007.xls": the container and property sets of every saved workbook.
TContainer EmptyWorkbook2007Layout();

}  // namespace tmpl
