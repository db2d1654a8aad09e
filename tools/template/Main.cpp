// Generates the built-in template: EmptyWorkbook.xls, EmptyWorkbook2007.xls, the archive
// EmptyFiles.zip holding both, and the C++ source that embeds the archive. Every stated size,
// offset and count is checked on the way; a failed check fails the build.
//
// Usage: bm_template OUTPUT_FOLDER GENERATED_SOURCE
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/template/Containers.h"
#include "tools/template/PropertySets.h"
#include "tools/template/ResourceSource.h"
#include "tools/template/WorkbookRecords.h"
#include "tools/template/ZipArchive.h"

namespace {

using namespace tmpl;

// Facts about the streams that their tables do not restate.
void CheckStreams(const TContainer& book, const TContainer& book2007) {
  CheckWorkbookStream(book.dir.at(1).data, 4096);
  CheckWorkbookStream(book2007.dir.at(1).data, 12169);
  const TBytes& summary = book.dir.at(2).data;
  CheckEq<std::uint64_t>(Get64(summary, 140), 127292066860000000, "created time at stream offset 140");
  CheckEq<std::uint64_t>(Get64(summary, 152), 127292067500000000, "last-saved time at stream offset 152");
  const TBytes& docSummary = book.dir.at(3).data;
  for (std::size_t i = 248; i < docSummary.size(); ++i) Check(docSummary[i] == 0, "DocumentSummaryInformation padding");
}

// Writes through a temporary file, so that a failed run leaves no partial output.
void Save(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(out.good(), "cannot write " + tmp.string());
  }
  std::filesystem::rename(tmp, path);
}

void Save(const std::filesystem::path& path, const TBytes& bytes) { Save(path, std::string(bytes.begin(), bytes.end())); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bm_template OUTPUT_FOLDER GENERATED_SOURCE\n";
    return 2;
  }
  try {
    TContainer book = EmptyWorkbookLayout(), book2007 = EmptyWorkbook2007Layout();
    CheckStreams(book, book2007);
    std::vector<TZipMember> members = {{"EmptyWorkbook.xls", WriteCompoundFile(book)},
                                       {"EmptyWorkbook2007.xls", WriteCompoundFile(book2007)}};
    TBytes archive = WriteZip(members);
    std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    for (const TZipMember& m : members) Save(out / m.name, m.data);
    Save(out / "EmptyFiles.zip", archive);
    Save(argv[2], ResourceSource(archive));
  } catch (const std::exception& e) {
    std::cerr << "bm_template: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
