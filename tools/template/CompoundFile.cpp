/*
 * Turns a stated TContainer layout into compound-file bytes, then reads those bytes back to prove
 * they match the layout. WriteCompoundFile zero-fills a buffer of the stated size and lays down
 * the 512-byte header. It writes the FAT and mini-FAT tables into their sectors, then scatters the
 * directory entries and each stream's data along the chains those tables describe.
 * CheckCompoundFile rebuilds the FAT from the header's DIFAT slots, not from the layout, and
 * follows every chain. It requires each sector to be either free and zeroed or claimed by exactly
 * one chain, and any mismatch throws ECheckFailed naming the container.
 */
#include "tools/template/CompoundFile.h"

#include <set>

#include "tools/template/PropertySets.h"

namespace tmpl {

namespace {

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Each 512-byte FAT or mini-FAT sector holds 128 four-byte entries.
constexpr std::size_t kEntriesPerSector = kSectorSize / 4;
constexpr std::size_t kDirEntrySize = 128;

// The header takes the first 512 bytes, so sector s starts at 512 * (s + 1); sector 24 starts at
// 12800.
std::size_t SectorPos(std::uint32_t sector) { return kSectorSize * (static_cast<std::size_t>(sector) + 1); }

// Indexes past the end of a stated table read as FREESECT, so the layouts' short tables stand for
// whole sectors whose remaining entries are free.
std::uint32_t Entry(const std::vector<std::uint32_t>& table, std::size_t index) {
  return index < table.size() ? table[index] : FREESECT;
}

// Follows a chain of the table from start; the chain must end in ENDOFCHAIN within limit links.
std::vector<std::uint32_t> Chain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::size_t limit,
                                 const std::string& what) {
  std::vector<std::uint32_t> chain;
  for (std::uint32_t s = start; s != ENDOFCHAIN; s = Entry(table, s)) {
    // The limit bounds both the sector number and the chain's length, so a cycle fails once it has
    // more links than the file has sectors instead of looping forever.
    Check(s < limit && chain.size() < limit, what + ": chain leaves the file or loops");
    chain.push_back(s);
  }
  return chain;
}

// Emits 512 bytes: 76 bytes of fixed fields, then 109 DIFAT slots of 4 bytes, which
// CheckCompoundFile reads back at offsets 24 to 72 and from 76.
void WriteHeader(TWriter& w, const TContainer& c) {
  for (std::uint8_t b : kSignature) w.U8(b);
  w.Zeros(16);     // class id
  w.U16(0x003E);   // minor version
  w.U16(3);        // major version
  w.U16(0xFFFE);   // byte order
  w.U16(9);        // sector shift
  w.U16(6);        // mini sector shift
  w.Zeros(6);      // reserved
  w.U32(0);        // directory sectors: always 0 in version 3
  w.U32(c.fatSectors.size());
  w.U32(c.dirStart);
  w.U32(0);        // transaction signature
  w.U32(kMiniStreamCutoff);
  w.U32(c.miniFatStart);
  w.U32(c.miniFatSectors);
  w.U32(ENDOFCHAIN);  // no DIFAT sectors
  w.U32(0);
  for (std::size_t i = 0; i < 109; ++i) w.U32(Entry(c.fatSectors, i));
}

// Table entry k * 128 + i goes to slot i of the k-th listed sector, written in place over the
// zero-filled file.
void PutTable(TBytes& file, const std::vector<std::uint32_t>& sectors, const std::vector<std::uint32_t>& table) {
  for (std::size_t k = 0; k < sectors.size(); ++k) {
    TWriter w;
    for (std::size_t i = 0; i < kEntriesPerSector; ++i) w.U32(Entry(table, k * kEntriesPerSector + i));
    std::copy(w.Data().begin(), w.Data().end(), file.begin() + static_cast<std::ptrdiff_t>(SectorPos(sectors[k])));
  }
}

// Builds one 128-byte entry: a 64-byte name area, then length, type, colour, tree links, class id,
// times, start and size.
TBytes DirEntry(const TDirRow& d) {
  TWriter w;
  w.Utf16(d.name);
  // Throws if the name exceeds 32 code units, since those fill the 64-byte name area.
  w.ZerosTo(64, "directory name");
  // The stored length counts the terminator in bytes: a 10-character name stores 22, and an unused
  // entry stores 0.
  w.U16(d.name.empty() ? 0 : 2 * (d.name.size() + 1));
  w.U8(d.type);
  w.U8(static_cast<std::uint8_t>(d.colour));
  w.U32(static_cast<std::uint32_t>(d.left));
  w.U32(static_cast<std::uint32_t>(d.right));
  w.U32(static_cast<std::uint32_t>(d.child));
  if (d.workbookClass) {
    WriteGuid(w, kWorkbookClsid);
  } else {
    w.Zeros(16);
  }
  w.U32(0);  // state bits
  w.U64(0);  // creation time
  w.U64(d.modified);
  w.U32(d.start);
  w.U32(d.size);
  w.U32(0);  // size, high part
  return std::move(w.Data());
}

// Ceiling division: Units(168, 64) is 3, and Units(4096, 512) is 8.
std::size_t Units(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit; }

// Copies bytes along a chain of units of the given size into the target.
void Scatter(TBytes& target, std::size_t base, std::size_t unit, const std::vector<std::uint32_t>& chain,
             const TBytes& bytes) {
  // The chain must have exactly as many units as the bytes need, so a chain that is too long or
  // too short fails before any copy.
  CheckEq(chain.size(), Units(bytes.size(), unit), "chain length for " + std::to_string(bytes.size()) + " bytes");
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // The last unit may be partial, and its remainder keeps what the target held, which is zero in
    // the freshly zero-filled buffers.
    std::size_t from = i * unit, n = std::min(unit, bytes.size() - from);
    // Unit numbers are relative to base: base 512 skips the header for sectors, and base 0
    // addresses mini sectors inside the mini stream.
    std::size_t to = base + unit * chain[i];
    Check(to + n <= target.size(), "stream chain leaves its container");
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(from + n),
              target.begin() + static_cast<std::ptrdiff_t>(to));
  }
}

// Reads whole units along the chain, then trims to size, requiring the trimmed tail to be zero so
// that slack after a stream's end is checked too.
TBytes Gather(const TBytes& source, std::size_t base, std::size_t unit, const std::vector<std::uint32_t>& chain,
              std::size_t size) {
  TBytes out;
  for (std::uint32_t s : chain) {
    TBytes piece = Slice(source, base + unit * s, unit);
    out.insert(out.end(), piece.begin(), piece.end());
  }
  Check(out.size() >= size, "stream chain shorter than its size");
  for (std::size_t i = size; i < out.size(); ++i) Check(out[i] == 0, "non-zero bytes after a stream's end");
  out.resize(size);
  return out;
}

// Sectors after the header: 14848 bytes give (14848 - 512) / 512 = 28.
std::size_t SectorCount(const TContainer& c) { return (c.fileSize - kSectorSize) / kSectorSize; }

}  // namespace

TBytes WriteCompoundFile(const TContainer& c) {
  const std::size_t sectors = SectorCount(c);
  TWriter header;
  WriteHeader(header, c);
  TBytes file(c.fileSize, 0);  // free sectors and the slack after each stream stay zero
  std::copy(header.Data().begin(), header.Data().end(), file.begin());
  PutTable(file, c.fatSectors, c.fat);
  // The mini FAT's own sectors are found by following c.fat from miniFatStart.
  PutTable(file, Chain(c.fat, c.miniFatStart, sectors, c.name + " mini FAT"), c.miniFat);

  std::vector<std::uint32_t> dirChain = Chain(c.fat, c.dirStart, sectors, c.name + " directory");
  // Each directory sector holds 4 entries, so the row count must fill the chain exactly; unused
  // rows pad a partly used last sector.
  CheckEq(dirChain.size() * kSectorSize / kDirEntrySize, c.dir.size(), c.name + " directory entries");
  TBytes dir;
  for (const TDirRow& d : c.dir) {
    TBytes e = DirEntry(d);
    dir.insert(dir.end(), e.begin(), e.end());
  }
  Scatter(file, kSectorSize, kSectorSize, dirChain, dir);

  const TDirRow& root = c.dir.at(0);
  // The mini stream is assembled in its own buffer, rounded up to whole 64-byte mini sectors, and
  // copied into the file afterwards; a root size of 640 gives 10 mini sectors.
  TBytes miniStream(Units(root.size, kMiniSectorSize) * kMiniSectorSize, 0);
  for (const TDirRow& d : c.dir) {
    if (d.type != 2) continue;
    CheckEq<std::size_t>(d.data.size(), d.size, c.name + " stream size of the entry's data");
    // Streams shorter than 4096 bytes go into the mini stream through the mini FAT; a stream of
    // exactly 4096 bytes takes eight regular sectors.
    if (d.size < kMiniStreamCutoff) {
      Scatter(miniStream, 0, kMiniSectorSize, Chain(c.miniFat, d.start, miniStream.size() / kMiniSectorSize, c.name),
              d.data);
    } else {
      Scatter(file, kSectorSize, kSectorSize, Chain(c.fat, d.start, sectors, c.name), d.data);
    }
  }
  // Written only after every mini stream has been placed, so the root's sectors carry the complete
  // mini stream.
  Scatter(file, kSectorSize, kSectorSize, Chain(c.fat, root.start, sectors, c.name + " mini stream"), miniStream);
  CheckCompoundFile(file, c);
  return file;
}

void CheckCompoundFile(const TBytes& f, const TContainer& c) {
  const std::string& n = c.name;
  CheckEq(f.size(), c.fileSize, n + " file size");
  for (std::size_t i = 0; i < 8; ++i) Check(f[i] == kSignature[i], n + " signature");
  for (std::size_t i = 8; i < 24; ++i) Check(f[i] == 0, n + " header class id");
  CheckEq<std::uint32_t>(Get16(f, 24), 0x3E, n + " minor version");
  CheckEq<std::uint32_t>(Get16(f, 26), 3, n + " major version");
  CheckEq<std::uint32_t>(Get16(f, 28), 0xFFFE, n + " byte order");
  CheckEq<std::uint32_t>(Get16(f, 30), 9, n + " sector shift");
  CheckEq<std::uint32_t>(Get16(f, 32), 6, n + " mini sector shift");
  CheckEq<std::uint32_t>(Get32(f, 44), static_cast<std::uint32_t>(c.fatSectors.size()), n + " FAT sectors");
  CheckEq<std::uint32_t>(Get32(f, 48), c.dirStart, n + " directory start");
  CheckEq<std::uint32_t>(Get32(f, 56), kMiniStreamCutoff, n + " mini stream cutoff");
  CheckEq<std::uint32_t>(Get32(f, 60), c.miniFatStart, n + " mini FAT start");
  CheckEq<std::uint32_t>(Get32(f, 64), c.miniFatSectors, n + " mini FAT sectors");
  CheckEq<std::uint32_t>(Get32(f, 68), ENDOFCHAIN, n + " DIFAT start");
  CheckEq<std::uint32_t>(Get32(f, 72), 0, n + " DIFAT sectors");

  const std::size_t sectors = SectorCount(c);
  std::vector<std::uint32_t> fat;
  // The FAT is rebuilt only from the DIFAT slots in the file, so a slot pointing at the wrong
  // sector shows up as wrong FAT entries.
  for (std::size_t k = 0; k < 109; ++k) {
    std::uint32_t s = Get32(f, 76 + 4 * k);
    CheckEq(s, Entry(c.fatSectors, k), n + " DIFAT slot " + std::to_string(k));
    if (s == FREESECT) continue;
    for (std::size_t i = 0; i < kEntriesPerSector; ++i) fat.push_back(Get32(f, SectorPos(s) + 4 * i));
  }
  for (std::size_t i = 0; i < fat.size(); ++i) CheckEq(fat[i], Entry(c.fat, i), n + " FAT entry " + std::to_string(i));
  // The last FAT sector can cover more entries than the file has sectors: with 28 sectors, entries
  // 28 to 127 must be free.
  for (std::size_t i = sectors; i < fat.size(); ++i) CheckEq(fat[i], FREESECT, n + " FAT entry past the file");

  // Every sector belongs to one chain, or to the FAT, or is free.
  std::set<std::uint32_t> used;
  // Inserting a sector that is already in used means two chains share it.
  auto claim = [&](const std::vector<std::uint32_t>& chain, const std::string& what) {
    for (std::uint32_t s : chain) Check(used.insert(s).second, n + " sector " + std::to_string(s) + " reused by " + what);
  };
  for (std::uint32_t s : c.fatSectors) {
    // Each FAT sector must be marked FATSECT in the FAT itself before it is claimed.
    CheckEq(fat.at(s), FATSECT, n + " FAT sector mark");
    claim({s}, "the FAT");
  }
  std::vector<std::uint32_t> miniFatChain = Chain(fat, c.miniFatStart, sectors, n + " mini FAT");
  CheckEq<std::size_t>(miniFatChain.size(), c.miniFatSectors, n + " mini FAT chain length");
  claim(miniFatChain, "the mini FAT");
  // The mini FAT is read in whole sectors, so all 128 entries per sector are compared, and those
  // past the stated ones must be FREESECT.
  TBytes miniFatBytes = Gather(f, kSectorSize, kSectorSize, miniFatChain, miniFatChain.size() * kSectorSize);
  std::vector<std::uint32_t> miniFat;
  for (std::size_t i = 0; i < miniFatBytes.size() / 4; ++i) {
    miniFat.push_back(Get32(miniFatBytes, 4 * i));
    CheckEq(miniFat.back(), Entry(c.miniFat, i), n + " mini FAT entry " + std::to_string(i));
  }

  std::vector<std::uint32_t> dirChain = Chain(fat, c.dirStart, sectors, n + " directory");
  claim(dirChain, "the directory");
  TBytes dir = Gather(f, kSectorSize, kSectorSize, dirChain, dirChain.size() * kSectorSize);
  CheckEq(dir.size() / kDirEntrySize, c.dir.size(), n + " directory entries");
  for (std::size_t i = 0; i < c.dir.size(); ++i) {
    // Each written entry is compared byte for byte with a freshly built DirEntry of the same row.
    Check(Slice(dir, i * kDirEntrySize, kDirEntrySize) == DirEntry(c.dir[i]), n + " directory entry " + std::to_string(i));
  }

  const TDirRow& root = c.dir.at(0);
  CheckEq<std::uint32_t>(root.type, 5, n + " root type");
  std::vector<std::uint32_t> rootChain = Chain(fat, root.start, sectors, n + " mini stream");
  // The root's size is the mini stream's length, so its regular chain needs Units(size, 512)
  // sectors: 640 bytes need 2.
  CheckEq(rootChain.size(), Units(root.size, kSectorSize), n + " mini stream chain length");
  claim(rootChain, "the mini stream");
  TBytes miniStream = Gather(f, kSectorSize, kSectorSize, rootChain, root.size);
  std::set<std::uint32_t> usedMini;
  for (const TDirRow& d : c.dir) {
    if (d.type != 2) continue;
    bool mini = d.size < kMiniStreamCutoff;
    // Mini chains are bounded by the number of mini sectors in the mini stream, and regular chains
    // by the file's sector count.
    std::vector<std::uint32_t> chain = mini ? Chain(miniFat, d.start, root.size / kMiniSectorSize, n + " mini chain")
                                            : Chain(fat, d.start, sectors, n + " stream");
    CheckEq(chain.size(), Units(d.size, mini ? kMiniSectorSize : kSectorSize), n + " stream chain length");
    if (mini) {
      for (std::uint32_t s : chain) Check(usedMini.insert(s).second, n + " mini sector reused");
      Check(Gather(miniStream, 0, kMiniSectorSize, chain, d.size) == d.data, n + " mini stream bytes");
    } else {
      claim(chain, "a stream");
      Check(Gather(f, kSectorSize, kSectorSize, chain, d.size) == d.data, n + " stream bytes");
    }
  }
  // Every mini sector must belong to some stream: 640 bytes require exactly 10 used mini sectors.
  CheckEq(usedMini.size() * kMiniSectorSize, static_cast<std::size_t>(root.size), n + " mini stream fully used");
  for (std::uint32_t s = 0; s < sectors; ++s) {
    // Exactly one of free and claimed must hold, so a sector that is neither fails as well as one
    // that is both.
    Check((fat[s] == FREESECT) != (used.count(s) == 1), n + " sector " + std::to_string(s) + " free and used, or neither");
    if (fat[s] == FREESECT) Check(Slice(f, SectorPos(s), kSectorSize) == TBytes(kSectorSize, 0), n + " free sector not zero");
  }
}

}  // namespace tmpl
