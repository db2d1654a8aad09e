// Page setup and printing through the entry object: what a save writes, what other readers and
// our own Open read back, and the checks that come first.
#include <gtest/gtest.h>

#include "Source/XlsAdapter/Model/XlsFile.h"
#include "XlsFileTestSupport.h"

namespace {

using vv::TXlsFile;
using vvtest::MessageOf;

// Every field gets a value other than its default, so the read-back can tell a saved value from
// one the template supplies. The margins go in as left, top, right, bottom, then two more. The
// reader shows the first four as LEFTMARGIN 0.5, TOPMARGIN 0.75, RIGHTMARGIN 1.0 and BOTTOMMARGIN
// 1.25, and the last two, 0.25 and 0.3, inside SETUP.
void SetUpPages(TXlsFile& f) {
  f.Set_PageHeader(u"&CStatement");
  f.Set_PageFooter(u"Page &P of &N");
  f.Set_PrintGridLines(true);
  f.Set_PrintHeadings(true);
  f.Set_PrintHCentered(true);
  f.Set_PrintVCentered(false);
  // Fit to page is set together with a scale of 80, and both read back, so one does not replace
  // the other.
  f.Set_PrintToFit(true);
  f.Set_PrintNumberOfHorizontalPages(2);
  f.Set_PrintNumberOfVerticalPages(3);
  f.Set_PrintScale(80);
  f.Set_PrintCopies(2);
  // Paper size 9 comes back named A4, 210 by 297 millimetres, as the end of the test checks.
  f.Set_PrintPaperSize(9);
  f.Set_PrintXResolution(300);
  f.Set_PrintYResolution(150);
  f.Set_PrintFirstPageNumber(5);
  f.SetPrintMargins({0.5, 0.75, 1.0, 1.25, 0.25, 0.3});
}

TEST(XlsFilePrint, PageSetupIsSavedAndReadBack) {
  TXlsFile file;
  file.NewFile(1);
  SetUpPages(file);
  const std::string path = vvtest::SaveXls(file, "page_setup");

  // The external reader's checks run only where Python readers are present; the reopen below runs
  // in every case.
  if (vvtest::HasPythonReaders()) {
    const std::string settings = vvtest::SheetSettings(path);
    // Each expected line ends in a newline, so it has to match a whole value: LEFTMARGIN 0.5 would
    // otherwise also be found inside LEFTMARGIN 0.55.
    for (const char* line : {"HEADER &CStatement\n", "FOOTER Page &P of &N\n", "PRINTHEADERS 1\n", "PRINTGRIDLINES 1\n",
                             "HCENTER 1\n", "VCENTER 0\n", "LEFTMARGIN 0.5\n", "RIGHTMARGIN 1.0\n", "TOPMARGIN 0.75\n",
                             "BOTTOMMARGIN 1.25\n",
                             "SETUP paper 9 scale 80 start 5 fit 2 3 options 0x82 res 300 150 margins 0.25 0.3 copies 2\n"})
      EXPECT_NE(settings.find(line), std::string::npos) << line << settings;
    // Fit to page is bit 8 of WSBOOL.
    EXPECT_NE(settings.find("WSBOOL 0x5c1\n"), std::string::npos) << settings;
    // PRINTSIZE belongs to chart sheets only.
    EXPECT_EQ(settings.find("PRINTSIZE"), std::string::npos) << settings;
  }

  TXlsFile back;
  // A fresh object reads the file, so every value below comes from the save rather than from
  // memory.
  vvtest::Reopen(back, path);
  EXPECT_EQ(back.Get_PageHeader(), u"&CStatement");
  EXPECT_EQ(back.Get_PageFooter(), u"Page &P of &N");
  // Three flags share one check, so a failure does not say which of them was lost.
  EXPECT_TRUE(back.Get_PrintGridLines() && back.Get_PrintHeadings() && back.Get_PrintToFit());
  EXPECT_TRUE(back.Get_PrintHCentered());
  EXPECT_FALSE(back.Get_PrintVCentered());
  EXPECT_EQ(back.Get_PrintXResolution(), 300);
  EXPECT_EQ(back.Get_PrintYResolution(), 150);
  EXPECT_EQ(back.Get_PrintNumberOfHorizontalPages(), 2);
  EXPECT_EQ(back.Get_PrintNumberOfVerticalPages(), 3);
  EXPECT_EQ(back.Get_PrintScale(), 80);
  EXPECT_EQ(back.Get_PrintCopies(), 2);
  EXPECT_EQ(back.Get_PrintPaperSize(), 9);
  // The first page number is a nullable value; it holds 5 here, while the template leaves it null.
  EXPECT_EQ(back.Get_PrintFirstPageNumber().GetValue(), 5);
  EXPECT_EQ(back.GetPrintMargins(), (vv::TXlsMargins{0.5, 0.75, 1.0, 1.25, 0.25, 0.3}));
  EXPECT_EQ(back.Get_PrintPaperDimensions().PaperName, u"A4");
  // Dimensions are in inches: 210 mm / 25.4 is about 8.27, and 297 mm / 25.4 is about 11.69.
  EXPECT_NEAR(back.Get_PrintPaperDimensions().Width, 210 / 25.4, 1e-9);
  EXPECT_NEAR(back.Get_PrintPaperDimensions().Height, 297 / 25.4, 1e-9);
}

TEST(XlsFilePrint, TheTemplatesPageSetupReadsAsDefaults) {
  TXlsFile file;
  file.NewFile(1);
  // The template's SETUP is not initialised: printer fields read as defaults.
  EXPECT_EQ(file.Get_PrintScale(), 100);
  EXPECT_EQ(file.Get_PrintCopies(), 1);
  EXPECT_EQ(file.Get_PrintPaperSize(), 0);
  EXPECT_EQ(file.Get_PrintPaperDimensions().PaperName, u"Letter");
  EXPECT_TRUE(file.Get_PrintFirstPageNumber().GetIsNull());
  const vv::TXlsMargins margins = file.GetPrintMargins();
  // 0.7480314960629921 equals 19 / 25.4 and 0.984251968503937 equals 25 / 25.4, the same
  // millimetre-to-inch division the paper size uses.
  EXPECT_NEAR(margins.Left, 0.7480314960629921, 1e-12);
  EXPECT_NEAR(margins.Top, 0.984251968503937, 1e-12);
}

TEST(XlsFilePrint, HeaderAndFooterVariantsSurviveTheSave) {
  TXlsFile file;
  file.NewFile(1);
  vv::THeaderAndFooter hf;
  hf.DefaultHeader = u"odd";
  hf.EvenHeader = u"even";
  hf.FirstFooter = u"first";
  hf.EvenFooter = std::u16string(255, u'e');  // the longest a record holds
  // Both variant flags are set, so the equality after the reopen covers them along with
  // ScaleWithDoc.
  hf.DiffEvenPages = hf.DiffFirstPage = true;
  hf.ScaleWithDoc = true;
  file.SetPageHeaderAndFooter(hf);
  TXlsFile back;
  vvtest::Reopen(back, vvtest::SaveXls(file, "header_footer"));
  // Equality compares the four texts and all three flags at once.
  EXPECT_EQ(back.GetPageHeaderAndFooter(), hf);
  // Setting the plain header switches the variants off.
  back.Set_PageHeader(u"all");
  EXPECT_FALSE(back.GetPageHeaderAndFooter().DiffEvenPages);
}

TEST(XlsFilePrint, PageBreaksGoAfterTheirRowOrColumn) {
  TXlsFile file;
  file.NewFile(1);
  file.InsertHPageBreak(10);
  file.InsertHPageBreak(20);
  // The repeated break after row 10 is dropped, so after the break after row 20 is deleted, one
  // horizontal break is left.
  file.InsertHPageBreak(10);  // once only
  file.InsertVPageBreak(3);
  file.DeleteHPageBreak(20);
  EXPECT_EQ(file.Get_HPageBreakCount(), 1);
  EXPECT_EQ(file.Get_VPageBreakCount(), 1);
  EXPECT_TRUE(file.HasHPageBreak(10));
  // A break is found only under the row it follows, not under its neighbours.
  EXPECT_FALSE(file.HasHPageBreak(9) || file.HasHPageBreak(11));
  EXPECT_TRUE(file.HasVPageBreak(3));
  const std::string path = vvtest::SaveXls(file, "page_breaks");
  if (vvtest::HasPythonReaders()) {
    const std::string settings = vvtest::SheetSettings(path);
    // The break after row 10 is written with 10 as its first number, the same number given to
    // InsertHPageBreak.
    EXPECT_NE(settings.find("hbreaks [(10, 0, 255)]\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("vbreaks [(3, 0, 65535)]\n"), std::string::npos) << settings;
  }
  TXlsFile back;
  vvtest::Reopen(back, path);
  EXPECT_TRUE(back.HasHPageBreak(10));
  back.DeleteVPageBreak(3);
  EXPECT_EQ(back.Get_VPageBreakCount(), 0);
  // The last row and column a .xls break can follow.
  back.InsertHPageBreak(65535);
  back.InsertVPageBreak(255);
  EXPECT_TRUE(back.HasHPageBreak(65535) && back.HasVPageBreak(255));
  // One call removes horizontal and vertical breaks alike, so their sum is zero.
  back.ClearPageBreaks();
  EXPECT_EQ(back.Get_HPageBreakCount() + back.Get_VPageBreakCount(), 0);
}

TEST(XlsFilePrint, KeepTogetherLevelsOfRowsAndColumns) {
  TXlsFile file;
  file.NewFile(1);
  EXPECT_FALSE(file.HasKeepRowsTogether());
  // Rows 2 to 4 get level 1 and columns 3 to 5 get level 2. The last argument decides overwriting:
  // with false, column 5 keeps level 2 and only column 6 takes level 1. With true, as at the end,
  // the given level replaces what is there, so level 0 clears rows 2 to 4.
  file.KeepRowsTogether(2, 4, 1, true);
  file.KeepColsTogether(3, 5, 2, true);
  file.KeepColsTogether(5, 6, 1, false);  // keeps the higher level where one is set
  // Rows 1 and 5, just outside the range, read 0.
  EXPECT_EQ(file.GetKeepRowsTogether(1), 0);
  EXPECT_EQ(file.GetKeepRowsTogether(2), 1);
  EXPECT_EQ(file.GetKeepRowsTogether(4), 1);
  EXPECT_EQ(file.GetKeepRowsTogether(5), 0);
  EXPECT_EQ(file.GetKeepColsTogether(2), 0);
  EXPECT_EQ(file.GetKeepColsTogether(3), 2);
  EXPECT_EQ(file.GetKeepColsTogether(5), 2);
  EXPECT_EQ(file.GetKeepColsTogether(6), 1);
  EXPECT_TRUE(file.HasKeepRowsTogether() && file.HasKeepColsTogether());
  // Level 0 clears.
  file.KeepRowsTogether(2, 4, 0, true);
  EXPECT_FALSE(file.HasKeepRowsTogether());
}

TEST(XlsFilePrint, ChecksComeBeforeAnyChange) {
  TXlsFile closed;
  // A closed object rejects getters, setters and page-break calls with the same message.
  const std::string noFile = "There is no open file.";
  EXPECT_EQ(MessageOf([&] { closed.Get_PageHeader(); }), noFile);
  EXPECT_EQ(MessageOf([&] { closed.Set_PrintScale(50); }), noFile);
  EXPECT_EQ(MessageOf([&] { closed.InsertHPageBreak(2); }), noFile);

  TXlsFile file;
  file.NewFile(1);
  // Every case runs on the same open file, so a case that changed something before throwing would
  // show in the checks after the loop.
  const struct {
    const char* name;
    std::function<void()> operation;
    const char* message;
  } cases[] = {
      {"a 256-character header", [&] { file.Set_PageHeader(std::u16string(256, u'x')); },
       "The header or footer"},
      {"a 256-character footer", [&] { file.Set_PageFooter(std::u16string(256, u'x')); }, "The header or footer"},
      {"a 256-character first-page footer",
       [&] {
         // Only the first-page footer is set, so it alone has to trip the length check.
         vv::THeaderAndFooter hf;
         hf.FirstFooter = std::u16string(256, u'x');
         file.SetPageHeaderAndFooter(hf);
       },
       "The header or footer"},
      {"a scale beyond 16 bits", [&] { file.Set_PrintScale(65536); },
       "The index \"65536\" of the property \"PrintScale\" is not in the range 0-65535"},
      {"a negative level", [&] { file.KeepRowsTogether(1, 2, -1, true); }, "Level"},
      {"a break after the last .xls row", [&] { file.InsertHPageBreak(65536); }, "Too many rows (65536)"},
      {"a break after the last .xls column", [&] { file.InsertVPageBreak(256); }, "Too many columns (256)"},
      {"row 0", [&] { file.HasHPageBreak(0); }, "Invalid row"},
      {"column 0", [&] { file.HasVPageBreak(0); }, "Invalid column"},
      {"a keep-together ending at column 0", [&] { file.KeepColsTogether(1, 0, 1, true); }, "Invalid column"},
  };
  // Messages are matched by substring, because only a key part of each is listed.
  for (const auto& c : cases) {
    const std::string message = MessageOf(c.operation);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
  }
  // After every rejected call, the file still has an empty header and footer, no breaks and no
  // keep-together levels.
  EXPECT_EQ(file.Get_PageHeader(), u"");
  EXPECT_EQ(file.Get_PageFooter(), u"");
  EXPECT_EQ(file.GetPageHeaderAndFooter().FirstFooter, u"");
  EXPECT_EQ(file.Get_HPageBreakCount() + file.Get_VPageBreakCount(), 0);
  EXPECT_FALSE(file.HasKeepRowsTogether());
}

}  // namespace
