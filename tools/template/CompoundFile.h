// A compound-file (version 3, 512-byte sectors) writer driven by a stated layout: the FAT,
// the mini FAT and the directory are given as tables; stream bytes go where their chains say.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/template/Bytes.h"

namespace tmpl {

constexpr std::uint32_t FREESECT = 0xFFFFFFFF;
constexpr std::uint32_t ENDOFCHAIN = 0xFFFFFFFE;
constexpr std::uint32_t FATSECT = 0xFFFFFFFD;
constexpr std::int32_t NOSTREAM = -1;
constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kMiniSectorSize = 64;
constexpr std::uint32_t kMiniStreamCutoff = 4096;

enum class TColour : std::uint8_t { Red = 0, Black = 1 };

struct TDirRow {
  std::u16string name;  // empty for an unused entry
  std::uint8_t type;    // 0 unused, 2 stream, 5 root
  TColour colour;
  std::int32_t left, right, child;
  bool workbookClass;  // class id {00020820-...-46}, else zero
  std::uint64_t modified;
  std::uint32_t start;
  std::uint32_t size;
  TBytes data;  // the stream's bytes (streams only)
};

struct TContainer {
  std::string name;
  std::size_t fileSize;  // stated: header plus sectors
  std::vector<std::uint32_t> fatSectors;  // the DIFAT slots in the header
  std::uint32_t dirStart;
  std::uint32_t miniFatStart;
  std::uint32_t miniFatSectors;
  std::vector<std::uint32_t> fat;      // leading entries; the rest are FREESECT
  std::vector<std::uint32_t> miniFat;  // leading entries; the rest are FREESECT
  std::vector<TDirRow> dir;
};

// Writes the container, then reads it back and checks it against the layout.
TBytes WriteCompoundFile(const TContainer& c);

// Reads a written container back: header fields, FAT and mini-FAT chains, directory entries
// and each stream's bytes against the layout; every sector belongs to exactly one chain or is free.
void CheckCompoundFile(const TBytes& file, const TContainer& c);

}  // namespace tmpl
