// Lays an Open Packaging Conventions package into a zip archive: one entry per part, a
// relationships part per source with relationships, and "[Content_Types].xml" last.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/Stream.h"
#include "Source/Core/uDictionary.h"
#include "package/ContentTypeList.h"
#include "zip/ZadorWriter.h"

namespace vv {

inline constexpr std::u16string_view RelationshipsContentType =
    u"application/vnd.openxmlformats-package.relationships+xml";

struct TRelationship {
  std::u16string Id;
  std::u16string Target;  // relative to the source's folder, or absolute
  std::u16string RelationshipType;
  std::int32_t TargetMode = 0;  // 0 internal, 1 external
};

// The zip entry name of a part name: without a leading "/".
std::u16string Uri2ZipFileName(std::u16string_view partName);
// The text after the last "."; the whole name when it has none.
std::u16string GetExtension(std::u16string_view partName);
// The name with a leading "/".
std::u16string MakeAbsolute(std::u16string_view name);
// The entry of the source's relationships: "/xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels"; the package root ("" or "/") gives "_rels/.rels".
std::u16string GetRelationsPath(std::u16string_view sourcePartName);

// One part being written. The stream belongs to the zip writer and is valid until the next
// part is created or the package is closed.
class TPackagePartWriter {
 public:
  TPackagePartWriter(std::u16string_view partName, std::u16string_view contentType, TZadorWriter& zip);

  TStream& GetStream() { return *stream_; }
  const std::u16string& PartName() const { return partName_; }
  const std::u16string& ContentType() const { return contentType_; }

 private:
  TStream* stream_;
  std::u16string contentType_;
  std::u16string partName_;
};

class TPackageWriter {
 public:
  // The output stream must seek backwards; it is not owned.
  explicit TPackageWriter(TStream& output);
  // Closes the package; errors are lost here, so call Close to see them.
  ~TPackageWriter();
  TPackageWriter(const TPackageWriter&) = delete;
  TPackageWriter& operator=(const TPackageWriter&) = delete;

  // Opens the part's zip entry (dated 1 January 1980, compression by name). Write its bytes
  // before creating the next part.
  std::unique_ptr<TPackagePartWriter> CreatePart(std::u16string_view partName, std::u16string_view contentType);
  // Ids are taken as given; the caller keeps them unique per source.
  void CreateRelationship(std::u16string_view sourcePartName, std::u16string_view target, std::int32_t targetMode,
                          std::u16string_view relationshipType, std::u16string_view id);
  // Writes the relationships parts, then "[Content_Types].xml", and completes the archive.
  // Later calls do nothing.
  void Close();

 private:
  void WriteRelationships(const std::u16string& source, const std::vector<TRelationship>& list);

  std::unique_ptr<TZadorWriter> zip_;
  TContentTypeList contentTypes_;
  TuDictionary<std::u16string, std::int32_t> sourceIndex_;  // source name -> position below
  std::vector<std::pair<std::u16string, std::vector<TRelationship>>> relationships_;
  bool closed_ = false;
};

}  // namespace vv
