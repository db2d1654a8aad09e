/*
 * Maps part names to zip entry names and writes a package through one zip writer. Parts go out as
 * they are created. Relationships and content types are gathered in memory and written by Close
 * after every part, with "[Content_Types].xml" as the archive's last entry.
 */
#include "package/PackageWriter.h"

#include "package/XmlWriter.h"

namespace vv {

std::u16string Uri2ZipFileName(std::u16string_view partName) {
  // Only one leading "/" is removed.
  if (!partName.empty() && partName[0] == u'/') partName.remove_prefix(1);
  return std::u16string(partName);
}

std::u16string GetExtension(std::u16string_view partName) {
  const std::size_t dot = partName.rfind(u'.');
  // The last dot anywhere in the name counts, so "/a.b/c" gives "b/c".
  return std::u16string(dot == std::u16string_view::npos ? partName : partName.substr(dot + 1));
}

std::u16string MakeAbsolute(std::u16string_view name) {
  if (!name.empty() && name[0] == u'/') return std::u16string(name);
  std::u16string absolute(1, u'/');
  absolute += name;
  return absolute;
}

std::u16string GetRelationsPath(std::u16string_view sourcePartName) {
  const std::size_t slash = sourcePartName.rfind(u'/');
  // "/xl/worksheets/sheet1.xml" splits after its last "/" into "/xl/worksheets/" and "sheet1.xml",
  // giving "/xl/worksheets/_rels/sheet1.xml.rels" and, without the leading slash,
  // "xl/worksheets/_rels/sheet1.xml.rels".
  const std::size_t split = slash == std::u16string_view::npos ? 0 : slash + 1;
  return Uri2ZipFileName(std::u16string(sourcePartName.substr(0, split)) + u"_rels/" +
                         std::u16string(sourcePartName.substr(split)) + u".rels");
}

TPackagePartWriter::TPackagePartWriter(std::u16string_view partName, std::u16string_view contentType, TZadorWriter& zip)
    : stream_(&zip.Add(Uri2ZipFileName(partName), -1)), contentType_(contentType), partName_(partName) {}

TPackageWriter::TPackageWriter(TStream& output) : zip_(std::make_unique<TZadorWriter>()) {
  zip_->CreateZip(&output, false);
}

TPackageWriter::~TPackageWriter() {
  try {
    Close();
  } catch (...) {
  }
}

std::unique_ptr<TPackagePartWriter> TPackageWriter::CreatePart(std::u16string_view partName,
                                                               std::u16string_view contentType) {
  // Recorded here so that Close lists every created part in the content types.
  contentTypes_.Add(partName, contentType);
  return std::make_unique<TPackagePartWriter>(partName, contentType, *zip_);
}

void TPackageWriter::CreateRelationship(std::u16string_view sourcePartName, std::u16string_view target,
                                        std::int32_t targetMode, std::u16string_view relationshipType,
                                        std::u16string_view id) {
  const std::u16string source(sourcePartName);
  std::int32_t index;
  // Each source keeps the position it first got, so relationships parts come out in the order
  // their sources first appeared.
  if (!sourceIndex_.TryGetValue(source, index)) {
    index = static_cast<std::int32_t>(relationships_.size());
    sourceIndex_.Add(source, index);
    relationships_.emplace_back(source, std::vector<TRelationship>());
  }
  relationships_[static_cast<std::size_t>(index)].second.push_back(
      TRelationship{std::u16string(id), std::u16string(target), std::u16string(relationshipType), targetMode});
  // Added once per relationship, so the same name can repeat. The list accepts duplicates, and its
  // "rels" Default already has this type, so no Override is written.
  contentTypes_.Add(GetRelationsPath(source), RelationshipsContentType);
}

void TPackageWriter::WriteRelationships(const std::u16string& source, const std::vector<TRelationship>& list) {
  TXmlWriter xml(zip_->Add(GetRelationsPath(source), -1), true);
  xml.WriteStartDocument(true, u"utf-8");
  xml.WriteStartElement(u"Relationships", u"http://schemas.openxmlformats.org/package/2006/relationships");
  for (const TRelationship& r : list) {
    xml.WriteStartElement(u"Relationship");
    xml.WriteAttributeString(u"Id", r.Id);
    xml.WriteAttributeString(u"Type", r.RelationshipType);
    xml.WriteAttributeString(u"Target", r.Target);
    // Any other TargetMode writes no attribute.
    if (r.TargetMode == 1) xml.WriteAttributeString(u"TargetMode", u"External");
    xml.WriteEndElement();
  }
  xml.WriteEndElement();
  xml.WriteEndDocument();
  xml.Flush();
}

void TPackageWriter::Close() {
  if (closed_) return;
  // Set before writing, so a Close that throws midway is not run again by the destructor.
  closed_ = true;
  for (const auto& [source, list] : relationships_)
    if (!list.empty()) WriteRelationships(source, list);
  contentTypes_.Save(zip_->Add(u"[Content_Types].xml", -1));
  zip_->Close();
}

}  // namespace vv
