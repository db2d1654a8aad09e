// The document-properties parts of an .xlsx package: "/docProps/core.xml" (Dublin Core title,
// author, times) and "/docProps/app.xml" (application, security, sheet titles, company).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Source/XlsAdapter/Ole2/FileProps.h"
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

namespace vv {

// What the properties parts need of the workbook being saved.
struct TDocPropsSource {
  // Make the property holders from the workbook's OLE property sets when the document
  // properties hold none yet; unset, empty holders are made.
  std::function<TCoreFileProps()> CoreFromOle2;
  std::function<TExtendedFileProps()> ExtendedFromOle2;
  bool HasWorkbookPassword = false;
  bool ReadOnlyRecommended = false;
  bool SharedWorkbookHasPassword = false;
  // Names of the sheets neither hidden nor very hidden, in sheet order.
  std::vector<std::u16string> VisibleSheetNames;
};

class TXlsxDocPropsWriter {
 public:
  static constexpr std::u16string_view CorePropsPart = u"/docProps/core.xml";
  static constexpr std::u16string_view ExtendedPropsPart = u"/docProps/app.xml";
  static constexpr std::u16string_view ApplicationName = u"VereVad Workbook Engine";
  static constexpr std::u16string_view AppVersionSource = u"6.17.3";

  TXlsxDocPropsWriter(TOpenXmlWriter& writer, TFileProps& props, const TDocPropsSource& source)
      : w_(writer), props_(props), source_(source) {}

  // Both parts, with the package relationships numbered 2 and 3. The holders made from the
  // OLE property sets stay in the document properties.
  void WriteCoreFileProperties();
  void WriteExtendedFileProperties();

  // The local clock's now in UTC, "yyyy-mm-ddThh:nn:ssZ".
  static std::u16string GetUtcCreationTime();
  // The sum of 1 (workbook password), 2 (read-only recommended) and 8 (shared-workbook password).
  static std::int32_t GetDocSecurity(const TDocPropsSource& source);
  // "major.minor" of a dotted version text, padded or cut to 2 and 4 digits; "00.0000" without
  // a minor part.
  static std::u16string GetAppVersion(std::u16string_view version);

 private:
  void WriteActualCoreFileProperties(const TCoreFileProps& core);
  void WriteActualExtendedFileProperties();
  void WriteHeadingPairs();
  void WriteTitlesOfParts();
  // An element only for a non-empty text, whitespace not preserved.
  void WriteElementNotNull(std::u16string_view name, std::u16string_view text);
  void WriteElementNotNull(std::u16string_view prefix, std::u16string_view name, std::u16string_view text);
  // Always: a W3CDTF-typed element with the text.
  void WriteElementDate(std::u16string_view prefix, std::u16string_view name, std::u16string_view text);

  TOpenXmlWriter& w_;
  TFileProps& props_;
  const TDocPropsSource& source_;
};

}  // namespace vv
