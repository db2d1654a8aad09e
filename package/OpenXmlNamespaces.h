// Namespace and relationship-type URIs of Open XML packages, in the transitional and the strict
// edition, and the fixed names of a workbook's well-known parts.
#pragma once
#include <string>
#include <string_view>

#include "Source/Core/Uri.h"

namespace vv {

class TOpenXmlNamespaces {
 public:
  explicit TOpenXmlNamespaces(bool strict) : IsStrict(strict) {}

  // The shared edition; never freed by callers.
  static const TOpenXmlNamespaces& GetNamespaces(bool strict);
  // One edition from its four stems and the suffixes of the document-property members.
  static TOpenXmlNamespaces GetStrictOrTransitionalNamespace(bool strict, std::u16string_view spreadsheetML,
                                                             std::u16string_view officeDocument,
                                                             std::u16string_view drawingML, std::u16string_view package,
                                                             std::u16string_view customProperties,
                                                             std::u16string_view extendedProperties);

  bool IsStrict;
  std::u16string SpreadsheetMLNamespace;
  std::u16string OfficeDocumentRelType;
  std::u16string SharedStringsRelType;
  std::u16string StylesRelType;
  std::u16string ExternalLinkPathRelType;
  std::u16string ImageRelType;
  std::u16string ThemeRelType;
  std::u16string RelationshipsNamespace;
  std::u16string DrawingMLNamespace;
  std::u16string SpreadsheetDrawingNamespace;
  std::u16string ChartNamespace;
  std::u16string ChartDrawingNamespace;
  std::u16string ChartUserShapesRelType;
  std::u16string ConnectionsRelType;
  std::u16string QueryTableRelType;
  std::u16string ExtendedPropertiesRelType;
  std::u16string ExtendedPropertiesNamespace;
  std::u16string DocPropsVTypesNamespace;
  std::u16string CustomPropertiesRelType;
  std::u16string CustomPropertiesNamespace;
  std::u16string CustomXmlRelType;
  std::u16string CustomXmlPropsRelType;
  std::u16string CustomXmlDataPropsNamespace;
  std::u16string CustomXmlNamespace;
  std::u16string PrinterSettingsRelType;
  std::u16string PivotCacheDefinitionRelType;
  std::u16string PivotTableRelType;
  std::u16string TableNamespace;
  std::u16string TableRelType;
  std::u16string HyperlinkRelType;
  std::u16string CommentsRelType;
  std::u16string DrawingRelType;
  std::u16string WorksheetRelType;
  std::u16string DialogsheetRelType;
  std::u16string ChartsheetRelType;
  std::u16string ChartRelType;
  std::u16string ExternalLinkRelType;
  std::u16string OleObjectRelType;
  std::u16string ThumbnailRelType;

  // Fixed part names, the same in both editions.
  static const TUri& WorkbookUri();
  static const TUri& SharedStringsUri();
  static const TUri& ConnectionsUri();
  static const TUri& QueryTablesUri();  // prefix of a numbered family
  static const TUri& StylesUri();
  static const TUri& ThemeUri();
  static const TUri& MacroUri();
  static const TUri& CorePropertiesUri();
  static const TUri& ExtendedPropertiesUri();
  static const TUri& CustomPropertiesUri();
  static const TUri& ThemeManagerUri();
};

}  // namespace vv
