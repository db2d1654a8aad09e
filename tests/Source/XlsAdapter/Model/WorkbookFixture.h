// Workbooks loaded from workbook streams through the BIFF8 loader, and saved back.
#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "Source/XlsAdapter/Biff8/Biff8Stream.h"
#include "Source/XlsAdapter/Biff8/RecordInput.h"
#include "Source/XlsAdapter/Biff8/XlsRecordLoader.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/TestWorkbook.h"

namespace vvtest {

struct TLoadedWorkbook {
  // Members are constructed in declaration order, so bytes and owner exist before workbook is
  // built around a pointer to owner. The loader then reads the stream from the copy held in bytes.
  explicit TLoadedWorkbook(vv::TBytes streamBytes) : bytes(std::move(streamBytes)), workbook(&owner) {
    vv::TMemoryRecordInput input(bytes);
    vv::TRecordLoaderContext context;
    // The loader context points at the workbook's own shared string table, so strings read during
    // the load go into that table.
    context.SST = &workbook.Globals->SST;
    context.OwnerFile = &owner;
    vv::TXlsRecordLoader loader(input, context, workbook.Globals.get());
    workbook.LoadFromStream(loader);
    // The style XF count is copied onto the owner only after the load, once the globals hold their
    // style XFs.
    owner.StyleXFCount = workbook.Globals->StyleXF.Get_Count();
  }
  // The saved stream; fails the test when the size twin disagrees.
  vv::TBytes Save() {
    vv::TSaveData saveData(&owner, nullptr, workbook.Globals.get(), 0, 0);
    vv::TMemoryDataStream out;
    workbook.SaveToStream(out, &saveData);
    // TotalSize works out the stream size without writing anything. Comparing it with the bytes
    // just written fails the test whenever the two disagree, and the saved bytes are still
    // returned.
    EXPECT_EQ(workbook.TotalSize(&saveData), out.Position());
    return out.Bytes();
  }

  // This is the stream as loaded, kept so tests can compare it with what a save produces.
  vv::TBytes bytes;
  TTestWorkbook owner;
  vv::TWorkbook workbook;
};

// The compound file container with its "Workbook" stream replaced by stream.
inline vv::TBytes WithWorkbookStream(const vv::TBytes& container, const vv::TBytes& stream) {
  vv::TMemoryStream source;
  source.WriteBuffer(container.data(), static_cast<std::int64_t>(container.size()));
  source.SetPosition(0);
  vv::TMemoryStream out;
  vv::TOle2File file(source);
  file.PrepareForWrite(out, u"Workbook", {});
  file.Write(stream, static_cast<std::int32_t>(stream.size()));
  file.Finish();
  return out.Memory();
}

inline vv::TBytes Biff8File(const std::string& name) {
  return WorkbookStream(ReadFile(std::string(BM_TEST_DATA) + "/biff8/" + name));
}

}  // namespace vvtest
