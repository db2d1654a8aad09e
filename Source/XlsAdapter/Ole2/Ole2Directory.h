// Directory entries of a compound file: the 128-byte entry itself, and the list of all entries
// with their links that the path lookup, the stream list and deletion work on.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vv {

enum class TStgType : std::uint8_t { Empty = 0, Storage = 1, Stream = 2, Root = 5 };

class TOle2Directory {
 public:
  static constexpr std::int32_t Size = 128;

  explicit TOle2Directory(const std::uint8_t* entry);

  // The name: (length field - 2) bytes of UTF-16LE; empty for a length below 2 or above 64.
  std::u16string Name() const;
  std::uint8_t Type() const { return data_[66]; }
  std::uint8_t Colour() const { return data_[67]; }
  void SetColour(std::uint8_t colour) { data_[67] = colour; }
  std::int32_t LeftSid() const { return static_cast<std::int32_t>(Get32(68)); }
  std::int32_t RightSid() const { return static_cast<std::int32_t>(Get32(72)); }
  std::int32_t ChildSid() const { return static_cast<std::int32_t>(Get32(76)); }
  void SetLinks(std::int32_t left, std::int32_t right, std::int32_t child);
  std::uint32_t StartSector() const { return Get32(116); }
  void SetStartSector(std::uint32_t sector) { Set32(116, sector); }
  std::int64_t StreamSize() const { return size_; }
  void SetStreamSize(std::int64_t size) { size_ = size; }
  // Zeroes the entry apart from its links, which become none.
  void Clear();

  // The 128 bytes with the size's low 32 bits in the size field.
  void Save(std::uint8_t* destination) const;

  // Names equal when they differ at most in the case of the letters A to Z.
  static bool SameName(std::u16string_view a, std::u16string_view b);
  // The order of sibling trees: shorter names first, then character codes after upper-casing.
  static int Compare(std::u16string_view a, std::u16string_view b);

 private:
  std::uint32_t Get32(std::int32_t offset) const;
  void Set32(std::int32_t offset, std::uint32_t value);

  std::array<std::uint8_t, Size> data_{};
  std::int64_t size_ = 0;
};

struct TOneDirEntry {
  std::u16string Name;
  std::int32_t LeftSid = -1;
  std::int32_t RightSid = -1;
  std::int32_t ChildSid = -1;
  bool Deleted = false;
  std::int32_t Colour = 0;
  std::int32_t EntryType = 0;
  std::unique_ptr<TOle2Directory> Entry;  // present when the list keeps entry copies
};

using TDirEntryList = std::vector<TOneDirEntry>;

// Marks the entries named (exactly) in names, with everything below them, as deleted and relinks
// the survivors from the root; true when every kept entry must become black (a deleted entry was
// black). Damaged links raise adapter message 4.
bool ResolveDeletions(TDirEntryList& list, const std::vector<std::u16string>& names);

}  // namespace vv
