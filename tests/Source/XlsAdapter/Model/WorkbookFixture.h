// Workbooks loaded from workbook streams through the BIFF8 loader, and saved back.
#pragma once
#include <memory>

#include "Source/XlsAdapter/Biff8/Biff8Stream.h"
#include "Source/XlsAdapter/Biff8/RecordInput.h"
#include "Source/XlsAdapter/Biff8/XlsRecordLoader.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/TestWorkbook.h"

namespace vvtest {

struct TLoadedWorkbook {
  explicit TLoadedWorkbook(vv::TBytes streamBytes) : bytes(std::move(streamBytes)), workbook(&owner) {
    vv::TMemoryRecordInput input(bytes);
    vv::TRecordLoaderContext context;
    context.SST = &workbook.Globals->SST;
    context.OwnerFile = &owner;
    vv::TXlsRecordLoader loader(input, context, workbook.Globals.get());
    workbook.LoadFromStream(loader);
    owner.StyleXFCount = workbook.Globals->StyleXF.Get_Count();
  }
  // The saved stream; fails the test when the size twin disagrees.
  vv::TBytes Save() {
    vv::TSaveData saveData(&owner, nullptr, workbook.Globals.get(), 0, 0);
    vv::TMemoryDataStream out;
    workbook.SaveToStream(out, &saveData);
    EXPECT_EQ(workbook.TotalSize(&saveData), out.Position());
    return out.Bytes();
  }

  vv::TBytes bytes;
  TTestWorkbook owner;
  vv::TWorkbook workbook;
};

inline vv::TBytes Biff8File(const std::string& name) {
  return WorkbookStream(ReadFile(std::string(BM_TEST_DATA) + "/biff8/" + name));
}

}  // namespace vvtest
