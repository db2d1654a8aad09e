/*
 * Writes the two document-properties parts of an .xlsx package through the Open XML writer. Each
 * public method fills its holder in the shared document properties on first use, opens its part,
 * relates the package root to it and writes the root element with its children. The extended part
 * reads the core holder for the application name. Writing the core part first therefore lets a
 * stored name be used; otherwise the fixed name is written. Dates, the security sum and the
 * version text are computed here, and everything else is copied from the holders or the source.
 */
#include "Source/XlsAdapter/Xlsx/DocPropsWriter.h"

#include "Source/Core/Convert.h"
#include "Source/Core/VvDateTime.h"
#include "platform/DateTime.h"

namespace vv {
namespace {

constexpr std::u16string_view kCorePropsContentType = u"application/vnd.openxmlformats-package.core-properties+xml";
constexpr std::u16string_view kCorePropsRelType =
    u"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
constexpr std::u16string_view kCorePropsNamespace =
    u"http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
constexpr std::u16string_view kDcNamespace = u"http://purl.org/dc/elements/1.1/";
constexpr std::u16string_view kDcmiTypeNamespace = u"http://purl.org/dc/dcmitype/";
constexpr std::u16string_view kDcTermsNamespace = u"http://purl.org/dc/terms/";
constexpr std::u16string_view kXsiNamespace = u"http://www.w3.org/2001/XMLSchema-instance";
constexpr std::u16string_view kExtendedPropsContentType =
    u"application/vnd.openxmlformats-officedocument.extended-properties+xml";
// Package relationship numbers, turned into ids such as "rId2" and "rId3" by the writer's prefix.
constexpr std::int32_t kCorePropsRelNumber = 2;
constexpr std::int32_t kExtendedPropsRelNumber = 3;

// Pads on the left with zeros up to the width, then keeps the first width characters. ("6", 2)
// gives "06", ("17", 4) gives "0017" and ("12345", 4) gives "1234".
std::u16string FitLeft(std::u16string_view text, std::size_t width) {
  std::u16string s(text);
  if (s.size() < width) s.insert(0, width - s.size(), u'0');
  return s.substr(0, width);
}

}  // namespace

std::u16string TXlsxDocPropsWriter::GetUtcCreationTime() {
  // One platform clock reading, already in UTC, formatted for the dcterms dates.
  return TVvDateTime::ToISO8601(platform::NowUtc());
}

std::int32_t TXlsxDocPropsWriter::GetDocSecurity(const TDocPropsSource& source) {
  std::int32_t security = 0;
  // Each flag adds its value once, so the result runs from 0 to 11. A workbook password with
  // read-only recommended gives 3.
  if (source.HasWorkbookPassword) security += 1;
  if (source.ReadOnlyRecommended) security += 2;
  if (source.SharedWorkbookHasPassword) security += 8;
  return security;
}

std::u16string TXlsxDocPropsWriter::GetAppVersion(std::u16string_view version) {
  const std::size_t dot = version.find(u'.');
  if (dot == std::u16string_view::npos) return u"00.0000";
  const std::u16string_view major = version.substr(0, dot);
  std::u16string_view minor = version.substr(dot + 1);
  // Any third field is cut off at the second dot. When there is no second dot, find returns npos
  // and the minor part stays whole.
  minor = minor.substr(0, minor.find(u'.'));
  // "6.17.3" gives major "6" and minor "17", written as "06.0017".
  return FitLeft(major, 2) + u"." + FitLeft(minor, 4);
}

void TXlsxDocPropsWriter::WriteElementNotNull(std::u16string_view name, std::u16string_view text) {
  // The empty prefix writes the bare name, which lands in the root's default namespace, as the
  // app.xml children need.
  WriteElementNotNull(u"", name, text);
}

void TXlsxDocPropsWriter::WriteElementNotNull(std::u16string_view prefix, std::u16string_view name,
                                              std::u16string_view text) {
  // Empty text writes nothing, so properties that are not set leave no empty elements in the part.
  if (text.empty()) return;
  // false asks the writer not to defer the start tag, so it is written at once.
  w_.WriteStartElement(name, prefix, false);
  w_.WriteString(text, false);
  w_.WriteEndElement();
}

void TXlsxDocPropsWriter::WriteElementDate(std::u16string_view prefix, std::u16string_view name,
                                           std::u16string_view text) {
  w_.WriteStartElement(name, prefix, false);
  // The xsi:type marks the text as a W3CDTF date. The xsi and dcterms prefixes are declared on the
  // core root, so this element works only inside that part.
  w_.WriteAttRaw(u"xsi", kXsiNamespace, u"type", u"dcterms:W3CDTF");
  w_.WriteString(text, false);
  w_.WriteEndElement();
}

// ---- Core properties

void TXlsxDocPropsWriter::WriteCoreFileProperties() {
  // The holder is made once and kept in the shared properties. It is built from the OLE callback
  // when one is set and is empty otherwise, so later calls and the extended part see the same
  // holder.
  if (!props_.CoreProps)
    props_.CoreProps = std::make_unique<TCoreFileProps>(source_.CoreFromOle2 ? source_.CoreFromOle2() : TCoreFileProps{});
  // Opening the part finishes any previous one and makes this part the writer's current part,
  // which the relationship below targets.
  w_.CreatePart(CorePropsPart, kCorePropsContentType);
  // An empty source is the package root. Number 2 becomes an id such as "rId2" or "flId2",
  // depending on the writer's prefix.
  w_.CreateRelationshipFromUri(u"", kCorePropsRelType, kCorePropsRelNumber);
  // Writes the XML declaration and the cp:coreProperties root in the core-properties namespace.
  w_.WriteStartDocument(u"coreProperties", u"cp", kCorePropsNamespace);
  // The dc, dcmitype, dcterms and xsi prefixes are declared on the root as raw xmlns attributes,
  // so the children and the date type attribute can use them.
  w_.WriteAttRaw(u"xmlns", u"", u"dc", kDcNamespace);
  w_.WriteAttRaw(u"xmlns", u"", u"dcmitype", kDcmiTypeNamespace);
  w_.WriteAttRaw(u"xmlns", u"", u"dcterms", kDcTermsNamespace);
  w_.WriteAttRaw(u"xmlns", u"", u"xsi", kXsiNamespace);
  WriteActualCoreFileProperties(*props_.CoreProps);
  // Closes the root and ends the document. The part itself is finished when the next part is
  // created or the writer closes.
  w_.WriteEndDocument();
}

void TXlsxDocPropsWriter::WriteActualCoreFileProperties(const TCoreFileProps& core) {
  WriteElementNotNull(u"dc", u"title", core.Title);
  WriteElementNotNull(u"dc", u"subject", core.Subject);
  WriteElementNotNull(u"dc", u"creator", core.Creator);
  WriteElementNotNull(u"cp", u"keywords", core.Keywords);
  // When LastModifiedBy was never set, the creator is written in its place. An empty creator then
  // leaves the element out.
  WriteElementNotNull(u"cp", u"lastModifiedBy", core.LastModifiedBySet ? core.LastModifiedBy : core.Creator);
  // One reading of the clock serves both dates.
  const std::u16string now = GetUtcCreationTime();
  // A stored date is kept only when its preserve flag is on and its text is non-empty.
  // PreserveCreationDate on with an empty Created still writes now.
  const auto stored = [&](bool keep, const std::u16string& text) { return keep && !text.empty() ? text : now; };
  // Both dates are always written, unlike the other core elements.
  WriteElementDate(u"dcterms", u"created", stored(core.PreserveCreationDate, core.Created));
  WriteElementDate(u"dcterms", u"modified", stored(core.PreserveModifiedDate, core.Modified));
  WriteElementNotNull(u"cp", u"version", core.Version);
  WriteElementNotNull(u"dc", u"description", core.Description);
  WriteElementNotNull(u"cp", u"category", core.Category);
  WriteElementNotNull(u"cp", u"contentStatus", core.ContentStatus);
}

// ---- Extended properties

void TXlsxDocPropsWriter::WriteExtendedFileProperties() {
  // Same once-only filling as the core holder, from the extended OLE callback when it is set.
  if (!props_.ExtendedProps)
    props_.ExtendedProps =
        std::make_unique<TExtendedFileProps>(source_.ExtendedFromOle2 ? source_.ExtendedFromOle2() : TExtendedFileProps{});
  // The relationship type and the namespaces come from the writer's namespace edition, so they
  // follow the edition chosen for the save.
  const TOpenXmlNamespaces& ns = w_.Namespaces();
  w_.CreatePart(ExtendedPropsPart, kExtendedPropsContentType);
  w_.CreateRelationshipFromUri(u"", ns.ExtendedPropertiesRelType, kExtendedPropsRelNumber);
  // The Properties root has no prefix, so its unprefixed children are in the extended-properties
  // namespace. Only vt is declared as a prefix.
  w_.WriteStartDocument(u"Properties", u"", ns.ExtendedPropertiesNamespace);
  w_.WriteAttRaw(u"xmlns", u"", u"vt", ns.DocPropsVTypesNamespace);
  WriteActualExtendedFileProperties();
  w_.WriteEndDocument();
}

void TXlsxDocPropsWriter::WriteActualExtendedFileProperties() {
  const TCoreFileProps* core = props_.CoreProps.get();
  // The core holder is absent when no core part was written first. In that case, and when no
  // application was set or it is empty, the fixed ApplicationName is written.
  const bool keepApplication = core && core->ApplicationSet && !core->Application.empty();
  w_.WriteElement(u"Application", keepApplication ? std::u16string_view(core->Application) : ApplicationName, false);
  // DocSecurity is always written, with 0 when no flag is set.
  w_.WriteElement(u"DocSecurity", GetDocSecurity(source_));
  // HeadingPairs gives the sheet count and TitlesOfParts lists the names. Both come from
  // VisibleSheetNames, so the count and the list agree.
  WriteHeadingPairs();
  WriteTitlesOfParts();
  // The holder was made at the start of WriteExtendedFileProperties. This method relies on being
  // called only from there.
  const TExtendedFileProps& extended = *props_.ExtendedProps;
  WriteElementNotNull(u"Manager", extended.Manager);
  WriteElementNotNull(u"Company", extended.Company);
  WriteElementNotNull(u"Template", extended.Template);
  // AppVersionSource "6.17.3" is written as "06.0017".
  w_.WriteElement(u"AppVersion", GetAppVersion(AppVersionSource), false);
}

void TXlsxDocPropsWriter::WriteHeadingPairs() {
  w_.WriteStartElement(u"HeadingPairs", false);
  w_.WriteStartElement(u"vector", u"vt", false);
  w_.WriteAtt(u"baseType", u"variant");
  // There are two variants: the "Worksheets" label and the number of sheets it heads.
  w_.WriteAtt(u"size", 2);
  w_.WriteStartElement(u"variant", u"vt", false);
  w_.WriteElement(u"lpstr", u"Worksheets", false, u"vt", u"");
  w_.WriteEndElement();
  w_.WriteStartElement(u"variant", u"vt", false);
  // The invariant culture keeps the count as plain digits.
  w_.WriteElement(u"i4", Convert::ToString(static_cast<std::int32_t>(source_.VisibleSheetNames.size()),
                                           Convert::InvariantCulture),
                  false, u"vt", u"");
  w_.WriteEndElement();
  w_.WriteEndElement();
  w_.WriteEndElement();
}

void TXlsxDocPropsWriter::WriteTitlesOfParts() {
  w_.WriteStartElement(u"TitlesOfParts", false);
  w_.WriteStartElement(u"vector", u"vt", false);
  w_.WriteAtt(u"baseType", u"lpstr");
  // The size equals the number of lpstr children written below, one per visible sheet in sheet
  // order.
  w_.WriteAtt(u"size", static_cast<std::int32_t>(source_.VisibleSheetNames.size()));
  for (const std::u16string& name : source_.VisibleSheetNames) w_.WriteElement(u"lpstr", name, false, u"vt", u"");
  w_.WriteEndElement();
  w_.WriteEndElement();
}

}  // namespace vv
