/*
 * Collects part names with their content types and writes them as the package's content-types XML.
 * Save first gives each extension a Default, taken from the first part that carries it. It then
 * adds an Override for every part whose type differs from that Default.
 */
#include "package/ContentTypeList.h"

#include "Source/Core/uDictionary.h"
#include "package/PackageWriter.h"
#include "package/XmlWriter.h"

namespace vv {
namespace {

void WriteEntry(TXmlWriter& xml, std::u16string_view element, std::u16string_view keyName, std::u16string_view key,
                std::u16string_view contentType) {
  xml.WriteStartElement(element);
  xml.WriteAttributeString(keyName, key);
  xml.WriteAttributeString(u"ContentType", contentType);
  xml.WriteEndElement();
}

}  // namespace

void TContentTypeList::Add(std::u16string_view partName, std::u16string_view contentType) {
  items_.push_back(TContentType{std::u16string(partName), std::u16string(contentType)});
}

void TContentTypeList::Save(TStream& stream) const {
  TXmlWriter xml(stream, true);
  xml.WriteStartDocument(true, u"utf-8");
  xml.WriteStartElement(u"Types", u"http://schemas.openxmlformats.org/package/2006/content-types");
  TuDictionary<std::u16string, std::u16string> defaults;
  const auto addDefault = [&](const std::u16string& extension, const std::u16string& contentType) {
    defaults.Add(extension, contentType);
    WriteEntry(xml, u"Default", u"Extension", extension, contentType);
  };
  addDefault(u"rels", std::u16string(RelationshipsContentType));
  addDefault(u"xml", u"application/xml");
  for (const TContentType& item : items_) {
    const std::u16string extension = GetExtension(item.PartName);
    // The first part with an extension wins: "/a.png" as image/png followed by "/b.png" as
    // image/x-png gives a png Default of image/png and an Override for "/b.png" only.
    if (!defaults.ContainsKey(extension)) addDefault(extension, item.ContentType);
  }
  // Every extension was added as a Default above, so GetItem always finds one; a name without a
  // dot is its own extension.
  for (const TContentType& item : items_)
    if (defaults.GetItem(GetExtension(item.PartName)) != item.ContentType)
      WriteEntry(xml, u"Override", u"PartName", item.PartName, item.ContentType);
  xml.WriteEndElement();
  xml.WriteEndDocument();
  xml.Flush();
}

}  // namespace vv
