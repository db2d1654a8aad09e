/*
 * Writes one worksheet part, emitting its elements in the order the schema requires: sheetPr,
 * dimension, sheetViews, sheetFormatPr, cols, sheetData, printOptions, pageMargins, pageSetup and
 * headerFooter. Each optional piece of the sheet source either leaves its element out or lets
 * fixed defaults stand in. Cells go to the cell writer, and everything else is built here from the
 * records. After the sheet document is ended, the printer-settings binary part is created and
 * related from the sheet under the same number that pageSetup's relationship id uses.
 */
#include "Source/XlsAdapter/Xlsx/XlsxSheetWriter.h"

#include <algorithm>
#include <cmath>

#include "Source/XlsAdapter/Records/ColInfo.h"
#include "Source/XlsAdapter/Records/SetupRecord.h"
#include "Source/Core/Convert.h"
#include "Source/XlsAdapter/Xlsx/XlsxCellWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxColorReaderWriter.h"
#include "Source/XlsAdapter/Xlsx/XlsxDrawingWriter.h"

namespace vv {
namespace {

// Column runs are clipped to this count, and a run that starts past it is dropped.
constexpr std::int32_t kMaxXlsxColumns = 16384;
// Used when there is no column list; 2340 / 256 gives a default width of 9.140625 characters.
constexpr std::int32_t kStandardColWidth = 2340;  // the column store's standard width, 1/256 of a character
// Index of topLeft in kPaneNames. A selection in this pane carries no pane attribute, and
// activePane is written only for indexes below it.
constexpr std::int32_t kTopLeftPane = 3;
// WritePane reads words at offsets 0, 2, 4 and 6, so shorter pane data leaves the pane element
// out.
constexpr std::int32_t kPaneRecordSize = 9;
// Indexed by pane number 0 to 3.
constexpr const char16_t* kPaneNames[] = {u"bottomRight", u"topRight", u"bottomLeft", u"topLeft"};

}  // namespace

void TXlsxSheetWriter::WriteSheet(TOpenXmlWriter& w, const TXlsxSheetSource& sheet, std::int32_t sheetNumber) {
  const TSheetRelationship rel = w.GetSheetRelationship(0, false);
  w.CreatePart(rel.Uri, rel.ContentType);
  // The workbook relates the sheet by its 1-based position, matching the numbers XlsxRecordWriter
  // hands out.
  w.CreateRelationshipFromUri(TXlsxDrawingWriter::WorkbookPart, rel.RelationshipType, sheetNumber);
  w.WriteStartDocument(rel.TagName, true);
  WriteActualSheet(w, sheet);
  w.WriteEndDocument();
  WriteRelatedParts(w, sheet, rel.Uri, sheetNumber);
}

void TXlsxSheetWriter::WriteRelatedParts(TOpenXmlWriter& w, const TXlsxSheetSource& sheet,
                                         std::u16string_view sheetUri, std::int32_t sheetNumber) {
  // This test matches the one that decides whether pageSetup gets a relationship id, so the id and
  // the part exist together.
  if (sheet.PrinterSettings.Data.empty()) return;
  // For example, sheet 3 gives /xl/printerSettings/printerSettings3.bin, so each sheet's binary
  // has its own name.
  const std::u16string uri = u"/xl/printerSettings/printerSettings" + Convert::ToString(sheetNumber) + u".bin";
  TStream& stream = w.CreateBinPart(uri, PrinterSettingsContentType);
  // The relationship belongs to this sheet's part, so number 1 repeats across sheets without
  // clashing.
  w.CreateRelationshipFromUri(sheetUri, w.Namespaces().PrinterSettingsRelType, PrinterSettingsNumber);
  const TBytes& data = sheet.PrinterSettings.Data;
  stream.WriteBuffer(data.data(), static_cast<std::int64_t>(data.size()));
}

void TXlsxSheetWriter::WriteActualSheet(TOpenXmlWriter& w, const TXlsxSheetSource& sheet) {
  WriteSheetPr(w, sheet);
  if (sheet.Cells) WriteDimension(w, *sheet.Cells);
  WriteSheetViews(w, sheet);
  WriteSheetFormatPr(w, sheet);
  if (sheet.Columns) WriteCols(w, *sheet.Columns);
  if (sheet.Cells) {
    TXlsxCellWriter::WriteSheetData(w, *sheet.Cells, sheet.DefaultRowHeight);
  } else {
    w.WriteStartElement(u"sheetData", false);
    w.WriteEndElement();
  }
  WritePrintOptions(w, sheet);
  if (sheet.PageSetup) {
    WritePageMargins(w, *sheet.PageSetup);
    if (sheet.PageSetup->Setup)
      WritePageSetup(w, *sheet.PageSetup->Setup, !sheet.PrinterSettings.Data.empty());
    WriteHeaderFooter(w, sheet.PageSetup->HeaderAndFooter);
  }
}

void TXlsxSheetWriter::WriteSheetPr(TOpenXmlWriter& w, const TXlsxSheetSource& sheet) {
  w.WriteStartElement(u"sheetPr");
  w.WriteAtt(u"syncRef", sheet.SyncRef);
  if (sheet.Options) {
    w.WriteAtt(u"syncHorizontal", sheet.Options->SyncHorizontal, false);
    w.WriteAtt(u"syncVertical", sheet.Options->SyncVertical, false);
    w.WriteAtt(u"transitionEntry", sheet.Options->TransitionEntry, false);
    w.WriteAtt(u"transitionEvaluation", sheet.Options->TransitionEvaluation, false);
  }
  if (sheet.SheetExt) {
    // The record stores "not published", so the flag is inverted here.
    w.WriteAtt(u"published", !sheet.SheetExt->Get_NotPublished(), true);
    w.WriteAtt(u"enableFormatConditionsCalculation", sheet.SheetExt->Get_CondFmtCalc(), true);
  }
  w.WriteAtt(u"codeName", sheet.CodeName);
  // filterMode: the model keeps no auto-filter.
  if (sheet.SheetExt) {
    const TExcelColor tab = sheet.SheetExt->Get_TabColor();
    // An automatic tab colour writes no tabColor element.
    if (!tab.IsAutomatic()) {
      w.WriteStartElement(u"tabColor", false);
      TXlsxColorReaderWriter::WriteColor(w, tab);
      w.WriteEndElement();
    }
  }
  // outlinePr and pageSetUpPr are written only when there are sheet options.
  if (sheet.Options) {
    const TWsBool& o = *sheet.Options;
    w.WriteStartElement(u"outlinePr");
    w.WriteAtt(u"applyStyles", o.ApplyStyles, false);
    w.WriteAtt(u"summaryBelow", o.SummaryBelow, true);
    w.WriteAtt(u"summaryRight", o.SummaryRight, true);
    w.WriteAtt(u"showOutlineSymbols", o.ShowOutlineSymbols, true);
    w.WriteEndElement();
    w.WriteStartElement(u"pageSetUpPr");
    w.WriteAtt(u"autoPageBreaks", o.AutoPageBreaks, true);
    w.WriteAtt(u"fitToPage", o.FitToPage, false);
    w.WriteEndElement();
  }
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteDimension(TOpenXmlWriter& w, TCellList& cells) {
  const TXlsCellRange used = cells.CalcUsedRange();
  // A negative bottom is raised to row 0 before the addresses become 1-based.
  const std::int32_t lastRow = std::max(used.Bottom, 0);
  const TCellAddress first(used.Top + 1, used.Left + 1);
  const TCellAddress last(lastRow + 1, used.Right + 1);
  w.WriteStartElement(u"dimension", false);
  // A single address is written when the range is inverted or holds one cell. For example, Top 1,
  // Left 0, Bottom 4, Right 2 gives a range from row 2, column 1 to row 5, column 3, while an
  // all-zero range gives just the first cell.
  if (lastRow < used.Top || used.Right < used.Left || (lastRow == used.Top && used.Right == used.Left))
    w.WriteAttAsAddress(u"ref", first);
  else
    w.WriteAttRaw(u"", u"", u"ref", first.CellRef() + u":" + last.CellRef());
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteSheetViews(TOpenXmlWriter& w, const TXlsxSheetSource& sheet) {
  w.WriteStartElement(u"sheetViews");
  if (sheet.Window) {
    WriteSheetView(w, sheet, *sheet.Window);
  } else {
    // Without a WINDOW2 record only the selected flag and view 0 are written.
    w.WriteStartElement(u"sheetView", false);
    w.WriteAtt(u"tabSelected", sheet.TabSelected, false);
    w.WriteAtt(u"workbookViewId", 0);
    w.WriteEndElement();
  }
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteSheetView(TOpenXmlWriter& w, const TXlsxSheetSource& sheet, const TWindow2Record& window) {
  const auto has = [&](std::uint16_t bit) { return (window.Options & bit) != 0; };
  const std::optional<TXlsxPageLayoutView>& layout = sheet.PageLayoutView;
  w.WriteStartElement(u"sheetView", false);
  w.WriteAtt(u"windowProtection", sheet.WindowProtection, false);
  w.WriteAtt(u"showFormulas", has(TWindow2Record::ShowFormulas), false);
  w.WriteAtt(u"showGridLines", has(TWindow2Record::ShowGridLines), true);
  w.WriteAtt(u"showRowColHeaders", has(TWindow2Record::ShowHeadings), true);
  w.WriteAtt(u"showZeros", has(TWindow2Record::ShowZeros), true);
  w.WriteAtt(u"rightToLeft", has(TWindow2Record::RightToLeft), false);
  // With a window, the selected flag comes from the record rather than from the source's
  // TabSelected.
  w.WriteAtt(u"tabSelected", window.Get_Selected(), false);
  if (layout) w.WriteAtt(u"showRuler", layout->ShowRuler, true);
  w.WriteAtt(u"showOutlineSymbols", has(TWindow2Record::ShowOutline), true);
  w.WriteAtt(u"defaultGridColor", has(TWindow2Record::AutoGridColor), true);
  if (layout) w.WriteAtt(u"showWhiteSpace", layout->ShowWhiteSpace, true);
  // Page-break preview takes precedence over an active page-layout view, and with neither no view
  // attribute is written.
  if (has(TWindow2Record::PageBreakPreview))
    w.WriteAtt(u"view", u"pageBreakPreview");
  else if (layout && layout->Active)
    w.WriteAtt(u"view", u"pageLayout");
  // The window's first row and column are 0-based and become a 1-based address.
  w.WriteAttAsAddress(u"topLeftCell", TCellAddress(window.FirstRow + 1, window.FirstCol + 1));
  w.WriteAtt(u"colorId", std::int32_t(window.GetGridLinesColorIndex()), TWindow2Record::AutomaticColorIndex);
  w.WriteAtt(u"zoomScale", sheet.Zoom, 100);
  w.WriteAtt(u"zoomScaleNormal", std::int32_t(window.ZoomNormalView), 0);
  w.WriteAtt(u"zoomScaleSheetLayoutView", std::int32_t(window.ZoomPageBreakPreview), 0);
  if (layout) w.WriteAtt(u"zoomScalePageLayoutView", layout->Zoom, 0);
  w.WriteAtt(u"workbookViewId", 0);
  // Selections follow the pane inside sheetView, as the schema orders them.
  if (sheet.Pane && sheet.Pane->Get_DataSize() >= kPaneRecordSize) WritePane(w, window, *sheet.Pane);
  WriteSelections(w, sheet);
  w.WriteEndElement();
}

void TXlsxSheetWriter::WritePane(TOpenXmlWriter& w, const TWindow2Record& window, const TPaneRecord& pane) {
  const bool frozen = (window.Options & TWindow2Record::Frozen) != 0;
  w.WriteStartElement(u"pane", false);
  // Frozen panes split at a row and column count, split ones at a distance in twips.
  w.WriteAtt(u"xSplit", std::int32_t(pane.GetWord(0)), 0);
  w.WriteAtt(u"ySplit", std::int32_t(pane.GetWord(2)), 0);
  // The words at offsets 4 and 6 are 0-based and are raised by one for the address.
  w.WriteAttAsCell(u"topLeftCell", pane.GetWord(4) + 1, pane.GetWord(6) + 1);
  const std::int32_t active = pane.ActivePaneForSelection();
  // Pane numbers 0 to 2 name the active pane. topLeft and any out-of-range value leave activePane
  // out.
  if (active >= 0 && active < kTopLeftPane) w.WriteAtt(u"activePane", kPaneNames[active]);
  // When the frozen bit is clear, no state attribute is written.
  if (frozen) w.WriteAtt(u"state", (window.Options & TWindow2Record::FrozenNoSplit) ? u"frozen" : u"frozenSplit");
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteSelections(TOpenXmlWriter& w, const TXlsxSheetSource& sheet) {
  if (!sheet.Selection) return;
  for (std::int32_t pane = 0; pane < TSheetSelection::PaneCount; ++pane) {
    const TPaneSelection* selection = sheet.Selection->GetSelection(pane);
    // A pane is written only if it has a selection and MustSavePane accepts it for the current
    // window and pane records.
    if (!selection || !sheet.Selection->MustSavePane(pane, sheet.Window, sheet.Pane)) continue;
    w.WriteStartElement(u"selection", false);
    if (pane != kTopLeftPane) w.WriteAtt(u"pane", kPaneNames[pane]);
    w.WriteAttAsAddress(u"activeCell", sheet.Selection->GetActiveCellBase1(pane));
    w.WriteAtt(u"activeCellId", selection->ActiveCellId, 0);
    w.WriteAttAsSeriesOfRanges(u"sqref", selection->Ranges, false);
    w.WriteEndElement();
  }
}

void TXlsxSheetWriter::WritePrintOptions(TOpenXmlWriter& w, const TXlsxSheetSource& sheet) {
  w.WriteStartElement(u"printOptions");
  if (sheet.PageSetup) {
    w.WriteAtt(u"horizontalCentered", sheet.PageSetup->HCenter, false);
    w.WriteAtt(u"verticalCentered", sheet.PageSetup->VCenter, false);
  }
  w.WriteAtt(u"headings", sheet.PrintHeadings, false);
  w.WriteAtt(u"gridLines", sheet.PrintGridLines, false);
  w.WriteAtt(u"gridLinesSet", sheet.GridLinesSet, true);
  w.WriteEndElement();
}

// Margins that are not a length (negative, undefined or infinite) leave the element out, so the
// spreadsheet program's defaults apply instead of a value its schema refuses.
void TXlsxSheetWriter::WritePageMargins(TOpenXmlWriter& w, const TPageSetup& setup) {
  // Without a setup record, the header and footer margins are 0.5.
  const double header = setup.Setup ? setup.Setup->Get_HeaderMargin() : 0.5;
  const double footer = setup.Setup ? setup.Setup->Get_FooterMargin() : 0.5;
  // The four page margins must be finite and non-negative, while the header and footer margins
  // only need to be finite.
  for (const double margin : {setup.LeftMargin, setup.RightMargin, setup.TopMargin, setup.BottomMargin})
    if (!std::isfinite(margin) || margin < 0) return;
  if (!std::isfinite(header) || !std::isfinite(footer)) return;
  w.WriteStartElement(u"pageMargins", false);
  w.WriteAtt(u"left", setup.LeftMargin);
  w.WriteAtt(u"right", setup.RightMargin);
  w.WriteAtt(u"top", setup.TopMargin);
  w.WriteAtt(u"bottom", setup.BottomMargin);
  w.WriteAtt(u"header", header);
  w.WriteAtt(u"footer", footer);
  w.WriteEndElement();
}

void TXlsxSheetWriter::WritePageSetup(TOpenXmlWriter& w, const TSetupRecord& setup, bool printerSettings) {
  // When print options are not initialised, paper size, scale, orientation, resolutions and copies
  // are left out, and usePrinterDefaults is written as false.
  const bool initialised = !setup.Get_PrintOptionsNotInit();
  const std::int32_t options = setup.GetPrintOptions(true);
  w.WriteStartElement(u"pageSetup");
  if (initialised) {
    w.WriteAtt(u"paperSize", setup.Get_PaperSize(), 1);
    w.WriteAtt(u"scale", setup.Get_Scale(), 100);
  }
  const Nullable<std::int32_t> pageStart = setup.Get_PageStart();
  if (pageStart.GetHasValue())
    w.WriteAtt(u"firstPageNumber", static_cast<std::int64_t>(static_cast<std::uint16_t>(pageStart.GetValue())));
  w.WriteAtt(u"fitToWidth", setup.Get_FitWidth(), 1);
  w.WriteAtt(u"fitToHeight", setup.Get_FitHeight(), 1);
  // With bit 0x0001 clear, no pageOrder attribute is written.
  if (options & 0x0001) w.WriteAtt(u"pageOrder", u"overThenDown");
  if (!initialised) w.WriteAtt(u"usePrinterDefaults", false);
  w.WriteAtt(u"blackAndWhite", (options & 0x0008) != 0, false);
  w.WriteAtt(u"draft", (options & 0x0010) != 0, false);
  if (initialised) w.WriteAtt(u"orientation", (options & TSetupRecord::Portrait) ? u"portrait" : u"landscape");
  w.WriteAtt(u"useFirstPageNumber", (options & TSetupRecord::PageStartSet) != 0, false);
  // Bit 0x0020 turns on printing of comments, and bit 0x0200 then chooses the end of the sheet
  // over their displayed position.
  if (options & 0x0020) w.WriteAtt(u"cellComments", (options & 0x0200) ? u"atEnd" : u"asDisplayed");
  static constexpr const char16_t* kErrors[] = {u"", u"blank", u"dash", u"NA"};
  // Bits 10 and 11 choose how errors print. For example, options 0x0800 give index 2, which is
  // dash.
  w.WriteAtt(u"errors", kErrors[(options >> 10) & 3]);
  if (initialised) {
    w.WriteAtt(u"horizontalDpi", setup.Get_HPrintRes(), 600);
    w.WriteAtt(u"verticalDpi", setup.Get_VPrintRes(), 600);
    w.WriteAtt(u"copies", setup.Get_Copies(), 1);
  }
  // Refers to the printer-settings part that WriteRelatedParts creates under the same number.
  if (printerSettings) w.WriteRelationship(u"id", PrinterSettingsNumber);
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteHeaderFooter(TOpenXmlWriter& w, const THeaderAndFooter& hf) {
  w.WriteStartElement(u"headerFooter");
  w.WriteAtt(u"differentOddEven", hf.DiffEvenPages, false);
  w.WriteAtt(u"differentFirst", hf.DiffFirstPage, false);
  w.WriteAtt(u"scaleWithDoc", hf.ScaleWithDoc, true);
  w.WriteAtt(u"alignWithMargins", hf.AlignMargins, true);
  const auto text = [&](std::u16string_view name, const std::u16string& value, bool always) {
    // Odd pages' texts are left out when empty. Even-page and first-page texts are written even
    // when empty once their flag is set.
    if (value.empty() && !always) return;
    w.WriteStartElement(name, false);
    w.WriteString(value);
    w.WriteEndElement();
  };
  text(u"oddHeader", hf.DefaultHeader, false);
  text(u"oddFooter", hf.DefaultFooter, false);
  if (hf.DiffEvenPages) {
    text(u"evenHeader", hf.EvenHeader, true);
    text(u"evenFooter", hf.EvenFooter, true);
  }
  if (hf.DiffFirstPage) {
    text(u"firstHeader", hf.FirstHeader, true);
    text(u"firstFooter", hf.FirstFooter, true);
  }
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteSheetFormatPr(TOpenXmlWriter& w, const TXlsxSheetSource& sheet) {
  const std::int32_t width = sheet.Columns ? sheet.Columns->Get_DefColWidth() : kStandardColWidth;
  w.WriteStartElement(u"sheetFormatPr");
  // Widths are stored in 1/256 of a character and heights in twips, so 2340 gives 9.140625 and 255
  // gives 12.75 points.
  w.WriteAtt(u"defaultColWidth", width / 256.0);
  w.WriteAtt(u"defaultRowHeight", sheet.DefaultRowHeight / 20.0);
  // GUTS holds the highest level plus one. For example, RowGuts 3 gives outlineLevelRow 2, and 0
  // stays 0.
  w.WriteAtt(u"outlineLevelRow", std::max(sheet.RowGuts - 1, 0), 0);
  w.WriteAtt(u"outlineLevelCol", std::max(sheet.ColGuts - 1, 0), 0);
  w.WriteAtt(u"customHeight", (sheet.DefaultRowFlags & 0x01) != 0, false);
  w.WriteAtt(u"zeroHeight", (sheet.DefaultRowFlags & 0x02) != 0, false);
  w.WriteAtt(u"thickTop", (sheet.DefaultRowFlags & 0x04) != 0, false);
  w.WriteAtt(u"thickBottom", (sheet.DefaultRowFlags & 0x08) != 0, false);
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteCols(TOpenXmlWriter& w, const TColInfoList& columns) {
  w.WriteStartElement(u"cols");
  // Positions without a column run return null and are skipped.
  for (std::int32_t i = 0; i < columns.Get_Count(); ++i)
    if (const TColInfo* run = columns.ColumnAtPos(i)) WriteOneColumn(w, *run, columns.Get_DefColWidth());
  w.WriteEndElement();
}

void TXlsxSheetWriter::WriteOneColumn(TOpenXmlWriter& w, const TColInfo& run, std::int32_t defaultWidth) {
  const std::int32_t min = run.FirstCol + 1;
  // For example, FirstCol 16384 gives min 16385 and max 16384, so the run writes nothing.
  const std::int32_t max = std::min(run.LastCol + 1, kMaxXlsxColumns);
  if (max < min) return;
  w.WriteStartElement(u"col", false);
  w.WriteAtt(u"min", min);
  w.WriteAtt(u"max", max);
  // Runs flagged as default width take the list's default width. The result is capped at 255
  // characters, so a width of 70000 (273.4) is written as 255.
  w.WriteAtt(u"width", std::min((run.IsDefW() ? defaultWidth : run.Width) / 256.0, 255.0));
  w.WriteAtt(u"style", run.XF, 0);
  w.WriteAtt(u"hidden", (run.Options & 0x0001) != 0, false);
  w.WriteAtt(u"bestFit", (run.Options & 0x0004) != 0, false);
  w.WriteAtt(u"customWidth", (run.Options & 0x0002) != 0, false);
  w.WriteAtt(u"phonetic", (run.Options & 0x0008) != 0, false);
  w.WriteAtt(u"outlineLevel", run.GetColOutlineLevel(), 0);
  w.WriteAtt(u"collapsed", (run.Options & 0x1000) != 0, false);
  w.WriteEndElement();
}

}  // namespace vv
