// A buffered text writer that encodes UTF-16 text onto a stream.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/Encoding.h"
#include "Source/Core/Stream.h"

namespace vv {

// The text writer the XML writer writes through. Lines end with a line feed only; the
// operations a text writer cannot serve here raise "Not implemented.".
class TTextWriter {
 public:
  virtual ~TTextWriter() = default;

  virtual void Close() = 0;
  virtual void Flush() = 0;
  virtual void Write(bool value) = 0;  // "-1" or "0"
  virtual void Write(char16_t value) = 0;
  virtual void Write(double value) = 0;
  virtual void Write(float value) = 0;
  virtual void Write(std::int32_t value) = 0;
  virtual void Write(std::int64_t value) = 0;
  virtual void Write(std::uint32_t value) = 0;
  virtual void Write(std::uint64_t value) = 0;
  virtual void Write(std::u16string_view value) = 0;
  void Write(const char16_t* value) { Write(std::u16string_view(value)); }
  void Write(const std::u16string& value) { Write(std::u16string_view(value)); }

  void WriteLine() { Write(u'\n'); }
  template <class T>
  void WriteLine(const T& value) {
    Write(value);
    WriteLine();
  }
};

class TXmlStreamWriter : public TTextWriter {
 public:
  static constexpr std::size_t CharBufferSize = 4096;

  // writePreamble: the encoding's byte-order mark goes first when the stream is at position 0.
  TXmlStreamWriter(TStream& stream, std::int32_t codePage, std::size_t byteBufferSize, bool writePreamble);
  // Flushes; errors are lost here, so call Flush first to see them.
  ~TXmlStreamWriter() override;
  TXmlStreamWriter(const TXmlStreamWriter&) = delete;
  TXmlStreamWriter& operator=(const TXmlStreamWriter&) = delete;

  void Close() override { Flush(); }
  // Encodes the buffered text and writes every held byte to the stream.
  void Flush() override;
  void Write(bool value) override;
  void Write(char16_t value) override;
  void Write(double value) override;
  void Write(float value) override;
  void Write(std::int32_t value) override;
  void Write(std::int64_t value) override;
  void Write(std::uint32_t value) override;
  void Write(std::uint64_t value) override;
  void Write(std::u16string_view value) override;
  using TTextWriter::Write;

  const TEncoding& Encoding() const { return *encoding_; }
  std::int32_t CodePage() const { return codePage_; }

 private:
  // Encodes the character buffer; a trailing high surrogate waits for its pair unless final.
  void EncodeChars(bool final);
  void EncodeUtf8(const char16_t* chars, std::size_t count);
  void Reserve(std::size_t bytes);
  void WriteBytes();

  TStream& stream_;
  std::vector<std::uint8_t> bytes_;
  std::size_t byteCount_ = 0;
  std::u16string chars_;
  std::size_t charCount_ = 0;
  std::unique_ptr<TEncoding> encoding_;
  std::int32_t codePage_;
};

}  // namespace vv
