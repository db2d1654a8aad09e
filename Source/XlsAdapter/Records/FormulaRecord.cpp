/*
 * Keeps a FORMULA record as the bytes after its 6-byte cell part, plus the records that follow it
 * (shared formula, ARRAY, TABLE, STRING and their continuations) as id and body pairs written back
 * unchanged. The first 8 bytes of Data hold the result: either a double, or a special result whose
 * kind is at byte 0 and value at byte 2. MixShared turns a cell that uses a shared formula into
 * one with its own tokens. It copies the shared tokens, moves every relative reference to the
 * cell, and clears the shared flag.
 */
#include "Source/XlsAdapter/Records/FormulaRecord.h"

#include <bit>

#include "Source/XlsAdapter/BitOps.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/ExcelString.h"
#include "Source/XlsAdapter/Records/BoolErrRecord.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// Result kinds of a non-numeric result.
constexpr std::uint8_t TextResult = 0;
constexpr std::uint8_t BooleanResult = 1;
constexpr std::uint8_t ErrorResult = 2;
constexpr std::uint8_t EmptyTextResult = 3;

// Offsets in Data: flags, token length, tokens.
constexpr std::size_t FlagsAt = 8;
constexpr std::size_t TokenLengthAt = 14;
constexpr std::size_t TokensAt = 16;
constexpr std::uint16_t SharedFlag = 0x0008;
// 8224 is the BIFF8 record body limit; Data lacks the 6 cell bytes.
constexpr std::size_t MaxData = 8224 - 6;

// A shared formula's reference (row, then column with its relative flags) placed from the cell
// at row, col: a relative row is a 16-bit offset, a relative column an 8-bit one.
void PlaceCell(TBytes& tokens, std::size_t rowAt, std::size_t colAt, std::int32_t row, std::int32_t col) {
  // The column word carries the relative flags: bit 15 for the row, bit 14 for the column.
  const std::uint16_t r = BitOps::GetWord(tokens, rowAt);
  const std::uint16_t c = BitOps::GetWord(tokens, colAt);
  constexpr std::uint16_t ColRelative = 0x4000, RowRelative = 0x8000;
  // A relative row is a signed 16-bit offset. For example, 0xFFFF at row 10 becomes 9.
  if (c & RowRelative) BitOps::SetWord(tokens, rowAt, (row + static_cast<std::int16_t>(r)) & 0xFFFF);
  // A relative column is a signed byte in the low 8 bits, and the flags are kept. For example,
  // 0xFE at column 5 becomes 3.
  if (c & ColRelative) BitOps::SetWord(tokens, colAt, (c & 0xC000) | ((col + static_cast<std::int8_t>(c & 0xFF)) & 0xFF));
}

// The shared tokens as the cell's own: RefN and AreaN become Ref and Area, and every relative
// reference gets the cell's place. False for a token whose size or meaning is not known here.
bool PlaceTokens(TBytes& t, std::int32_t row, std::int32_t col) {
  std::size_t i = 0;
  while (i < t.size()) {
    const std::uint8_t ptg = t[i];
    std::size_t size = 0;
    // Tokens below 0x20 have no class bits. Operators 0x03 to 0x16 carry no data, and any other
    // unknown one stops the walk.
    if (ptg < 0x20) {
      switch (ptg) {
        case 0x17:  // string: length, flags, characters
          if (i + 2 >= t.size()) return false;
          // The count is in characters and flag bit 0 means two bytes each. For example, 3 wide
          // characters give 2 + 6 = 8.
          size = 2 + static_cast<std::size_t>(t[i + 1]) * ((t[i + 2] & 1) ? 2 : 1);
          break;
        case 0x19:  // attribute; a CHOOSE adds its jump table
          if (i + 3 >= t.size()) return false;
          // With flag 0x04 the attribute is followed by count + 1 jump words. For example, a count
          // of 2 gives 3 + 6 = 9.
          size = 3 + ((t[i + 1] & 0x04) ? 2 * (static_cast<std::size_t>(BitOps::GetWord(t, i + 2)) + 1) : 0);
          break;
        case 0x1C: case 0x1D: size = 1; break;
        case 0x1E: size = 2; break;
        case 0x1F: size = 8; break;
        default:
          if (ptg < 0x03 || ptg > 0x16) return false;
      }
    } else {
      // The class bits are kept so a rewritten token keeps its class; for example, RefN 0x2C
      // becomes Ref 0x24.
      const std::uint8_t cls = ptg & 0x60;
      switch (ptg & 0x1F) {
        case 0x01: case 0x09: size = 2; break;
        case 0x02: size = 3; break;
        case 0x03: case 0x04: case 0x0A: case 0x0C: size = 4; break;
        case 0x05: case 0x0B: case 0x0D: size = 8; break;
        case 0x00: size = 7; break;
        case 0x06: case 0x07: case 0x08: case 0x19: case 0x1A: case 0x1C: size = 6; break;
        case 0x1B: case 0x1D: size = 10; break;
        default: return false;
      }
      // A token cut off by the end of the buffer fails instead of being read past the end.
      if (i + 1 + size > t.size()) return false;
      const std::size_t at = i + 1;
      switch (ptg & 0x1F) {
        case 0x0C:  // RefN
          PlaceCell(t, at, at + 2, row, col);
          t[i] = static_cast<std::uint8_t>(cls | 0x04);
          break;
        case 0x0D:  // AreaN
          PlaceCell(t, at, at + 4, row, col);
          PlaceCell(t, at + 2, at + 6, row, col);
          t[i] = static_cast<std::uint8_t>(cls | 0x05);
          break;
        case 0x1A:  // Ref3d
          PlaceCell(t, at + 2, at + 4, row, col);
          break;
        case 0x1B:  // Area3d
          PlaceCell(t, at + 2, at + 6, row, col);
          PlaceCell(t, at + 4, at + 8, row, col);
          break;
        default: break;
      }
    }
    i += 1 + size;
  }
  // True only when the last token ends exactly at the end of the bytes.
  return i == t.size();
}

}  // namespace

bool TSharedFormula::FromBody(const TBytes& body, TSharedFormula& shared) {
  // The body holds the first row at 0, the first column at 4 and the token length at 8, with the
  // tokens from 10. Everything after the tokens is kept as Extra.
  if (body.size() < 10) return false;
  const std::size_t length = BitOps::GetWord(body, 8);
  if (10 + length > body.size()) return false;
  shared.Row = BitOps::GetWord(body, 0);
  shared.Col = body[4];
  shared.Tokens.assign(body.begin() + 10, body.begin() + 10 + static_cast<std::ptrdiff_t>(length));
  shared.Extra.assign(body.begin() + 10 + static_cast<std::ptrdiff_t>(length), body.end());
  return true;
}

TFormulaRecord* TFormulaRecord::FromBody(const TBytes& body, const TContinueRecord* chain) {
  // 22 is the 6 cell bytes plus the 16 that Data needs to reach its tokens.
  if (body.size() < 22) XlsMessages::ThrowException(14);
  auto* record = new TFormulaRecord();
  record->Data.assign(body.begin() + 6, body.end());
  record->AddChain(chain);
  return record;
}

bool TFormulaRecord::IsFollowerId(std::int32_t id) {
  switch (id) {
    case TSharedFormula::Id:
    case 0x0221:  // ARRAY
    case 0x0236:  // TABLE
    case StringId:
      return true;
    default:
      return false;
  }
}

void TFormulaRecord::AddChain(const TContinueRecord* chain) {
  for (const TContinueRecord* link = chain; link != nullptr; link = link->Continue.get())
    Followers.push_back({static_cast<std::uint16_t>(link->Id), link->Data});
}

void TFormulaRecord::AddFollower(const TxBaseRecord& record) {
  if (record.Id == StringId) {
    // The string is read from the STRING body with a 16-bit count and becomes the text result.
    auto* current = const_cast<TxBaseRecord*>(&record);  // read only: Create walks the chain
    std::int32_t position = 0;
    ResultText = TExcelString::Create(2, current, position, false).Data;
  }
  Followers.push_back({static_cast<std::uint16_t>(record.Id), record.Data});
  AddChain(record.Continue.get());
}

bool TFormulaRecord::PointsAt(std::uint16_t& row, std::uint16_t& col) const {
  // True only for a formula whose 5 token bytes are token 0x01 followed by a row word and a column
  // word.
  if (Data.size() < TokensAt + 5 || BitOps::GetWord(Data, TokenLengthAt) != 5 || Data[TokensAt] != 0x01) return false;
  row = BitOps::GetWord(Data, TokensAt + 1);
  col = BitOps::GetWord(Data, TokensAt + 3);
  return true;
}

bool TFormulaRecord::MixShared(const TSharedFormula& shared, std::int32_t row, std::int32_t col) {
  TBytes tokens = shared.Tokens;
  if (!PlaceTokens(tokens, row, col)) return false;
  // The placed tokens and Extra must still fit a record, or the cell keeps its shared form.
  if (TokensAt + tokens.size() + shared.Extra.size() > MaxData) return false;
  // The result, flags and token-length fields are kept; only the tokens and what follows them are
  // replaced.
  TBytes data(Data.begin(), Data.begin() + TokensAt);
  BitOps::SetWord(data, FlagsAt, BitOps::GetWord(data, FlagsAt) & ~SharedFlag & 0xFFFF);
  BitOps::SetWord(data, TokenLengthAt, static_cast<std::int32_t>(tokens.size()));
  data.insert(data.end(), tokens.begin(), tokens.end());
  data.insert(data.end(), shared.Extra.begin(), shared.Extra.end());
  Data = std::move(data);
  return true;
}

std::int32_t TFormulaRecord::TotalSize() const {
  std::int32_t size = TotalSizeNoHeaders() + 4;
  // Each follower adds its 4-byte header and its body.
  for (const TFollower& f : Followers) size += 4 + static_cast<std::int32_t>(f.Body.size());
  return size;
}

void TFormulaRecord::SaveToStream(IDataStream& writer, TSaveData* /*saveData*/, std::int32_t /*row*/) {
  writer.Write(Data, static_cast<std::int32_t>(Data.size()));
  for (const TFollower& f : Followers) {
    writer.WriteHeader(f.Id, static_cast<std::uint16_t>(f.Body.size()));
    writer.Write(f.Body, static_cast<std::int32_t>(f.Body.size()));
  }
}

TCellValue TFormulaRecord::GetValue() const {
  if (!HasSpecialResult()) {
    TCellValueKind kind;
    std::uint8_t error;
    return TCellValue(GetNumericValue(kind, error));
  }
  // For a special result, byte 0 gives the kind and byte 2 the boolean or error code; the text
  // itself comes from the STRING follower.
  switch (Data[0]) {
    case TextResult: return TCellValue(ResultText);
    case BooleanResult: return TCellValue(Data[2] != 0);
    case ErrorResult: return TCellValue::FromError(TBoolErrRecord::ErrCodeToVvFormulaErrorValue(Data[2]));
    case EmptyTextResult: return TCellValue(std::u16string());
    default: return TCellValue::Empty();
  }
}

double TFormulaRecord::GetNumericValue(TCellValueKind& kind, std::uint8_t& errorCode) const {
  errorCode = NoErrorCode;
  if (!HasSpecialResult()) {
    std::uint64_t bits = 0;
    // The 8 result bytes are read little-endian into the bits of the double.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | Data[static_cast<std::size_t>(i)];
    kind = TCellValueKind::Number;
    return std::bit_cast<double>(bits);
  }
  switch (Data[0]) {
    case TextResult:
      kind = TCellValueKind::StringValue;
      // A text result gives 1 when it has text and 0 when empty.
      return ResultText.empty() ? 0 : 1;
    case EmptyTextResult:
      kind = TCellValueKind::StringValue;
      return 0;
    case BooleanResult:
      kind = TCellValueKind::Boolean;
      return Data[2] != 0 ? 1 : 0;
    case ErrorResult:
      kind = TCellValueKind::Error;
      errorCode = TBoolErrRecord::ErrCodeToVvFormulaErrorValue(Data[2]);
      return 0;
    default:
      kind = TCellValueKind::Empty;
      return 0;
  }
}

}  // namespace vv
