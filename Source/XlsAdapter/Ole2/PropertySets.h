// OLE property sets ("\x05SummaryInformation", "\x05DocumentSummaryInformation"): the first
// section read into a table of typed values, values as text, and the in-place rewrite of the
// created and last-saved times.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Source/Core/BitConverter.h"
#include "Source/Core/LazyEncoding.h"
#include "Source/Core/uDictionary.h"

namespace vv {

class TOle2File;

struct TUnconvertedString {
  TBytes Bytes;
  bool IsWide = false;
  // Trailing zero characters dropped; 16-bit text as UTF-16LE, 8-bit text in the code page.
  std::u16string ConvertToString(LazyEncoding& encoding) const;
};

struct TUnconvertedOlePropertyName {
  std::int32_t NameId = 0;
  TUnconvertedString Name;
};

enum class TOlePropertyKind : std::int32_t { Empty = 0, String = 1, Integer = 2, Double = 3, DateTime = 4, Boolean = 5, Blob = 6 };

struct TOleProperty {
  std::u16string Text;
  TBytes Bytes;  // unconverted string bytes or blob bytes
  TOlePropertyKind Kind = TOlePropertyKind::Empty;
  std::int64_t IntValue = 0;
  double DoubleValue = 0;  // a double, or a date-time in days since 30 December 1899
  bool BoolValue = false;
  bool Unconverted = false;
  bool IsWide = false;
  bool IsPropertyName = false;
  std::int32_t NameId = 0;

  static TOleProperty Empty() { return {}; }
  static TOleProperty FromText(std::u16string text);
  static TOleProperty FromUnconverted(TUnconvertedString value);
  static TOleProperty FromName(TUnconvertedOlePropertyName name);
  static TOleProperty FromInteger(std::int64_t value);
  static TOleProperty FromDouble(double value);
  static TOleProperty FromDateTime(double value);
  static TOleProperty FromBoolean(bool value);
  static TOleProperty FromBlob(TBytes value);

  // Empty for the empty kind, blobs and unconverted strings; dates as ISO 8601 UTC text.
  std::u16string ToString() const;
};

using TPropertyList = TuDictionary<std::uint32_t, std::vector<TOleProperty>>;

class TOle2Properties {
 public:
  static constexpr std::int32_t HeaderSize = 28;
  static constexpr std::int32_t SectionEntrySize = 20;

  // Reads the first section of the property set the container has selected, from its start.
  // In the document-summary stream identifiers 12 and 13 (heading pairs, titles) are skipped.
  void Load(TOle2File& file, bool isDocumentSummary);
  // The values of an identifier; empty when absent.
  std::vector<TOleProperty> GetValue(std::uint32_t id) const;
  // The values' texts joined with ";".
  std::u16string GetValueAsString(std::uint32_t id) const;

  // Makes text the one value of an identifier.
  void SetText(std::uint32_t id, std::u16string text);
  // The table as a property-set stream of one section with the loaded header and format
  // identifier, values in ascending identifier order. False, with nothing written, when the
  // table holds what this writer does not keep (a vector, a dictionary) or nothing was loaded.
  bool Save(TBytes& stream) const;

  // Rewrites the FILETIMEs of identifiers 12 (created) and 13 (last saved) of the selected
  // summary stream in place; times in UTC. An absent identifier, or one not stored as a
  // FILETIME, is left alone.
  static void SetFileTimes(TOle2File& file, bool modifyCreated, double created, double lastSaved, bool modifyLastSaved);

  const TBytes& Header() const { return header_; }
  const std::vector<TBytes>& Sections() const { return sections_; }
  const TPropertyList& Properties() const { return properties_; }

 private:
  static void CheckHeader(TOle2File& file, TBytes& header);
  static std::uint32_t ReadPropHeader(TOle2File& file, std::uint32_t sectionCount, std::vector<TBytes>* sections);
  void ReadPropSectionHeader(TOle2File& file, bool isDocumentSummary);

  TBytes header_;
  std::vector<TBytes> sections_;
  TPropertyList properties_;
};

}  // namespace vv
