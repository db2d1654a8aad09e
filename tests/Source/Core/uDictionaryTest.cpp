/*
 * Checks the hash dictionaries. Entries live in numbered slots that are enumerated in order, and
 * removed slots are reused with the last removed taken first. The bucket count grows only when an
 * add finds every slot in use. Custom comparers force a single shared chain or hashes with the
 * sign bit set. TFVDictionary deletes the values it replaces, removes or clears, and those it
 * holds when destroyed, while TuDictionary never deletes them; the preset hashtables differ in how
 * they compare keys.
 */
#include "Source/Core/uDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Core/Hashtables.h"
#include "Source/Core/SysExceptions.h"
#include "Source/Core/VereVadObject.h"

namespace vv {
namespace {

template <class F>
void ExpectMessage(F f, const std::u16string& message) {
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

// Builds "k", then one letter from i % 26, then i / 26 copies of 'z', so every i gives its own
// key: Key(27) is "kBz".
std::u16string Key(int i) { return u"k" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + std::u16string(static_cast<std::size_t>(i / 26), u'z'); }

TEST(TuBaseDictionary, CalcPrimeRoundsHalfToEven) {
  const struct {
    int n, buckets;
  } cases[] = {{0, 17}, {5, 17}, {10, 17}, {11, 18}, {12, 19}, {17, 26}, {19, 30}, {26, 40}, {139, 210}, {209, 314}, {713, 1070}};
  // The table pins exact bucket counts; up to 10 entries, the minimum of 17 holds.
  for (const auto& c : cases) EXPECT_EQ(TuBaseDictionary::CalcPrime(c.n), c.buckets) << c.n;
}

TEST(TuDictionary, BucketsGrowWhenEveryEntrySlotIsUsed) {
  TuDictionary<std::u16string, int> dict;
  EXPECT_EQ(dict.BucketCount(), 17);
  const int expected[] = {17, 26, 40, 61, 92, 139, 210, 316, 475, 714};
  int next = 0;
  // Each expected count is checked right after the add that fills the current slots; 714 adds
  // reach the last one.
  for (int i = 0; i < 714; ++i) {
    dict.Add(Key(i), i);
    if (i + 1 == expected[next]) {
      EXPECT_EQ(dict.BucketCount(), expected[next]) << i;
      ++next;
    }
  }
  EXPECT_EQ(dict.BucketCount(), 714);
  // The 715th entry finds no free slot, and the table grows again.
  dict.Add(u"one more", -1);
  EXPECT_EQ(dict.BucketCount(), 1072);
  // Every entry survives each regrowth.
  for (int i = 0; i < 714; ++i) ASSERT_EQ(dict.GetItem(Key(i)), i);
  dict.Clear();
  EXPECT_EQ(dict.Count(), 0);
  // Clear returns to the initial 17 buckets.
  EXPECT_EQ(dict.BucketCount(), 17);
  EXPECT_FALSE(dict.ContainsKey(Key(1)));
}

TEST(TuDictionary, EnumeratesInSlotOrderReusingTheLastRemovedSlotFirst) {
  TuDictionary<std::u16string, int> dict;
  for (int i = 0; i < 4; ++i) dict.Add(Key(i), i);
  dict.Remove(Key(1));
  dict.Remove(Key(3));
  dict.Remove(u"absent");
  EXPECT_EQ(dict.Count(), 2);
  // FullCount still counts the two freed slots.
  EXPECT_EQ(dict.FullCount(), 4);
  dict.Add(u"n1", 10);  // takes slot 3
  dict.Add(u"n2", 20);  // takes slot 1
  EXPECT_EQ(dict.Keys().ToArray(), (std::vector<std::u16string>{Key(0), u"n2", Key(2), u"n1"}));
  EXPECT_EQ(dict.Values().ToArray(), (std::vector<int>{0, 20, 2, 10}));
  std::vector<std::u16string> pairs;
  // p.Value % 10 makes one digit, so 10 and 20 both print as 0.
  for (const auto& p : dict) pairs.push_back(p.Key + u"=" + std::u16string(1, static_cast<char16_t>(u'0' + p.Value % 10)));
  EXPECT_EQ(pairs, (std::vector<std::u16string>{Key(0) + u"=0", u"n2=0", Key(2) + u"=2", u"n1=0"}));
  auto e = dict.Keys().GetEnumerator();
  int n = 0;
  while (e.MoveNext()) ++n;
  // The enumerator visits the 4 occupied slots once each.
  EXPECT_EQ(n, 4);
}

// Every key in one bucket chain, newest first.
struct TOneBucketComparer : IEqualityComparer<std::u16string> {
  bool Equals(const std::u16string& a, const std::u16string& b) const override { return a == b; }
  // A constant hash puts every key into one bucket.
  std::int32_t GetHashCode(const std::u16string&) const override { return 5; }
};

TEST(TuDictionary, RemovingFromTheMiddleOfAChainKeepsTheOthers) {
  const TOneBucketComparer sameHash;
  TuDictionary<std::u16string, int> dict(&sameHash);
  // Each value is the character code of its key.
  for (const char16_t* k : {u"a", u"b", u"c", u"d"}) dict.Add(k, static_cast<int>(k[0]));
  dict.Remove(u"c");  // chain d, c, b, a
  dict.Remove(u"a");
  EXPECT_FALSE(dict.ContainsKey(u"c"));
  EXPECT_EQ(dict.GetItem(u"d"), 'd');
  EXPECT_EQ(dict.GetItem(u"b"), 'b');
  // "a" was removed last, so "e" takes its slot 0, and the slots read e, b, free, d.
  dict.Add(u"e", 'e');
  EXPECT_EQ(dict.Keys().ToArray(), (std::vector<std::u16string>{u"e", u"b", u"d"}));
  for (const char16_t* k : {u"b", u"d", u"e"}) EXPECT_EQ(dict.GetItem(k), k[0]);
}

// Hash codes with the sign bit set.
struct TNegativeHashComparer : IEqualityComparer<std::u16string> {
  bool Equals(const std::u16string& a, const std::u16string& b) const override { return a == b; }
  std::int32_t GetHashCode(const std::u16string& text) const override {
    // The top two bits are set and the low bits hold the length, so "ab" and "cd" share a hash.
    return static_cast<std::int32_t>(0xC0000000u | static_cast<std::uint32_t>(text.size()));
  }
};

TEST(TuDictionary, TryFindLooksUpByTheComparersHash) {
  const TNegativeHashComparer negative;
  TuDictionary<std::u16string, int> dict(&negative);
  dict.Add(u"ab", 1);
  dict.Add(u"cd", 2);
  const auto is = [](const char16_t* key) { return [key](const std::u16string& k) { return k == key; }; };
  int value = 0;
  // TryFind takes a precomputed hash and a key predicate instead of a key.
  EXPECT_TRUE(dict.TryFind(negative.GetHashCode(u"cd"), is(u"cd"), value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(dict.TryFind(negative.GetHashCode(u"ef"), is(u"ef"), value));
}

TEST(TuDictionary, MisuseErrorsAndLookups) {
  TuDictionary<std::u16string, int> dict;
  dict.Add(u"a", 1);
  // A duplicate Add throws and keeps the first value.
  ExpectMessage([&] { dict.Add(u"a", 2); }, u"Duplicated key in uDictionary");
  EXPECT_EQ(dict.GetItem(u"a"), 1);
  ExpectMessage([&] { dict.GetItem(u"b"); }, u"Key not found in uDictionary");
  int value = 7;
  EXPECT_FALSE(dict.TryGetValue(u"b", value));
  // A failed TryGetValue resets the out value to 0.
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(dict.TryGetValue(u"a", value));
  EXPECT_EQ(value, 1);
  dict.SetItem(u"a", 3);
  // SetItem replaces an existing key and adds a missing one.
  dict.SetItem(u"b", 4);
  EXPECT_EQ(dict.GetItem(u"a"), 3);
  EXPECT_EQ(dict.Count(), 2);
}

TEST(TuDictionary, SetCapacityOnAFilledDictionaryKeepsItsEntries) {
  TuDictionary<int, int> dict;
  for (int i = 0; i < 40; ++i) dict.Add(i * 7, i);
  dict.Remove(14);
  dict.SetCapacity(500);
  // Capacity never drops below the slots in use, 40 here, even though one of them is free.
  dict.SetCapacity(1);  // never fewer buckets than slots in use
  EXPECT_EQ(dict.BucketCount(), TuBaseDictionary::CalcPrime(40));
  // i = 2 is key 14, the removed one.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(dict.ContainsKey(i * 7), i != 2) << i;
  // Re-adding 14 brings the count back to 40.
  dict.Add(14, 99);
  EXPECT_EQ(dict.GetItem(14), 99);
  EXPECT_EQ(dict.Count(), 40);
}

// An object that records its destruction.
struct TValue : TObject {
  TValue(int id, std::vector<int>* freed) : id(id), freed(freed) {}
  // Appends the id on destruction, so the test sees which values were deleted and in what order.
  ~TValue() override { freed->push_back(id); }
  int id;
  std::vector<int>* freed;
};

TEST(TFVDictionary, FreesValuesItLetsGo) {
  std::vector<int> freed;
  auto dict = std::make_unique<TFVDictionary<int, TValue*>>();
  for (int i = 0; i < 4; ++i) dict->Add(i, new TValue(i, &freed));
  // Replacing a value deletes the old one.
  dict->SetItem(0, new TValue(10, &freed));
  EXPECT_EQ(freed, (std::vector<int>{0}));
  // Storing the same pointer again must not delete it.
  dict->SetItem(1, dict->GetItem(1));  // the same object again: nothing freed
  EXPECT_EQ(dict->GetItem(1)->id, 1);
  dict->Remove(2);
  EXPECT_EQ(freed, (std::vector<int>{0, 2}));
  dict->Clear();
  // Clear deletes in slot order: 10 in slot 0, then 1 and 3, since slot 2 is free.
  EXPECT_EQ(freed, (std::vector<int>{0, 2, 10, 1, 3}));
  dict->Add(5, new TValue(5, &freed));
  // Destroying the dictionary deletes whatever it still holds.
  dict.reset();
  EXPECT_EQ(freed.back(), 5);

  // A plain dictionary never frees.
  std::vector<int> kept;
  // kept stays empty unless the plain dictionary deletes v, which outlives the inner scope.
  TValue v(1, &kept);
  {
    TuDictionary<int, TValue*> plain;
    plain.Add(1, &v);
    plain.Remove(1);
    plain.Add(1, &v);
    plain.Clear();
  }
  EXPECT_TRUE(kept.empty());
}

TEST(HashSet, AddingAPresentKeyChangesNothing) {
  HashSet<std::u16string> set;
  set.Add(u"x");
  set.Add(u"x");
  set.Add(u"y");
  EXPECT_EQ(set.Count(), 2);
  EXPECT_TRUE(set.Contains(u"x"));
  // The default comparison is case-sensitive.
  EXPECT_FALSE(set.Contains(u"X"));
}

TEST(Hashtables, KeyComparison) {
  TCaseInsensitiveHashtableStrInt sheets;
  sheets.Add(u"Sheet1", 0);
  // Only a to z fold, so "sheet1" duplicates "Sheet1".
  ExpectMessage([&] { sheets.Add(u"sheet1", 1); }, u"Duplicated key in uDictionary");
  EXPECT_EQ(sheets.GetItem(u"SHEET1"), 0);
  sheets.Add(u"\u00C9", 1);
  sheets.Add(u"\u00E9", 2);  // only a-z fold
  EXPECT_EQ(sheets.Count(), 3);
  sheets.SetItem(u"SHEET1", 5);  // the stored key takes the latest spelling
  EXPECT_EQ(sheets.Keys().ToArray()[0], u"SHEET1");
  EXPECT_EQ(sheets.GetItem(u"sheet1"), 5);

  StringIntHashtable formats;
  formats.Add(u"General", 0);
  // This table compares case-sensitively, so both spellings stay.
  formats.Add(u"general", 1);
  EXPECT_EQ(formats.Count(), 2);

  IntStringHashtable names;
  // Negative keys work like any other key.
  names.Add(-5, u"minus five");
  names.Add(5, u"five");
  EXPECT_EQ(names.GetItem(-5), u"minus five");

  StringStringHashtable texts;
  texts.Add(u"a", u"b");
  EXPECT_EQ(texts.GetItem(u"a"), u"b");
}

}  // namespace
}  // namespace vv
