/*
 * Writes compact XML markup through a buffered stream writer, escaping text and attribute values
 * on the way. A start tag is left open after its name so that attributes and namespace
 * declarations can follow it. The next content closes it with ">", or the end of the element
 * closes it with " />". The names of open elements are kept by depth so that end tags can repeat
 * them. A namespace level is opened for each start element and ended with its end element.
 */
#include "package/XmlWriter.h"

#include "Source/Core/SysExceptions.h"

namespace vv {
namespace {

constexpr std::size_t NoEscape = std::u16string_view::npos;

bool IsHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Control characters below U+0020 other than tab and line feed count as invalid, so a carriage
// return is written as "_x000D_", as are U+FFFE and U+FFFF.
bool IsInvalidXml(char16_t c) { return (c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF; }

// "_x", four hexadecimal digits and "_" from position i, or a character whose escape begins
// with "_" in place of the last "_".
bool LooksLikeEscape(std::u16string_view text, std::size_t i) {
  // Needs seven characters from i. For example, the text "_x0041_" would read back as "A", so its
  // "_" is itself escaped, giving "_x005F_x0041_".
  return i + 6 < text.size() && text[i + 1] == u'x' && IsHex(text[i + 2]) && IsHex(text[i + 3]) && IsHex(text[i + 4]) &&
         IsHex(text[i + 5]) && (text[i + 6] == u'_' || IsInvalidXml(text[i + 6]));
}

bool NeedsEscape(std::u16string_view text, std::size_t i) {
  const char16_t c = text[i];
  // These cases must match the ones AppendEscaped handles, or the copied prefix and the escaped
  // rest would disagree.
  return c == u'"' || c == u'&' || c == u'<' || c == u'>' || IsInvalidXml(c) || (c == u'_' && LooksLikeEscape(text, i));
}

std::size_t FirstEscape(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (NeedsEscape(text, i)) return i;
  return NoEscape;
}

void AppendHexEscape(std::u16string& out, char16_t c) {
  static constexpr char16_t Digits[] = u"0123456789ABCDEF";
  out += u"_x";
  // Takes the nibbles at shifts 12, 8, 4 and 0, so U+001F becomes "_x001F_".
  for (int shift = 12; shift >= 0; shift -= 4) out += Digits[(c >> shift) & 0xF];
  out += u'_';
}

// LooksLikeEscape reads the input text, not the output, so an "_" that was already written as an
// escape cannot start a new match.
void AppendEscaped(std::u16string& out, std::u16string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const char16_t c = text[i];
    switch (c) {
      case u'"':
        out += u"&quot;";
        break;
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      default:
        if (IsInvalidXml(c) || (c == u'_' && LooksLikeEscape(text, i)))
          AppendHexEscape(out, c);
        else
          out += c;
    }
  }
}

bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

}  // namespace

TXmlWriter::TXmlWriter(TStream& stream, bool writePreamble, std::int32_t codePage)
    : writer_(std::make_unique<TXmlStreamWriter>(stream, codePage, 4096, writePreamble)) {}

std::u16string TXmlWriter::Escape(std::u16string_view text) {
  const std::size_t first = FirstEscape(text);
  // With nothing to escape, the result is the text itself, unchanged.
  if (first == NoEscape) return std::u16string(text);
  std::u16string out(text.substr(0, first));
  AppendEscaped(out, text, first);
  return out;
}

bool TXmlWriter::NeedsPreserve(std::u16string_view text) {
  if (text.empty()) return false;
  // For example, "a  b" and " a" need preserving, while "a b" does not.
  if (IsWhite(text.front()) || IsWhite(text.back())) return true;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (IsWhite(text[i]) && IsWhite(text[i - 1])) return true;
  return false;
}

void TXmlWriter::WriteEscaped(std::u16string_view text) {
  const std::size_t first = FirstEscape(text);
  if (first == NoEscape) {
    // The unescaped prefix goes straight to the stream writer, so only the part after the first
    // escape is built in a temporary string.
    writer_->Write(text);
    return;
  }
  writer_->Write(text.substr(0, first));
  std::u16string rest;
  AppendEscaped(rest, text, first);
  writer_->Write(rest);
}

void TXmlWriter::CloseStartTag() {
  if (!startTagOpen_) return;
  writer_->Write(u'>');
  startTagOpen_ = false;
}

void TXmlWriter::WriteStartDocument(bool standalone, std::u16string_view encodingName) {
  writer_->Write(u"<?xml version=\"1.0\" encoding=\"");
  writer_->Write(encodingName);
  writer_->Write(standalone ? u"\" standalone=\"yes\"?>" : u"\" standalone=\"no\"?>");
}

void TXmlWriter::WriteEndDocument() {
  // Only checks that every element was ended; it writes nothing.
  if (depth_ != 0) throw Exception(u"Internal error in xml writer.");
}

void TXmlWriter::Declare(std::u16string_view prefix, std::u16string_view ns) {
  writer_->Write(u" xmlns");
  if (!prefix.empty()) {
    writer_->Write(u':');
    writer_->Write(prefix);
  }
  writer_->Write(u"=\"");
  WriteEscaped(ns);
  writer_->Write(u'"');
  namespaces_.Add(ns, prefix);
}

void TXmlWriter::WriteStartElement(std::u16string_view prefix, std::u16string_view localName, std::u16string_view ns) {
  CloseStartTag();
  std::u16string_view chosen = prefix;
  // The lookup goes into the member boundPrefix_ because chosen views it and is still used by
  // name.assign and Declare. A prefix passed in skips the lookup.
  if (chosen.empty() && !ns.empty() && namespaces_.TryGetValue(ns, boundPrefix_)) chosen = boundPrefix_;
  // The vector grows only when the depth reaches its size; deeper slots keep their strings, and
  // assign reuses their capacity.
  if (depth_ == openElements_.size()) openElements_.emplace_back();
  std::u16string& name = openElements_[depth_++];
  name.assign(chosen);
  if (!chosen.empty()) name += u':';
  name += localName;
  writer_->Write(u'<');
  writer_->Write(name);
  startTagOpen_ = true;
  // The level is opened before Declare, and the declaration is written after "<name", so the xmlns
  // attribute lands inside this element's start tag.
  namespaces_.IncLevel();
  if (!ns.empty() && !namespaces_.AlreadyExists(ns, chosen)) Declare(chosen, ns);
}

void TXmlWriter::WriteEndElement() {
  if (depth_ == 0) throw Exception(u"Internal error in xml writer.");
  --depth_;
  // A start tag still open means the element got no content, so it ends as an empty element.
  if (startTagOpen_) {
    writer_->Write(u" />");
  } else {
    writer_->Write(u"</");
    writer_->Write(openElements_[depth_]);
    writer_->Write(u'>');
  }
  startTagOpen_ = false;
  // Ends the namespace level opened by the matching WriteStartElement.
  namespaces_.EndLevel();
}

void TXmlWriter::WriteAttributeString(std::u16string_view prefix, std::u16string_view localName, std::u16string_view ns,
                                      std::u16string_view value) {
  if (prefix == u"xmlns") {
    namespaces_.Add(value, localName);
    // Together with the local name and value written below, prefix "xmlns", local name "a" and
    // value "urn:x" give ` xmlns:a="urn:x"`.
    writer_->Write(localName.empty() ? u" xmlns" : u" xmlns:");
  } else if (!ns.empty()) {
    // An ns already bound writes its bound prefix in place of the one passed. An unbound one is
    // declared first, inside the same start tag, and then uses the prefix passed.
    if (!namespaces_.TryGetValue(ns, boundPrefix_)) {
      Declare(prefix, ns);
      boundPrefix_ = prefix;
    }
    writer_->Write(u' ');
    writer_->Write(boundPrefix_);
    if (!localName.empty()) writer_->Write(u':');
  } else {
    writer_->Write(u' ');
    writer_->Write(prefix);
    // Without a namespace, the prefix is written as given, so ("xml", "space") gives `
    // xml:space="preserve"`.
    if (!prefix.empty() && !localName.empty()) writer_->Write(u':');
  }
  writer_->Write(localName);
  writer_->Write(u"=\"");
  WriteEscaped(value);
  writer_->Write(u'"');
}

void TXmlWriter::WriteString(std::u16string_view text, bool preserveWhitespace) {
  if (text.empty()) return;
  // Has to run before CloseStartTag, because the attribute belongs inside the start tag.
  if (preserveWhitespace && NeedsPreserve(text)) WriteAttributeString(u"xml", u"space", u"", u"preserve");
  CloseStartTag();
  WriteEscaped(text);
}

void TXmlWriter::WriteElementString(std::u16string_view prefix, std::u16string_view localName, std::u16string_view ns,
                                    std::u16string_view value) {
  WriteStartElement(prefix, localName, ns);
  // An empty value leaves the start tag open, so the element is written as `<name />`.
  if (!value.empty()) WriteString(value, false);
  WriteEndElement();
}

void TXmlWriter::WriteRaw(std::u16string_view text) {
  CloseStartTag();
  writer_->Write(text);
}

}  // namespace vv
