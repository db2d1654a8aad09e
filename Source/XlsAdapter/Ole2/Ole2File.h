// A compound file (512-byte sectors) read one stream at a time, and written by copying every
// stream of the source except one top-level stream, which the records then write anew through
// IDataStream.
//
// Reading: Create over the source stream, SelectStream, Read / SeekForward / Position.
// Writing: PrepareForWrite (destination, "Workbook", {}), the IDataStream writes, then Finish
// (or destruction, which finishes quietly) completes the destination.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/BufferedStreams.h"
#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Ole2/EncryptionData.h"
#include "Source/XlsAdapter/Ole2/Ole2Directory.h"
#include "Source/XlsAdapter/Ole2/Ole2FAT.h"
#include "Source/XlsAdapter/Ole2/Ole2Header.h"
#include "Source/XlsAdapter/Ole2/SectorBuffer.h"

namespace vv {

class TOle2File : public IDataStream {
 public:
  static constexpr std::uint32_t StandardCutoff = 4096;

  // Opens the compound file at the stream's position; a stream holding none raises a plain
  // exception with adapter message 7, or in check mode sets NotOle2 and restores the position.
  explicit TOle2File(TStream& stream, bool checkMode = false);
  // Completes a destination being written; errors are lost here, so call Finish first.
  ~TOle2File() override;
  TOle2File(const TOle2File&) = delete;
  TOle2File& operator=(const TOle2File&) = delete;

  bool NotOle2() const { return notOle2_; }

  // Selects a stream by name (letters A to Z in any case; an entry of the root before one in a
  // storage), or by path when the name starts with character 0: "\0Root Entry\0Storage\0Stream".
  // Not found: false when mayFail, else adapter message 7. A failed selection leaves none selected.
  bool SelectStream(std::u16string_view name, bool mayFail = false);
  // Copies the next count bytes into the buffer (none: skips them). Past the end: message 13.
  void Read(std::uint8_t* buffer, std::int32_t count);
  void Read(TBytes& buffer, std::int32_t count);
  // Skips forward to the position; backwards raises adapter message 4.
  void SeekForward(std::int64_t target);
  // Whether count more bytes reach or pass the end.
  bool NextEof(std::int32_t count) const;
  // The selected stream's size (0 when nothing or a storage is selected).
  std::int64_t Length() const;
  // Reading: the read position. Writing: the bytes written to the new stream.
  std::int64_t Position() const override;
  // Outside 0..Length raises adapter message 12.
  void SetPosition(std::int64_t position);
  // The paths of every stream, in the form SelectStream takes.
  std::vector<std::u16string> ListStreams();
  // Replaces bytes of the selected stream from the read position, in place in the source
  // stream, following the stream's chain across sector boundaries; the position stays.
  void OverWrite(const TBytes& bytes);
  TEncryptionData& Encryption() { return encryption_; }

  // Whether the mini-stream cutoff is the standard 4096, the only one PrepareForWrite takes.
  bool HasStandardCutoff() const { return header_.MiniStreamCutoff() == StandardCutoff; }
  // Copies the source into the destination except the named top-level stream and the entries
  // named in deleteList; afterwards the IDataStream writes form the named stream.
  void PrepareForWrite(TStream& destination, std::u16string_view streamName,
                       const std::vector<std::u16string>& deleteList);
  // Writes the storage the path names, with everything below it, as a compound file of its own
  // into the destination; nothing when the path names no entry. The container stays reading.
  void GetStorages(std::u16string_view path, TStream& destination);
  // Pads the new stream and writes its directory entry, the header, DIF and FAT sectors. Runs
  // once; nothing while reading. Writes after it raise adapter message 12.
  void Finish();

  void WriteHeader(std::uint16_t id, std::uint16_t size) override;
  void WriteRow(std::int32_t row) override;
  void WriteCol(std::int32_t col) override;
  void WriteColByte(std::int32_t col) override;
  void Write16(std::uint16_t value) override;
  void Write32(std::uint32_t value) override;
  using IDataStream::Write32;
  void WriteMem(const void* data, std::int32_t count) override;
  void Write(const TBytes& data, std::int32_t count) override { Write(data, 0, count); }
  void Write(const TBytes& data, std::int32_t offset, std::int32_t count) override;
  void WriteRaw(const TBytes& data, std::int32_t count) override { WriteRaw(data, 0, count); }
  void WriteRaw(const TBytes& data, std::int32_t offset, std::int32_t count) override;

 private:
  // Sector chain and entries of the directory.
  std::vector<std::uint32_t> DirSectors() const;
  TDirEntryList ListDirs(bool withEntries) const;
  std::unique_ptr<TOle2Directory> FindDir(std::u16string_view name) const;
  std::unique_ptr<TOle2Directory> FindDirWithPath(std::u16string_view path) const;
  static std::int32_t FindPathIndex(const TDirEntryList& list, std::u16string_view path);
  // The entry reached from the root through `names`, the root's own name first; -1 when none.
  static std::int32_t FindNamesIndex(const TDirEntryList& list, const std::vector<std::u16string>& names);
  // The sector buffer loaded with the bytes at pos of the selected stream; returns their offset
  // in the buffer and how many follow in the same (mini) sector. unit is the (mini) sector.
  std::int32_t LoadUnit(std::uint32_t unit, std::int64_t pos, std::int32_t& available);
  bool IsSmall() const;

  // Writing.
  bool CanWrite() const;
  void Emit(const std::uint8_t* data, std::int32_t count, bool encode);
  void Stage(const std::uint8_t* data, std::int32_t count);
  void FlushPending();
  std::int32_t FindReplaced(std::u16string_view name) const;
  void CopyChain(TOle2Directory& entry, TOle2FAT& newFat, TBufferedWriteStream& writer, std::int64_t destStart);
  void AppendSector(const TBytes& sector, TBufferedWriteStream& writer, std::int64_t destStart, TOle2FAT& newFat);
  // PrepareForWrite's steps: the directory and the mini FAT copied into the new container, each
  // sector appended as the next link of its chain, then the container taken over for writing.
  struct TCopyTarget;
  void CopyDirectory(TCopyTarget& target, const std::vector<std::uint32_t>& dirSectors, const TDirEntryList& list,
                     bool recolour, std::int32_t replacedIndex);
  void CopyMiniFat(TCopyTarget& target);
  void AppendLinked(TCopyTarget& target, std::int32_t& previous, void (TOle2Header::*setFirst)(std::uint32_t));
  void StartWriting(TCopyTarget& target);
  void FinishStream();
  void CopyMiniChain(TOle2Directory& entry, TBytes& miniStream, TOle2FAT& newMiniFat);
  // Whole sectors with one FAT chain (the last padded with 0xFF); the first sector, or EndOfChain.
  std::uint32_t AppendChain(TBytes bytes, TBufferedWriteStream& writer, std::int64_t destStart, TOle2FAT& newFat);
  void CopyStorageContents(TDirEntryList& list, std::int32_t storage, TOle2FAT& newFat, TOle2FAT& newMiniFat,
                           TBytes& miniStream, TBufferedWriteStream& writer, std::int64_t destStart);
  static TBytes StorageDirectory(TDirEntryList& list, std::int32_t storage, TOle2Directory& root);

  std::unique_ptr<TBufferedReadStream> reader_;
  TOle2Header header_;
  std::unique_ptr<TOle2FAT> fat_;
  std::unique_ptr<TOle2MiniFAT> miniFat_;
  std::unique_ptr<TSectorBuffer> sectorBuffer_;
  std::unique_ptr<TOle2Directory> root_;
  TEncryptionData encryption_;
  std::unique_ptr<TOle2Directory> selected_;
  std::int64_t position_ = 0;
  bool writing_ = false;
  bool finished_ = false;
  std::int64_t replacedEntryPos_ = -1;
  bool notOle2_ = false;
  // Sectors the copies of one PrepareForWrite or GetStorages may still take: no more than the
  // source holds, however many entries share a chain.
  std::int64_t sectorsToCopy_ = 0;

  std::unique_ptr<TOle2Directory> replaced_;  // the new stream's entry; its size runs with the writes
  std::unique_ptr<TBufferedWriteStream> writer_;
  std::int64_t destStart_ = 0;
  std::int64_t written_ = 0;  // bytes the writer took since destStart_
  std::array<std::uint8_t, 8192> pending_{};  // new stream bytes not yet handed to the writer
  std::size_t pendingCount_ = 0;
};

}  // namespace vv
