// Text encodings: the conversion between bytes and UTF-16 text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Source/Core/BitConverter.h"
#include "Source/Core/VereVadObject.h"

namespace vv {

class TEncoding : public TVereVadObject {
 public:
  // The Windows code page (65001 UTF-8, 1200 UTF-16LE, 1201 UTF-16BE).
  virtual std::int32_t CodePage() const = 0;
  // The byte-order mark written before a text; empty when there is none.
  virtual TBytes GetPreamble() const { return {}; }
  virtual std::u16string GetString(const std::uint8_t* bytes, std::size_t count) const = 0;
  virtual TBytes GetBytes(std::u16string_view text) const = 0;
  // Lengths of what GetBytes and GetString give.
  virtual std::size_t GetByteCount(std::u16string_view text) const { return GetBytes(text).size(); }
  virtual std::size_t GetCharCount(const std::uint8_t* bytes, std::size_t count) const {
    return GetString(bytes, count).size();
  }

  // The encoding of a code page: UTF-8, UTF-16 (with its byte-order mark) or a Windows code page.
  static std::unique_ptr<TEncoding> GetEncoding(std::int32_t codePage);
};

// A Windows code page converted through the platform; unknown characters become "?".
class TCodePageEncoding : public TEncoding {
 public:
  explicit TCodePageEncoding(std::int32_t codePage) : codePage_(codePage) {}
  std::int32_t CodePage() const override { return codePage_; }
  std::u16string GetString(const std::uint8_t* bytes, std::size_t count) const override;
  TBytes GetBytes(std::u16string_view text) const override;

 private:
  std::int32_t codePage_;
};

// UTF-8; invalid sequences decode to U+FFFD. No preamble.
class TUTF8Encoding : public TEncoding {
 public:
  std::int32_t CodePage() const override { return 65001; }
  std::u16string GetString(const std::uint8_t* bytes, std::size_t count) const override;
  TBytes GetBytes(std::u16string_view text) const override;
};

// UTF-16, little-endian unless asked otherwise, with the byte-order mark as preamble. A trailing
// odd byte decodes to U+FFFD.
class TUnicodeEncoding : public TEncoding {
 public:
  explicit TUnicodeEncoding(bool bigEndian = false) : bigEndian_(bigEndian) {}
  std::int32_t CodePage() const override { return bigEndian_ ? 1201 : 1200; }
  TBytes GetPreamble() const override;
  std::u16string GetString(const std::uint8_t* bytes, std::size_t count) const override;
  TBytes GetBytes(std::u16string_view text) const override;
  std::size_t GetByteCount(std::u16string_view text) const override { return 2 * text.size(); }
  std::size_t GetCharCount(const std::uint8_t*, std::size_t count) const override { return (count + 1) / 2; }

 private:
  bool bigEndian_;
};

// UTF-16 little-endian without a byte-order mark.
class TUnicodeEncodingNoBom : public TUnicodeEncoding {
 public:
  TBytes GetPreamble() const override { return {}; }
};

}  // namespace vv
