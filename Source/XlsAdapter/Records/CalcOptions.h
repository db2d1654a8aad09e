// The calculation options of the workbook, written into every sheet after its BOF.
#pragma once
#include <cstdint>

namespace vv {

class IDataStream;

struct TCalcOptions {
  // 0 manual, 1 automatic, -1 automatic except tables.
  std::int32_t CalcMode = 1;
  std::int32_t CalcCount = 100;
  bool RefModeA1 = true;
  bool Iteration = false;
  double Delta = 0.001;
  bool SaveRecalc = true;

  // CALCMODE, CALCCOUNT, REFMODE, ITERATION, DELTA, SAVERECALC.
  void SaveToStream(IDataStream& writer) const;
  static constexpr std::int32_t TotalSize() { return 42; }
};

}  // namespace vv
