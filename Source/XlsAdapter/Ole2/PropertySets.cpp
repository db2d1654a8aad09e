/*
 * Parses an OLE property-set stream and can write it back in a simpler form. Load checks the
 * stream header and keeps its section list, then reads the first section's identifier/offset
 * pairs. It decodes each typed value into a list of TOleProperty stored by identifier, and it
 * turns 8-bit strings into text only after the section's code page is known. SetFileTimes patches
 * the two FILETIME timestamps in place, and Save needs the header_ and sections_ that Load kept to
 * build a one-section stream from the current properties.
 */
#include "Source/XlsAdapter/Ole2/PropertySets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

#include "Source/Core/Convert.h"
#include "Source/Core/Encoding.h"
#include "Source/Core/LazyEncoding.h"
#include "Source/Core/StringFormat.h"
#include "Source/Core/VvDateTime.h"
#include "Source/Core/VvStrings.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

namespace {

// Variant type tags; GetOneProperty switches on the low byte, and VT_VECTOR is a flag bit above
// it.
constexpr std::uint32_t VT_EMPTY = 0x00, VT_I2 = 0x02, VT_I4 = 0x03, VT_R4 = 0x04, VT_R8 = 0x05, VT_CY = 0x06,
                        VT_DATE = 0x07, VT_BSTR = 0x08, VT_BOOL = 0x0B, VT_VARIANT = 0x0C, VT_UI2 = 0x12,
                        VT_I8 = 0x14, VT_LPSTR = 0x1E, VT_LPWSTR = 0x1F, VT_FILETIME = 0x40, VT_BLOB = 0x41,
                        VT_VECTOR = 0x1000;
// Identifier 1 holds the section's code page; 12 and 13 are the timestamps that SetFileTimes
// patches and that document summary loads skip.
constexpr std::uint32_t CodePageId = 1, CreatedId = 12, LastSavedId = 13;
constexpr std::int32_t UnicodeCodePage = 1200;
// A variant may hold a variant; deeper nesting than this is damage and reads no value.
constexpr int MaxVariantDepth = 4;

std::int64_t Remaining(const TOle2File& file) { return file.Length() - file.Position(); }

// Refuses, before anything is allocated, a count of bytes the stream does not hold.
void CheckAvailable(const TOle2File& file, std::int64_t count) {
  // The shortfall is reported: asking for 100 bytes with 40 left passes 60 with message 13.
  if (count > Remaining(file)) XlsMessages::ThrowException(13, count - Remaining(file));
}

TBytes ReadBytes(TOle2File& file, std::int64_t count) {
  CheckAvailable(file, count);
  TBytes bytes(static_cast<std::size_t>(count));
  for (std::int64_t done = 0; done < count;) {
    // Reads in chunks of at most 2^30 bytes so each count fits the 32-bit length given to Read.
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(count - done, 1 << 30));
    file.Read(bytes.data() + done, n);
    done += n;
  }
  return bytes;
}

template <class T>
T ReadValue(TOle2File& file) {
  std::uint8_t bytes[sizeof(T)];
  file.Read(bytes, sizeof(T));
  std::uint64_t raw = 0;
  // Assembles the value little-endian into 64 bits and then narrows it: an int16_t read from 0xFF,
  // 0xFF becomes 0xFFFF and casts to -1.
  for (std::size_t i = 0; i < sizeof(T); ++i) raw |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  if constexpr (std::is_same_v<T, double>) {
    double d;
    // Floating values copy their bit pattern rather than converting the integer.
    std::memcpy(&d, &raw, sizeof d);
    return d;
  } else if constexpr (std::is_same_v<T, float>) {
    const auto narrow = static_cast<std::uint32_t>(raw);
    float f;
    std::memcpy(&f, &narrow, sizeof f);
    return f;
  } else {
    return static_cast<T>(raw);
  }
}

// The bytes one element of a vector takes at least.
std::int64_t MinimumSize(std::uint32_t type) {
  switch (type & 0xFF) {
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I8: case VT_R8: case VT_CY: case VT_DATE: case VT_FILETIME: return 8;
    case VT_EMPTY: return 1;
    // Tags up to VT_BLOB take at least a 4-byte value, length or type word; this lets GetVector
    // refuse an impossible count before reserving space.
    default: return (type & 0xFF) <= VT_FILETIME + 1 ? 4 : 1;
  }
}

// A counted string: count units of 1 or 2 bytes, the last of which is the terminator.
TOleProperty ReadString(TOle2File& file, bool wide) {
  const std::int64_t count = ReadValue<std::uint32_t>(file);
  const std::int64_t unit = wide ? 2 : 1;
  TUnconvertedString s;
  s.IsWide = wide;
  // A count of 0 reads nothing and yields empty bytes.
  if (count > 0) {
    s.Bytes = ReadBytes(file, count * unit);
    // Drops the terminator: a narrow count of 6 reads 6 bytes and keeps 5, and a wide count of 3
    // reads 6 bytes and keeps 4.
    s.Bytes.resize(static_cast<std::size_t>((count - 1) * unit));
  }
  return TOleProperty::FromUnconverted(std::move(s));
}

// Declared ahead because GetVector and GetOneProperty call each other.
std::vector<TOleProperty> GetOneProperty(TOle2File& file, std::uint32_t type, int depth);

std::vector<TOleProperty> GetVector(TOle2File& file, std::uint32_t type, int depth) {
  const std::int64_t count = ReadValue<std::uint32_t>(file);
  // Checked before reserve so a damaged count cannot force a huge allocation.
  CheckAvailable(file, count * MinimumSize(type));
  std::vector<TOleProperty> values;
  values.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    std::vector<TOleProperty> one = GetOneProperty(file, type, depth);
    // An element that reads no value or several values is stored as Empty, so the result always
    // has count entries.
    values.push_back(one.size() == 1 ? std::move(one[0]) : TOleProperty::Empty());
  }
  return values;
}

// Returns one value for a scalar, count values for a vector, and none for an unsupported tag,
// which leaves the position just after the type word.
std::vector<TOleProperty> GetOneProperty(TOle2File& file, std::uint32_t type, int depth) {
  // The vector flag is tested first, so 0x101E reads a vector of VT_LPSTR.
  if (type & VT_VECTOR) return GetVector(file, type & ~VT_VECTOR, depth);
  switch (type & 0xFF) {
    case VT_I2: return {TOleProperty::FromInteger(ReadValue<std::int16_t>(file))};
    case VT_UI2: return {TOleProperty::FromInteger(ReadValue<std::uint16_t>(file))};
    case VT_I4: return {TOleProperty::FromInteger(ReadValue<std::int32_t>(file))};
    case VT_I8: return {TOleProperty::FromInteger(ReadValue<std::int64_t>(file))};
    case VT_R4: return {TOleProperty::FromDouble(ReadValue<float>(file))};
    case VT_R8: return {TOleProperty::FromDouble(ReadValue<double>(file))};
    case VT_CY: return {TOleProperty::FromDouble(VvMisc::DecimalFromOACurrency(ReadValue<std::int64_t>(file)))};
    case VT_DATE: {
      double dateTime = 0;
      // A date that does not convert becomes the integer 0; one that does keeps only the integral
      // part of the converted value.
      if (!TVvDateTime::TryFromOADate(false, ReadValue<double>(file), dateTime)) return {TOleProperty::FromInteger(0)};
      return {TOleProperty::FromDateTime(std::trunc(dateTime))};
    }
    case VT_BOOL: return {TOleProperty::FromBoolean(ReadValue<std::uint16_t>(file) != 0)};
    case VT_BSTR:
    // A BSTR is read as a narrow counted string.
    case VT_LPSTR: return {ReadString(file, false)};
    case VT_LPWSTR: return {ReadString(file, true)};
    case VT_FILETIME: return {TOleProperty::FromDateTime(TVvDateTime::FromFileTimeUtc(ReadValue<std::int64_t>(file)))};
    case VT_BLOB: {
      const std::int64_t size = ReadValue<std::uint32_t>(file);
      return {TOleProperty::FromBlob(ReadBytes(file, size))};
    }
    case VT_VARIANT: {
      // The inner type word is read even at the depth limit, so the position still moves past it.
      const auto inner = ReadValue<std::uint32_t>(file);
      // Depths 0 to 3 recurse, so a fifth nested VT_VARIANT tag yields no value.
      if (depth >= MaxVariantDepth) return {};
      return GetOneProperty(file, inner, depth + 1);
    }
    default: return {};
  }
}

// Identifier 0: the names of the section's properties.
std::vector<TOleProperty> GetNameDictionary(TOle2File& file) {
  const auto count = ReadValue<std::int32_t>(file);
  std::vector<TOleProperty> names;
  if (count <= 0) return names;
  // Each entry takes at least 8 bytes: an identifier and a length.
  CheckAvailable(file, static_cast<std::int64_t>(count) * 8);
  for (std::int32_t i = 0; i < count; ++i) {
    TUnconvertedOlePropertyName name;
    name.NameId = ReadValue<std::int32_t>(file);
    const auto length = ReadValue<std::int32_t>(file);
    // The length counts bytes including the terminator, so a length of 0 or below reads no name
    // bytes.
    if (length >= 1) {
      name.Name.Bytes = ReadBytes(file, length);
      name.Name.Bytes.resize(static_cast<std::size_t>(length - 1));
    }
    names.push_back(TOleProperty::FromName(std::move(name)));
  }
  return names;
}

std::vector<TOleProperty> ReadProperty(TOle2File& file, std::uint32_t id) {
  // The dictionary has no type word of its own.
  if (id == 0) return GetNameDictionary(file);
  std::uint32_t type = ReadValue<std::uint32_t>(file);
  // A code page above 32767 is stored as a negative VT_I2.
  if (id == CodePageId && type == VT_I2) type = VT_UI2;
  return GetOneProperty(file, type, 0);
}

// Offset is measured from the section start that ReadPairs records.
struct TPropPair {
  std::uint32_t Id;
  std::uint32_t Offset;
};

std::vector<TPropPair> ReadPairs(TOle2File& file, std::int64_t& sectionStart) {
  sectionStart = file.Position();
  TBytes head(8);
  file.Read(head, 8);
  // The section head's first four bytes are not used here; only the low 16 bits of the pair count
  // at byte 4 are read.
  const std::int32_t count = BitConverter::ToUInt16(head, 4);
  std::vector<TPropPair> pairs(static_cast<std::size_t>(count));
  for (TPropPair& p : pairs) {
    p.Id = ReadValue<std::uint32_t>(file);
    p.Offset = ReadValue<std::uint32_t>(file);
  }
  return pairs;
}

void ModifyFileDate(TOle2File& file, bool modify, std::uint32_t offset, std::int64_t sectionStart, double time) {
  if (!modify) return;
  file.SeekForward(sectionStart + offset);
  // A value whose type is not FILETIME is left unchanged.
  if (ReadValue<std::uint32_t>(file) != VT_FILETIME) return;
  // Overwrites the 8 bytes that follow the type word.
  file.OverWrite(BitConverter::GetBytes(TVvDateTime::ToFileTimeUtc(time)));
}

}  // namespace

std::u16string TUnconvertedString::ConvertToString(LazyEncoding& encoding) const {
  std::size_t n = Bytes.size();
  // In a set of code page 1200 the 8-bit strings hold UTF-16LE text too, ended by two zero bytes.
  if (IsWide || encoding.CodePage() == UnicodeCodePage) {
    // Trims to an even length, then strips trailing zero pairs: 41 00 42 00 00 00 becomes 41 00 42
    // 00, which is "AB".
    n &= ~std::size_t{1};
    while (n > 1 && Bytes[n - 1] == 0 && Bytes[n - 2] == 0) n -= 2;
    std::u16string text(n / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(Bytes[2 * i] | (Bytes[2 * i + 1] << 8));
    return text;
  }
  while (n > 0 && Bytes[n - 1] == 0) --n;
  if (n == 0) return {};
  return encoding.GetString(Bytes.data(), static_cast<std::int64_t>(n));
}

namespace {

TOleProperty OfKind(TOlePropertyKind kind) {
  TOleProperty p;
  p.Kind = kind;
  return p;
}

}  // namespace

TOleProperty TOleProperty::FromText(std::u16string text) {
  TOleProperty p = OfKind(TOlePropertyKind::String);
  p.Text = std::move(text);
  p.IsWide = true;
  return p;
}

// The bytes stay raw until ReadPropSectionHeader converts them; until then ToString returns empty
// text.
TOleProperty TOleProperty::FromUnconverted(TUnconvertedString value) {
  TOleProperty p = OfKind(TOlePropertyKind::String);
  p.Bytes = std::move(value.Bytes);
  p.IsWide = value.IsWide;
  p.Unconverted = true;
  return p;
}

TOleProperty TOleProperty::FromName(TUnconvertedOlePropertyName name) {
  TOleProperty p = FromUnconverted(std::move(name.Name));
  // Marks dictionary entries, which PutValue refuses to write.
  p.IsPropertyName = true;
  p.NameId = name.NameId;
  return p;
}

TOleProperty TOleProperty::FromInteger(std::int64_t value) {
  TOleProperty p = OfKind(TOlePropertyKind::Integer);
  p.IntValue = value;
  return p;
}

TOleProperty TOleProperty::FromDouble(double value) {
  TOleProperty p = OfKind(TOlePropertyKind::Double);
  p.DoubleValue = value;
  return p;
}

TOleProperty TOleProperty::FromDateTime(double value) {
  TOleProperty p = FromDouble(value);
  // A date shares DoubleValue with doubles and differs only in Kind.
  p.Kind = TOlePropertyKind::DateTime;
  return p;
}

TOleProperty TOleProperty::FromBoolean(bool value) {
  TOleProperty p = OfKind(TOlePropertyKind::Boolean);
  p.BoolValue = value;
  return p;
}

TOleProperty TOleProperty::FromBlob(TBytes value) {
  TOleProperty p = OfKind(TOlePropertyKind::Blob);
  p.Bytes = std::move(value);
  return p;
}

std::u16string TOleProperty::ToString() const {
  switch (Kind) {
    case TOlePropertyKind::String: return Unconverted ? std::u16string() : Text;
    case TOlePropertyKind::Integer: return IntToString(IntValue);
    case TOlePropertyKind::Double: return Convert::ToString(Convert::InvariantCulture, DoubleValue);
    case TOlePropertyKind::DateTime: return TVvDateTime::ToISO8601(DoubleValue);
    case TOlePropertyKind::Boolean: return VvboolToStr(BoolValue);
    // Blob and Empty values have no text.
    default: return {};
  }
}

void TOle2Properties::CheckHeader(TOle2File& file, TBytes& header) {
  // ReadBytes checks that the bytes exist, so a short stream fails with message 13 before this
  // test.
  header = ReadBytes(file, HeaderSize);
  // Needs FE FF, two zero bytes and a nonzero section count at byte 24; anything else raises
  // message 65.
  if (header[0] != 0xFE || header[1] != 0xFF || header[2] != 0 || header[3] != 0 ||
      BitConverter::ToUInt32(header, 24) == 0)
    XlsMessages::ThrowException(65);
}

std::uint32_t TOle2Properties::ReadPropHeader(TOle2File& file, std::uint32_t sectionCount,
                                              std::vector<TBytes>* sections) {
  // The product cannot overflow, since a 32-bit count times the entry size fits in 64 bits.
  CheckAvailable(file, static_cast<std::int64_t>(sectionCount) * SectionEntrySize);
  std::uint32_t firstOffset = 0;
  for (std::uint32_t i = 0; i < sectionCount; ++i) {
    TBytes entry = ReadBytes(file, SectionEntrySize);
    // Only the first section's offset, at bytes 16 to 19 of its entry, is used; the stream then
    // moves there and later sections are never read.
    if (i == 0) firstOffset = BitConverter::ToUInt32(entry, 16);
    if (sections) sections->push_back(std::move(entry));
  }
  file.SeekForward(firstOffset);
  return firstOffset;
}

void TOle2Properties::ReadPropSectionHeader(TOle2File& file, bool isDocumentSummary) {
  std::int64_t sectionStart = 0;
  std::vector<TPropPair> pairs = ReadPairs(file, sectionStart);
  // Visiting pairs in ascending offset makes each SeekForward target lie at or beyond the previous
  // one; stable_sort keeps equal offsets in stored order.
  std::stable_sort(pairs.begin(), pairs.end(), [](const TPropPair& a, const TPropPair& b) { return a.Offset < b.Offset; });
  for (const TPropPair& p : pairs) {
    file.SeekForward(sectionStart + p.Offset);
    if (isDocumentSummary && (p.Id == CreatedId || p.Id == LastSavedId)) continue;
    // A repeated identifier within the section raises rather than replacing the earlier value.
    if (properties_.ContainsKey(p.Id)) TuBaseDictionary::ThrowRepeatedKey();
    properties_.Add(p.Id, ReadProperty(file, p.Id));
  }
  // Strings are converted in a second pass because the code page may come after them; without a
  // single integer code page, 1252 is used.
  std::int32_t codePage = 1252;
  std::vector<TOleProperty> cp;
  if (properties_.TryGetValue(CodePageId, cp) && cp.size() == 1 && cp[0].Kind == TOlePropertyKind::Integer)
    codePage = static_cast<std::int32_t>(cp[0].IntValue);
  LazyEncoding encoding(codePage);
  std::vector<std::uint32_t> ids;
  // Keys are copied first so that SetItem does not run during iteration over the dictionary.
  for (const auto& id : properties_.Keys()) ids.push_back(id);
  for (const std::uint32_t id : ids) {
    std::vector<TOleProperty> values = properties_.GetItem(id);
    bool changed = false;
    for (TOleProperty& v : values) {
      if (v.Kind != TOlePropertyKind::String || !v.Unconverted) continue;
      v.Text = TUnconvertedString{std::move(v.Bytes), v.IsWide}.ConvertToString(encoding);
      v.Bytes.clear();
      v.Unconverted = false;
      changed = true;
    }
    // Only lists that held raw strings are written back.
    if (changed) properties_.SetItem(id, values);
  }
}

void TOle2Properties::Load(TOle2File& file, bool isDocumentSummary) {
  // Clearing first lets Load run again on the same object without keeping old identifiers.
  properties_.Clear();
  sections_.clear();
  CheckHeader(file, header_);
  ReadPropHeader(file, BitConverter::ToUInt32(header_, 24), &sections_);
  ReadPropSectionHeader(file, isDocumentSummary);
}

// An absent identifier gives an empty list.
std::vector<TOleProperty> TOle2Properties::GetValue(std::uint32_t id) const {
  std::vector<TOleProperty> values;
  properties_.TryGetValue(id, values);
  return values;
}

std::u16string TOle2Properties::GetValueAsString(std::uint32_t id) const {
  std::u16string text;
  const std::vector<TOleProperty> values = GetValue(id);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += u';';
    // Several values are joined with ';': the integers 1 and 2 give "1;2".
    text += values[i].ToString();
  }
  return text;
}

void TOle2Properties::SetFileTimes(TOle2File& file, bool modifyCreated, double created, double lastSaved,
                                   bool modifyLastSaved) {
  TBytes header;
  // Reads the header from the file afresh and does not touch the state kept by Load.
  CheckHeader(file, header);
  ReadPropHeader(file, BitConverter::ToUInt32(header, 24), nullptr);
  std::int64_t sectionStart = 0;
  std::uint32_t createdOffset = 0, lastSavedOffset = 0;
  bool hasCreated = false, hasLastSaved = false;
  for (const TPropPair& p : ReadPairs(file, sectionStart)) {
    // If an identifier repeats, its last pair's offset is used.
    if (p.Id == CreatedId) createdOffset = p.Offset, hasCreated = true;
    if (p.Id == LastSavedId) lastSavedOffset = p.Offset, hasLastSaved = true;
  }
  // Only timestamps present in the section are patched.
  modifyCreated = modifyCreated && hasCreated;
  modifyLastSaved = modifyLastSaved && hasLastSaved;
  // The higher offset is written second, so the position only ever moves forward.
  if (hasLastSaved && hasCreated && lastSavedOffset < createdOffset) {
    ModifyFileDate(file, modifyLastSaved, lastSavedOffset, sectionStart, lastSaved);
    ModifyFileDate(file, modifyCreated, createdOffset, sectionStart, created);
  } else {
    ModifyFileDate(file, modifyCreated, createdOffset, sectionStart, created);
    ModifyFileDate(file, modifyLastSaved, lastSavedOffset, sectionStart, lastSaved);
  }
}

void TOle2Properties::SetText(std::uint32_t id, std::u16string text) {
  // Replaces any earlier list with one converted string.
  properties_.AddOrSetValue(id, {TOleProperty::FromText(std::move(text))});
}

namespace {

void Put(TBytes& out, std::uint64_t value, int size) {
  // Writes the low size bytes little-endian: Put(out, 0x0102, 2) appends 02 01.
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Each value starts 4-aligned, since pairsEnd is a multiple of 8.
void Pad4(TBytes& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

// The text in an 8-bit code page, when it holds every character of it. A UTF-16 set has no
// 8-bit strings: readers take their bytes as UTF-16, ASCII included.
bool Encode8Bit(std::u16string_view text, std::int32_t codePage, TBytes& bytes) {
  // Both UTF-16 code pages return false, so strings there are always written wide.
  if (codePage == UnicodeCodePage || codePage == 1201) return false;
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
    // Pure ASCII is copied byte for byte in every other code page.
    bytes.assign(text.begin(), text.end());
    return true;
  }
  // Non-ASCII text in 65001 is written as UTF-16 instead.
  if (codePage == 65001) return false;
  try {
    const std::unique_ptr<TEncoding> encoding = TEncoding::GetEncoding(codePage);
    bytes = encoding->GetBytes(text);
    // Succeeds only if the bytes decode back to the same text; a code page that cannot be loaded
    // throws and counts as failure.
    return encoding->GetString(bytes.data(), bytes.size()) == text;
  } catch (const std::exception&) {
    return false;
  }
}

// One typed value; false for a kind this writer does not keep.
bool PutValue(TBytes& out, std::uint32_t id, const TOleProperty& p, std::int32_t codePage) {
  switch (p.Kind) {
    case TOlePropertyKind::Empty: Put(out, VT_EMPTY, 4); return true;
    case TOlePropertyKind::Integer:
      if (id == CodePageId) {
        Put(out, VT_I2, 4);
        // The code page is written in 2 bytes, matching the VT_UI2 reading on load: 65001 is
        // stored as 0xFDE9.
        Put(out, static_cast<std::uint64_t>(p.IntValue), 2);
      } else if (p.IntValue >= std::numeric_limits<std::int32_t>::min() && p.IntValue <= std::numeric_limits<std::int32_t>::max()) {
        // Integers that fit in 32 bits are written as VT_I4, and others as VT_I8.
        Put(out, VT_I4, 4);
        Put(out, static_cast<std::uint64_t>(p.IntValue), 4);
      } else {
        Put(out, VT_I8, 4);
        Put(out, static_cast<std::uint64_t>(p.IntValue), 8);
      }
      return true;
    case TOlePropertyKind::Double: {
      std::uint64_t raw;
      std::memcpy(&raw, &p.DoubleValue, sizeof raw);
      Put(out, VT_R8, 4);
      Put(out, raw, 8);
      return true;
    }
    case TOlePropertyKind::DateTime:
      // Dates are always written as FILETIME, including values that were read as VT_DATE.
      Put(out, VT_FILETIME, 4);
      Put(out, static_cast<std::uint64_t>(TVvDateTime::ToFileTimeUtc(p.DoubleValue)), 8);
      return true;
    case TOlePropertyKind::Boolean:
      Put(out, VT_BOOL, 4);
      Put(out, p.BoolValue ? 0xFFFF : 0, 2);
      return true;
    case TOlePropertyKind::Blob:
      Put(out, VT_BLOB, 4);
      Put(out, p.Bytes.size(), 4);
      out.insert(out.end(), p.Bytes.begin(), p.Bytes.end());
      return true;
    case TOlePropertyKind::String:
      if (p.Unconverted || p.IsPropertyName) return false;
      // In the set's code page, as readers expect; text it cannot hold as UTF-16.
      if (TBytes bytes; Encode8Bit(p.Text, codePage, bytes)) {
        Put(out, VT_LPSTR, 4);
        // Both counts include the terminator; the wide count is in 2-byte units.
        Put(out, bytes.size() + 1, 4);
        out.insert(out.end(), bytes.begin(), bytes.end());
        out.push_back(0);
      } else {
        Put(out, VT_LPWSTR, 4);
        Put(out, p.Text.size() + 1, 4);
        for (char16_t c : p.Text) Put(out, c, 2);
        Put(out, 0, 2);
      }
      return true;
  }
  // Reached only for a Kind value the switch does not list.
  return false;
}

}  // namespace

bool TOle2Properties::Save(TBytes& stream) const {
  // Without the state kept by Load this fails, and stream is then left unchanged.
  if (header_.size() != HeaderSize || sections_.empty() || sections_[0].size() != SectionEntrySize) return false;
  std::vector<std::uint32_t> ids;
  for (std::uint32_t id : properties_.Keys()) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  std::int32_t codePage = 1252;
  std::vector<TOleProperty> cp;
  if (properties_.TryGetValue(CodePageId, cp) && cp.size() == 1 && cp[0].Kind == TOlePropertyKind::Integer)
    codePage = static_cast<std::int32_t>(cp[0].IntValue);

  TBytes values;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;  // identifier, offset from the section start
  // The section head takes 8 bytes and each pair takes 8, so 3 identifiers put the first value at
  // offset 32.
  const std::uint32_t pairsEnd = 8 + 8 * static_cast<std::uint32_t>(ids.size());
  for (std::uint32_t id : ids) {
    const std::vector<TOleProperty>& v = properties_.GetItem(id);
    // A dictionary, a vector or an empty list cannot be written, so such a set makes Save fail.
    if (id == 0 || v.size() != 1) return false;
    pairs.emplace_back(id, pairsEnd + static_cast<std::uint32_t>(values.size()));
    if (!PutValue(values, id, v[0], codePage)) return false;
    Pad4(values);
  }
  TBytes out(header_.begin(), header_.end());
  // The section count is forced to 1, stored little-endian.
  out[24] = 1, out[25] = out[26] = out[27] = 0;  // one section
  // Keeps the first 16 bytes of the first section entry; the new offset then places the section
  // right after the header and this entry.
  out.insert(out.end(), sections_[0].begin(), sections_[0].begin() + 16);
  Put(out, HeaderSize + SectionEntrySize, 4);
  // Section size: the pairs area plus all padded values.
  Put(out, pairsEnd + values.size(), 4);
  Put(out, ids.size(), 4);
  for (const auto& [id, offset] : pairs) {
    Put(out, id, 4);
    Put(out, offset, 4);
  }
  out.insert(out.end(), values.begin(), values.end());
  stream = std::move(out);
  return true;
}

}  // namespace vv
