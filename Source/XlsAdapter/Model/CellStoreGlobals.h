// What the cell store needs of the workbook globals: the shared strings, the date system and
// the workbook services. The globals implement it; tests use a small double.
#pragma once

namespace vv {

class TSST;
class IFormatWorkbook;

class ICellStoreGlobals {
 public:
  virtual ~ICellStoreGlobals() = default;
  virtual TSST& Get_SST() = 0;
  virtual bool Get_Dates1904() const = 0;
  // May be nil.
  virtual IFormatWorkbook* Get_Workbook() = 0;
  // Whether an empty text makes a string cell instead of no cell.
  virtual bool Get_AllowEnteringEmptyStrings() const { return false; }
};

}  // namespace vv
