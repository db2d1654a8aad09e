// The program's settings: one ini file, section "main", every write flushed to disk at once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniFile.h"

namespace app {

using TStrings = std::vector<std::u16string>;

class TStorage {
 public:
  TStorage() = default;
  // Writes the ini back.
  ~TStorage();
  TStorage(const TStorage&) = delete;
  TStorage& operator=(const TStorage&) = delete;

  // Releases the current file (writing it back), then loads `aFileName` (a missing file
  // gives an empty ini) and flushes.
  void AssignFile(std::u16string_view aFileName);

  // The value in "main", or the default when missing or no file is assigned.
  std::u16string ReadString(std::u16string_view key, std::u16string_view value) const;
  int ReadInteger(std::u16string_view key, int value) const;
  bool ReadBoolean(std::u16string_view key, bool value) const;
  double ReadFloat(std::u16string_view key, double value) const;
  double ReadDate(std::u16string_view key, double value) const;
  // Store under `key` in "main" and flush; nothing happens without a file. A text the file
  // cannot give back exactly (a line break, blanks at either end) is not stored.
  void WriteString(std::u16string_view key, std::u16string_view value);
  void WriteInteger(std::u16string_view key, int value);
  void WriteBoolean(std::u16string_view key, bool value);
  void WriteFloat(std::u16string_view key, double value);
  // Written as yyyy-mm-dd.
  void WriteDate(std::u16string_view key, double value);
  void DeleteValue(std::u16string_view key);
  bool ValueStored(std::u16string_view key) const;
  // Entries "0".."count-1" of section "main_" + key; the count under `key` in "main".
  void ReadStringList(std::u16string_view key, TStrings& value) const;
  void WriteStringList(std::u16string_view key, const TStrings& value);

  // Writes the whole ini to the file. A file that cannot be written leaves the settings in
  // memory; the reason is kept for TakeWriteError. Settings unchanged since the last
  // flush, in a file nothing else has touched since, are not written again.
  void Flush();
  void Reload();
  const std::u16string& FileName() const { return FIniFileName; }

  // Device, inode, size and modification time of a file.
  struct TFileState {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, seconds = 0, nanoseconds = 0;
    bool operator==(const TFileState&) const = default;
  };
  std::u16string StorageFolder() const;

  // The reason the settings could not be read or written, the first time it is asked after
  // a failure; empty otherwise (so the user is told once).
  std::u16string TakeWriteError();

 private:
  void Release();
  void Load();
  // Reads and parses the file into FIni; false when there is nothing to take (a missing
  // file, or one that cannot be read, which is then kept from being overwritten).
  bool ReadSettings(std::string& bytes, std::string& error);
  void Failed(std::u16string_view action, const std::string& reason);
  // Applies `change` to the ini and flushes. Memory running out fails the write as a full
  // disk does: it is reported, and nothing is thrown at the caller.
  template <class TChange>
  void Store(TChange change);
  void OutOfMemory();

  std::u16string FIniFileName;
  std::unique_ptr<platform::TIniFile> FIni;
  bool FReadOnly = false;  // the file exists but could not be read: never overwrite it
  std::u16string FError;
  bool FErrorTaken = false;
  bool FWritten = false;  // the file holds FWrittenText, and FWrittenState still tells
  std::u16string FWrittenText;
  TFileState FWrittenState;
};

// The process-wide settings object, created on first use.
TStorage& Storage();
// Assigns <settings folder>/Corvanta/<appId>.ini, or <settings folder>/<appId>.ini when
// that file already exists; creates the Corvanta folder when missing.
void InitStorage(std::u16string_view appId);

}  // namespace app
