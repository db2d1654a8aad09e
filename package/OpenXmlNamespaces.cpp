/*
 * Builds the two editions of Open XML namespace and relationship-type URIs from a few stems, and
 * hands out the fixed part names of a workbook package. Each edition is built once, on first use,
 * and kept in a function-local static. Each part name is likewise a single static TUri returned by
 * reference.
 */
#include "package/OpenXmlNamespaces.h"

namespace vv {
namespace {

// Plain concatenation with no separator, so every stem passed in ends with "/".
std::u16string Join(std::u16string_view stem, std::u16string_view suffix) {
  return std::u16string(stem) + std::u16string(suffix);
}

}  // namespace

TOpenXmlNamespaces TOpenXmlNamespaces::GetStrictOrTransitionalNamespace(
    bool strict, std::u16string_view spreadsheetML, std::u16string_view officeDocument, std::u16string_view drawingML,
    std::u16string_view package, std::u16string_view customProperties, std::u16string_view extendedProperties) {
  TOpenXmlNamespaces n(strict);
  const auto rel = [&](std::u16string_view type) {
    return Join(officeDocument, u"relationships/") + std::u16string(type);
  };
  n.SpreadsheetMLNamespace = Join(spreadsheetML, u"main");
  n.OfficeDocumentRelType = rel(u"officeDocument");
  n.SharedStringsRelType = rel(u"sharedStrings");
  n.StylesRelType = rel(u"styles");
  n.ExternalLinkPathRelType = rel(u"externalLinkPath");
  n.ImageRelType = rel(u"image");
  n.ThemeRelType = rel(u"theme");
  n.RelationshipsNamespace = Join(officeDocument, u"relationships");
  n.DrawingMLNamespace = Join(drawingML, u"main");
  n.SpreadsheetDrawingNamespace = Join(drawingML, u"spreadsheetDrawing");
  n.ChartNamespace = Join(drawingML, u"chart");
  n.ChartDrawingNamespace = Join(drawingML, u"chartDrawing");
  n.ChartUserShapesRelType = rel(u"chartUserShapes");
  n.ConnectionsRelType = rel(u"connections");
  n.QueryTableRelType = rel(u"queryTable");
  // The suffix differs by edition: transitional ends in "relationships/extended-properties",
  // strict in "relationships/extendedProperties".
  n.ExtendedPropertiesRelType = rel(extendedProperties);
  n.ExtendedPropertiesNamespace = Join(officeDocument, extendedProperties);
  n.DocPropsVTypesNamespace = Join(officeDocument, u"docPropsVTypes");
  n.CustomPropertiesRelType = rel(customProperties);
  n.CustomPropertiesNamespace = Join(officeDocument, customProperties);
  n.CustomXmlRelType = rel(u"customXml");
  n.CustomXmlPropsRelType = rel(u"customXmlProps");
  n.CustomXmlDataPropsNamespace = Join(officeDocument, u"customXmlDataProps");
  n.CustomXmlNamespace = Join(officeDocument, u"customXml");
  n.PrinterSettingsRelType = rel(u"printerSettings");
  n.PivotCacheDefinitionRelType = rel(u"pivotCacheDefinition");
  n.PivotTableRelType = rel(u"pivotTable");
  // Tables use the SpreadsheetML main namespace itself.
  n.TableNamespace = n.SpreadsheetMLNamespace;
  n.TableRelType = rel(u"table");
  n.HyperlinkRelType = rel(u"hyperlink");
  n.CommentsRelType = rel(u"comments");
  n.DrawingRelType = rel(u"drawing");
  n.WorksheetRelType = rel(u"worksheet");
  n.DialogsheetRelType = rel(u"dialogsheet");
  n.ChartsheetRelType = rel(u"chartsheet");
  n.ChartRelType = rel(u"chart");
  n.ExternalLinkRelType = rel(u"externalLink");
  n.OleObjectRelType = rel(u"oleObject");
  n.ThumbnailRelType = Join(package, u"relationships/metadata/thumbnail");
  return n;
}

const TOpenXmlNamespaces& TOpenXmlNamespaces::GetNamespaces(bool strict) {
  // Function-local statics are initialised once, on the first call, and C++11 makes that
  // initialisation thread-safe; the returned reference stays valid for the rest of the program.
  static const TOpenXmlNamespaces transitional = GetStrictOrTransitionalNamespace(
      false, u"http://schemas.openxmlformats.org/spreadsheetml/2006/",
      u"http://schemas.openxmlformats.org/officeDocument/2006/", u"http://schemas.openxmlformats.org/drawingml/2006/",
      u"http://schemas.openxmlformats.org/package/2006/", u"custom-properties", u"extended-properties");
  static const TOpenXmlNamespaces strictEdition = GetStrictOrTransitionalNamespace(
      true, u"http://purl.oclc.org/ooxml/spreadsheetml/", u"http://purl.oclc.org/ooxml/officeDocument/",
      u"http://purl.oclc.org/ooxml/drawingml/", u"http://purl.oclc.org/ooxml/officeDocument/", u"customProperties",
      u"extendedProperties");
  return strict ? strictEdition : transitional;
}

const TUri& TOpenXmlNamespaces::WorkbookUri() {
  // Each call returns the same object, so callers may keep the reference.
  static const TUri u{u"/xl/workbook.xml", 0};
  return u;
}
const TUri& TOpenXmlNamespaces::SharedStringsUri() {
  static const TUri u{u"/xl/sharedStrings.xml", 0};
  return u;
}
const TUri& TOpenXmlNamespaces::ConnectionsUri() {
  static const TUri u{u"/xl/connections.xml", 0};
  return u;
}
const TUri& TOpenXmlNamespaces::QueryTablesUri() {
  static const TUri u{u"/xl/queryTables/queryTable", 0};
  return u;
}
const TUri& TOpenXmlNamespaces::StylesUri() {
  static const TUri u{u"/xl/styles.xml", 0};
  return u;
}
const TUri& TOpenXmlNamespaces::ThemeUri() {
  static const TUri u{u"/xl/theme/theme1.xml", 0};
  return u;
}
const TUri& TOpenXmlNamespaces::MacroUri() {
  static const TUri u{u"/xl/vbaProject.bin", 0};
  return u;
}
const TUri& TOpenXmlNamespaces::CorePropertiesUri() {
  static const TUri u{u"/docProps/core.xml", 0};
  return u;
}
const TUri& TOpenXmlNamespaces::ExtendedPropertiesUri() {
  static const TUri u{u"/docProps/app.xml", 0};
  return u;
}
const TUri& TOpenXmlNamespaces::CustomPropertiesUri() {
  static const TUri u{u"/docProps/custom.xml", 0};
  return u;
}
const TUri& TOpenXmlNamespaces::ThemeManagerUri() {
  static const TUri u{u"/xl/theme/theme/themeManager.xml", 0};
  return u;
}

}  // namespace vv
