/*
 * Reads a compound file one stream at a time. The constructor parses the header, builds the FAT
 * and mini FAT, and keeps the root entry; SelectStream then finds a directory entry by name or by
 * a path of names. Read, SeekForward and OverWrite follow the selected stream's chain one sector
 * at a time, loading each into the shared sector buffer. A stream below the cutoff is followed
 * through the mini FAT and the root's mini stream, and a larger one through the FAT. Directory
 * walks keep a visited set and chain walks keep a length limit, so a looping or out-of-range link
 * raises adapter message 4. SelectStream, ListStreams, Read and OverWrite raise adapter message 12
 * once PrepareForWrite has switched the object to writing.
 */
#include "Source/XlsAdapter/Ole2/Ole2File.h"

#include <algorithm>
#include <cstring>

#include "Source/Core/SysExceptions.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

using namespace Ole2Sect;

namespace {

[[noreturn]] void FileInvalid() { XlsMessages::ThrowException(4); }
[[noreturn]] void InvalidOperation(std::u16string_view name = {}) {
  XlsMessages::ThrowException(12, std::u16string(name));
}

// Splits on character 0 after skipping the leading one, so "\0Root Entry\0Storage\0Stream" gives
// Root Entry, Storage and Stream; a path ending in character 0 gives a last empty name.
std::vector<std::u16string> SplitPath(std::u16string_view path) {
  std::vector<std::u16string> names;
  std::size_t start = 1;
  for (;;) {
    const std::size_t end = path.find(u'\0', start);
    names.emplace_back(path.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) return names;
    start = end + 1;
  }
}

}  // namespace

TOle2File::TOle2File(TStream& stream, bool checkMode)
    : reader_(std::make_unique<TBufferedReadStream>(stream)), header_(*reader_, checkMode) {
  // Without a compound file, the FAT, mini FAT, root and sector buffer stay unset. notOle2_ then
  // makes ListStreams return nothing and every selection fail, and the stream goes back to where
  // reading started.
  if (header_.NotOle2()) {
    notOle2_ = true;
    stream.SetPosition(header_.BasePosition());
    return;
  }
  fat_ = TOle2FAT::CreateNew(*reader_, header_);
  miniFat_ = TOle2MiniFAT::CreateNew(*reader_, header_, *fat_);
  const std::uint32_t dirStart = header_.FirstDirSector();
  fat_->CheckSector(dirStart);
  TBytes sector;
  header_.ReadSector(*reader_, dirStart, sector);
  // The root is the first entry of the first directory sector; its start sector and chain hold the
  // mini stream that LoadUnit reads small streams from.
  root_ = std::make_unique<TOle2Directory>(sector.data());
  sectorBuffer_ = std::make_unique<TSectorBuffer>(header_, *reader_);
}

TOle2File::~TOle2File() {
  try {
    Finish();
  } catch (...) {
  }
}

std::vector<std::uint32_t> TOle2File::DirSectors() const {
  std::vector<std::uint32_t> sectors;
  // A chain cannot hold more sectors than the stream: a longer one loops.
  const auto limit = static_cast<std::size_t>(header_.SectorsInStream(*reader_));
  for (std::uint32_t s = header_.FirstDirSector(); s != EndOfChain; s = fat_->GetNextSector(s)) {
    fat_->CheckSector(s);
    if (sectors.size() >= limit) FileInvalid();
    sectors.push_back(s);
  }
  return sectors;
}

TDirEntryList TOle2File::ListDirs(bool withEntries) const {
  TDirEntryList list;
  TBytes sector;
  for (const std::uint32_t s : DirSectors()) {
    header_.ReadSector(*reader_, s, sector);
    // Each directory sector holds SectorSize / DirEntrySize entries, so an entry's index in the
    // list is the SID that the LeftSid, RightSid and ChildSid of other entries refer to; unused
    // slots are listed too.
    for (std::int32_t e = 0; e < SectorSize / DirEntrySize; ++e) {
      TOle2Directory entry(sector.data() + e * DirEntrySize);
      TOneDirEntry& one = list.emplace_back();
      one.Name = entry.Name();
      one.LeftSid = entry.LeftSid();
      one.RightSid = entry.RightSid();
      one.ChildSid = entry.ChildSid();
      one.Colour = entry.Colour();
      one.EntryType = entry.Type();
      if (withEntries) one.Entry = std::make_unique<TOle2Directory>(entry);
    }
  }
  return list;
}

std::unique_ptr<TOle2Directory> TOle2File::FindDir(std::u16string_view name) const {
  TDirEntryList list = ListDirs(true);
  if (list.empty()) return nullptr;
  // The root's own entry first, the one a save replaces: an embedded object's storage may hold
  // a "Workbook" or property set of the same name listed before it.
  std::int32_t found = -1;
  try {
    // By names, not by a path: the root's name may hold the path separator itself.
    found = FindNamesIndex(list, {list[0].Name, std::u16string(name)});
  } catch (const EVereVadXlsAdapterException&) {
    // A damaged tree: the directory order alone decides.
  }
  // Fallback: the first entry in directory order whose name matches, at any depth, also taken when
  // the tree search finds nothing.
  for (std::size_t i = 0; found < 0 && i < list.size(); ++i)
    if (TOle2Directory::SameName(list[i].Name, name)) found = static_cast<std::int32_t>(i);
  // The entry is moved out of the list, which is dropped on return.
  return found < 0 ? nullptr : std::move(list[found].Entry);
}

std::int32_t TOle2File::FindPathIndex(const TDirEntryList& list, std::u16string_view path) {
  return FindNamesIndex(list, SplitPath(path));
}

std::int32_t TOle2File::FindNamesIndex(const TDirEntryList& list, const std::vector<std::u16string>& names) {
  // visited is shared by all levels, so an entry reached a second time, at any level, counts as a
  // loop and raises message 4.
  std::vector<bool> visited(list.size());
  std::int32_t top = 0;
  for (std::size_t level = 0;; ++level) {
    // Full search of the subtree at top (left before right) for this level's name.
    std::int32_t found = -1;
    std::vector<std::int32_t> pending{top};
    while (!pending.empty() && found < 0) {
      const std::int32_t i = pending.back();
      pending.pop_back();
      if (i < 0) continue;
      if (static_cast<std::size_t>(i) >= list.size() || visited[i]) FileInvalid();
      visited[i] = true;
      if (TOle2Directory::SameName(list[i].Name, names[level])) {
        found = i;
      } else {
        // Right is pushed before left so the left sibling is popped, and searched, first.
        pending.push_back(list[i].RightSid);
        pending.push_back(list[i].LeftSid);
      }
    }
    // Level 0 matches the root entry itself against names[0], and each further level searches the
    // child tree of the entry found. With names {Root Entry, Workbook}, index 0 matches first and
    // the search then runs from its ChildSid.
    if (found < 0 || level + 1 == names.size()) return found;
    top = list[found].ChildSid;
    // An entry without children cannot hold the next name.
    if (top < 0) return -1;
  }
}

std::unique_ptr<TOle2Directory> TOle2File::FindDirWithPath(std::u16string_view path) const {
  TDirEntryList list = ListDirs(true);
  const std::int32_t i = FindPathIndex(list, path);
  return i < 0 ? nullptr : std::move(list[i].Entry);
}

std::vector<std::u16string> TOle2File::ListStreams() {
  if (writing_) InvalidOperation();
  if (notOle2_) return {};
  const TDirEntryList list = ListDirs(false);
  std::vector<std::u16string> streams;
  std::vector<bool> visited(list.size());
  // Each pending item carries its parent's path; the root starts with an empty prefix, giving
  // paths such as "\0Root Entry\0Workbook".
  std::vector<std::pair<std::int32_t, std::u16string>> pending{{0, u""}};
  while (!pending.empty()) {
    auto [i, prefix] = std::move(pending.back());
    pending.pop_back();
    if (i < 0) continue;
    if (static_cast<std::size_t>(i) >= list.size() || visited[i]) FileInvalid();
    visited[i] = true;
    const TOneDirEntry& e = list[i];
    const std::u16string path = prefix + u'\0' + e.Name;
    if (e.EntryType == static_cast<int>(TStgType::Stream)) streams.push_back(path);
    // Pushed child, right, left, so an entry's left subtree comes out first, then its right
    // subtree, then its children. Children get the entry's own path as their prefix, and siblings
    // get the shared one.
    pending.emplace_back(e.ChildSid, path);
    pending.emplace_back(e.RightSid, prefix);
    pending.emplace_back(e.LeftSid, prefix);
  }
  return streams;
}

bool TOle2File::SelectStream(std::u16string_view name, bool mayFail) {
  if (writing_) InvalidOperation(name);
  // Cleared before the lookup, so a failed or raising lookup leaves nothing selected and the
  // position at 0.
  selected_.reset();
  position_ = 0;
  // A name starting with character 0 goes to FindDirWithPath as a path; any other name is matched
  // as a single name.
  auto entry = notOle2_ ? nullptr : !name.empty() && name[0] == u'\0' ? FindDirWithPath(name) : FindDir(name);
  if (!entry) {
    if (mayFail) return false;
    XlsMessages::ThrowException(7);
  }
  // A stream larger than the file has a chain that loops: reading it would go round until
  // the size it claims.
  if (entry->Type() == static_cast<std::uint8_t>(TStgType::Stream) &&
      entry->StreamSize() > header_.SectorsInStream(*reader_) * header_.SectorSize())
    FileInvalid();
  selected_ = std::move(entry);
  return true;
}

std::int64_t TOle2File::Length() const {
  if (!selected_ || selected_->Type() != static_cast<std::uint8_t>(TStgType::Stream)) return 0;
  return selected_->StreamSize();
}

bool TOle2File::NextEof(std::int32_t count) const {
  if (writing_) InvalidOperation();
  // Reaching the end exactly also counts: with length 100 and position 96, NextEof(4) is true.
  return position_ + count >= Length();
}

// While writing, the position is the new stream's size so far, which Emit advances.
std::int64_t TOle2File::Position() const { return writing_ ? (replaced_ ? replaced_->StreamSize() : 0) : position_; }

void TOle2File::SetPosition(std::int64_t position) {
  // A position equal to Length is allowed and leaves nothing to read.
  if (writing_ || position < 0 || position > Length()) InvalidOperation();
  position_ = position;
}

// Streams below the mini-stream cutoff live in mini sectors; a selection must exist before this is
// called.
bool TOle2File::IsSmall() const { return static_cast<std::uint64_t>(selected_->StreamSize()) < header_.MiniStreamCutoff(); }

std::int32_t TOle2File::LoadUnit(std::uint32_t unit, std::int64_t pos, std::int32_t& available) {
  if (IsSmall()) {
    const std::int32_t mini = header_.MiniSectorSize();
    const std::int32_t perSector = SectorSize / mini;
    // unit must be a mini sector the mini FAT covers.
    if (unit >= static_cast<std::uint32_t>(miniFat_->Count())) FileInvalid();
    // Example with 64-byte mini sectors, 8 to a sector: mini sector 11 sits in sector 1 of the
    // root's chain at byte 3 * 64 = 192. A pos of 700 adds 700 % 64 = 60, giving offset 252 with 4
    // bytes available.
    const std::uint32_t sector = fat_->FindSector(root_->StartSector(), unit / perSector);
    fat_->CheckSector(sector);
    sectorBuffer_->Load(sector);
    const auto inMini = static_cast<std::int32_t>(pos % mini);
    available = mini - inMini;
    return static_cast<std::int32_t>(unit % perSector) * mini + inMini;
  }
  fat_->CheckSector(unit);
  sectorBuffer_->Load(unit);
  // A big unit is a sector of the file itself, and pos gives only the offset in it: 700 % 512 =
  // 188, with 324 bytes left.
  const auto offset = static_cast<std::int32_t>(pos % SectorSize);
  available = SectorSize - offset;
  return offset;
}

void TOle2File::Read(std::uint8_t* buffer, std::int32_t count) {
  if (writing_) InvalidOperation();
  if (count <= 0 || !selected_) return;
  const std::int64_t size = Length();
  // Raised with the overshoot before any byte is read, so a failed read leaves the position
  // unchanged.
  if (position_ + count > size) XlsMessages::ThrowException(13, position_ + count - size);
  const bool small = IsSmall();
  const std::int64_t unitSize = small ? header_.MiniSectorSize() : SectorSize;
  const std::uint32_t start = selected_->StartSector();
  // The first unit is found by walking position / unitSize links from the stream's start, through
  // the mini FAT for small streams and the FAT for large ones.
  std::uint32_t unit = small ? miniFat_->FindSector(start, position_ / unitSize) : fat_->FindSector(start, position_ / unitSize);
  while (count > 0) {
    std::int32_t available = 0;
    const std::int32_t offset = LoadUnit(unit, position_, available);
    const std::int32_t n = std::min(count, available);
    // A null buffer still walks the chain and advances the position; SeekForward skips bytes this
    // way.
    if (buffer) {
      std::memcpy(buffer, sectorBuffer_->Data().data() + offset, static_cast<std::size_t>(n));
      buffer += n;
    }
    position_ += n;
    count -= n;
    // The next link is followed only while bytes remain, so the chain is never stepped past the
    // unit holding the last byte.
    if (count > 0) unit = small ? miniFat_->GetNextSector(unit) : fat_->GetNextSector(unit);
  }
}

void TOle2File::Read(TBytes& buffer, std::int32_t count) {
  if (count > 0 && static_cast<std::size_t>(count) > buffer.size()) RaiseArgEx();
  Read(buffer.data(), count);
}

void TOle2File::SeekForward(std::int64_t target) {
  if (target < position_) FileInvalid();
  while (target > position_) {
    // Steps of at most 2^30 bytes keep each count within Read's 32-bit parameter.
    const std::int64_t step = std::min<std::int64_t>(target - position_, 1 << 30);
    Read(nullptr, static_cast<std::int32_t>(step));
  }
}

void TOle2File::OverWrite(const TBytes& bytes) {
  if (writing_) InvalidOperation();
  if (!selected_ || bytes.empty()) return;
  const auto count = static_cast<std::int64_t>(bytes.size());
  const std::int64_t size = Length();
  if (position_ + count > size) XlsMessages::ThrowException(13, position_ + count - size);
  const bool small = IsSmall();
  const std::int64_t unitSize = small ? header_.MiniSectorSize() : SectorSize;
  const std::uint32_t start = selected_->StartSector();
  // A local copy of the position, so OverWrite leaves position_ where it was.
  std::int64_t pos = position_;
  for (std::int64_t done = 0; done < count;) {
    // Each piece finds its unit again by walking pos / unitSize links from the chain's start.
    const std::uint32_t unit = small ? miniFat_->FindSector(start, pos / unitSize) : fat_->FindSector(start, pos / unitSize);
    std::int32_t available = 0;
    const std::int32_t offset = LoadUnit(unit, pos, available);
    const std::int64_t n = std::min<std::int64_t>(count - done, available);
    std::memcpy(sectorBuffer_->Data().data() + offset, bytes.data() + done, static_cast<std::size_t>(n));
    // Each piece is saved back before the next unit is loaded into the same buffer.
    sectorBuffer_->Save();
    done += n;
    pos += n;
  }
}

}  // namespace vv
