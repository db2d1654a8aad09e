// The writing half of TOle2File: copying the source container and completing the new stream.
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Source/Core/SysExceptions.h"
#include "Source/XlsAdapter/Biff8Utils.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

using namespace Ole2Sect;

namespace {

[[noreturn]] void FileInvalid() { XlsMessages::ThrowException(4); }
[[noreturn]] void InvalidOperation() { XlsMessages::ThrowException(12, std::u16string()); }

// FAT and DIF sector counts for a file whose other sectors number used.
void FixHeaderSector(std::int64_t used, std::int64_t& fatSectors, std::int64_t& difSectors) {
  constexpr std::int64_t E = EntriesPerSector;
  difSectors = 0;
  // Runs to a fixed point, because FAT sectors must also map themselves and the DIF sectors, and
  // more FAT sectors can need more DIF sectors, which take FAT entries again.
  for (;;) {
    const std::int64_t total = used + difSectors;
    std::int64_t n = (total - 1) / E + 1;
    // n grows until n FAT sectors of E entries cover total + n. With E = 128 and 300 other
    // sectors, n starts at 3, and (300 + 3 - 1) / 128 + 1 = 3 holds, so 3 FAT sectors map 303
    // sectors in 384 slots.
    for (std::int64_t next; (next = (total + n - 1) / E + 1) != n;) n = next;
    fatSectors = n;
    // The header holds the first HeaderDifSlots FAT sector numbers; each DIF sector holds E - 1
    // more, its last slot linking to the next DIF sector.
    const std::int64_t d = fatSectors > HeaderDifSlots ? (fatSectors - HeaderDifSlots - 1) / (E - 1) + 1 : 0;
    if (d == difSectors) return;
    difSectors = d;
  }
}

// Stores value little-endian, lowest byte first.
void Put32(TBytes& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The end of a written container: the header with its DIF slots at destStart, then, after the
// FAT's sectors and a stream of streamSectors contiguous sectors, the DIF and FAT sectors.
void WriteTail(TBufferedWriteStream& w, TOle2Header& header, std::int64_t destStart, const TOle2FAT& fat,
               std::int64_t streamSectors) {
  // The sectors placed so far, one FAT entry each; the new stream's sectors are numbered from
  // here.
  const std::int64_t start = fat.Count();
  std::int64_t fatSectors = 0, difSectors = 0;
  FixHeaderSector(start + streamSectors, fatSectors, difSectors);
  const std::int64_t firstDif = start + streamSectors;
  const std::int64_t firstFat = firstDif + difSectors;
  header.SetFatSectorCount(static_cast<std::uint32_t>(fatSectors));
  header.SetDifSectorCount(static_cast<std::uint32_t>(difSectors));
  header.SetFirstDifSector(difSectors > 0 ? static_cast<std::uint32_t>(firstDif) : EndOfChain);

  // Slots after the header data that name no FAT sector keep their 0xFF bytes.
  TBytes head(SectorSize, 0xFF);
  std::copy(header.Data().begin(), header.Data().end(), head.begin());
  for (std::int64_t i = 0; i < std::min<std::int64_t>(fatSectors, HeaderDifSlots); ++i)
    Put32(head, static_cast<std::size_t>(TOle2Header::Size + 4 * i), static_cast<std::uint32_t>(firstFat + i));
  // Overwrites the zero placeholder sector written first, now that the counts are known.
  w.SetPosition(destStart);
  StreamWriteAll(w, head.data(), SectorSize);

  // The writer moves past the stream's sectors, where the DIF sectors begin.
  w.SetPosition(header.SectToStPos(firstDif, destStart));
  TBytes block(SectorSize);
  for (std::int64_t d = 0; d < difSectors; ++d) {
    std::fill(block.begin(), block.end(), 0xFF);
    for (std::int64_t k = 0; k < EntriesPerSector - 1; ++k) {
      const std::int64_t fatIndex = HeaderDifSlots + (EntriesPerSector - 1) * d + k;
      // DIF sector d lists FAT sectors from HeaderDifSlots + (E - 1) * d onwards; slots past the
      // last FAT sector stay 0xFF.
      if (fatIndex < fatSectors) Put32(block, static_cast<std::size_t>(4 * k), static_cast<std::uint32_t>(firstFat + fatIndex));
    }
    // Only DIF sectors before the last get a link in their last slot.
    if (d + 1 < difSectors) Put32(block, SectorSize - 4, static_cast<std::uint32_t>(firstDif + d + 1));
    StreamWriteAll(w, block.data(), SectorSize);
  }
  std::int64_t filled = 0;
  // Fills the block one entry at a time and writes it out each time it holds EntriesPerSector
  // entries.
  auto put = [&](std::uint32_t value) {
    Put32(block, static_cast<std::size_t>(4 * filled), value);
    if (++filled == EntriesPerSector) {
      StreamWriteAll(w, block.data(), SectorSize);
      filled = 0;
    }
  };
  // FAT entries in sector order: the copied sectors, the stream's chain, then DIF and FAT sectors
  // marked as such; FixHeaderSector sized fatSectors to hold all of them.
  for (const std::uint32_t value : fat.Entries()) put(value);
  // Each stream sector links to the next number: 3 stream sectors from 10 get entries 11, 12 and
  // EndOfChain.
  for (std::int64_t i = 1; i < streamSectors; ++i) put(static_cast<std::uint32_t>(start + i));
  if (streamSectors > 0) put(EndOfChain);
  for (std::int64_t i = 0; i < difSectors; ++i) put(DifSect);
  for (std::int64_t i = 0; i < fatSectors; ++i) put(FatSect);
  // The last partial FAT sector is padded with 0xFF.
  if (filled > 0) {
    std::fill(block.begin() + 4 * filled, block.end(), 0xFF);
    StreamWriteAll(w, block.data(), SectorSize);
  }
  w.Flush();
}

}  // namespace

// Searches only the root's child tree, as a binary search tree ordered by Compare, so only a
// top-level entry can match; a match that is no stream gives -1, as does no match.
std::int32_t TOle2File::FindReplaced(std::u16string_view name) const {
  const std::vector<std::uint32_t> sectors = DirSectors();
  const std::size_t entries = sectors.size() * (SectorSize / DirEntrySize);
  std::vector<bool> visited(entries);
  TBytes sector;
  std::int32_t i = root_->ChildSid();
  while (i >= 0) {
    if (static_cast<std::size_t>(i) >= entries || visited[i]) FileInvalid();
    visited[i] = true;
    // The SID picks directory sector i / 4 and entry i % 4 in it, four entries to a sector.
    header_.ReadSector(*reader_, sectors[i / 4], sector);
    const TOle2Directory entry(sector.data() + (i % 4) * DirEntrySize);
    const int order = TOle2Directory::Compare(name, entry.Name());
    if (order == 0) return entry.Type() == static_cast<std::uint8_t>(TStgType::Stream) ? i : -1;
    i = order < 0 ? entry.LeftSid() : entry.RightSid();
  }
  return -1;
}

void TOle2File::AppendSector(const TBytes& sector, TBufferedWriteStream& writer, std::int64_t destStart,
                             TOle2FAT& newFat) {
  StreamWriteAll(writer, sector.data(), SectorSize);
  written_ += SectorSize;
  // Compares the bytes written with the position SectToStPos gives for the next sector number.
  // This holds only while callers add each sector's FAT entry after this call, so newFat.Count()
  // is still the new sector's number.
  if (destStart + written_ != header_.SectToStPos(newFat.Count() + 1, destStart))
    throw Exception(u"New Stream IO Error");
}

void TOle2File::CopyChain(TOle2Directory& entry, TOle2FAT& newFat, TBufferedWriteStream& writer,
                          std::int64_t destStart) {
  std::uint32_t s = entry.StartSector();
  if (s == EndOfChain) return;
  // The copy is contiguous: the entry's start becomes the next sector number, and each copied
  // sector links to the one after.
  entry.SetStartSector(static_cast<std::uint32_t>(newFat.Count()));
  const std::int64_t size = entry.StreamSize();
  TBytes sector;
  std::int64_t copied = 0;
  // A chain longer than the source has sectors loops.
  const std::int64_t limit = header_.SectorsInStream(*reader_);
  // Only as many sectors as the size needs are copied. A size of 1000 copies 2 sectors, the first
  // linked to the next number and the second given EndOfChain, whatever the source chain holds
  // beyond them.
  for (std::int64_t sectors = 0; s != EndOfChain && copied < size; ++sectors) {
    if (sectors >= limit || --sectorsToCopy_ < 0) FileInvalid();
    fat_->CheckSector(s);
    header_.ReadSector(*reader_, s, sector);
    AppendSector(sector, writer, destStart, newFat);
    copied += SectorSize;
    s = copied < size ? fat_->GetNextSector(s) : EndOfChain;
    // Added only after AppendSector, so its position check still sees the old count.
    newFat.Add(s != EndOfChain ? static_cast<std::uint32_t>(newFat.Count() + 1) : EndOfChain);
  }
}

// The container PrepareForWrite builds before the new stream's bytes come.
struct TOle2File::TCopyTarget {
  TOle2Header header;
  // One entry per sector appended to the new container; StartWriting makes it the object's FAT.
  std::unique_ptr<TOle2FAT> fat;
  std::int64_t destStart;
  std::unique_ptr<TBufferedWriteStream> writer;
  TBytes sector;                              // the sector being copied
  std::unique_ptr<TOle2Directory> replaced;  // the replaced stream's entry, emptied
};

namespace {

// The entry's chain is in the big sectors: the root's (the mini stream) or a large stream's.
bool HasBigChain(const TOle2Directory& entry, std::uint64_t miniStreamCutoff) {
  const std::uint8_t type = entry.Type();
  return type == static_cast<std::uint8_t>(TStgType::Root) ||
         (type == static_cast<std::uint8_t>(TStgType::Stream) &&
          static_cast<std::uint64_t>(entry.StreamSize()) >= miniStreamCutoff);
}

}  // namespace

void TOle2File::AppendLinked(TCopyTarget& target, std::int32_t& previous,
                             void (TOle2Header::*setFirst)(std::uint32_t)) {
  // Directory and mini FAT sectors are interleaved with copied stream sectors, so they are not
  // consecutive and each is linked from the previous sector of its chain.
  AppendSector(target.sector, *target.writer, target.destStart, *target.fat);
  target.fat->Add(EndOfChain);
  const std::int32_t placed = target.fat->Count() - 1;
  // The first sector of a chain goes into the header through setFirst, such as SetFirstDirSector;
  // each later one is linked by rewriting the previous sector's EndOfChain.
  if (previous < 0) (target.header.*setFirst)(static_cast<std::uint32_t>(placed));
  else target.fat->SetItem(previous, static_cast<std::uint32_t>(placed));
  previous = placed;
}

void TOle2File::CopyDirectory(TCopyTarget& target, const std::vector<std::uint32_t>& dirSectors,
                              const TDirEntryList& list, bool recolour, std::int32_t replacedIndex) {
  std::int32_t index = 0;
  std::int32_t previousDir = -1;
  // For each directory sector, the chains of its entries are copied first and the rewritten sector
  // is appended after them, so their new start sectors are already in it.
  for (const std::uint32_t dirSector : dirSectors) {
    header_.ReadSector(*reader_, dirSector, target.sector);
    std::int32_t replacedOffset = -1;
    for (std::int32_t e = 0; e < SectorSize / DirEntrySize; ++e, ++index) {
      std::uint8_t* raw = target.sector.data() + e * DirEntrySize;
      TOle2Directory entry(raw);
      if (recolour) entry.SetColour(1);
      // The list exists only when deletions were asked for; its links then replace the source's,
      // and entries it marks deleted are cleared.
      if (!list.empty()) {
        const TOneDirEntry& one = list[index];
        if (one.Deleted) {
          entry.Clear();
          entry.Save(raw);
          continue;
        }
        entry.SetLinks(one.LeftSid, one.RightSid, one.ChildSid);
      }
      // The replaced stream keeps its entry with no chain and size 0; its bytes are not copied.
      if (index == replacedIndex) {
        entry.SetStartSector(EndOfChain);
        entry.SetStreamSize(0);
        target.replaced = std::make_unique<TOle2Directory>(entry);
        replacedOffset = e * DirEntrySize;
      } else if (HasBigChain(entry, header_.MiniStreamCutoff())) {
        CopyChain(entry, *target.fat, *target.writer, target.destStart);
      }
      entry.Save(raw);
    }
    // written_ is where this directory sector lands, since it is appended next, so this is the
    // entry's byte position in the destination, where FinishStream writes the finished entry.
    if (replacedOffset >= 0) replacedEntryPos_ = target.destStart + written_ + replacedOffset;
    AppendLinked(target, previousDir, &TOle2Header::SetFirstDirSector);
  }
}

void TOle2File::CopyMiniFat(TCopyTarget& target) {
  std::uint32_t s = header_.FirstMiniFatSector();
  std::int32_t previousMini = -1;
  // Follows the source FAT chain for exactly MiniFatSectorCount sectors and relinks them. Mini
  // sector numbers are unchanged because the root's mini stream was copied in chain order, so the
  // mini FAT sectors are copied as they are.
  for (std::int64_t i = 0; i < header_.MiniFatSectorCount(); ++i) {
    if (i > 0) s = fat_->GetNextSector(s);
    fat_->CheckSector(s);
    header_.ReadSector(*reader_, s, target.sector);
    AppendLinked(target, previousMini, &TOle2Header::SetFirstMiniFatSector);
  }
  if (previousMini < 0) target.header.SetFirstMiniFatSector(EndOfChain);
}

void TOle2File::StartWriting(TCopyTarget& target) {
  // From here the source is no longer read; the header, FAT and sector buffer refer to the new
  // container.
  reader_.reset();
  header_ = target.header;
  header_.SetBasePosition(target.destStart);
  fat_ = std::move(target.fat);
  writer_ = std::move(target.writer);
  sectorBuffer_ = std::make_unique<TSectorBuffer>(header_, *writer_);
  root_.reset();
  destStart_ = target.destStart;
  writing_ = true;
  // The new stream's sectors follow every sector copied so far, starting at the FAT's current
  // count; its size grows from 0 as Emit adds bytes.
  target.replaced->SetStartSector(static_cast<std::uint32_t>(fat_->Count()));
  target.replaced->SetStreamSize(0);
  replaced_ = std::move(target.replaced);
}

void TOle2File::PrepareForWrite(TStream& destination, std::u16string_view streamName,
                                const std::vector<std::u16string>& deleteList) {
  if (writing_ || notOle2_) InvalidOperation();
  // The new stream is padded to the cutoff; only the standard 4096 keeps that padding small.
  if (!HasStandardCutoff()) FileInvalid();
  replacedEntryPos_ = -1;
  selected_.reset();
  position_ = 0;
  // The new header starts as a copy of the source's; first sectors are set during the copy and the
  // counts by WriteTail.
  TCopyTarget target{header_, std::make_unique<TOle2FAT>(), destination.GetPosition(), nullptr, {}, nullptr};
  TDirEntryList list;
  bool recolour = false;
  // With no deletions the list stays empty, and CopyDirectory then keeps the source's links.
  if (!deleteList.empty()) {
    list = ListDirs(false);
    recolour = ResolveDeletions(list, deleteList);
  }
  // When no top-level stream is named streamName, message 12 is raised only after the directory
  // has been copied into the destination.
  const std::int32_t replacedIndex = FindReplaced(streamName);
  const std::vector<std::uint32_t> dirSectors = DirSectors();
  sectorsToCopy_ = header_.SectorsInStream(*reader_);

  target.writer = std::make_unique<TBufferedWriteStream>(destination);
  written_ = 0;
  // A zero placeholder for the header sector, which WriteTail overwrites at the end.
  const TBytes headerSpace(SectorSize);
  StreamWriteAll(*target.writer, headerSpace.data(), SectorSize);
  written_ = SectorSize;
  CopyDirectory(target, dirSectors, list, recolour, replacedIndex);
  if (!target.replaced) InvalidOperation();
  CopyMiniFat(target);
  StartWriting(target);
}

void TOle2File::Finish() {
  if (!writing_ || finished_) return;
  finished_ = true;
  FinishStream();
}

void TOle2File::FinishStream() {
  // Bytes still gathered in pending_ must reach the writer before the padding follows them.
  FlushPending();
  TBufferedWriteStream& w = *writer_;
  std::int64_t size = replaced_->StreamSize();
  const auto cutoff = static_cast<std::int64_t>(header_.MiniStreamCutoff());
  const TBytes zeros(SectorSize);
  // A stream below the cutoff would belong in the mini stream: zeros make it large.
  for (std::int64_t pad; (pad = std::min<std::int64_t>(cutoff - size, SectorSize)) > 0; size += pad)
    StreamWriteAll(w, zeros.data(), pad);
  // 100 bytes written get seven 512-byte pads and one of 412 to reach 4096. 5000 bytes get no
  // cutoff padding and 120 zeros to fill the tenth sector. Only the cutoff padding counts in the
  // stream size.
  if (size % SectorSize != 0) StreamWriteAll(w, zeros.data(), SectorSize - size % SectorSize);

  const std::int64_t start = fat_->Count();
  const std::int64_t sectors = size == 0 ? 0 : (size - 1) / SectorSize + 1;
  // The stream starts right after the copied sectors, where StartWriting placed it.
  replaced_->SetStartSector(sectors > 0 ? static_cast<std::uint32_t>(start) : EndOfChain);
  replaced_->SetStreamSize(size);
  std::uint8_t entry[DirEntrySize];
  replaced_->Save(entry);
  // The entry, left empty in the copied directory, is overwritten at the position CopyDirectory
  // recorded.
  w.SetPosition(replacedEntryPos_);
  StreamWriteAll(w, entry, DirEntrySize);
  WriteTail(w, header_, destStart_, *fat_, sectors);
}

void TOle2File::CopyMiniChain(TOle2Directory& entry, TBytes& miniStream, TOle2FAT& newMiniFat) {
  std::uint32_t m = entry.StartSector();
  if (m == EndOfChain) return;
  // Mini sectors are appended to the new mini stream in chain order and numbered consecutively, so
  // each new mini FAT entry just links to the next.
  entry.SetStartSector(static_cast<std::uint32_t>(newMiniFat.Count()));
  const std::int32_t mini = header_.MiniSectorSize();
  const std::int32_t perSector = SectorSize / mini;
  for (std::int32_t copied = 0; m != EndOfChain; ++copied) {
    // More links than the mini FAT has entries means the chain loops.
    if (copied >= miniFat_->Count()) FileInvalid();
    if (m >= static_cast<std::uint32_t>(miniFat_->Count())) FileInvalid();
    // Each mini sector is found through the source root's chain, as LoadUnit does.
    const std::uint32_t sector = fat_->FindSector(root_->StartSector(), m / perSector);
    fat_->CheckSector(sector);
    sectorBuffer_->Load(sector);
    const auto from = sectorBuffer_->Data().begin() + static_cast<std::ptrdiff_t>((m % perSector) * mini);
    miniStream.insert(miniStream.end(), from, from + mini);
    m = miniFat_->GetNextSector(m);
    newMiniFat.Add(m != EndOfChain ? static_cast<std::uint32_t>(newMiniFat.Count() + 1) : EndOfChain);
  }
}

std::uint32_t TOle2File::AppendChain(TBytes bytes, TBufferedWriteStream& writer, std::int64_t destStart,
                                     TOle2FAT& newFat) {
  // No bytes: no sectors and no FAT entries.
  if (bytes.empty()) return EndOfChain;
  // Padded with 0xFF to whole sectors, which is why bytes is taken by value; 700 bytes become 2
  // sectors, numbered from newFat.Count() and linked in order.
  bytes.resize((bytes.size() + SectorSize - 1) / SectorSize * SectorSize, 0xFF);
  const auto first = static_cast<std::uint32_t>(newFat.Count());
  TBytes sector(SectorSize);
  for (std::size_t at = 0; at < bytes.size(); at += SectorSize) {
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(at);
    std::copy(from, from + SectorSize, sector.begin());
    AppendSector(sector, writer, destStart, newFat);
    newFat.Add(at + SectorSize < bytes.size() ? static_cast<std::uint32_t>(newFat.Count() + 1) : EndOfChain);
  }
  return first;
}

void TOle2File::CopyStorageContents(TDirEntryList& list, std::int32_t storage, TOle2FAT& newFat,
                                    TOle2FAT& newMiniFat, TBytes& miniStream, TBufferedWriteStream& writer,
                                    std::int64_t destStart) {
  // Walk order: an entry, its left subtree, its right subtree, then its child subtree.
  std::vector<bool> visited(list.size());
  std::vector<std::int32_t> pending{list[storage].ChildSid};
  while (!pending.empty()) {
    const std::int32_t i = pending.back();
    pending.pop_back();
    if (i < 0) continue;
    // Reaching the storage itself from inside its subtree is a loop too.
    if (static_cast<std::size_t>(i) >= list.size() || visited[i] || i == storage) FileInvalid();
    visited[i] = true;
    TOle2Directory& entry = *list[i].Entry;
    entry.SetColour(1);
    // Streams at or above the cutoff keep big sectors and the rest go to the new mini stream; a
    // storage adds only its entry and its children.
    if (entry.Type() == static_cast<std::uint8_t>(TStgType::Stream)) {
      if (static_cast<std::uint64_t>(entry.StreamSize()) >= header_.MiniStreamCutoff())
        CopyChain(entry, newFat, writer, destStart);
      else
        CopyMiniChain(entry, miniStream, newMiniFat);
    }
    pending.push_back(list[i].ChildSid);
    pending.push_back(list[i].RightSid);
    pending.push_back(list[i].LeftSid);
  }
}

TBytes TOle2File::StorageDirectory(TDirEntryList& list, std::int32_t storage, TOle2Directory& root) {
  // The root first, then the subtree in post-order (child, left, right, the entry), renumbered.
  std::vector<std::int32_t> newIndex(list.size(), -1);
  // Slot 0 is reserved for the root, which is written last, once its child is known.
  TBytes directory(DirEntrySize);
  std::vector<std::pair<std::int32_t, bool>> order{{list[storage].ChildSid, false}};
  std::int32_t last = -1;
  while (!order.empty()) {
    const auto [i, expanded] = order.back();
    order.pop_back();
    if (i < 0) continue;
    // An entry is pushed back marked, then its right, left and child subtrees, so those are
    // numbered before it and its links can be renumbered.
    if (!expanded) {
      order.emplace_back(i, true);
      order.emplace_back(list[i].RightSid, false);
      order.emplace_back(list[i].LeftSid, false);
      order.emplace_back(list[i].ChildSid, false);
      continue;
    }
    auto renumber = [&](std::int32_t link) { return link < 0 ? -1 : newIndex[link]; };
    TOle2Directory& entry = *list[i].Entry;
    entry.SetLinks(renumber(list[i].LeftSid), renumber(list[i].RightSid), renumber(list[i].ChildSid));
    // last ends as the top of the storage's child tree. Example: a child C with one left sibling L
    // gives L index 1, then C index 2 with left link 1, and the root's child 2.
    last = newIndex[i] = static_cast<std::int32_t>(directory.size() / DirEntrySize);
    directory.resize(directory.size() + DirEntrySize);
    entry.Save(directory.data() + directory.size() - DirEntrySize);
  }
  directory.resize((directory.size() + SectorSize - 1) / SectorSize * SectorSize, 0);
  // An empty storage leaves the root with no child (-1).
  root.SetLinks(-1, -1, last);
  root.Save(directory.data());
  return directory;
}

void TOle2File::GetStorages(std::u16string_view path, TStream& destination) {
  if (writing_ || notOle2_) InvalidOperation();
  TDirEntryList list = ListDirs(true);
  const std::int32_t storage = FindPathIndex(list, path);
  if (storage < 0) return;
  if (list[storage].EntryType != static_cast<std::int32_t>(TStgType::Storage))
    throw Exception(u"This method must be called only for a directory");
  const std::int64_t destStart = destination.GetPosition();
  // Only this copy of the header changes; header_, the reader and the FAT stay as they were, so
  // reading goes on afterwards.
  TOle2Header header = header_;
  TOle2FAT newFat, newMiniFat;
  TBufferedWriteStream w(destination);
  const TBytes zeros(SectorSize);
  StreamWriteAll(w, zeros.data(), SectorSize);
  // written_ is shared with PrepareForWrite's bookkeeping; it can be reused here only because
  // writing is rejected above.
  written_ = SectorSize;

  // Large streams go straight to the destination, small ones into a new mini stream.
  TBytes miniStream;
  sectorsToCopy_ = header_.SectorsInStream(*reader_);
  CopyStorageContents(list, storage, newFat, newMiniFat, miniStream, w, destStart);
  TOle2Directory root = *root_;
  const auto miniSize = static_cast<std::int64_t>(miniStream.size());
  // Padded with zeros here, so AppendChain's 0xFF padding adds nothing, while the root's size
  // keeps the unpadded length.
  miniStream.resize((miniStream.size() + SectorSize - 1) / SectorSize * SectorSize, 0);
  root.SetStartSector(AppendChain(miniStream, w, destStart, newFat));
  root.SetStreamSize(miniSize);
  TBytes miniFatBytes(static_cast<std::size_t>(newMiniFat.Count()) * 4);
  for (std::int32_t i = 0; i < newMiniFat.Count(); ++i) Put32(miniFatBytes, static_cast<std::size_t>(4 * i), newMiniFat[i]);
  header.SetFirstMiniFatSector(AppendChain(miniFatBytes, w, destStart, newFat));
  // Example: 20 mini sectors give 80 bytes of mini FAT, one sector.
  header.SetMiniFatSectorCount(static_cast<std::uint32_t>((miniFatBytes.size() + SectorSize - 1) / SectorSize));
  header.SetFirstDirSector(AppendChain(StorageDirectory(list, storage, root), w, destStart, newFat));
  header.SetDirSectorCount(0);
  // No new stream here, so WriteTail adds only the DIF and FAT sectors after the copy.
  WriteTail(w, header, destStart, newFat, 0);
}

bool TOle2File::CanWrite() const {
  // Reading with nothing selected makes writes do nothing. Reading with a selection, or writing
  // after Finish, raises message 12. Otherwise the write goes ahead.
  if (!writing_ && !selected_) return false;
  if (!writing_ || finished_) InvalidOperation();
  return true;
}

void TOle2File::Emit(const std::uint8_t* data, std::int32_t count, bool encode) {
  if (count <= 0) return;
  // The engine gets the new stream's size before these bytes, their offset in it, and works on a
  // copy so the caller's bytes stay as they were.
  if (encode && encryption_.Engine) {
    TBytes copy(data, data + count);
    encryption_.Engine->Encode(copy.data(), count, replaced_->StreamSize(), encryption_.ActualRecordLen);
    Stage(copy.data(), count);
  } else {
    Stage(data, count);
  }
  // The size grows by count whether the bytes are staged or written directly; Position reads it.
  replaced_->SetStreamSize(replaced_->StreamSize() + count);
}

// Records arrive a few bytes at a time; they are gathered here and reach the writer in blocks.
void TOle2File::Stage(const std::uint8_t* data, std::int32_t count) {
  if (pendingCount_ + static_cast<std::size_t>(count) > pending_.size()) {
    FlushPending();
    // With 8000 bytes gathered, 300 more flush the 8000 and are then gathered; 9000 bytes flush
    // and go straight to the writer.
    if (static_cast<std::size_t>(count) >= pending_.size()) {
      StreamWriteAll(*writer_, data, count);
      return;
    }
  }
  std::memcpy(pending_.data() + pendingCount_, data, static_cast<std::size_t>(count));
  pendingCount_ += static_cast<std::size_t>(count);
}

void TOle2File::FlushPending() {
  if (pendingCount_ == 0) return;
  StreamWriteAll(*writer_, pending_.data(), static_cast<std::int64_t>(pendingCount_));
  pendingCount_ = 0;
}

void TOle2File::WriteHeader(std::uint16_t id, std::uint16_t size) {
  // Checks the state itself rather than through CanWrite, so it raises message 12 even when
  // reading with nothing selected.
  if (!writing_ || finished_) InvalidOperation();
  // The record size reaches the encryption state before the body's bytes; the id and size
  // themselves stay unencrypted.
  encryption_.ActualRecordLen = size;
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                 static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8)};
  Emit(bytes, 4, false);
}

void TOle2File::WriteRow(std::int32_t row) {
  if (!CanWrite()) return;
  // The row passes Biff8Utils::CheckRow before it is cut to 16 bits.
  Biff8Utils::CheckRow(row);
  Write16(static_cast<std::uint16_t>(row));
}

void TOle2File::WriteCol(std::int32_t col) {
  if (!CanWrite()) return;
  // The column passes Biff8Utils::CheckCol before it is cut to 16 bits.
  Biff8Utils::CheckCol(col);
  Write16(static_cast<std::uint16_t>(col));
}

void TOle2File::WriteColByte(std::int32_t col) {
  if (!CanWrite()) return;
  Biff8Utils::CheckCol(col);
  // The column passes the same check before it is cut to a single byte.
  const auto byte = static_cast<std::uint8_t>(col);
  Emit(&byte, 1, true);
}

void TOle2File::Write16(std::uint16_t value) {
  if (!CanWrite()) return;
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  Emit(bytes, 2, true);
}

void TOle2File::Write32(std::uint32_t value) {
  if (!CanWrite()) return;
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  Emit(bytes, 4, true);
}

void TOle2File::WriteMem(const void* data, std::int32_t count) {
  if (!CanWrite() || count <= 0) return;
  if (encryption_.Engine && count > 21) FileInvalid();
  Emit(static_cast<const std::uint8_t*>(data), count, true);
}

void TOle2File::Write(const TBytes& data, std::int32_t offset, std::int32_t count) {
  // A count of 0 returns before the range check, so any offset passes then; a negative count
  // raises.
  if (!CanWrite() || count == 0) return;
  if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > data.size())
    RaiseArgEx();
  Emit(data.data() + offset, count, true);
}

void TOle2File::WriteRaw(const TBytes& data, std::int32_t offset, std::int32_t count) {
  if (!CanWrite() || count == 0) return;
  if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > data.size())
    RaiseArgEx();
  // The only difference from Write: the bytes go out unencrypted.
  Emit(data.data() + offset, count, false);
}

}  // namespace vv
