/*
 * Writes the six calculation-option records in a fixed order, each through its record class's
 * SaveRecord.
 */
#include "Source/XlsAdapter/Records/CalcOptions.h"

#include "Source/XlsAdapter/Records/ValueRecords.h"

namespace vv {

void TCalcOptions::SaveToStream(IDataStream& writer) const {
  TCalcModeRecord::SaveRecord(writer, CalcMode);
  TCalcCountRecord::SaveRecord(writer, CalcCount);
  TRefModeRecord::SaveRecord(writer, RefModeA1);
  TIterationRecord::SaveRecord(writer, Iteration);
  TDeltaRecord::SaveRecord(writer, Delta);
  TSaveRecalcRecord::SaveRecord(writer, SaveRecalc);
}

}  // namespace vv
