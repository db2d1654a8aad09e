/*
 * Holds the out-of-line destructor declared in the header.
 */
#include "Source/XlsAdapter/Model/ExcelFile.h"

namespace vv {

TExcelFile::~TExcelFile() = default;

}  // namespace vv
