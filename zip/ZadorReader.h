// Reads a zip archive by its central directory (no zip64, data descriptors, encryption or
// multiple disks). Entry CRCs are not checked.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Source/Core/Stream.h"
#include "zip/ZipFileList.h"

namespace vv {

class TZadorReader {
 public:
  // ignoreCase: names are looked up ignoring case.
  explicit TZadorReader(bool ignoreCase);
  ~TZadorReader();
  TZadorReader(const TZadorReader&) = delete;
  TZadorReader& operator=(const TZadorReader&) = delete;

  // Reads the central directory; "Invalid zip file." when the archive has none that is valid.
  void Open(TStream* archive, bool ownsStream);
  // False for an invalid archive; the reader then keeps the stream and the entries read so far.
  // Other errors close the reader and pass on.
  bool TryOpen(TStream* archive, bool ownsStream);
  // The name as given ("\" is not read as "/").
  bool FileExists(std::u16string_view name) const;
  // A stream of the entry's content; "\" in the name is read as "/". A name not in the
  // archive raises the dictionary's key-not-found error. The stream reads the archive stream,
  // so read one entry at a time, and free it before the reader.
  std::unique_ptr<TStream> GetFile(std::u16string_view name);
  // The date-time of DOS fields; a day the month lacks raises EConvertError.
  static double GetDateTime(std::uint16_t date, std::uint16_t time);
  // Empties the list and frees the archive stream when owned.
  void Close();

  const TZipFileList& Files() const { return entries_; }

 private:
  bool LoadCentralDirectory();
  void ReadZip64End(std::int64_t endRecord, std::int64_t& count, std::int64_t& start);
  std::int64_t FindEndRecord(std::int64_t size);

  TZipFileList entries_;
  TStream* archive_ = nullptr;
  bool ownsArchive_ = false;
};

}  // namespace vv
