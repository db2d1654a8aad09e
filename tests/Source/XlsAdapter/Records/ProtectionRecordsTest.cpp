/*
 * Checks the protection records: one-flag records, password verifiers and their length limit, and
 * the order in which the workbook protection and file encryption blocks write their records. The
 * file encryption test also shows that a hashing save leaves out the write-access record while
 * TotalSize still matches what is written.
 */
#include "Source/XlsAdapter/Records/ProtectionRecords.h"

#include <gtest/gtest.h>

#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "Source/XlsAdapter/Records/WorkbookProtection.h"
#include "Source/XlsAdapter/SaveData.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {
namespace {

using vvtest::Hex;
using vvtest::Saved;
using vvtest::Written;

TEST(ProtectionRecords, FlagIsTrueOnlyForExactlyOne) {
  // The flag reads true only for the stored value 1, so 2 gives false; an empty body throws
  // instead of reading as false.
  TProtectRecord loaded(TProtectRecord::RecordId, Hex("02 00"));
  EXPECT_FALSE(loaded.Get_Protected());
  TWindowProtectRecord on(true);
  EXPECT_TRUE(on.Get_Protected());
  EXPECT_EQ(Saved(on), Hex("19 00 02 00 01 00"));
  TProt4RevRecord off;
  EXPECT_EQ(Saved(off), Hex("AF 01 02 00 00 00"));
  TProtectRecord shortBody(TProtectRecord::RecordId, {});
  EXPECT_THROW(shortBody.Get_Protected(), EVereVadXlsAdapterException);
}

TEST(TXorEncryption, PasswordVerifiers) {
  const std::pair<std::u16string, std::uint16_t> cases[] = {
      {u"", 0}, {u"a", 0xCE88}, {u"abc", 0xCC1A}, {u"password", 0x83AF}, {u"abcdefghijklmno", 0xC6BC}, {u"é", 0xCF98}};
  // Both password record types must give the same verifier for each password, with 0 for the empty
  // one, which also counts as having no value.
  for (const auto& [password, verifier] : cases) {
    TPasswordRecord r;
    r.SetPassword(password);
    EXPECT_EQ(r.GetHash(), verifier);
    EXPECT_EQ(r.Get_HasValue(), verifier != 0);
    TProt4RevPassRecord shared;
    shared.SetPassword(password);
    EXPECT_EQ(shared.GetHash(), verifier);
  }
}

// Fifteen characters are accepted above, but sixteen are refused with code 53, and the earlier
// hash, 0x1234 from the constructor, stays.
TEST(TXorEncryption, RefusesPasswordsOf16CharactersAndKeepsTheOldOne) {
  TPasswordRecord r(0x1234);
  try {
    r.SetPassword(u"abcdefghijklmnop");
    ADD_FAILURE();
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 53);
  }
  EXPECT_EQ(r.GetHash(), 0x1234);
}

TEST(TWorkbookProtection, WritesThePresentRecordsInOrder) {
  TWorkbookProtection none;
  // With no records set, the block writes nothing and reports size 0.
  EXPECT_EQ(none.TotalSize(), 0);
  EXPECT_TRUE(Written([&](IDataStream& w) { none.SaveToStream(w, nullptr); }).empty());

  // The template's block.
  TWorkbookProtection p;
  p.Prot4RevPass = std::make_unique<TProt4RevPassRecord>();
  p.Protect = std::make_unique<TProtectRecord>();
  p.WindowProtect = std::make_unique<TWindowProtectRecord>();
  p.Password = std::make_unique<TPasswordRecord>();
  p.Prot4Rev = std::make_unique<TProt4RevRecord>();
  const TBytes bytes = Written([&](IDataStream& w) { p.SaveToStream(w, nullptr); });
  // The records come out in a fixed order, not the order they were set: the one set first is
  // written last.
  EXPECT_EQ(bytes, Hex("19 00 02 00 00 00 12 00 02 00 00 00 13 00 02 00 00 00 AF 01 02 00 00 00 BC 01 02 00 00 00"));
  EXPECT_EQ(p.TotalSize(), static_cast<std::int32_t>(bytes.size()));
}

TEST(TFileEncryption, SavesWriteProtThenInterfaceRecordsWriteAccessAndFileSharing) {
  TFileEncryption f;
  f.SetWriteProt(std::make_unique<TxBaseRecord>(0x0086, TBytes{}));
  // The header record is given an empty body but is written with two bytes, B0 04.
  f.InterfaceRecords.Add(new TInterfaceHdrRecord(TInterfaceHdrRecord::RecordId, {}));
  f.InterfaceRecords.Add(new TxBaseRecord(0x00C1, Hex("00 00")));
  f.InterfaceRecords.Add(new TInterfaceEndRecord(TInterfaceEndRecord::RecordId, {}));
  f.WriteAccess = std::make_unique<TWriteAccessRecord>(TWriteAccessRecord::RecordId, Hex("01 00 00 41"));
  f.SetFileSharing(std::make_unique<TxBaseRecord>(0x005B, Hex("00 00")));

  const TBytes bytes = Written([&](IDataStream& w) {
    f.SaveFirstPart(w, nullptr);
    f.SaveSecondPart(w, nullptr);
  });
  EXPECT_EQ(bytes, Hex("86 00 00 00  E1 00 02 00 B0 04  C1 00 02 00 00 00  E2 00 00 00  5C 00 04 00 01 00 00 41  5B 00 02 00 00 00"));
  EXPECT_EQ(f.TotalSize(nullptr), static_cast<std::int32_t>(bytes.size()));

  // With ExcludeWriteAccess, the 8 bytes of the write-access record, a 4-byte header and a 4-byte
  // body, are left out of both the output and the size.
  TSaveData hashing(nullptr, nullptr, nullptr, 0, 0, true, ExcludeWriteAccess);
  const TBytes hashed = Written([&](IDataStream& w) {
    f.SaveFirstPart(w, &hashing);
    f.SaveSecondPart(w, &hashing);
  });
  EXPECT_EQ(f.TotalSize(&hashing), static_cast<std::int32_t>(hashed.size()));
  EXPECT_EQ(hashed.size(), bytes.size() - 8);
}

}  // namespace
}  // namespace vv
