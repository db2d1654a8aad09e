// The writer under every .xlsx part writer: hands out parts and part names, records
// relationships, defers start tags until something is written into them, and formats values
// and skips defaults so that SpreadsheetML stays compact.
#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/Stream.h"
#include "Source/Core/uDictionary.h"
#include "Source/XlsAdapter/CellAddress.h"
#include "Source/XlsAdapter/XlsCellRange.h"
#include "Source/XlsAdapter/Xlsx/FutureStorage.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlManager.h"
#include "Source/XlsAdapter/Xlsx/PartsAndRelationships.h"
#include "package/PackageWriter.h"

namespace vv {

// A start tag, pending until something is written into its element.
struct TTagDef {
  std::u16string Prefix;
  std::u16string LocalName;
  std::u16string Namespace;
  bool Pending = true;
};

struct TPendingPart {
  std::u16string Uri;
  std::u16string ContentType;
  TBytes Data;
};

struct TSheetRelationship {
  std::u16string Uri;
  std::u16string ContentType;
  std::u16string RelationshipType;
  std::u16string TagName;
};

class TOpenXmlWriter : public TOpenXmlManager {
 public:
  static constexpr std::u16string_view MarkupCompatibilityNamespace =
      u"http://schemas.openxmlformats.org/markup-compatibility/2006";

  // Without an output stream only CreatePart on a caller's stream works. extraCompatibility
  // makes relationship ids "rId<n>" instead of "flId<n>".
  TOpenXmlWriter(TStream* output, const TOpenXmlNamespaces& namespaces, bool extraCompatibility);
  // Closes; errors are lost here, so call Close to see them.
  ~TOpenXmlWriter() override;

  // Finishes the current part, writes the queued parts and completes the package.
  void Close();
  void Flush();
  const TEncoding& Get_Encoding() const;
  const std::u16string& Get_CurrentUri() const { return currentUri_; }

  // ---- Parts
  // An XML part with the UTF-8 byte-order mark; its text reaches the package when the next
  // part starts or the package closes.
  void CreatePart(std::u16string_view partName, std::u16string_view contentType);
  // An XML writer on the caller's stream; nothing is recorded in the package.
  void CreatePart(TStream& stream, bool writePreamble);
  // A part written as bytes into the returned stream.
  TStream& CreateBinPart(std::u16string_view partName, std::u16string_view contentType);
  // Core message 0 when the name was created before in this package.
  void CheckUri(std::u16string_view partName);
  // The name, or when it is taken (or queued) the name with the next free number before its
  // extension.
  std::u16string CreateUniqueUri(std::u16string_view partName) const;
  // Queues a part to be written when the current part is complete.
  void PushWritePart(std::u16string_view partName, std::u16string_view contentType, TBytes data);
  void FlushPendingParts();
  void WritePart(std::u16string_view partName, std::u16string_view contentType, const TBytes& data,
                 std::size_t offset = 0);
  // prefix, the family's next number from 1, ".xml".
  std::u16string GetSheetFile(std::u16string_view prefix);
  static std::u16string GetFileUri(std::u16string_view prefix, std::int32_t number);
  // Kinds 0 worksheet, 1 chart sheet, 2 dialog sheet, 3 macro sheet; others core message 0.
  TSheetRelationship GetSheetRelationship(std::int32_t sheetKind, bool internationalMacroSheet);

  // ---- Relationships
  std::u16string GetRId(std::int32_t number) const;
  // From the source to the current part, relative to the source's folder.
  void CreateRelationshipFromUri(std::u16string_view source, std::u16string_view relationshipType, std::int32_t number);
  void CreateRelationshipFromUri(std::u16string_view source, std::u16string_view relationshipType,
                                 std::u16string_view id);
  // From the current part (or the given source) to the target as given.
  void CreateRelationshipToUri(std::u16string_view target, std::int32_t targetMode,
                               std::u16string_view relationshipType, std::u16string_view id);
  void CreateRelationshipToUri(std::u16string_view source, std::u16string_view target, std::int32_t targetMode,
                               std::u16string_view relationshipType, std::u16string_view id);
  static std::u16string MakeRelativeUri(std::u16string_view from, std::u16string_view to);
  // Writes a kept part again under a free name resolved against the source, related from the
  // source with the given id, then its own related parts the same way.
  void WriteAllParts(std::u16string_view id, std::u16string_view source, const TPartsAndRelationships& part);
  // An r:<localName> attribute with GetRId(number).
  void WriteRelationship(std::u16string_view localName, std::int32_t number);

  // ---- Document and elements
  // The declaration and the root in the SpreadsheetML namespace (and xmlns:r when asked).
  void WriteStartDocument(std::u16string_view rootName, bool writeRelationshipsNamespace);
  void WriteStartDocument(std::u16string_view rootName, std::u16string_view prefix, std::u16string_view ns);
  void WriteDeclaration(bool standalone);
  void WriteEndDocument();
  // Deferred unless defer is false: the tag is written only once something goes into it.
  void WriteStartElement(std::u16string_view localName) { WriteStartElement(localName, u"", true, u""); }
  void WriteStartElement(std::u16string_view localName, bool defer) { WriteStartElement(localName, u"", defer, u""); }
  void WriteStartElement(std::u16string_view localName, std::u16string_view prefix, bool defer) {
    WriteStartElement(localName, prefix, defer, u"");
  }
  void WriteStartElement(std::u16string_view localName, std::u16string_view prefix, bool defer, std::u16string_view ns);
  // An element whose start tag was never written vanishes.
  void WriteEndElement();
  void WriteString(std::u16string_view text) { WriteString(text, true); }
  void WriteString(std::u16string_view text, bool preserveWhitespace);
  void WriteRaw(std::u16string_view text);

  // Elements written at once: start tag, content, end tag.
  void WriteElement(std::u16string_view name, std::u16string_view text) { WriteElement(name, text, true); }
  void WriteElement(std::u16string_view name, const char16_t* text) { WriteElement(name, text, true); }
  void WriteElement(std::u16string_view name, std::u16string_view text, std::same_as<bool> auto preserve) {
    WriteTextElement(name, text, preserve, u"", u"");
  }
  void WriteElement(std::u16string_view name, std::u16string_view text, std::same_as<bool> auto preserve,
                    std::u16string_view prefix, std::u16string_view ns) {
    WriteTextElement(name, text, preserve, prefix, ns);
  }
  void WriteElement(std::u16string_view name, std::int32_t value);
  void WriteElement(std::u16string_view name, std::uint32_t value);
  void WriteElement(std::u16string_view name, std::same_as<bool> auto value) {
    WriteTextElement(name, value ? u"1" : u"0", false, u"", u"");
  }
  // Integers as integers, else the shortest text that reads back exactly.
  void WriteElement(std::u16string_view name, double value);
  // Nothing when both are false; an empty element for true; val="0" when only forced.
  void WriteOptionalElement(std::u16string_view name, bool force, bool value);
  // A deferred element with val="1"/"0"; with omitTrue, true writes no element at all.
  void WriteVal(std::u16string_view name, bool value, bool omitTrue);

  // Attributes; the forms with a default write nothing when the value equals it.
  void WriteAtt(std::u16string_view name, std::same_as<bool> auto value) { WriteBoolAtt(name, value); }
  void WriteAtt(std::u16string_view name, std::same_as<bool> auto value, std::same_as<bool> auto defaultValue) {
    if (value != defaultValue) WriteBoolAtt(name, value);
  }
  void WriteAtt(std::u16string_view name, std::same_as<bool> auto value, std::same_as<bool> auto defaultValue,
                std::same_as<bool> auto force) {
    if (value != defaultValue || force) WriteBoolAtt(name, value);
  }
  void WriteAtt(std::u16string_view name, std::int32_t value);
  void WriteAtt(std::u16string_view name, std::int32_t value, std::int32_t defaultValue);
  void WriteAtt(std::u16string_view name, std::uint32_t value);
  void WriteAtt(std::u16string_view name, std::int64_t value);
  void WriteAtt(std::u16string_view name, std::int64_t value, std::int64_t defaultValue);
  // At most 15 significant digits.
  void WriteAtt(std::u16string_view name, double value);
  // Only a non-empty text.
  void WriteAtt(std::u16string_view name, std::u16string_view text) { WriteAtt(name, text, true); }
  void WriteAtt(std::u16string_view name, const char16_t* text) { WriteAtt(name, std::u16string_view(text), true); }
  // With omitEmpty false an empty text gives name="".
  void WriteAtt(std::u16string_view name, std::u16string_view text, std::same_as<bool> auto omitEmpty) {
    WriteTextAtt(name, text, omitEmpty);
  }
  void WriteEmptyAtt(std::u16string_view name) { WriteTextAtt(name, u"", false); }
  // Only a non-empty text; the namespace must be bound to a non-empty prefix already.
  void WriteAtt(std::u16string_view name, std::u16string_view ns, std::u16string_view text);
  // Only a non-empty text; prefix "xmlns" declares a namespace.
  void WriteAtt(std::u16string_view prefix, std::u16string_view name, std::u16string_view ns, std::u16string_view text);
  // Always, even an empty text.
  void WriteAttRaw(std::u16string_view prefix, std::u16string_view ns, std::u16string_view name,
                   std::u16string_view text);
  // Upper-case hexadecimal of at least `digits` digits.
  void WriteAttHex(std::u16string_view name, std::int64_t value, std::int32_t digits);
  // At least 6 digits; with alpha, 6 digits get "FF" before them and 7 a "0".
  void WriteAttHexColor(std::u16string_view name, bool withAlpha, std::int64_t value);
  // value x 100000, rounded half to even.
  void WriteAttPercent(std::u16string_view name, double value);
  // value x 60000, rounded half to even.
  void WriteAttAsAngle(std::u16string_view name, double value);
  void WriteAttAsAngle(std::u16string_view name, double value, double defaultValue);
  // A1 text; nothing for the null address.
  void WriteAttAsAddress(std::u16string_view name, const TCellAddress& address);
  // The A1 text of a 1-based cell without a sheet: (3, 28) gives "AB3".
  void WriteAttAsCell(std::u16string_view name, std::int32_t row, std::int32_t col);
  // "A1" or "A1:B2"; nothing for the null range. A range not one-based is 0-based.
  void WriteAttAsRange(std::u16string_view name, const TXlsCellRange& range, bool oneBased);
  // The non-null ranges joined by spaces; nothing without ranges or when all are null.
  void WriteAttAsSeriesOfRanges(std::u16string_view name, const std::optional<std::vector<TXlsCellRange>>& ranges,
                                bool oneBased);

  // Kept XML written back: each item's start tag and attributes when it has them, and its inner
  // XML. With onlyNamespace, the first item of that namespace alone; items of the excluded
  // namespaces are skipped (namespaces compared ignoring case). Nothing without a storage.
  void WriteFutureStorage(const TFutureStorage* storage) { WriteFutureStorage(storage, u"", {}); }
  void WriteFutureStorage(const TFutureStorage* storage, std::u16string_view onlyNamespace,
                          const std::vector<std::u16string>& excludedNamespaces);

  // ---- Markup compatibility
  void WriteStartAlternateContent();
  // Kinds 0 and 1: mc:Fallback; 2: mc:Choice requiring a14 (drawing) or x14; others raise
  // adapter message 0.
  void WriteChoice(std::int32_t kind, bool drawing);
  void WriteChoice(std::u16string_view prefix, std::u16string_view ns);

  static std::u16string ConvertFromDrawingCoord(std::int64_t value);
  // The text of a double in an element.
  static std::u16string ElementNumberText(double value);
  static std::u16string RangeText(const TXlsCellRange& range, bool oneBased);

 private:
  void FinishPart();
  // Created before, or queued to be written.
  bool IsTaken(const std::u16string& partName) const;
  void WritePendingTags();
  TXmlWriter& Xml();
  void WriteBoolAtt(std::u16string_view name, bool value) { WriteAttValue(name, value ? u"1" : u"0"); }
  void WriteTextAtt(std::u16string_view name, std::u16string_view text, bool omitEmpty);
  void WriteAttValue(std::u16string_view name, std::u16string_view text);
  void WriteTextElement(std::u16string_view name, std::u16string_view text, bool preserve, std::u16string_view prefix,
                        std::u16string_view ns);
  TPackageWriter& Package();

  std::unique_ptr<TPackageWriter> package_;
  std::unique_ptr<TPackagePartWriter> part_;
  std::u16string currentUri_;
  // The open elements in tags_[0, tagCount_); the pending ones are always the innermost. The
  // slots above keep their storage for the next elements.
  std::vector<TTagDef> tags_;
  std::size_t tagCount_ = 0;
  std::vector<TPendingPart> pendingParts_;
  HashSet<std::u16string> usedUris_;
  TuDictionary<std::u16string, std::int32_t> partCounters_;
  std::u16string idPrefix_;
  bool closed_ = false;
};

}  // namespace vv
