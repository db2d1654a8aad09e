// Whole-file text reading and writing: lines with byte-order-mark detection, and writes that
// never leave a half-written file in place of the old one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextLines.h"

namespace platform {

enum class TTextEncoding { Utf8, Utf16LE, Utf16BE, Ansi };

enum class TTextReadStatus {
  Ok,
  NotFound,    // no such file
  Unreadable,  // exists but cannot be read (a folder, a device, no permission, an I/O error)
};

// Reads a whole regular file; a directory, device or FIFO is Unreadable. `error` gets the
// system's reason on failure. Throws std::bad_alloc when the file does not fit in memory.
TTextReadStatus ReadFileBytes(std::u16string_view path, std::string& bytes, std::string* error = nullptr);

// Splits at CR LF, LF or CR; a final line break adds no empty line.
void SplitLines(std::u16string_view text, std::vector<std::u16string>& lines);

// Decodes a file's bytes into lines: a byte-order mark chooses UTF-16 LE or BE; without
// one, first bytes with zeros in most of every other position are UTF-16 of that byte
// order, and other bytes (after a UTF-8 mark, if any) are read as UTF-8 and, when they are
// not valid UTF-8, again in the code page their header declares (DeclaredCodePage), else in
// the ANSI code page.
// `used` tells which encoding read the text.
void DecodeLines(std::string_view bytes, std::vector<std::u16string>& lines, TTextEncoding* used = nullptr);
void DecodeLines(std::string_view bytes, TTextLines& lines, TTextEncoding* used = nullptr);

// ReadFileBytes and DecodeLines; `lines` is left empty unless the status is Ok. Bytes in a
// code page whose converter the system cannot open are Unreadable, with that reason, and so
// is a compressed file or archive (gzip, zip, bzip2, xz, lzma, lzip, lz4, lzop, compress, pack,
// 7z, zstd, rar, cab, arj).
TTextReadStatus LoadTextLines(std::u16string_view path, std::vector<std::u16string>& lines,
                              TTextEncoding* used = nullptr, std::string* error = nullptr);
TTextReadStatus LoadTextLines(std::u16string_view path, TTextLines& lines, TTextEncoding* used = nullptr,
                              std::string* error = nullptr);

// Writes a file through a temporary file in the target's folder that Commit renames over
// the target; a writer destroyed without Commit removes the temporary file and leaves the
// target as it was. Where the file system allows, the temporary file has no name until
// Commit, so that a process killed while writing leaves nothing behind. A target that
// exists but may not be written is refused by Open. A target that is a symbolic link is
// written where the link points, and the link kept. A device or FIFO is written in place,
// and Commit only closes it. When SIGINT, SIGTERM or SIGHUP ends the process during a
// write, the temporary file is removed first.
class TAtomicFileWriter {
 public:
  TAtomicFileWriter() = default;
  ~TAtomicFileWriter();
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  bool Open(std::u16string_view path);
  // Buffered; false once any write failed.
  bool Write(std::string_view bytes);
  bool Commit();
  // The system's reason for the first failure.
  const std::string& Error() const { return FError; }

 private:
  bool OpenInPlace();
  bool WriteAll(std::string_view bytes);
  bool FlushBuffer();
  bool Fail();
  void Abort();
  std::string FTarget, FTemp, FError, FBuffer;
  int FFd = -1;
  bool FFailed = false;
  bool FUnnamed = false;  // FFd has no name yet: Commit gives it FTemp
};

// Writes `bytes` to a temporary file in the target's folder and renames it over the target,
// so the target is either the old file or the complete new one (a device or FIFO is written
// in place). A target that exists but may not be written is refused. `error` gets the
// system's reason on failure.
bool WriteFileAtomic(std::u16string_view path, std::string_view bytes, std::string* error = nullptr);

// Writes `bytes` whole to the descriptor `fd`, going on after a signal and waiting for room
// when a pipe left non-blocking (by another program sharing it) is full. False, with errno
// set, on any other error.
bool WriteWhole(int fd, std::string_view bytes);

// Every line followed by LF, encoded in `codePage`, written with WriteFileAtomic.
bool SaveLinesAnsi(std::u16string_view path, const std::vector<std::u16string>& lines, int codePage,
                   std::string* error = nullptr);

}  // namespace platform
