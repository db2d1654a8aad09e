// Feeds damaged workbooks to the BIFF8 record loader.
//
// Input: a compound file whose "Workbook" stream is loaded, or, when the bytes are no compound
// file, the records of a workbook stream themselves. Every failure must be an engine exception;
// records read raw must write back the bytes they were read from, and a workbook that loads
// must save exactly the bytes its size twin announces.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Source/Core/Stream.h"
#include "Source/Core/SysExceptions.h"
#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/Biff8/RecordInput.h"
#include "Source/XlsAdapter/Biff8/XlsRecordLoader.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/Records/MiscRecordList.h"
#include "Source/XlsAdapter/SaveData.h"

namespace {

using namespace vv;

// Raw records, as long as the stream gives them; each writes back exactly what was read.
void LoadRaw(IRecordInput& input) {
  TXlsRecordLoader loader(input, {}, nullptr);
  loader.ReadHeader();
  std::int64_t start = input.Position() - 4;
  for (;;) {
    std::unique_ptr<TxBaseRecord> r(loader.LoadxBaseRecord());
    if (!r) break;
    TMemoryDataStream out;
    r->SaveToStream(out, nullptr, 0);
    if (out.Position() != r->TotalSize()) __builtin_trap();
    if (loader.Get_Eof()) continue;
    const std::int64_t next = input.Position() - 4;  // the following header is already read
    if (out.Position() != next - start) __builtin_trap();
    start = next;
  }
}

// Sections kept raw by depth, the way sheets of kinds the engine does not model are kept.
void LoadUnsupported(IRecordInput& input) {
  TXlsRecordLoader loader(input, {}, nullptr);
  loader.ReadHeader();
  TMiscRecordList list;
  std::int32_t depth = 1;
  while (depth > 0 && list.Get_Count() < 100000) loader.LoadUnsupportedRecord(list, depth);
}

// The whole workbook, then its save.
void LoadWorkbook(IRecordInput& input) {
  TWorkbook workbook(nullptr);
  TRecordLoaderContext context;
  context.SST = &workbook.Globals->SST;
  {
    TXlsRecordLoader loader(input, context, workbook.Globals.get());
    workbook.LoadFromStream(loader);
  }
  TSaveData saveData(nullptr, nullptr, workbook.Globals.get(), 0, 0);
  TMemoryDataStream out;
  try {
    workbook.SaveToStream(out, &saveData);
  } catch (const EVereVadException&) {
    return;  // a loaded workbook may still be unsavable (no visible sheet, no sheets)
  }
  if (workbook.TotalSize(&saveData) != out.Position()) __builtin_trap();
}

template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const EVereVadException&) {
  }
}

// The compound-file reader also reports a damaged container with a plain exception.
template <class F>
void GuardedContainer(F&& f) {
  try {
    f();
  } catch (const EVereVadException&) {
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryRecordInput raw(data, static_cast<std::int64_t>(size));
  Guarded([&] { LoadUnsupported(raw); });

  TMemoryStream source;
  if (size > 0) source.WriteBuffer(data, static_cast<std::int64_t>(size));
  source.SetPosition(0);
  std::unique_ptr<TOle2File> file;
  GuardedContainer([&] { file = std::make_unique<TOle2File>(source, true); });
  if (!file || file->NotOle2()) {
    TMemoryRecordInput input(data, static_cast<std::int64_t>(size));
    Guarded([&] { LoadRaw(input); });
    TMemoryRecordInput again(data, static_cast<std::int64_t>(size));
    Guarded([&] { LoadWorkbook(again); });
    return 0;
  }
  // The stream's announced length is not trusted with an allocation: it is read in place.
  GuardedContainer([&] {
    if (!file->SelectStream(u"Workbook", true)) return;
    TOle2RecordInput input(*file);
    LoadRaw(input);
  });
  GuardedContainer([&] {
    if (!file->SelectStream(u"Workbook", true)) return;
    TOle2RecordInput input(*file);
    LoadWorkbook(input);
  });
  return 0;
}
