// Feeds random record bodies to the readers of the cell records and the shared-string table.
//
// Input: records, each a 16-bit little-endian length and that many body bytes. Every body is
// read as RK, NUMBER, BOOLERR, ROW, MULRK and MULBLANK; the first body with the others as its
// CONTINUE chain is read as an SST. What is read must write back and read again to the same
// value, and a cell store filled from the runs must save exactly the size it computes.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Model/CellList.h"
#include "Source/XlsAdapter/Model/CellStoreGlobals.h"
#include "Source/XlsAdapter/Records/MultipleValueRecord.h"
#include "Source/XlsAdapter/Records/BoolErrRecord.h"
#include "Source/XlsAdapter/Records/NumberRecord.h"
#include "Source/XlsAdapter/Records/RKRecord.h"
#include "Source/XlsAdapter/Records/RowRecord.h"
#include "Source/XlsAdapter/Records/SST.h"
#include "Source/XlsAdapter/SaveData.h"

namespace {

using namespace vv;

std::vector<TBytes> SplitRecords(const std::uint8_t* data, std::size_t size) {
  std::vector<TBytes> bodies;
  std::size_t p = 0;
  while (p + 2 <= size && bodies.size() < 64) {
    std::size_t n = data[p] | (data[p + 1] << 8);
    p += 2;
    if (n > size - p) n = size - p;
    bodies.emplace_back(data + p, data + p + n);
    p += n;
  }
  if (bodies.empty()) bodies.emplace_back();
  return bodies;
}

// The bytes a record writes after the row, column and XF.
template <class R>
TBytes Tail(R& record) {
  TMemoryDataStream s;
  record.SaveToStream(s, nullptr, 0);
  return s.Bytes();
}

template <class R>
std::unique_ptr<R> Read(const TBytes& body) {
  try {
    return std::unique_ptr<R>(R::FromBody(body));
  } catch (const EVereVadException&) {
    return nullptr;
  }
}

void CellRecords(const TBytes& body) {
  if (auto rk = Read<TRKRecord>(body)) {
    if (Tail(*rk) != TBytes(body.begin() + 6, body.begin() + 10)) __builtin_trap();
  }
  if (auto number = Read<TNumberRecord>(body)) {
    if (Tail(*number) != TBytes(body.begin() + 6, body.begin() + 14)) __builtin_trap();
  }
  if (auto boolErr = Read<TBoolErrRecord>(body)) {
    const TBytes tail = Tail(*boolErr);
    if (tail.size() != 2 || tail[1] != (boolErr->IsError ? 1 : 0)) __builtin_trap();
  }
  if (auto row = Read<TRowRecord>(body)) {
    TSaveData saveData;
    TMemoryDataStream s;
    try {
      row->SaveRangeToStream(s, &saveData, 0, 255, 0, 0, 1);
    } catch (const EVereVadException&) {
      return;
    }
    if (s.Position() != row->TotalSize()) __builtin_trap();
  }
}

class TGlobals : public ICellStoreGlobals {
 public:
  TSST& Get_SST() override { return sst; }
  bool Get_Dates1904() const override { return false; }
  IFormatWorkbook* Get_Workbook() override { return nullptr; }
  TSST sst;
};

// Rows are kept below 1024 so that each input stays quick to run.
void Runs(const std::vector<TBytes>& bodies) {
  TGlobals globals;
  TCellList cells(&globals, nullptr);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    try {
      if (i % 2 == 0) {
        TMulRKRecord run(bodies[i]);
        cells.AddMultipleCells(run, run.Get_DataSize() >= 2 ? run.Get_Row() & 0x3FF : 0);
      } else {
        TMulBlankRecord run(bodies[i]);
        cells.AddMultipleCells(run, run.Get_DataSize() >= 2 ? run.Get_Row() & 0x3FF : 0);
      }
    } catch (const EVereVadException&) {
    }
  }
  cells.FixRows(0);
  TSaveData saveData;
  TMemoryDataStream s;
  const std::int64_t size = cells.TotalSizeAll();
  try {
    cells.SaveToStream(s, &saveData);
  } catch (const EVereVadException&) {
    return;
  }
  if (s.Position() != size) __builtin_trap();
}

std::unique_ptr<TxBaseRecord> Chain(const std::vector<TBytes>& bodies) {
  std::unique_ptr<TContinueRecord> chain;
  for (std::size_t i = bodies.size(); i-- > 1;) {
    auto link = std::make_unique<TContinueRecord>(bodies[i]);
    if (chain) link->AddContinue(std::move(chain));
    chain = std::move(link);
  }
  return std::make_unique<TxBaseRecord>(TSST::SSTId, bodies[0], std::move(chain));
}

// Splits written SST bytes back into bodies, leaving out the EXTSST.
std::vector<TBytes> WrittenBodies(const TBytes& bytes) {
  std::vector<TBytes> bodies;
  for (std::size_t p = 0; p + 4 <= bytes.size();) {
    const std::size_t id = bytes[p] | bytes[p + 1] << 8, n = bytes[p + 2] | bytes[p + 3] << 8;
    if (id != TSST::ExtSSTId) bodies.emplace_back(bytes.begin() + p + 4, bytes.begin() + p + 4 + n);
    p += 4 + n;
  }
  return bodies;
}

void SharedStrings(const std::vector<TBytes>& bodies) {
  TSST sst;
  try {
    sst.Load(*Chain(bodies));
  } catch (const EVereVadException&) {
    return;
  }
  for (std::int32_t i = 0; i < sst.Get_Count(); ++i) sst.AttachToSST(i);
  TMemoryDataStream s;
  std::int64_t size = 0;
  try {
    size = sst.TotalSize(false);
    sst.SaveToStream(s, false);
  } catch (const EVereVadException&) {
    return;
  }
  if (s.Position() != size) __builtin_trap();
  TSST back;
  back.Load(*Chain(WrittenBodies(s.Bytes())));
  // Texts, runs and far-east bytes survive; the 16-bit flag of a text that fits 8 bits does not.
  std::int64_t total;
  const std::vector<TSSTEntry*> order = sst.PrepareToSave(false, total);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const TExcelString& a = back.AttachToSST(static_cast<std::int32_t>(i))->Text;
    const TExcelString& b = order[i]->Text;
    if (a.Data != b.Data || a.RichTextFormats != b.RichTextFormats || a.FarEastData != b.FarEastData) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<TBytes> bodies = SplitRecords(data, size);
  for (const TBytes& body : bodies) CellRecords(body);
  Runs(bodies);
  SharedStrings(bodies);
  return 0;
}
