// The sheet window through the entry object: selection, scrolling, frozen and split panes,
// zoom and view flags, as a save writes them and xlrd and our Open read them back.
#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "Source/XlsAdapter/Model/XlsFile.h"
#include "XlsFileTestSupport.h"

namespace {

using vv::TCellAddress;
using vv::TXlsCellRange;
using vv::TXlsFile;
using vvtest::MessageOf;

// Saves the file under the build tree as "entry_<name>.xls". It returns the reader's text for that
// one file, and each call starts its own Python run.
std::string Settings(TXlsFile& file, const std::string& name) {
  return vvtest::SheetSettings(vvtest::SaveXls(file, name));
}

// Each expected line is looked for as a substring, with its newline, so "zoom 150 150\n" cannot
// match a longer number. A miss prints the line and the whole settings text.
void ExpectLines(const std::string& settings, std::initializer_list<const char*> lines) {
  for (const char* line : lines) EXPECT_NE(settings.find(line), std::string::npos) << line << "\n" << settings;
}

TEST(XlsFileWindow, ViewFlagsZoomAndScrollReachOtherReaders) {
  // The test skips rather than fails when python3 lacks xlrd or olefile, since every check rests
  // on the reader script's output.
  if (!vvtest::HasPythonReaders()) GTEST_SKIP() << "python3-xlrd or python3-olefile is not installed";
  TXlsFile file;
  file.NewFile(1);
  file.Set_ShowGridLines(false);
  file.Set_ShowGridHeadings(false);
  file.Set_ShowFormulaText(true);
  file.Set_HideZeroValues(true);
  file.Set_SheetZoom(150);
  // ScrollWindow takes the row, then the column, counted from 1. The reader counts from 0, so (5,
  // 3) is printed as "scroll 4 2".
  file.ScrollWindow(5, 3);
  // Palette index 3 is stored as BIFF8 code 10 (index + 7, as
  // GridLinesColorKeepsBothEndsOfThePalette shows). The reader prints it as "grid colour 10".
  file.Set_GridLinesColor(vv::TExcelColor::FromIndex(3));
  ExpectLines(Settings(file, "window_flags"), {"show grid 0 headings 0 formulas 1 zeros 0 preview 0\n",
                                               "zoom 150 150\n", "scroll 4 2\n", "grid colour 10\n", "frozen 0\n"});
}

TEST(XlsFileWindow, FrozenAndSplitPanes) {
  if (!vvtest::HasPythonReaders()) GTEST_SKIP() << "python3-xlrd or python3-olefile is not installed";
  // Each case edits a fresh file. The reader's text must then hold the case's frozen line and its
  // second line. For "unfrozen by A1" and "split replaces a rows freeze", that second line is a
  // scroll or SELECTION line instead of a pane line.
  const struct {
    const char* name;
    std::function<void(TXlsFile&)> edit;
    const char* frozen;
    const char* pane;
  } cases[] = {
      {"rows and columns", [](TXlsFile& f) { f.FreezePanes(TCellAddress(u"C4")); }, "frozen 1\n", "pane 2 3 3 2 0\n"},
      {"rows only", [](TXlsFile& f) { f.FreezePanes(TCellAddress(u"A2")); }, "frozen 1\n", "pane 0 1 1 0 2\n"},
      {"columns only", [](TXlsFile& f) { f.FreezePanes(TCellAddress(u"B1")); }, "frozen 1\n", "pane 1 0 0 1 1\n"},
      {"unfrozen by A1", [](TXlsFile& f) { f.FreezePanes(TCellAddress(u"C4")); f.FreezePanes(TCellAddress(u"A1")); },
       "frozen 0\n", "scroll 0 0\n"},
      {"split in twips", [](TXlsFile& f) { f.SplitWindow({1200, 600}); }, "frozen 0\n", "pane 1200 600 0 0 3\n"},
      {"split replaces a freeze", [](TXlsFile& f) { f.FreezePanes(TCellAddress(u"C4")); f.SplitWindow({0, 900}); },
       "frozen 0\n", "pane 0 900 0 0 3\n"},
      {"split replaces a rows freeze", [](TXlsFile& f) { f.FreezePanes(TCellAddress(u"A2")); f.SplitWindow({0, 900}); },
       "frozen 0\n", "SELECTION panes [3]\n"},
      // The panes start no higher than the window's scroll position.
      {"frozen while scrolled", [](TXlsFile& f) { f.ScrollWindow(10, 4); f.FreezePanes(TCellAddress(u"C4")); },
       "frozen 1\n", "pane 2 3 9 3 0\n"},
      {"split while scrolled", [](TXlsFile& f) { f.ScrollWindow(10, 4); f.SplitWindow({1200, 600}); }, "frozen 0\n",
       "pane 1200 600 9 3 3\n"},
  };
  // All files are saved first and then read in one run of the reader. settings[i] therefore lines
  // up with cases[i] only by order, and the ASSERT below stops the test if the counts differ.
  std::vector<std::string> paths;
  for (const auto& c : cases) {
    TXlsFile file;
    file.NewFile(1);
    // E5:F6 (rows 5 to 6, columns 5 to 6) is selected before each edit and must read back
    // unchanged after it.
    file.SelectCells({TXlsCellRange(5, 5, 6, 6)});
    c.edit(file);
    // The selection moves into the pane that shows it.
    EXPECT_EQ(file.GetSelectedCells(), std::vector<TXlsCellRange>{TXlsCellRange(5, 5, 6, 6)}) << c.name;
    // paths.size() numbers the files "panes0", "panes1" and so on, so no case overwrites another's
    // file.
    paths.push_back(vvtest::SaveXls(file, "panes" + std::to_string(paths.size())));
  }
  const std::vector<std::string> settings = vvtest::SheetSettings(paths);
  ASSERT_EQ(settings.size(), std::size(cases));
  for (std::size_t i = 0; i < settings.size(); ++i) {
    EXPECT_NE(settings[i].find(cases[i].frozen), std::string::npos) << cases[i].name << "\n" << settings[i];
    EXPECT_NE(settings[i].find(cases[i].pane), std::string::npos) << cases[i].name << "\n" << settings[i];
    // A freeze sets WINDOW2's frozen-without-split bit as well; unfreezing clears both.
    const std::string noSplit = std::string("WINDOW2 nosplit ") + (cases[i].frozen == std::string("frozen 1\n") ? "1" : "0");
    EXPECT_NE(settings[i].find(noSplit + "\n"), std::string::npos) << cases[i].name << "\n" << settings[i];
  }
}

// A round trip through our own Save and Open only, so this test needs no Python reader.
TEST(XlsFileWindow, SettingsReadBackThroughOpen) {
  TXlsFile file;
  file.NewFile(1);
  file.ScrollWindow(10, 4);
  // Scrolling to row 10, column 4 and then freezing at B3 keeps both. After the reopen, the scroll
  // reads back as D10 and the freeze as B3.
  file.FreezePanes(TCellAddress(u"B3"));
  file.SelectCells({TXlsCellRange(2, 2, 3, 3), TXlsCellRange(7, 1, 7, 4)});
  file.Set_SheetView(vv::TSheetView::PageLayout);
  file.Set_SheetIsRightToLeft(true);
  file.Set_OutlineSummaryRowsBelowDetail(false);
  file.Set_OutlineSummaryColsRightToDetail(true);
  file.Set_OutlineAutomaticStyles(true);
  file.Set_SheetWindowOptions(vv::swoShowVerticalScrollBar | vv::swoShowSheetTabBar);
  TXlsFile back;
  vvtest::Reopen(back, vvtest::SaveXls(file, "window_open"));
  EXPECT_EQ(back.GetFrozenPanes().CellRef(), u"B3");
  EXPECT_EQ(back.GetWindowScroll().CellRef(), u"D10");
  // A freeze leaves no split, so the split position reads back as a default-made TSplitPosition.
  EXPECT_EQ(back.GetSplitWindow(), vv::TSplitPosition{});
  EXPECT_EQ(back.GetSelectedCells(), (std::vector<TXlsCellRange>{TXlsCellRange(2, 2, 3, 3), TXlsCellRange(7, 1, 7, 4)}));
  EXPECT_EQ(back.Get_SheetView(), vv::TSheetView::PageLayout);
  EXPECT_TRUE(back.Get_SheetIsRightToLeft());
  EXPECT_FALSE(back.Get_OutlineSummaryRowsBelowDetail());
  EXPECT_TRUE(back.Get_OutlineSummaryColsRightToDetail());
  EXPECT_TRUE(back.Get_OutlineAutomaticStyles());
  EXPECT_EQ(back.Get_SheetWindowOptions(), vv::swoShowVerticalScrollBar | vv::swoShowSheetTabBar);
  back.Set_SheetIsRightToLeft(false);
  EXPECT_FALSE(back.Get_SheetIsRightToLeft());
}

// Split positions are given in twips, as the "split in twips" case of FrozenAndSplitPanes writes
// them.
TEST(XlsFileWindow, SplitAndFreezeReadBackApart) {
  TXlsFile file;
  file.NewFile(1);
  file.SplitWindow({1200, 600});
  EXPECT_EQ(file.GetSplitWindow(), (vv::TSplitPosition{1200, 600}));
  // While the window is split and not frozen, GetFrozenPanes reports A1.
  EXPECT_EQ(file.GetFrozenPanes().CellRef(), u"A1");
  // Freezing at A1 drops a split as well.
  file.FreezePanes(TCellAddress(u"A1"));
  EXPECT_EQ(file.GetSplitWindow(), vv::TSplitPosition{});
  // The widest split PANE holds.
  file.SplitWindow({0xFFFF, 0xFFFF});
  EXPECT_EQ(file.GetSplitWindow(), (vv::TSplitPosition{0xFFFF, 0xFFFF}));
}

// Walks both ends of the palette. FromIndex(1) must read back as FromBiff8ColorIndex(8), and
// FromIndex(56) as FromBiff8ColorIndex(63).
TEST(XlsFileWindow, GridLinesColorKeepsBothEndsOfThePalette) {
  TXlsFile file;
  file.NewFile(1);
  // Palette entries 1 and 56 are BIFF8 codes 8 and 63.
  for (const std::int32_t index : {1, 56}) {
    file.Set_GridLinesColor(vv::TExcelColor::FromIndex(index));
    EXPECT_EQ(file.Get_GridLinesColor(), vv::TExcelColor::FromBiff8ColorIndex(index + 7)) << index;
  }
  // The automatic colour reads back as itself rather than as a palette entry. It also sets the
  // soAutomaticGridLineColors sheet option.
  file.Set_GridLinesColor(vv::TExcelColor::Automatic());
  EXPECT_EQ(file.Get_GridLinesColor(), vv::TExcelColor::Automatic());
  EXPECT_NE(file.Get_SheetOptions() & vv::soAutomaticGridLineColors, 0);
}

TEST(XlsFileWindow, SheetViewsSwitchEitherWay) {
  TXlsFile file;
  file.NewFile(1);
  // The order goes from page break preview into page layout and back to normal, so each view is
  // checked after a change from another.
  for (const vv::TSheetView view : {vv::TSheetView::PageBreakPreview, vv::TSheetView::PageLayout, vv::TSheetView::Normal}) {
    file.Set_SheetView(view);
    EXPECT_EQ(file.Get_SheetView(), view) << static_cast<int>(view);
  }
  // PLV: the future-record header, then the page-layout zoom (the sheet's zoom in that view,
  // 100 otherwise) and the page-layout flag.
  TXlsFile normal;
  normal.NewFile(1);
  normal.Set_SheetView(vv::TSheetView::Normal);
  file.Set_SheetZoom(150);
  file.Set_SheetView(vv::TSheetView::PageLayout);
  const struct {
    TXlsFile* file;
    std::uint8_t zoom, layout;
  } views[] = {{&normal, 100, 0}, {&file, 150, 1}};
  for (const auto& v : views) {
    vv::TMemoryStream out;
    v.file->Save(out, vv::TFileFormats::Xls, u'\t');
    // The 20 bytes are: type 0x088B and length 16, both little-endian; the type again with two
    // zero bytes; eight zero bytes; then the zoom and the flag as 16-bit values.
    const vv::TBytes plv{0x8B, 0x08, 16, 0, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, v.zoom, 0, v.layout, 0};
    // std::search finds the bytes anywhere in the saved stream, so the record's position does not
    // matter.
    EXPECT_NE(std::search(out.Memory().begin(), out.Memory().end(), plv.begin(), plv.end()), out.Memory().end())
        << int(v.zoom);
  }
}

TEST(XlsFileWindow, ZoomIsCutToWhatTheFormatHolds) {
  // A zoom below 10 is raised to 10, and one above 400 is cut to 400. The values 10, 150 and 400
  // pass through unchanged.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{5, 10}, {10, 10}, {150, 150}, {400, 400}, {1000, 400}};
  TXlsFile file;
  file.NewFile(1);
  for (const auto& [zoom, stored] : cases) {
    file.Set_SheetZoom(zoom);
    EXPECT_EQ(file.Get_SheetZoom(), stored) << zoom;
  }
}

// Every bad call must be refused before it changes anything. The B2 selection set first must still
// hold after all the cases.
TEST(XlsFileWindow, InvalidRangesAreRefusedBeforeAnyChange) {
  TXlsFile file;
  file.NewFile(1);
  file.SelectCells({TXlsCellRange(2, 2, 2, 2)});
  const struct {
    const char* name;
    std::function<void()> operation;
    const char* message;
  } cases[] = {
      {"reversed rows", [&] { file.SelectCells({TXlsCellRange(4, 1, 3, 1)}); },
       "Invalid range: \"A4:A3\". A valid range is for example A1:A2"},
      {"no range", [&] { file.SelectCells({}); }, "Invalid range"},
      {"a null range", [&] { file.SelectCells({TXlsCellRange::Null()}); }, "Invalid range"},
      {"row 0", [&] { file.SelectCells({TXlsCellRange(0, 1, 1, 1)}); }, "Invalid range"},
      {"column 0", [&] { file.SelectCells({TXlsCellRange(1, 0, 1, 1)}); }, "Invalid range"},
      {"reversed columns", [&] { file.SelectCells({TXlsCellRange(1, 3, 1, 2)}); }, "Invalid range: \"C1:B1\""},
      {"past the grid", [&] { file.SelectCells({TXlsCellRange(1, 1, 1048578, 1)}); }, "Invalid row index"},
      {"a negative split", [&] { file.SplitWindow({-1, 0}); }, "Invalid value for parameter \"X\""},
      {"a negative split height", [&] { file.SplitWindow({0, -1}); }, "Invalid value for parameter \"Y\""},
  };
  for (const auto& c : cases) {
    // MessageOf returns "no engine exception" when a call does not throw. No expected text matches
    // that, so a call that quietly succeeds fails the test.
    const std::string message = MessageOf(c.operation);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
  }
  EXPECT_EQ(file.GetSelectedCells(), std::vector<TXlsCellRange>{TXlsCellRange(2, 2, 2, 2)});
  TXlsFile closed;
  // A TXlsFile that has had neither NewFile nor Open refuses even a getter.
  EXPECT_EQ(MessageOf([&] { closed.Get_ShowGridLines(); }), "There is no open file.");
}

}  // namespace
