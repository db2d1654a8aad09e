/*
 * Writes the parts of an Open XML package one at a time. Each part comes from the package writer
 * and gets an XML writer, and element and attribute calls become XML text on that writer. Start
 * tags can be deferred on a stack and are emitted only when content, an attribute or a
 * non-deferred child arrives, so a deferred element that stays empty leaves no trace. Part names
 * are checked against those already used, and byte parts can be queued; the queue is written
 * before the next part opens and on close. Relationship ids are the chosen prefix plus a number,
 * and numbers are written culture-independently.
 */
#include "Source/XlsAdapter/Xlsx/OpenXmlWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Source/Core/Convert.h"
#include "Source/Core/StringComparers.h"
#include "Source/Core/Uri.h"
#include "Source/Core/VvMath.h"
#include "Source/Core/VvMessages.h"
#include "Source/Core/VvStrings.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

// The upper bound for the counter in CreateUniqueUri, which is 2^30 - 1. Past it the counter
// restarts and the extension gets a letter.
constexpr std::int32_t MaxUniqueNumber = 1073741823;

// Upper-case digits with no leading zeros and always at least one digit: 0 gives "0" and 255 gives
// "FF".
std::u16string HexText(std::uint64_t value) {
  static constexpr char16_t Digits[] = u"0123456789ABCDEF";
  std::u16string text;
  do {
    text.insert(text.begin(), Digits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return text;
}

// The decimal text of an integer, held in a buffer of its own.
class TDecimalText {
 public:
  explicit TDecimalText(std::int64_t value) {
    // The magnitude is taken in unsigned arithmetic, so the most negative int64 is negated without
    // overflow. 19 digits plus a sign fit in the 24 slots.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
      // Digits are filled from the end of the buffer backwards, so start_ ends at the first
      // character.
      text_[--start_] = static_cast<char16_t>(u'0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) text_[--start_] = u'-';
  }
  // The view points into this object's buffer. Callers use it within the same full expression,
  // while the temporary is still alive.
  std::u16string_view View() const { return {text_ + start_, Size - start_}; }

 private:
  static constexpr std::size_t Size = 24;
  char16_t text_[Size];
  std::size_t start_ = Size;
};

// The shortest text that reads back exactly, in plain notation, when it has at most 15
// significant digits and the magnitude is one Convert writes plainly: then it is the text of the
// value rounded to 15 digits, which is what Convert::ToStringRoundtrip gives, without its
// parse back.
bool ShortPlainText(double value, char16_t (&text)[48], std::size_t& length) {
  const double magnitude = std::fabs(value);
  // The negated form also rejects NaN. Zero, infinities, values up to 0.001 and values from 1e14
  // up fall through to Convert.
  if (!(magnitude > 0.001 && magnitude < 1e14)) return false;
  char chars[48];
  // Fixed notation with no precision gives the shortest digits that read back to the same double.
  const auto [end, error] = std::to_chars(chars, chars + sizeof chars, value, std::chars_format::fixed);
  if (error != std::errc()) return false;
  int digits = 0;
  for (const char* p = chars; p < end; ++p)
    if (*p >= '0' && *p <= '9' && (digits > 0 || *p != '0')) ++digits;
  // More than 15 significant digits could differ from Convert's 15-digit rounding, so such values
  // go to the general path.
  if (digits > 15) return false;
  length = static_cast<std::size_t>(end - chars);
  // to_chars writes only ASCII, so widening each char keeps the text unchanged.
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(chars[i]);
  return true;
}

// True only for whole values strictly between the int32 limits, so the callers' cast to int32
// stays defined. NaN fails every comparison here.
bool IsInt32(double value) { return value > -2147483648.0 && value < 2147483647.0 && value == std::trunc(value); }

// Rounds with VvMath::Round and writes the result as a whole int64 with no decimals.
std::u16string RoundedText(double value) { return Convert::ToString(static_cast<std::int64_t>(VvMath::Round(value))); }

}  // namespace

TOpenXmlWriter::TOpenXmlWriter(TStream* output, const TOpenXmlNamespaces& namespaces, bool extraCompatibility)
    : TOpenXmlManager(namespaces), idPrefix_(extraCompatibility ? u"rId" : u"flId") {
  // Without an output stream no package exists, and every call that needs Package() raises
  // internal error 0.
  if (output) package_ = std::make_unique<TPackageWriter>(*output);
  // Room for eight nesting levels before the tag stack grows.
  tags_.reserve(8);
}

TOpenXmlWriter::~TOpenXmlWriter() {
  try {
    // Errors during close are swallowed so destruction never throws. Call Close directly to see
    // them.
    Close();
  } catch (...) {
  }
}

void TOpenXmlWriter::Close() {
  // closed_ makes Close run once. The current part is finished first, then the queued parts are
  // written, and only then is the package closed.
  if (closed_) return;
  closed_ = true;
  FinishPart();
  FlushPendingParts();
  if (package_) package_->Close();
}

void TOpenXmlWriter::Flush() {
  if (xml_) xml_->Flush();
}

const TEncoding& TOpenXmlWriter::Get_Encoding() const {
  // Raises internal error 0 when no part is open for XML.
  if (!xml_) TVvMessages::ThrowException(0);
  return xml_->Encoding();
}

TXmlWriter& TOpenXmlWriter::Xml() {
  if (!xml_) TVvMessages::ThrowException(0);
  return *xml_;
}

TPackageWriter& TOpenXmlWriter::Package() {
  if (!package_) TVvMessages::ThrowException(0);
  return *package_;
}

// ---- Parts

void TOpenXmlWriter::FinishPart() {
  if (xml_) {
    // xml_ is emptied before flushing, so even if Flush throws no stale writer stays behind; the
    // local pointer still destroys it.
    std::unique_ptr<TXmlWriter> xml = std::move(xml_);
    xml->Flush();
  }
  // The part is released only after its XML has been flushed into its stream.
  part_.reset();
  // Resetting the count drops any open or deferred tags of the finished part. The stored entries
  // stay for reuse.
  tagCount_ = 0;
}

void TOpenXmlWriter::CreatePart(std::u16string_view partName, std::u16string_view contentType) {
  TStream& stream = CreateBinPart(partName, contentType);
  // CreateBinPart has already finished the previous part. The new XML writer writes the preamble.
  xml_ = std::make_unique<TXmlWriter>(stream, true);
}

void TOpenXmlWriter::CreatePart(TStream& stream, bool writePreamble) {
  // Writes XML to any stream without registering a part name or changing currentUri_.
  FinishPart();
  xml_ = std::make_unique<TXmlWriter>(stream, writePreamble);
}

TStream& TOpenXmlWriter::CreateBinPart(std::u16string_view partName, std::u16string_view contentType) {
  // The previous part is finished and the queued parts are written before this one opens, so each
  // part is written whole.
  FinishPart();
  FlushPendingParts();
  TPackageWriter& package = Package();
  // A name used before raises internal error 0 before the package creates anything.
  CheckUri(partName);
  part_ = package.CreatePart(partName, contentType);
  // currentUri_ is the target of CreateRelationshipFromUri and the source of the short
  // CreateRelationshipToUri.
  currentUri_ = partName;
  return part_->GetStream();
}

void TOpenXmlWriter::CheckUri(std::u16string_view partName) {
  const std::u16string name(partName);
  if (usedUris_.Contains(name)) TVvMessages::ThrowException(0);
  usedUris_.Add(name);
}

bool TOpenXmlWriter::IsTaken(const std::u16string& partName) const {
  // Queued parts count as taken too, since they get their names only when they are written.
  return usedUris_.Contains(partName) || std::any_of(pendingParts_.begin(), pendingParts_.end(),
                                                     [&](const TPendingPart& p) { return p.Uri == partName; });
}

// When the name is taken, its trailing number is raised until the name is free.
// "/xl/media/image1.png" becomes "/xl/media/image2.png", and "/a/b.xml" becomes "/a/b1.xml".
std::u16string TOpenXmlWriter::CreateUniqueUri(std::u16string_view partName) const {
  if (!IsTaken(std::u16string(partName))) return std::u16string(partName);
  const std::size_t dot = partName.rfind(u'.');
  std::u16string extension(dot == std::u16string_view::npos ? std::u16string_view() : partName.substr(dot));
  std::u16string_view stem = partName.substr(0, dot == std::u16string_view::npos ? partName.size() : dot);
  std::size_t digits = 0;
  // At most five trailing digits are read, so the parsed number stays at 99999 or less.
  while (digits < 5 && digits < stem.size() && stem[stem.size() - 1 - digits] >= u'0' &&
         stem[stem.size() - 1 - digits] <= u'9')
    ++digits;
  std::int32_t number = 0;
  for (std::size_t i = stem.size() - digits; i < stem.size(); ++i) number = number * 10 + (stem[i] - u'0');
  stem.remove_suffix(digits);
  for (;;) {
    // Past the bound the counter restarts at 1 and "a" is put before the extension, so ".png"
    // becomes "a.png".
    if (number > MaxUniqueNumber) {
      number = 0;
      extension.insert(0, u"a");
    }
    ++number;
    std::u16string candidate = std::u16string(stem) + Convert::ToString(number) + extension;
    if (!IsTaken(candidate)) return candidate;
  }
}

void TOpenXmlWriter::PushWritePart(std::u16string_view partName, std::u16string_view contentType, TBytes data) {
  // A queued part is checked for a duplicate name only when FlushPendingParts writes it.
  pendingParts_.push_back(TPendingPart{std::u16string(partName), std::u16string(contentType), std::move(data)});
}

void TOpenXmlWriter::FlushPendingParts() {
  std::vector<TPendingPart> parts;
  // The queue is taken whole and left empty, then each part is written in the order it was queued.
  parts.swap(pendingParts_);
  for (const TPendingPart& p : parts) WritePart(p.Uri, p.ContentType, p.Data);
}

void TOpenXmlWriter::WritePart(std::u16string_view partName, std::u16string_view contentType, const TBytes& data,
                               std::size_t offset) {
  FinishPart();
  TPackageWriter& package = Package();
  CheckUri(partName);
  currentUri_ = partName;
  auto part = package.CreatePart(partName, contentType);
  // Only the bytes from offset on are written. An offset at or past the end gives an empty part.
  if (offset < data.size())
    part->GetStream().WriteBuffer(data.data() + offset, static_cast<std::int64_t>(data.size() - offset));
}

std::u16string TOpenXmlWriter::GetSheetFile(std::u16string_view prefix) {
  const std::u16string key(prefix);
  std::int32_t next = 0;
  // A prefix seen for the first time starts at 0, so "/xl/worksheets/sheet" gives "sheet1.xml" and
  // then "sheet2.xml". Each prefix counts on its own.
  partCounters_.TryGetValue(key, next);
  partCounters_.SetItem(key, ++next);
  return GetFileUri(prefix, next);
}

std::u16string TOpenXmlWriter::GetFileUri(std::u16string_view prefix, std::int32_t number) {
  return std::u16string(prefix) + Convert::ToString(number) + u".xml";
}

TSheetRelationship TOpenXmlWriter::GetSheetRelationship(std::int32_t sheetKind, bool internationalMacroSheet) {
  const TOpenXmlNamespaces& ns = Namespaces();
  // Kind 0 is a worksheet, 1 a chartsheet, 2 a dialogsheet and 3 a macrosheet, in its
  // international form when asked. Any other kind raises internal error 0.
  switch (sheetKind) {
    case 0:
      return {GetSheetFile(u"/xl/worksheets/sheet"),
              u"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml", ns.WorksheetRelType,
              u"worksheet"};
    case 1:
      return {GetSheetFile(u"/xl/chartsheets/sheet"),
              u"application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml", ns.ChartsheetRelType,
              u"chartsheet"};
    case 2:
      return {GetSheetFile(u"/xl/dialogsheets/sheet"),
              u"application/vnd.openxmlformats-officedocument.spreadsheetml.dialogsheet+xml", ns.DialogsheetRelType,
              u"dialogsheet"};
    case 3:
      if (internationalMacroSheet)
        return {GetSheetFile(u"/xl/macrosheets/intlsheet"), u"application/vnd.ms-excel.intlmacrosheet+xml",
                u"http://schemas.microsoft.com/office/2006/relationships/xlIntlMacrosheet", u"macrosheet"};
      return {GetSheetFile(u"/xl/macrosheets/sheet"), u"application/vnd.ms-excel.macrosheet+xml",
              u"http://schemas.microsoft.com/office/2006/relationships/xlMacrosheet", u"macrosheet"};
    default:
      TVvMessages::ThrowException(0);
  }
}

// ---- Relationships

std::u16string TOpenXmlWriter::GetRId(std::int32_t number) const { return idPrefix_ + Convert::ToString(number); }

std::u16string TOpenXmlWriter::MakeRelativeUri(std::u16string_view from, std::u16string_view to) {
  return TUri::MakeRelativeUri(from, to);
}

void TOpenXmlWriter::CreateRelationshipFromUri(std::u16string_view source, std::u16string_view relationshipType,
                                               std::int32_t number) {
  // The number becomes an id with this writer's prefix, such as "rId2".
  CreateRelationshipFromUri(source, relationshipType, GetRId(number));
}

void TOpenXmlWriter::CreateRelationshipFromUri(std::u16string_view source, std::u16string_view relationshipType,
                                               std::u16string_view id) {
  // Relates the source to the current part with the target made relative to the source, so this
  // must follow the creation of that part. Target mode 0 is used.
  Package().CreateRelationship(source, MakeRelativeUri(source, currentUri_), 0, relationshipType, id);
}

void TOpenXmlWriter::CreateRelationshipToUri(std::u16string_view target, std::int32_t targetMode,
                                             std::u16string_view relationshipType, std::u16string_view id) {
  // The current part is the source here, so this must be called while the referring part is open.
  CreateRelationshipToUri(currentUri_, target, targetMode, relationshipType, id);
}

void TOpenXmlWriter::CreateRelationshipToUri(std::u16string_view source, std::u16string_view target,
                                             std::int32_t targetMode, std::u16string_view relationshipType,
                                             std::u16string_view id) {
  Package().CreateRelationship(source, target, targetMode, relationshipType, id);
}

void TOpenXmlWriter::WriteAllParts(std::u16string_view id, std::u16string_view source,
                                   const TPartsAndRelationships& part) {
  // The target is resolved against the source part and made unique, so kept parts never collide
  // with names already written or queued.
  const std::u16string name = CreateUniqueUri(ResolvePartUri(source, part.Target));
  Package().CreateRelationship(source, name, part.TargetMode, part.RelationshipType, id);
  TStream& stream = CreateBinPart(name, part.ContentType);
  // Children are written depth-first after the parent's bytes. Each child's CreateBinPart finishes
  // the parent, and its relationship has the new name as its source.
  if (!part.Data.empty()) stream.WriteBuffer(part.Data.data(), static_cast<std::int64_t>(part.Data.size()));
  for (const TPartsAndRelationships& child : part.Children) WriteAllParts(child.Id, name, child);
}

void TOpenXmlWriter::WriteRelationship(std::u16string_view localName, std::int32_t number) {
  // The attribute goes straight to the XML writer, so deferred start tags must be written first or
  // it would land on an outer element.
  WritePendingTags();
  Xml().WriteAttributeString(u"r", localName, Namespaces().RelationshipsNamespace, GetRId(number));
}

// ---- Document and elements

void TOpenXmlWriter::WriteDeclaration(bool standalone) { Xml().WriteStartDocument(standalone, u"utf-8"); }

void TOpenXmlWriter::WriteStartDocument(std::u16string_view rootName, bool writeRelationshipsNamespace) {
  WriteDeclaration(true);
  // The root is placed in the SpreadsheetML namespace. The r prefix is declared only on request,
  // so it must be requested when r attributes follow.
  WriteStartElement(rootName, u"", false, Namespaces().SpreadsheetMLNamespace);
  if (writeRelationshipsNamespace) Xml().WriteAttributeString(u"xmlns", u"r", u"", Namespaces().RelationshipsNamespace);
}

void TOpenXmlWriter::WriteStartDocument(std::u16string_view rootName, std::u16string_view prefix,
                                        std::u16string_view ns) {
  WriteDeclaration(true);
  WriteStartElement(rootName, prefix, false, ns);
}

void TOpenXmlWriter::WriteEndDocument() {
  // Pops the root off the tag stack, then ends the XML document.
  WriteEndElement();
  Xml().WriteEndDocument();
}

void TOpenXmlWriter::WritePendingTags() {
  // Deferred tags always sit on top of the stack, because any non-deferred start writes them
  // first. Nothing is done unless the innermost tag is deferred.
  if (tagCount_ == 0 || !tags_[tagCount_ - 1].Pending) return;
  std::size_t first = tagCount_ - 1;
  while (first > 0 && tags_[first - 1].Pending) --first;
  for (std::size_t i = first; i < tagCount_; ++i) {
    TTagDef& tag = tags_[i];
    Xml().WriteStartElement(tag.Prefix, tag.LocalName, tag.Namespace);
    tag.Pending = false;
  }
}

void TOpenXmlWriter::WriteStartElement(std::u16string_view localName, std::u16string_view prefix, bool defer,
                                       std::u16string_view ns) {
  if (!defer) WritePendingTags();
  // Entries are reused, and the stack grows only when nesting is deeper than ever before, so the
  // stored strings keep their capacity.
  if (tagCount_ == tags_.size()) tags_.emplace_back();
  TTagDef& tag = tags_[tagCount_++];
  tag.Pending = defer;
  if (!defer) {
    // A written tag's names are not stored. Only its Pending flag matters when it is closed.
    Xml().WriteStartElement(prefix, localName, ns);
    return;
  }
  // The names are kept until content or a child forces the tag out.
  tag.Prefix.assign(prefix);
  tag.LocalName.assign(localName);
  tag.Namespace.assign(ns);
}

void TOpenXmlWriter::WriteEndElement() {
  // More ends than starts is an internal error.
  if (tagCount_ == 0) throw Exception(u"Internal error in xml writer.");
  // A tag still deferred is popped without output, so a deferred element that got no content
  // disappears.
  const bool written = !tags_[--tagCount_].Pending;
  if (written) Xml().WriteEndElement();
}

void TOpenXmlWriter::WriteString(std::u16string_view text, bool preserveWhitespace) {
  WritePendingTags();
  Xml().WriteString(text, preserveWhitespace);
}

void TOpenXmlWriter::WriteRaw(std::u16string_view text) {
  WritePendingTags();
  Xml().WriteRaw(text);
}

void TOpenXmlWriter::WriteTextElement(std::u16string_view name, std::u16string_view text, bool preserve,
                                      std::u16string_view prefix, std::u16string_view ns) {
  WritePendingTags();
  TXmlWriter& xml = Xml();
  xml.WriteStartElement(prefix, name, ns);
  xml.WriteString(text, preserve);
  xml.WriteEndElement();
}

void TOpenXmlWriter::WriteElement(std::u16string_view name, std::int32_t value) {
  WriteTextElement(name, TDecimalText(value).View(), false, u"", u"");
}

void TOpenXmlWriter::WriteElement(std::u16string_view name, std::uint32_t value) {
  WriteTextElement(name, TDecimalText(value).View(), false, u"", u"");
}

void TOpenXmlWriter::WriteElement(std::u16string_view name, double value) {
  char16_t text[48];
  std::size_t length = 0;
  // Whole values in int32 range are written as integers, so 3.0 gives "3". The short plain form
  // follows, so 0.25 gives "0.25". Anything else, such as 1e20, takes Convert's round-trip text.
  if (IsInt32(value))
    WriteTextElement(name, TDecimalText(static_cast<std::int32_t>(value)).View(), false, u"", u"");
  else if (ShortPlainText(value, text, length))
    WriteTextElement(name, std::u16string_view(text, length), false, u"", u"");
  else
    WriteTextElement(name, ElementNumberText(value), false, u"", u"");
}

std::u16string TOpenXmlWriter::ElementNumberText(double value) {
  char16_t text[48];
  std::size_t length = 0;
  // The same three-step choice as WriteElement(double), returned as text for other uses.
  if (IsInt32(value)) return std::u16string(TDecimalText(static_cast<std::int32_t>(value)).View());
  if (ShortPlainText(value, text, length)) return std::u16string(text, length);
  return Convert::ToStringRoundtrip(Convert::InvariantCulture, value);
}

void TOpenXmlWriter::WriteOptionalElement(std::u16string_view name, bool force, bool value) {
  // False writes nothing unless forced. True writes an empty element, and a forced false adds
  // val="0".
  if (!force && !value) return;
  WriteStartElement(name, false);
  if (!value) WriteAttValue(u"val", u"0");
  WriteEndElement();
}

void TOpenXmlWriter::WriteVal(std::u16string_view name, bool value, bool omitTrue) {
  WriteStartElement(name);
  // With omitTrue a true value writes the element without val. A false value always gets val.
  if (!omitTrue || !value) WriteBoolAtt(u"val", value);
  WriteEndElement();
}

// ---- Attributes

void TOpenXmlWriter::WriteAttValue(std::u16string_view name, std::u16string_view text) {
  WritePendingTags();
  Xml().WriteAttributeString(name, text);
}

void TOpenXmlWriter::WriteTextAtt(std::u16string_view name, std::u16string_view text, bool omitEmpty) {
  // With omitEmpty an empty text writes no attribute. Without it the empty attribute is written.
  if (omitEmpty && text.empty()) return;
  WriteAttValue(name, text);
}

void TOpenXmlWriter::WriteAtt(std::u16string_view name, std::int32_t value) {
  WriteAttValue(name, TDecimalText(value).View());
}

void TOpenXmlWriter::WriteAtt(std::u16string_view name, std::int32_t value, std::int32_t defaultValue) {
  if (value != defaultValue) WriteAtt(name, value);
}

void TOpenXmlWriter::WriteAtt(std::u16string_view name, std::uint32_t value) {
  WriteAttValue(name, TDecimalText(value).View());
}

void TOpenXmlWriter::WriteAtt(std::u16string_view name, std::int64_t value) {
  WriteAttValue(name, TDecimalText(value).View());
}

void TOpenXmlWriter::WriteAtt(std::u16string_view name, std::int64_t value, std::int64_t defaultValue) {
  if (value != defaultValue) WriteAtt(name, value);
}

void TOpenXmlWriter::WriteAtt(std::u16string_view name, double value) {
  // Doubles use Convert with the invariant culture, not the shorter path used for element text.
  WriteAttValue(name, Convert::ToString(Convert::InvariantCulture, value));
}

void TOpenXmlWriter::WriteAtt(std::u16string_view name, std::u16string_view ns, std::u16string_view text) {
  // Empty text writes nothing.
  if (text.empty()) return;
  WritePendingTags();
  Xml().WriteAttributeString(name, ns, text);
}

void TOpenXmlWriter::WriteAtt(std::u16string_view prefix, std::u16string_view name, std::u16string_view ns,
                              std::u16string_view text) {
  if (text.empty()) return;
  // WriteAttRaw takes the namespace before the name, unlike this method.
  WriteAttRaw(prefix, ns, name, text);
}

void TOpenXmlWriter::WriteAttRaw(std::u16string_view prefix, std::u16string_view ns, std::u16string_view name,
                                 std::u16string_view text) {
  WritePendingTags();
  // Writes even an empty text, unlike the two overloads above.
  Xml().WriteAttributeString(prefix, name, ns, text);
}

void TOpenXmlWriter::WriteAttHex(std::u16string_view name, std::int64_t value, std::int32_t digits) {
  // The value is padded with leading zeros, so 255 with four digits gives "00FF".
  WriteAttValue(name, PadLeft(HexText(static_cast<std::uint64_t>(value)), digits, u'0'));
}

void TOpenXmlWriter::WriteAttHexColor(std::u16string_view name, bool withAlpha, std::int64_t value) {
  std::u16string text = PadLeft(HexText(static_cast<std::uint64_t>(value)), 6, u'0');
  // A six-digit colour gets the opaque alpha "FF" in front, so 0xFF0000 gives "FFFF0000". Longer
  // text already carries its alpha and is padded to eight digits, so 0x80FF0000 gives "80FF0000".
  if (withAlpha) text = text.size() == 6 ? u"FF" + text : PadLeft(text, 8, u'0');
  WriteAttValue(name, text);
}

void TOpenXmlWriter::WriteAttPercent(std::u16string_view name, double value) {
  // Fractions are stored in thousandths of a percent, so 0.5 gives "50000".
  WriteAttValue(name, RoundedText(value * 100000));
}

void TOpenXmlWriter::WriteAttAsAngle(std::u16string_view name, double value) {
  // Degrees are stored in sixtieths of a thousandth, so 90 gives "5400000".
  WriteAttValue(name, RoundedText(value * 60000));
}

void TOpenXmlWriter::WriteAttAsAngle(std::u16string_view name, double value, double defaultValue) {
  if (value != defaultValue) WriteAttAsAngle(name, value);
}

void TOpenXmlWriter::WriteAttAsAddress(std::u16string_view name, const TCellAddress& address) {
  // A null address writes no attribute.
  if (address.IsNull()) return;
  WriteAttValue(name, address.CellRef());
}

void TOpenXmlWriter::WriteAttAsCell(std::u16string_view name, std::int32_t row, std::int32_t col) {
  char16_t text[32];
  std::size_t n = 0;
  char16_t letters[8];  // an int32 column needs at most 7
  std::size_t count = 0;
  // Column letters are bijective base 26: 1 is A, 26 is Z and 27 is AA. Row 3, column 28 gives
  // "AB3", and a column of 0 or less gives no letters.
  for (std::int64_t c = col; c > 0; c = (c - 1) / 26) letters[count++] = static_cast<char16_t>(u'A' + (c - 1) % 26);
  while (count > 0) text[n++] = letters[--count];
  const TDecimalText digits(row);
  for (char16_t digit : digits.View()) text[n++] = digit;
  WriteAttValue(name, std::u16string_view(text, n));
}

std::u16string TOpenXmlWriter::RangeText(const TXlsCellRange& range, bool oneBased) {
  // Zero-based ranges are raised by one first, so (0, 0)-(1, 2) gives "A1:C2".
  const TXlsCellRange r = oneBased ? range : range.Inc();
  std::u16string text = TCellAddress(r.Top, r.Left).CellRef();
  // A one-cell range is written as a single reference with no colon.
  if (r.Bottom != r.Top || r.Right != r.Left) text += u":" + TCellAddress(r.Bottom, r.Right).CellRef();
  return text;
}

void TOpenXmlWriter::WriteAttAsRange(std::u16string_view name, const TXlsCellRange& range, bool oneBased) {
  if (range.IsNull()) return;
  WriteAttValue(name, RangeText(range, oneBased));
}

void TOpenXmlWriter::WriteAttAsSeriesOfRanges(std::u16string_view name,
                                              const std::optional<std::vector<TXlsCellRange>>& ranges, bool oneBased) {
  // A missing list writes nothing. Null ranges are skipped, and a text that stays empty is dropped
  // by omitEmpty.
  if (!ranges) return;
  std::u16string text;
  for (const TXlsCellRange& r : *ranges) {
    if (r.IsNull()) continue;
    if (!text.empty()) text += u' ';
    text += RangeText(r, oneBased);
  }
  WriteTextAtt(name, text, true);
}

// ---- Kept XML

void TOpenXmlWriter::WriteFutureStorage(const TFutureStorage* storage, std::u16string_view onlyNamespace,
                                        const std::vector<std::u16string>& excludedNamespaces) {
  if (!storage) return;
  WritePendingTags();
  const auto same = [](std::u16string_view a, std::u16string_view b) {
    // Namespaces are compared ordinally, ignoring case.
    return String_Equals(a, b, StringComparison::OrdinalIgnoreCase);
  };
  for (const TFutureStorageRecord& item : storage->Items) {
    // With onlyNamespace set, only the first record in that namespace is written, because of the
    // break below.
    if (!onlyNamespace.empty() && !same(item.Namespace, onlyNamespace)) continue;
    if (std::any_of(excludedNamespaces.begin(), excludedNamespaces.end(),
                    [&](const std::u16string& ns) { return same(item.Namespace, ns); }))
      continue;
    // Records without a header write only their inner XML as raw text into the current element.
    if (item.HasElementHeader) {
      WriteStartElement(item.LocalName, item.Prefix, false, item.Namespace);
      for (const TFutureStorageAttribute& a : item.Attributes) WriteAttRaw(a.Prefix, a.Namespace, a.LocalName, a.Value);
    }
    WriteRaw(item.InnerXml);
    if (item.HasElementHeader) WriteEndElement();
    if (!onlyNamespace.empty()) break;
  }
}

// ---- Markup compatibility

void TOpenXmlWriter::WriteStartAlternateContent() {
  // Opens mc:AlternateContent. The Choice or Fallback inside it is opened by WriteChoice.
  WriteStartElement(u"AlternateContent", u"mc", false, MarkupCompatibilityNamespace);
}

void TOpenXmlWriter::WriteChoice(std::int32_t kind, bool drawing) {
  // Kinds outside 0-2 raise internal error 0.
  if (kind < 0 || kind > 2) XlsMessages::ThrowException(0);
  // Kinds 0 and 1 open a Fallback. Kind 2 opens a Choice that requires a14 for drawings and x14
  // otherwise.
  if (kind < 2) {
    WriteStartElement(u"Fallback", u"mc", false, MarkupCompatibilityNamespace);
    return;
  }
  if (drawing)
    WriteChoice(u"a14", u"http://schemas.microsoft.com/office/drawing/2010/main");
  else
    WriteChoice(u"x14", u"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main");
}

void TOpenXmlWriter::WriteChoice(std::u16string_view prefix, std::u16string_view ns) {
  WriteStartElement(u"Choice", u"mc", false, MarkupCompatibilityNamespace);
  // The prefix is declared on the Choice itself, so the Requires attribute names a prefix that is
  // in scope.
  Xml().WriteAttributeString(u"xmlns", prefix, u"", ns);
  WriteAttValue(u"Requires", prefix);
}

// Drawing coordinates are written as plain integer text, unscaled.
std::u16string TOpenXmlWriter::ConvertFromDrawingCoord(std::int64_t value) { return Convert::ToString(value); }

}  // namespace vv
