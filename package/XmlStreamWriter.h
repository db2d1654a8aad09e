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

// UTF-8 text is encoded straight into the byte buffer; other code pages go through the
// character buffer.
class TXmlStreamWriter final : public TTextWriter {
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
  void Write(std::u16string_view value) override {
    if (utf8_ && pendingHigh_ == 0 && value.size() * 3 <= bytes_.size() - byteCount_ &&
        (value.empty() || !IsHighSurrogate(value.back()))) {
      EncodeUtf8(value.data(), value.size());
      return;
    }
    WriteSlow(value);
  }
  using TTextWriter::Write;

  const TEncoding& Encoding() const { return *encoding_; }
  std::int32_t CodePage() const { return codePage_; }

 private:
  // Encodes the character buffer; a trailing high surrogate waits for its pair unless final.
  void EncodeChars(bool final);
  // Appends UTF-8 in pieces that fit the byte buffer; a high surrogate ending the text waits
  // in pendingHigh_ for the low one that may start the next text.
  void AppendUtf8(std::u16string_view text);
  // A high surrogate left from the previous text: the pair with text[0] when that is a low
  // surrogate (returns 1, the units used), else U+FFFD (returns 0).
  std::size_t EncodePendingHigh(std::u16string_view text);
  // The text in one piece that fits the byte buffer, a lone surrogate as U+FFFD.
  void EncodeUtf8(const char16_t* chars, std::size_t count);
  void WriteSlow(std::u16string_view value);
  static bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
  void Reserve(std::size_t bytes);
  void WriteBytes();

  TStream& stream_;
  std::vector<std::uint8_t> bytes_;
  std::size_t byteCount_ = 0;
  std::u16string chars_;
  std::size_t charCount_ = 0;
  std::unique_ptr<TEncoding> encoding_;
  std::int32_t codePage_;
  bool utf8_;
  char16_t pendingHigh_ = 0;
};

}  // namespace vv
