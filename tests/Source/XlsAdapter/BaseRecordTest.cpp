/*
 * Tests records as they are written to a stream: sizes with a four-byte header per record and per
 * continue link, the bytes each link writes, deep clones, and freeing a long chain without deep
 * recursion. It also covers bounds on body access and on row and column writes. The rest tests the
 * owning record list with its add and delete notifications, sorting and copying. Records log their
 * key into a vector when destroyed and a list logs every notification, so each test compares exact
 * sequences of frees and events.
 */
#include "Source/XlsAdapter/BaseRecord.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <memory>
#include <vector>

#include "Source/Core/SysExceptions.h"
#include "Source/Core/VvMessages.h"
#include "Source/XlsAdapter/BaseRecordList.h"
#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/XlsMessages.h"
#include "Source/XlsAdapter/RecordBytes.h"

namespace vv {
namespace {

// Bytes count up from first and wrap past 255, so each link's content can be recognised in the
// output.
TBytes Body(std::size_t n, std::uint8_t first = 0) {
  TBytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(first + i);
  return b;
}

// Links each new continue record to the previous tail, with bodies starting at 0x40; an empty size
// list returns null, meaning no chain.
std::unique_ptr<TContinueRecord> Chain(std::initializer_list<std::size_t> sizes) {
  std::unique_ptr<TContinueRecord> head;
  TContinueRecord* tail = nullptr;
  for (std::size_t n : sizes) {
    auto link = std::make_unique<TContinueRecord>(Body(n, 0x40));
    TContinueRecord* raw = link.get();
    if (tail) tail->AddContinue(std::move(link));
    else head = std::move(link);
    tail = raw;
  }
  return head;
}

TEST(TxBaseRecord, ReportsTheSizeItWrites) {
  const struct {
    std::size_t body;
    std::initializer_list<std::size_t> chain;
    std::int32_t total, noHeaders;
  } cases[] = {
      {10, {}, 14, 10},
      {10, {8224, 100}, 14 + 8228 + 104, 10 + 8224 + 100},
      {0, {0}, 8, 0},
  };
  // Each record and each link adds a four-byte header: 10 plus 4 is 14, links of 8224 and 100 add
  // 8228 and 104, and an empty body with one empty link gives 8.
  for (const auto& c : cases) {
    TxBaseRecord r(0x00FC, Body(c.body), Chain(c.chain));
    EXPECT_EQ(r.TotalSize(), c.total);
    EXPECT_EQ(r.TotalSizeNoHeaders(), c.noHeaders);
    TMemoryDataStream out;
    r.SaveToStream(out, nullptr, 0);
    // Saving writes exactly TotalSize bytes.
    EXPECT_EQ(out.Position(), c.total);
  }
}

TEST(TxBaseRecord, WritesEachLinkWithItsOwnHeader) {
  TxBaseRecord r(0x00FC, Body(2, 1), Chain({1, 3}));
  TMemoryDataStream out;
  r.SaveToStream(out, nullptr, 0);
  // Each header is the id and then the body length, both two bytes little-endian: FC 00 and 2 0
  // for the record, 3C 00 for each continue link.
  EXPECT_EQ(out.Bytes(), (TBytes{0xFC, 0x00, 2, 0, 1, 2, 0x3C, 0, 1, 0, 0x40, 0x3C, 0, 3, 0, 0x40, 0x41, 0x42}));

  TxBaseRecord longest(0x00FC, TBytes(0xFFFF));
  TMemoryDataStream longOut;
  longest.SaveToStream(longOut, nullptr, 0);
  EXPECT_EQ(longOut.Position(), 4 + 0xFFFF);
  TxBaseRecord tooLong(0x00FC, TBytes(0x10000));
  // 0x10000 bytes do not fit the two-byte length field, while 0xFFFF does.
  EXPECT_THROW(tooLong.SaveToStream(out, nullptr, 0), EVereVadXlsAdapterException);
}

TEST(TxBaseRecord, CopiesAreDeep) {
  TxBaseRecord r(0x0031, Body(4), Chain({2, 2}));
  std::unique_ptr<TBaseRecord> copy(TBaseRecord::Clone(&r, nullptr));
  auto* x = dynamic_cast<TxBaseRecord*>(copy.get());
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Id, 0x0031);
  EXPECT_EQ(x->Data, r.Data);
  ASSERT_NE(x->Continue, nullptr);
  ASSERT_NE(x->Continue->Continue, nullptr);
  // The copy has its own links, so changing its bytes below leaves the source's 0 and 0x40.
  EXPECT_NE(x->Continue.get(), r.Continue.get());
  EXPECT_EQ(x->Continue->Continue->Data, r.Continue->Continue->Data);
  x->Data[0] = 0xFF;
  x->Continue->Data[0] = 0xFF;
  EXPECT_EQ(r.Data[0], 0);
  EXPECT_EQ(r.Continue->Data[0], 0x40);
  // Cloning null gives null, and cloning a link keeps its continue type.
  EXPECT_EQ(TBaseRecord::Clone(nullptr, nullptr), nullptr);
  std::unique_ptr<TBaseRecord> link(TBaseRecord::Clone(r.Continue.get(), nullptr));
  EXPECT_NE(dynamic_cast<TContinueRecord*>(link.get()), nullptr);
}

TEST(TxBaseRecord, ALongChainNeitherRecursesNorLeaks) {
  constexpr int Links = 100000;
  auto head = std::make_unique<TContinueRecord>(TBytes{});
  TContinueRecord* tail = head.get();
  for (int i = 1; i < Links; ++i) {
    auto link = std::make_unique<TContinueRecord>(TBytes{});
    TContinueRecord* raw = link.get();
    tail->AddContinue(std::move(link));
    tail = raw;
  }
  auto r = std::make_unique<TxBaseRecord>(0x00FC, Body(1), std::move(head));
  // One body byte plus a header for the record and for each of the 100000 links gives 5 plus
  // 400000.
  EXPECT_EQ(r->TotalSize(), 5 + 4 * Links);
  std::unique_ptr<TBaseRecord> copy(r->DoCopyTo(nullptr));
  // The links are empty, so the copy's bodies add up to the single byte.
  EXPECT_EQ(copy->TotalSizeNoHeaders(), 1);
  // Freed on a thread with a small stack: one frame per link would overflow it.
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  // 256 KiB is small enough that destroying the chain with one recursive call per link would
  // overflow it.
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
  struct Owned {
    std::unique_ptr<TxBaseRecord> r;
    std::unique_ptr<TBaseRecord> copy;
  } owned{std::move(r), std::move(copy)};
  pthread_t thread;
  // The lambda captures nothing, so it converts to the plain function pointer pthread_create
  // needs; both records are destroyed on the new thread.
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* p) -> void* {
                  auto* o = static_cast<Owned*>(p);
                  o->r.reset();
                  o->copy.reset();
                  return nullptr;
                },
                &owned),
            0);
  pthread_attr_destroy(&attr);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  // pthread_join returns only after the thread has finished, so the reset is visible here.
  EXPECT_EQ(owned.r, nullptr);
}

TEST(TxBaseRecord, BodyAccessAndChainErrors) {
  TxBaseRecord r(0x0031, TBytes{0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF});
  // Reads are little-endian: 34 12 is 0x1234, and FF FF read as a signed 16-bit value is -1.
  EXPECT_EQ(r.GetWord(0), 0x1234);
  EXPECT_EQ(r.GetInt16(2), -1);
  EXPECT_EQ(r.GetCardinal(2), 0xFFFFFFFFLL);
  r.SetCardinal(2, 0x100000005LL);  // low 32 bits
  EXPECT_EQ(r.GetCardinal(2), 5);
  r.SetWord(0, 0xBEEF);
  EXPECT_EQ(r.GetWord(0), 0xBEEF);
  TBytes part;
  // The body is now EF BE 05 00 00 00, so bytes 1 and 2 are BE and 05.
  r.GetArray(1, 2, part);
  EXPECT_EQ(part, (TBytes{0xBE, 5}));
  r.GetArray(4, 2, part);  // up to the body's end
  EXPECT_EQ(part, (TBytes{0, 0}));
  // A word at 5 needs bytes 5 and 6 of a six-byte body. Reads throw adapter error 14, while the
  // write below throws the argument exception instead.
  try {
    r.GetWord(5);
    ADD_FAILURE();
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 14);
    EXPECT_EQ(e.Message(), u"Error reading record");
  }
  EXPECT_THROW(r.GetArray(4, 3, part), EVereVadXlsAdapterException);
  EXPECT_THROW(r.SetWord(5, 1), EArgumentOutOfRangeException);

  TContinueRecord c(Body(1));
  c.AddContinue(std::make_unique<TContinueRecord>(Body(1)));
  // A link accepts one continue record; adding a second to the same link is an internal error.
  try {
    c.AddContinue(std::make_unique<TContinueRecord>(Body(1)));
    ADD_FAILURE();
  } catch (const EVereVadCoreException& e) {
    EXPECT_EQ(e.Message(), u"VereVad: Internal Error.");
  }
}

TEST(TMemoryDataStream, WritesRowsAndColumnsOnlyWithinTheGrid) {
  TMemoryDataStream out;
  out.WriteRow(65535);
  out.WriteCol(255);
  out.WriteColByte(255);
  // A row and a column take two bytes each and a column byte takes one: FF FF, FF 00, FF.
  EXPECT_EQ(out.Bytes(), (TBytes{0xFF, 0xFF, 0xFF, 0, 0xFF}));
  const struct {
    const char* name;
    std::function<void()> write;
    std::int32_t code;
  } cases[] = {
      {"row 65536", [&] { out.WriteRow(65536); }, 49},
      {"row -1", [&] { out.WriteRow(-1); }, 49},
      {"column 256", [&] { out.WriteCol(256); }, 50},
      {"column byte 256", [&] { out.WriteColByte(256); }, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vvtest::ExpectAdapterError(c.write, c.code);
    // A rejected value writes nothing, so the position stays at the five bytes above.
    EXPECT_EQ(out.Position(), 5) << "nothing written";
  }
}

// A record that orders by a key and records its destruction.
class TKeyRecord : public TClonable<TKeyRecord> {
 public:
  // The body holds key bytes, so a list's TotalSizeNoHeaders is the sum of its keys.
  TKeyRecord(int key, std::vector<int>* freed) : TClonable(0x1234, Body(static_cast<std::size_t>(key))), key(key), freed(freed) {}
  ~TKeyRecord() override { freed->push_back(key); }
  std::int32_t CompareTo(const TBaseRecord* other) const override {
    // Orders by key difference; other is taken to be a TKeyRecord.
    return key - static_cast<const TKeyRecord*>(other)->key;
  }
  int key;
  std::vector<int>* freed;
};

// Logs the notifications it receives.
class TLoggingList : public TBaseRecordList<TKeyRecord> {
 public:
  void OnAdd(TKeyRecord* r, std::int32_t index) override { log.push_back("+" + std::to_string(r->key) + "@" + std::to_string(index)); }
  void OnDelete(TKeyRecord* r, std::int32_t index) override { log.push_back("-" + std::to_string(r->key) + "@" + std::to_string(index)); }
  // Counts real sorts, so a test can see when SortOptional skipped one.
  void Sort() override {
    ++sorts;
    TBaseRecordList::Sort();
  }
  std::vector<std::string> log;
  int sorts = 0;
};

std::vector<int> Keys(const TBaseRecordList<TKeyRecord>& list) {
  std::vector<int> keys;
  // Nil slots show as -1.
  for (int i = 0; i < list.Get_Count(); ++i) keys.push_back(list.Get_Item(i) ? list.Get_Item(i)->key : -1);
  return keys;
}

TEST(TBaseRecordList, SortingPutsNilRecordsLast) {
  std::vector<int> freed;
  TLoggingList list;
  // An empty list starts sorted; inserting a nil record among the records makes it unsorted.
  EXPECT_TRUE(list.Sorted());
  for (int k : {3, 1, 2}) list.Add(new TKeyRecord(k, &freed));
  list.Insert(1, nullptr);
  EXPECT_FALSE(list.Sorted());
  list.SortOptional();
  EXPECT_EQ(Keys(list), (std::vector<int>{1, 2, 3, -1}));
  list.SortOptional();
  // A second SortOptional on a sorted list does not sort again.
  EXPECT_EQ(list.sorts, 1);
  list.Add(new TKeyRecord(0, &freed));
  list.SortOptional();
  EXPECT_EQ(list.sorts, 2);
  EXPECT_EQ(Keys(list), (std::vector<int>{0, 1, 2, 3, -1}));
  // Four headers of 4 bytes for keys 0 to 3, plus bodies of 0+1+2+3 = 6 bytes; the nil slot adds
  // nothing.
  EXPECT_EQ(list.Get_TotalSize(), 4 * 4 + 6);
  EXPECT_EQ(list.Get_TotalSizeNoHeaders(), 6);
  TMemoryDataStream out;
  list.SaveToStream(out, nullptr, 0);
  EXPECT_EQ(out.Position(), list.Get_TotalSize());
}

TEST(TBaseRecordList, OwnsItsRecordsAndNotifies) {
  std::vector<int> freed;
  std::unique_ptr<TKeyRecord> taken;
  {
    TLoggingList list;
    for (int k : {5, 6, 7, 8}) list.Add(new TKeyRecord(k, &freed));
    list.Delete(0);
    EXPECT_EQ(freed, (std::vector<int>{5}));
    // Replacing frees the old record 6 and logs its delete before the add of 9.
    list.Set_Item(0, new TKeyRecord(9, &freed));
    EXPECT_EQ(freed, (std::vector<int>{5, 6}));
    list.Set_Item(0, list.Get_Item(0));  // the same record again is not freed
    EXPECT_EQ(freed, (std::vector<int>{5, 6}));
    taken.reset(list.Get_Item(1));
    // NilRecord empties the slot without freeing or notifying, and taken now owns 7.
    list.NilRecord(1);
    EXPECT_EQ(list.log, (std::vector<std::string>{"+5@0", "+6@1", "+7@2", "+8@3", "-5@0", "-6@0", "+9@0", "-9@0", "+9@0"}));
    list.log.clear();
    list.Clear();
    // Clear notifies from the last slot down and skips the nil one at 1.
    EXPECT_EQ(list.log, (std::vector<std::string>{"-8@2", "-9@0"}));
    list.Add(new TKeyRecord(10, &freed));
    list.Insert(0, new TKeyRecord(11, &freed));  // notified at the slot it went into
    list.Set_Item(1, nullptr);                   // the old record leaves; nothing is added
    EXPECT_EQ(list.log, (std::vector<std::string>{"-8@2", "-9@0", "+10@0", "+11@0", "-10@1"}));
    EXPECT_EQ(Keys(list), (std::vector<int>{11, -1}));
  }
  // 9 and 8 come from Clear, 10 from Set_Item with null and 11 from destroying the list; the list
  // never freed 7.
  EXPECT_EQ(freed, (std::vector<int>{5, 6, 9, 8, 10, 11}));
  EXPECT_EQ(taken->key, 7);
}

TEST(TBaseRecordList, CopyFromClonesEveryRecord) {
  std::vector<int> freed;
  TLoggingList source;
  source.Add(new TKeyRecord(1, &freed));
  source.Add(nullptr);
  source.Add(new TKeyRecord(2, &freed));
  TLoggingList copy;
  copy.CopyFrom(&source, nullptr);
  copy.CopyFrom(nullptr, nullptr);
  EXPECT_EQ(Keys(copy), (std::vector<int>{1, -1, 2}));
  EXPECT_NE(copy.Get_Item(0), source.Get_Item(0));
  // Only real records are notified. The nil slot is copied as nil, and copying from null leaves
  // the list as it was.
  EXPECT_EQ(copy.log, (std::vector<std::string>{"+1@0", "+2@2"}));
  try {
    // Copying a list into itself throws adapter error 0.
    copy.CopyFrom(&copy, nullptr);
    ADD_FAILURE();
  } catch (const EVereVadXlsAdapterException& e) {
    EXPECT_EQ(e.ErrorCode(), 0);
  }
  EXPECT_THROW(copy.Get_Item(3), EArgumentOutOfRangeException);
}

}  // namespace
}  // namespace vv
