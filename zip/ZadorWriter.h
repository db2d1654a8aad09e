// Writes a zip archive (no zip64, no encryption): a local header per entry, patched with the
// CRC and sizes when the entry is finished, then the central directory.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "Source/Core/Stream.h"
#include "zip/ZipFileList.h"

namespace vv {

class TZadorWriter {
 public:
  TZadorWriter();
  // Closes the archive; errors are lost here, so call Close to see them.
  ~TZadorWriter();
  TZadorWriter(const TZadorWriter&) = delete;
  TZadorWriter& operator=(const TZadorWriter&) = delete;

  // Closes what was open and starts an archive at the stream's position. The stream must seek
  // backwards and must not be written by others until Close.
  void CreateZip(TStream* output, bool ownsStream);
  // Finishes the entry being written and opens a new one. method: -1 automatic
  // (GetCompressionMode), 0 stored, 8 deflated; others raise "Compression mode not
  // supported.". The stream belongs to the writer and lives until the next Add or Close.
  TStream& Add(std::u16string_view name, std::int32_t method, double dateTime);
  // Dated 1 January 1980 00:00.
  TStream& Add(std::u16string_view name, std::int32_t method);
  // Folders and already compressed kinds (.png, .zip, .xlsx ...) are stored, the rest deflated.
  static std::int32_t GetCompressionMode(std::u16string_view name);
  // Finishes the last entry and writes the central directory once; later calls do nothing.
  void Close();

  // DOS date and time of a date-time; 0 and 0 outside the years 1980 to 2107.
  static void EncodeDosDateTime(double dateTime, std::uint16_t& date, std::uint16_t& time);

 private:
  void FinishEntry();
  void WriteLocalHeader(const TZipFileInfo& entry, const std::string& name);
  void WriteCentralHeader(const TZipFileInfo& entry);
  void WriteEndRecord(std::int64_t start, std::int64_t size);

  TZipFileList entries_{false};
  TStream* output_ = nullptr;
  bool ownsOutput_ = false;
  std::unique_ptr<TStream> entryStream_;
};

}  // namespace vv
