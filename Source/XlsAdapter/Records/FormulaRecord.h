// FORMULA of a loaded file. There is no formula engine here: the record keeps its bytes and
// the records that belong to it (SHRFMLA, ARRAY, TABLE, STRING and any continuation), writes
// them back unchanged in its cell's place and answers the cached result as its value.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Source/XlsAdapter/Records/CellRecord.h"

namespace vv {

class TxBaseRecord;
class TContinueRecord;

// The formula of a SHRFMLA: the cell its range starts at, which the formulas that share it point
// at, and its tokens with their extra data.
struct TSharedFormula {
  static constexpr std::int32_t Id = 0x04BC;  // SHRFMLA
  std::uint16_t Row = 0;
  std::uint16_t Col = 0;
  TBytes Tokens;
  TBytes Extra;

  // False when the body is too short for the token length it gives.
  static bool FromBody(const TBytes& body, TSharedFormula& shared);
  // The key of the shared formula starting at row, col.
  static std::uint32_t Key(std::uint16_t row, std::uint16_t col) { return std::uint32_t{row} << 16 | col; }
};

class TFormulaRecord : public TClonable<TFormulaRecord, TCellRecord> {
 public:
  static constexpr std::int32_t Id = 0x0006;
  static constexpr std::int32_t StringId = 0x0207;

  // A record written after the FORMULA, kept as loaded.
  struct TFollower {
    std::uint16_t Id = 0;
    TBytes Body;
  };

  // A loaded body: cell (6), result (8), flags (2), chain (4), token length (2), tokens...
  // Adapter message 14 when shorter than 22 bytes; the chain's links follow the record.
  static TFormulaRecord* FromBody(const TBytes& body, const TContinueRecord* chain);
  // Whether id is a record that belongs to the FORMULA before it.
  static bool IsFollowerId(std::int32_t id);
  // Keeps a SHRFMLA, ARRAY, TABLE or STRING (with its chain) after this record. A STRING gives
  // the text of a text result; one whose text runs past its data raises adapter message 14.
  void AddFollower(const TxBaseRecord& record);
  // Whether the tokens only point at a shared or array formula starting at row, col.
  bool PointsAt(std::uint16_t& row, std::uint16_t& col) const;
  // Takes the shared formula in as this cell's own tokens, its relative references placed from
  // the cell at row, col, so that the cell no longer needs the SHRFMLA. False, and the record
  // unchanged, when a token is one this cannot place.
  bool MixShared(const TSharedFormula& shared, std::int32_t row, std::int32_t col);

  std::int32_t Get_GetId() const override { return Id; }
  // The FORMULA's own body; TotalSize adds the records that follow it.
  std::int32_t TotalSizeNoHeaders() const override { return 6 + static_cast<std::int32_t>(Data.size()); }
  std::int32_t TotalSize() const override;
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  TCellValue GetValue() const override;
  double GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const override;

  // The body after row, column and XF.
  TBytes Data;
  std::vector<TFollower> Followers;
  // The text of a text result, from the STRING record.
  std::u16string ResultText;

 private:
  TFormulaRecord() = default;
  // 0xFFFF in the result's top bytes marks a result that is not a number; byte 0 says which.
  bool HasSpecialResult() const { return Data[6] == 0xFF && Data[7] == 0xFF; }
  void AddChain(const TContinueRecord* chain);
};

}  // namespace vv
