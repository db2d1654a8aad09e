// Compact XML markup over a TXmlStreamWriter: no line breaks or indentation, empty elements
// closed with " />", and text escaped so that every part is well formed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Source/Core/Stream.h"
#include "package/NamespaceStack.h"
#include "package/XmlStreamWriter.h"

namespace vv {

class TXmlWriter {
 public:
  static constexpr std::int32_t Utf8CodePage = 65001;

  // A 4096-byte buffer; writePreamble puts the byte-order mark first at stream position 0.
  TXmlWriter(TStream& stream, bool writePreamble, std::int32_t codePage = Utf8CodePage);
  // Flushes to the stream; errors are lost here, so call Flush first to see them.
  ~TXmlWriter() = default;
  TXmlWriter(const TXmlWriter&) = delete;
  TXmlWriter& operator=(const TXmlWriter&) = delete;

  // <?xml version="1.0" encoding="utf-8" standalone="yes"?>, no line break after it.
  void WriteStartDocument(bool standalone, std::u16string_view encodingName);
  // "Internal error in xml writer." while an element is open.
  void WriteEndDocument();
  // The prefix, when empty, is the one bound to the namespace; a namespace not bound to that
  // prefix is declared on the element.
  void WriteStartElement(std::u16string_view localName) { WriteStartElement(u"", localName, u""); }
  void WriteStartElement(std::u16string_view localName, std::u16string_view ns) {
    WriteStartElement(u"", localName, ns);
  }
  void WriteStartElement(std::u16string_view prefix, std::u16string_view localName, std::u16string_view ns);
  void WriteEndElement();
  // While the start tag is open. Prefix "xmlns" declares the value as the namespace of the
  // prefix given as local name.
  void WriteAttributeString(std::u16string_view localName, std::u16string_view value) {
    WriteAttributeString(u"", localName, u"", value);
  }
  void WriteAttributeString(std::u16string_view localName, std::u16string_view ns, std::u16string_view value) {
    WriteAttributeString(u"", localName, ns, value);
  }
  void WriteAttributeString(std::u16string_view prefix, std::u16string_view localName, std::u16string_view ns,
                            std::u16string_view value);
  // The element's text; preserveWhitespace adds xml:space="preserve" when leading, trailing
  // or doubled white space would otherwise be lost. An empty text writes nothing.
  void WriteString(std::u16string_view text, bool preserveWhitespace);
  void WriteElementString(std::u16string_view prefix, std::u16string_view localName, std::u16string_view ns,
                          std::u16string_view value);
  // Closes an open start tag and writes the text unescaped.
  void WriteRaw(std::u16string_view text);
  void Flush() { writer_->Flush(); }
  const TEncoding& Encoding() const { return writer_->Encoding(); }

  // The text as written into markup: quotes, ampersands and angle brackets as entities,
  // characters XML cannot hold and "_xHHHH_" look-alikes as "_xHHHH_" escapes.
  static std::u16string Escape(std::u16string_view text);
  // Leading or trailing white space, or two white-space characters in a row.
  static bool NeedsPreserve(std::u16string_view text);

 private:
  void CloseStartTag();
  void WriteEscaped(std::u16string_view text);
  void Declare(std::u16string_view prefix, std::u16string_view ns);

  std::unique_ptr<TXmlStreamWriter> writer_;
  // Names of the open elements in openElements_[0, depth_); the slots above keep their
  // storage for the next elements.
  std::vector<std::u16string> openElements_;
  std::size_t depth_ = 0;
  bool startTagOpen_ = false;
  TNamespaceStack namespaces_;
  std::u16string boundPrefix_;  // scratch for namespace lookups
};

}  // namespace vv
