/*
 * Checks the small value helpers one at a time with GoogleTest: little-endian byte conversion,
 * range-checked array copies, Base64 with CRLF line breaks, URI unescaping, relative part names,
 * code-page web names, GUID text, Nullable values, and the object release and cast helpers. The
 * tests share no state and each builds its own values. The object test counts destructor calls
 * through a shared int, so it can show exactly which helper frees what.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Core/Base64.h"
#include "Source/Core/BitConverter.h"
#include "Source/Core/Convert.h"
#include "Source/Core/EncodingHelper.h"
#include "Source/Core/Guid.h"
#include "Source/Core/Nullable.h"
#include "Source/Core/SysExceptions.h"
#include "Source/Core/Uri.h"
#include "Source/Core/VereVadObject.h"

namespace vv {
namespace {

TEST(BitConverter, LittleEndianReadsAndWrites) {
  // Values are read back low byte first. Bytes 2..5 are FF FF FF 7F, so two of them give -1 as
  // Int16, four give 0x7FFFFFFF, and eight (with the zero tail) give the same value as Int64. From
  // index 1, the bytes 12 FF FF FF give 0xFFFFFF12.
  const TBytes b = {0x34, 0x12, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
  EXPECT_EQ(BitConverter::ToUInt16(b, 0), 0x1234);
  EXPECT_EQ(BitConverter::ToInt16(b, 2), -1);
  EXPECT_EQ(BitConverter::ToInt32(b, 2), 0x7FFFFFFF);
  EXPECT_EQ(BitConverter::ToUInt32(b, 1), 0xFFFFFF12u);
  EXPECT_EQ(BitConverter::ToInt64(b, 2), 0x7FFFFFFF);
  EXPECT_EQ(BitConverter::GetBytes(std::int32_t{1}), (TBytes{1, 0, 0, 0}));
  EXPECT_EQ(BitConverter::GetBytes(std::uint16_t{0xABCD}), (TBytes{0xCD, 0xAB}));
  EXPECT_EQ(BitConverter::GetBytes(std::int64_t{-2}), (TBytes{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(BitConverter::ToDouble(BitConverter::GetBytes(-1.5), 0), -1.5);
  // A double is written as its IEEE 754 bit pattern low byte first, so the sign and exponent bits
  // land in the last two bytes.
  EXPECT_EQ(BitConverter::GetBytes(1.0), (TBytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  EXPECT_EQ(BitConverter::ToSingle(TBytes{0, 0, 0x80, 0x3F}, 0), 1.0f);
  // Never outside the array.
  EXPECT_THROW(BitConverter::ToUInt16(b, 9), EArgumentOutOfRangeException);
  // A read needs its whole width inside the ten bytes: 9 + 2 and 3 + 8 both pass the end, and a
  // negative index is refused too.
  EXPECT_THROW(BitConverter::ToDouble(b, 3), EArgumentOutOfRangeException);
  EXPECT_THROW(BitConverter::ToInt32(b, -1), EArgumentOutOfRangeException);
}

TEST(BitConverter, CopiesAndArrays) {
  TBytes target(6, 0);
  // Copies source bytes 1..2 into target positions 4..5 and leaves the rest of the target
  // untouched.
  ValueArray_Copy(TBytes{1, 2, 3}, 1, target, 4, 2);
  EXPECT_EQ(target, (TBytes{0, 0, 0, 0, 2, 3}));
  ValueArray_Copy(TBytes{}, 99, target, 99, 0);  // count 0: nothing, whatever the offsets
  // This overload checks the whole range against the six-byte target and throws rather than
  // writing part of it.
  EXPECT_THROW(ValueArray_Copy(TBytes{1, 2, 3}, target, 5, 2), EArgumentOutOfRangeException);
  TBytes eight(10, 0);
  // Writes the eight bytes of 1.0 at offset 2, which ends exactly at the tenth byte.
  ValueArray_Copy(eight, 2, 1.0);
  EXPECT_EQ(BitConverter::ToDouble(eight, 2), 1.0);
  const char raw[] = "xyz";
  EXPECT_EQ(MakeDynArray(raw, 3), (TBytes{'x', 'y', 'z'}));
  // A zero length throws instead of giving an empty array.
  EXPECT_THROW(MakeDynArray(raw, 0), EArgumentOutOfRangeException);
  EXPECT_TRUE(SameBytes(TBytes{}, TBytes{}));
  // Lengths count too: a trailing zero byte makes the arrays differ.
  EXPECT_FALSE(SameBytes(TBytes{1}, TBytes{1, 0}));
}

TEST(Base64, LinesOf76Characters) {
  EXPECT_EQ(ToBase64String(TBytes{'a', 'b', 'c'}), u"YWJj");
  EXPECT_EQ(ToBase64String(TBytes{'a'}), u"YQ==");
  EXPECT_EQ(ToBase64String(TBytes{'a', 'b'}), u"YWI=");
  EXPECT_EQ(ToBase64String(TBytes{}), u"");
  // 57 bytes are 19 groups of three, which is exactly one 76-character line. A full line is
  // followed by CRLF even when nothing comes after it, giving 78.
  const std::u16string s57 = ToBase64String(TBytes(57, 0));
  EXPECT_EQ(s57.size(), 78u);
  EXPECT_EQ(s57.substr(76), u"\r\n");
  // With 58 bytes, the 58th byte starts a second line after the break and is padded to four
  // characters.
  const std::u16string s58 = ToBase64String(TBytes(58, 0xFF));
  EXPECT_EQ(s58.substr(76, 2), u"\r\n");
  EXPECT_EQ(s58.substr(78), u"/w==");
}

TEST(TUri, UnescapeAndRelativeNames) {
  EXPECT_EQ(TUri::UnescapeDataString(u"a%20b"), u"a b");
  // Each escape gives one code unit, not a UTF-8 decoded character, and hex digits are read in
  // either case.
  EXPECT_EQ(TUri::UnescapeDataString(u"%C3%a9"), u"\u00C3\u00A9");
  EXPECT_EQ(TUri::UnescapeDataString(u"plain"), u"plain");
  // A truncated escape or a non-hex digit throws EConvertError.
  EXPECT_THROW(TUri::UnescapeDataString(u"a%2"), EConvertError);
  EXPECT_THROW(TUri::UnescapeDataString(u"a%zz"), EConvertError);

  const struct {
    const char16_t *base, *target, *relative;
  } cases[] = {
      {u"/xl/worksheets/sheet1.xml", u"/xl/drawings/drawing1.xml", u"../drawings/drawing1.xml"},
      {u"/xl/workbook.xml", u"/xl/styles.xml", u"styles.xml"},
      {u"/xl/workbook.xml", u"/xl/worksheets/sheet1.xml", u"worksheets/sheet1.xml"},
      {u"a/b/c", u"a/d", u"../d"},
      {u"", u"/xl/workbook.xml", u"xl/workbook.xml"},
      {u"/_rels/.rels", u"/docProps/app.xml", u"../docProps/app.xml"},
  };
  // The base's last segment is a file name, so paths are made relative to its folder, climbing
  // with ".." where needed. An empty base gives the target without its leading slash.
  for (const auto& c : cases) EXPECT_EQ(TUri::MakeRelativeUri(c.base, c.target), c.relative);
  const TUri uri = TUri::Create(u"/xl/a.xml", 3);
  // Converting the URI back to text returns the string it was created from.
  EXPECT_EQ(static_cast<std::u16string>(uri), u"/xl/a.xml");
  EXPECT_EQ(TUri::Empty().Kind, 0);
}

TEST(TEncodingHelper, WebNames) {
  const struct {
    std::int32_t codePage;
    const char16_t* name;
  } cases[] = {{65001, u"utf-8"},   {1200, u"utf-16"},   {1201, u"utf-16BE"}, {1252, u"Windows-1252"},
               {28591, u"iso-8859-1"}, {20127, u"us-ascii"}, {932, u"shift_jis"}, {10000, u"macintosh"},
               {37, u"IBM037"}, {1140, u"IBM01140"}, {20000, u"x-Chinese_CNS"}, {20932, u"EUC-JP"},
               {38598, u"iso-8859-8-i"}, {50222, u"iso-2022-jp"}, {57011, u"x-iscii-pa"},
               {12345, u""}, {0, u""}, {-1, u""}, {65002, u""}};
  // Code pages with no name, including zero and negative numbers, give an empty string.
  for (const auto& c : cases) EXPECT_EQ(TEncodingHelper::WebName(c.codePage), c.name) << c.codePage;
  int known = 0;
  // Counts every code page from 0 to 65535 that has a name, so adding or dropping a mapping
  // changes the 140.
  for (std::int32_t codePage = 0; codePage <= 0xFFFF; ++codePage) known += !TEncodingHelper::WebName(codePage).empty();
  EXPECT_EQ(known, 140);
}

TEST(TGuid, TextForms) {
  const TGuid g{0x00020820, 0x0001, 0xABCD, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  // The D form prints lowercase hex in 8-4-4-4-12 groups, with the first two D4 bytes forming the
  // fourth group. The B form adds braces around it.
  EXPECT_EQ(GuidToStringD(g), u"00020820-0001-abcd-c000-000000000046");
  EXPECT_EQ(GuidToStringB(g), u"{00020820-0001-abcd-c000-000000000046}");
  TGuid h = g;
  EXPECT_TRUE(SameGuid(g, h));
  // Changing only the last D4 byte must break equality, so every byte takes part in the
  // comparison.
  h.D4[7] = 0;
  EXPECT_FALSE(SameGuid(g, h));
}

TEST(Nullable, ValueAndEquality) {
  const Nullable<int> none;
  try {
    // Reading a null value throws an Exception with this exact message.
    none.GetValue();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid operation, Nullable type has no value");
  }
  // NotNull gives the default value, 0 for int, instead of throwing.
  EXPECT_EQ(none.NotNull(), 0);
  EXPECT_TRUE(none.GetIsNull());
  const Nullable<int> five = 5;
  EXPECT_EQ(five.GetValue(), 5);
  EXPECT_TRUE(none == Nullable<int>::GetNull());
  // A held zero is not the same as no value.
  EXPECT_FALSE(none == Nullable<int>(0));
  EXPECT_TRUE(five == Nullable<int>::Create(5));
  EXPECT_FALSE(five == Nullable<int>(6));
}

// Counts its destructions through a shared int so the test can see which helper frees what.
struct TNode : TObject {
  explicit TNode(int* freed) : freed(freed) {}
  ~TNode() override { ++*freed; }
  int* freed;
};

TEST(ObjectHelpers, ReleaseAndCast) {
  int freed = 0;
  TNode* a = new TNode(&freed);
  TNode* b = new TNode(&freed);
  // One of the two nodes is destroyed and b is set to nil. a keeps a live node, which FreeObj then
  // destroys and sets to nil.
  SwapNil(a, b);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(b, nullptr);
  FreeObj(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(freed, 2);
  // Freeing a nil pointer again does nothing: the count stays 2, which the total of 4 further down
  // relies on.
  FreeObj(a);

  TVereVadObject plain;
  TNode node(&freed);
  // TryCast gives the pointer only when the object really is a TNode, and nil for another type or
  // for nil.
  EXPECT_EQ(TryCast<TNode>::Convert(static_cast<TObject*>(&node)), &node);
  EXPECT_EQ(TryCast<TNode>::Convert(static_cast<TObject*>(&plain)), nullptr);
  EXPECT_EQ(TryCast<TNode>::Convert(static_cast<TObject*>(nullptr)), nullptr);
  // Two nils count as equal; nil and an object do not.
  EXPECT_TRUE(TVereVadObject::EqualsObj(nullptr, nullptr));
  EXPECT_FALSE(TVereVadObject::EqualsObj(nullptr, &plain));
  EXPECT_TRUE(TVereVadObject::EqualsObj(&plain, &plain));

  std::vector<TNode*> items = {new TNode(&freed), nullptr, new TNode(&freed)};
  // Each non-nil item is destroyed, the nil slot is skipped, and every slot is left nil, so the
  // count goes from 2 to 4.
  ArrUtilsObj<TNode>::DestroyItems(items);
  EXPECT_EQ(freed, 4);
  EXPECT_EQ(items, (std::vector<TNode*>{nullptr, nullptr, nullptr}));
}

}  // namespace
}  // namespace vv
