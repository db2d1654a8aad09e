/*
 * Checks the workbook-level option records. INTERFACEHDR gets a default body when loaded empty.
 * BOOKBOOL keeps flag bits and the link-update mode in one word. WRITEACCESS keeps a user name of
 * at most 31 characters in a fixed body padded with spaces, and is left out of a hashing save.
 */
#include "Source/XlsAdapter/Records/WorkbookOptionRecords.h"

#include <gtest/gtest.h>

#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "Source/XlsAdapter/SaveData.h"

namespace vv {
namespace {

using vvtest::Hex;
using vvtest::Saved;

TEST(TInterfaceHdrRecord, AnEmptyBodyBecomesCodePage1200) {
  // An empty loaded body is replaced on save by a 2-byte default, while a non-empty body is saved
  // as loaded.
  TInterfaceHdrRecord empty(TInterfaceHdrRecord::RecordId, {});
  EXPECT_EQ(Saved(empty), Hex("E1 00 02 00 B0 04"));
  TInterfaceHdrRecord kept(TInterfaceHdrRecord::RecordId, Hex("E4 04"));
  EXPECT_EQ(Saved(kept), Hex("E1 00 02 00 E4 04"));
}

// A default record saves external link values and asks before updating links. Flags and the update
// mode share one 16-bit word, so each setter changes only its own bits.
TEST(TBookBoolRecord, FlagsAndLinkUpdateMode) {
  TBookBoolRecord r;
  EXPECT_TRUE(r.Get_SaveExternalLinkValues());
  EXPECT_EQ(r.Get_UpdateLinks(), TUpdateLinkOption::Ask);
  EXPECT_FALSE(r.GetFlag(TBookBoolRecord::HideBorderUnselLists));
  r.SetFlag(TBookBoolRecord::HideBorderUnselLists, true);
  EXPECT_EQ(Saved(r), Hex("DA 00 02 00 00 01"));

  r.Set_SaveExternalLinkValues(false);
  r.Set_UpdateLinks(TUpdateLinkOption::Always);
  EXPECT_EQ(r.Data, Hex("41 01"));
  EXPECT_FALSE(r.Get_SaveExternalLinkValues());
  EXPECT_EQ(r.Get_UpdateLinks(), TUpdateLinkOption::Always);
  r.Set_UpdateLinks(static_cast<TUpdateLinkOption>(3));
  EXPECT_EQ(r.Data, Hex("41 01")) << "a mode outside 0 to 2 changes nothing";
  // Always and Never differ only in the mode bits, 0x0141 against 0x0121. Turning the flag off and
  // link values back on clears their bits and leaves 0x0020.
  r.Set_UpdateLinks(TUpdateLinkOption::Never);
  EXPECT_EQ(r.Data, Hex("21 01"));
  r.SetFlag(TBookBoolRecord::HideBorderUnselLists, false);
  r.Set_SaveExternalLinkValues(true);
  EXPECT_EQ(r.Data, Hex("20 00"));
}

// A WRITEACCESS body: a 16-bit length of 6, a 0 flag byte, and the six characters ABCDEF. It is
// padded with spaces to the requested size.
TBytes WriteAccessBody(std::size_t size) {
  TBytes body = Hex("06 00 00 41 42 43 44 45 46");
  body.resize(size, 0x20);
  return body;
}

TEST(TWriteAccessRecord, UserNameIsCutTo31CharactersAndPadded) {
  TWriteAccessRecord r(TWriteAccessRecord::RecordId, WriteAccessBody(112));
  EXPECT_EQ(r.Get_UserName(), u"ABCDEF");

  // Forty characters are cut to 31 and the body keeps its 112 bytes. Byte 34, right after 3 header
  // bytes and 31 one-byte characters, is padding, as is the last byte.
  const std::u16string forty(40, u'x');
  r.Set_UserName(forty);
  EXPECT_EQ(r.Data.size(), 112u);
  EXPECT_EQ(r.Get_UserName(), forty.substr(0, 31));
  EXPECT_EQ(r.Data[34], 0x20);
  EXPECT_EQ(r.Data[111], 0x20);

  // An empty name writes length 0, and the padding starts right after the flag byte.
  r.Set_UserName(u"");
  EXPECT_EQ(r.Get_UserName(), u"");
  EXPECT_EQ(TBytes(r.Data.begin(), r.Data.begin() + 4), Hex("00 00 00 20"));

  r.Set_UserName(u"Ω name");  // 16-bit characters
  EXPECT_EQ(r.Data[2], 0x01);
  EXPECT_EQ(r.Get_UserName(), u"Ω name");

  r.Set_UserName(std::u16string(30, u'x') + u"\U0001F600");  // the cut would part the emoji
  // Cutting at 31 code units would leave half a surrogate pair, so the whole pair is dropped and
  // 30 characters remain.
  EXPECT_EQ(r.Get_UserName(), std::u16string(30, u'x'));

  TWriteAccessRecord tiny(TWriteAccessRecord::RecordId, WriteAccessBody(9));
  tiny.Set_UserName(u"a longer name");
  EXPECT_EQ(tiny.Get_UserName(), u"a longer name") << "a short body grows to hold the name";
}

// With ExcludeWriteAccess nothing is written, while a normal save is the 112-byte body plus the
// 4-byte header.
TEST(TWriteAccessRecord, IsLeftOutOfAHashingSave) {
  TWriteAccessRecord r(TWriteAccessRecord::RecordId, WriteAccessBody(112));
  TSaveData hashing(nullptr, nullptr, nullptr, 0, 0, true, ExcludeWriteAccess);
  EXPECT_TRUE(vvtest::Written([&](IDataStream& w) { r.SaveToStream(w, &hashing, 0); }).empty());
  EXPECT_EQ(Saved(r).size(), 116u);
}

}  // namespace
}  // namespace vv
