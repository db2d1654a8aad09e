// Record fixtures of tests/data/formats: the real workbook globals over a test workbook, reading
// a file of records, and the built-in template's formats loaded into the globals.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

struct TRawRecord {
  std::int32_t Id;
  vv::TBytes Body;
};

inline vv::TBytes ReadFixture(const std::string& name) {
  std::ifstream in(std::string(BM_TEST_DATA) + "/formats/" + name, std::ios::binary);
  return vv::TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<TRawRecord> SplitRecords(const vv::TBytes& bytes) {
  std::vector<TRawRecord> records;
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    const std::int32_t id = bytes[at] | bytes[at + 1] << 8;
    const std::size_t size = bytes[at + 2] | bytes[at + 3] << 8;
    records.push_back({id, vv::TBytes(bytes.begin() + std::ptrdiff_t(at + 4), bytes.begin() + std::ptrdiff_t(at + 4 + size))});
    at += 4 + size;
  }
  return records;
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
