/*
 * Writes cell text into an element the caller has already opened. The Excel-string overload
 * unpacks its run bytes into runs, and the rich-string overload passes its runs on directly. Both
 * end in WriteRichText, which orders and clamps the runs and then writes one r per run, with text
 * that no run covers going into a leading r.
 */
#include "Source/XlsAdapter/Xlsx/XlsxRichStringWriter.h"

#include <algorithm>
#include <vector>

#include "Source/Core/VvStrings.h"
#include "Source/XlsAdapter/Xlsx/XlsxFontReaderWriter.h"

namespace vv {

void TXlsxRichStringWriter::WriteRichOrPlainText(TOpenXmlWriter& w, const TRunFontLookup& fonts,
                                                 const TExcelString& text) {
  if (!text.Get_HasRichText()) {
    WriteT(w, text.Data);
    return;
  }
  const TBytes& bytes = text.RichTextFormats;
  std::vector<TRTFRun> runs;
  runs.reserve(bytes.size() / 4);
  // Each run takes 4 little-endian bytes: first character, then font index. A trailing piece
  // shorter than 4 bytes is ignored. For example, bytes 05 00 02 00 give a run starting at
  // character 5 with font 2.
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4)
    runs.push_back({bytes[at] | bytes[at + 1] << 8,
                    fonts ? fonts(bytes[at + 2] | bytes[at + 3] << 8) : TVvFont()});
  WriteRichText(w, runs, text.Data, bool(fonts));
}

void TXlsxRichStringWriter::WriteRichOrPlainText(TOpenXmlWriter& w, const TRichString& text) {
  WriteRichText(w, text.Runs(), text.Value());
}

void TXlsxRichStringWriter::WriteRichText(TOpenXmlWriter& w, std::span<const TRTFRun> runs,
                                          std::u16string_view text, bool writeFonts) {
  if (runs.empty()) {
    WriteT(w, text);
    return;
  }
  // Runs out of order (a damaged file) are taken in order, so each character is written once.
  const auto byFirstChar = [](const TRTFRun& a, const TRTFRun& b) { return a.FirstChar < b.FirstChar; };
  // Sorting works on a copy because the span is read-only. The stable sort keeps runs with equal
  // starts in their given order, and the recursive call finds them sorted, so it recurses only
  // once.
  if (!std::is_sorted(runs.begin(), runs.end(), byFirstChar)) {
    std::vector<TRTFRun> sorted(runs.begin(), runs.end());
    std::stable_sort(sorted.begin(), sorted.end(), byFirstChar);
    WriteRichText(w, sorted, text, writeFonts);
    return;
  }
  const auto length = static_cast<std::int32_t>(text.size());
  // Run positions beyond the text (a damaged file) are held at its end; one inside a surrogate
  // pair moves to the pair's start, as a part of the text holds whole characters.
  const auto at = [&](std::int32_t position) {
    position = std::clamp(position, 0, length);
    // For example, in a 10-character text a run given position 40 starts at 10, so it reaches no
    // character and is skipped.
    return position > 0 && position < length && Char_IsSurrogatePair0(text, position - 1) ? position - 1 : position;
  };
  if (at(runs[0].FirstChar) > 0) {
    w.WriteStartElement(u"r", false);
    WriteT(w, text.substr(0, std::size_t(at(runs[0].FirstChar))));
    w.WriteEndElement();
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::int32_t start = at(runs[i].FirstChar);
    // The last run extends to the end of the text.
    const std::int32_t end = i + 1 < runs.size() ? at(runs[i + 1].FirstChar) : length;
    // A run whose start equals the next run's start writes nothing. For runs at 5, 5 and 8, only
    // the second run writes characters 5 to 7.
    if (end <= start) continue;
    w.WriteStartElement(u"r", false);
    w.WriteStartElement(u"rPr", false);
    if (writeFonts) TXlsxFontReaderWriter::WriteFont(w, runs[i].Font, false);
    w.WriteEndElement();
    WriteT(w, text.substr(std::size_t(start), std::size_t(end - start)));
    w.WriteEndElement();
  }
}

void TXlsxRichStringWriter::WriteT(TOpenXmlWriter& w, std::u16string_view text) {
  w.WriteStartElement(u"t", false);
  w.WriteString(text, true);
  w.WriteEndElement();
}

}  // namespace vv
