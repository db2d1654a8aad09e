// Record fixtures of tests/data/formats: the real workbook globals over a test workbook, reading
// a file of records, and the built-in template's formats loaded into the globals.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Source/XlsAdapter/RecordBytes.h"
#include "Source/XlsAdapter/Records/XFRecordList.h"
#include "Source/TestWorkbook.h"
#include "Source/XlsAdapter/Model/WorkbookGlobals.h"

namespace vvtest {

// A test workbook, made before the globals that take it as their owner.
struct TTestWorkbookHolder {
  TTestWorkbook Workbook;
};

// The real workbook globals, owned by a test workbook.
class TOwnedGlobals : public TTestWorkbookHolder, public vv::TWorkbookGlobals {
 public:
  TOwnedGlobals() : vv::TWorkbookGlobals(&Workbook) {}
  void AddFonts(std::int32_t count, const vv::TVvFont& font) {
    for (std::int32_t i = 0; i < count; ++i) Fonts.Add(new vv::TFontRecord(font));
  }
};

// A record split from written bytes by SplitRecords.
using TRawRecord = TRec;

inline vv::TBytes ReadFixture(const std::string& name) {
  std::ifstream in(std::string(BM_TEST_DATA) + "/formats/" + name, std::ios::binary);
  return vv::TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The template's XF, STYLE and FORMAT records read as the loader reads them, with its four
// Arial fonts.
inline void LoadTemplate(TOwnedGlobals& globals) {
  globals.AddFonts(4, vv::TVvFont::Create());
  vv::TBiff8XFMap map(globals.StyleXF, globals.CellXF);
  for (const TRawRecord& r : SplitRecords(ReadFixture("xf_template.bin")))
    map.Add(new vv::TXFRecord(r.Id, r.Body, globals, &map));
  for (const TRawRecord& r : SplitRecords(ReadFixture("xf_styles.bin")))
    globals.StyleList.Add(new vv::TStyleRecord(r.Body, &map));
  globals.StyleList.AddBiff8Outlines();
  globals.StyleList.SortOptional();
  for (const TRawRecord& r : SplitRecords(ReadFixture("xf_formats.bin")))
    globals.FormatList.SetBucket(std::make_unique<vv::TFormatRecord>(r.Body));
}

}  // namespace vvtest
