// Operations of engine facilities this model does not build answer "not supported", also with
// a file open, and leave the workbook as it was.
#include <gtest/gtest.h>

#include "Source/XlsAdapter/Model/XlsFile.h"
#include "XlsFileTestSupport.h"

namespace {

using vv::TXlsCellRange;
using vv::TXlsFile;

// A1 is set to 5 before any refused call, so the check at the end can show that the calls left the
// workbook as it was. NewFile opens a workbook first, so each refusal is checked with a file open.
TEST(XlsFileUnsupported, FacilitiesNotBuiltRaiseNotSupported) {
  TXlsFile file;
  file.NewFile(1);
  file.SetCellValue(1, 1, vv::TCellValue(5.0), -1);
  const TXlsCellRange a1(1, 1, 1, 1);
  // The anchor and stream are default-made and shared by the lambdas. Their contents do not
  // matter, because every call is expected to throw.
  const vv::TClientAnchor anchor;
  vv::TMemoryStream stream;
  // Each case pairs an operation's name with a lambda that captures the file by reference. The
  // name must appear in quotes in the exception's text.
  const struct {
    const char* operation;
    std::function<void()> call;
  } cases[] = {
      {"AutoPageBreaks", [&] { file.AutoPageBreaks(); }},
      {"GetPageHeaderOrFooterAsHtml", [&] { file.GetPageHeaderOrFooterAsHtml(u"&P", 1, 1); }},
      {"SetHeaderOrFooterImage", [&] { file.SetHeaderOrFooterImage(0, {}, {}); }},
      {"LightClone", [&] { file.LightClone(); }},
      {"Import", [&] { file.Import(stream, 1, 1, u',', {}); }},
      {"Export", [&] { file.Export(stream, a1, u','); }},
      {"SaveForHashing", [&] { file.SaveForHashing(stream); }},
      {"CellMergedListCount", [&] { file.Get_CellMergedListCount(); }},
      {"MergeCells", [&] { file.MergeCells(1, 1, 2, 2); }},
      {"NamedRangeCount", [&] { file.Get_NamedRangeCount(); }},
      {"SetNamedRange", [&] { file.SetNamedRange(vv::TXlsNamedRange{u"Total", 0, u"=A1"}); }},
      {"CopyToClipboardFormat", [&] { file.CopyToClipboardFormat(a1, stream, stream); }},
      {"ImageCount", [&] { file.Get_ImageCount(); }},
      {"AddImage", [&] { file.AddImage({}, {}); }},
      {"SetObjectProperty", [&] { file.SetObjectProperty(1, u"", 0, true); }},
      {"AddCheckbox", [&] { file.AddCheckbox(anchor, vv::TRichString(u"Paid"), 0, vv::TCellAddress(1, 1), u"Box"); }},
      {"RenderCells", [&] { file.RenderCells(a1); }},
      {"SetComment", [&] { file.SetComment(1, 1, vv::TRichString(u"note")); }},
      {"AddDataValidation", [&] { file.AddDataValidation(a1, {}); }},
      {"AddHyperLink", [&] { file.AddHyperLink(a1, {}); }},
      {"Subtotal", [&] { file.Subtotal(a1, 1, {1}, 9); }},
      {"Sort", [&] { file.Sort(a1, true, {1}, {true}); }},
      {"SetAutoFilter", [&] { file.SetAutoFilter(1, 1, 2); }},
      {"RecalcExpression", [&] { file.RecalcExpression(u"=1+1"); }},
      {"GetLink", [&] { file.GetLink(1); }},
      {"AddUserDefinedFunction", [&] { file.AddUserDefinedFunction(true, u"TAX"); }},
      {"HasMacros", [&] { file.HasMacros(); }},
      {"AddTable", [&] { file.AddTable({}); }},
      {"AddCustomXmlPart", [&] { file.AddCustomXmlPart({}); }},
      {"GetChart", [&] { file.GetChart(1, u""); }},
  };
  // A call that returns is reported, and the loop goes on. An exception of any other type is not
  // caught here, so it fails the whole test.
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.operation << " did not fail";
    } catch (const vv::EVereVadNotSupportedException& e) {
      // The whole text must match. For "Sort" it is exactly "\"Sort\" is not supported by this
      // workbook engine."
      EXPECT_EQ(std::string(e.what()), "\"" + std::string(c.operation) + "\" is not supported by this workbook engine.");
    }
  }
  // GetCellValue takes xf by reference. Only the value is compared, and it must still be the 5 set
  // before the calls.
  std::int32_t xf = 0;
  EXPECT_EQ(file.GetCellValue(1, 1, xf).AsNumber(), 5.0);
}

}  // namespace
