/*
 * Tests the growable list, the stack and the object lists. It covers the capacity rule and how Add
 * and inserts follow it, and index checks that throw before anything changes. It also checks that
 * vacated slots drop their copies, that an item of the list itself can be added while the array
 * moves, and the ListHelper routines. The object-list tests use a tracked object that appends its
 * id to a vector when destroyed, so each test compares that vector with the exact order in which
 * objects are freed.
 */
#include "Source/Core/uList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Core/SysExceptions.h"
#include "Source/Core/uObjectList.h"
#include "Source/Core/uStack.h"

namespace vv {
namespace {

// Passes only if f throws the index exception with this exact message; returning normally or
// throwing another type fails the test.
template <class F>
void ExpectIndexError(F f) {
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const EArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.Message(), u"Index out of bounds");
  }
}

TuList<int> ListOf(std::initializer_list<int> values) {
  TuList<int> list;
  for (int v : values) list.Add(v);
  return list;
}

std::vector<int> Items(const TuList<int>& list) { return ListHelper::ToArray(list); }

TEST(GetNextCapacity, FollowsTheGrowthRule) {
  const struct {
    std::int64_t n, next;
  } cases[] = {{0, 4}, {1, 2}, {4, 8}, {512, 1024}, {999, 1998}, {1000, 2000}, {1024, 2024}, {2000, 3000}, {-3, -6}};
  for (const auto& c : cases) EXPECT_EQ(GetNextCapacity(c.n), c.next) << c.n;
  // 0x7FFFFFFF - 999 plus 1000 is 0x80000000, one past the largest 32-bit int, so the step
  // overflows.
  EXPECT_THROW(GetNextCapacity(0x7FFFFFFF - 999), EIntOverflow);
}

TEST(TuList, AddGrowsCapacityFromTheCount) {
  TuList<int> list;
  EXPECT_EQ(list.GetCapacity(), 0);
  const struct {
    int count, capacity;
  } steps[] = {{1, 4}, {4, 4}, {5, 8}, {513, 1024}, {1024, 1024}, {1025, 2024}, {2025, 3024}};
  for (const auto& s : steps) {
    while (list.Count() < s.count) {
      const int before = list.Count();
      // Add returns the index the item went to, which is the count before the call.
      EXPECT_EQ(list.Add(before), before);
    }
    EXPECT_EQ(list.GetCapacity(), s.capacity) << s.count;
  }
  EXPECT_EQ(list.GetItem(2024), 2024);
}

TEST(TuList, IndexChecksRaiseAndLeaveTheListUnchanged) {
  TuList<int> list = ListOf({10, 20, 30});
  ExpectIndexError([&] { list.GetItem(-1); });
  ExpectIndexError([&] { list.GetItem(3); });
  ExpectIndexError([&] { list.SetItem(3, 0); });
  ExpectIndexError([&] { ListHelper::Delete(list, 3); });
  ExpectIndexError([&] { ListHelper::Delete(list, -1); });
  // Insert accepts 0 to Count, so 4 is one past the end of three items.
  ExpectIndexError([&] { ListHelper::Insert(list, 4, 0); });
  ExpectIndexError([&] { ListHelper::Insert(list, -1, 0); });
  // Ranges are (index, count): 1 plus 3 ends past the three items, index 4 starts past them, and a
  // negative count is refused.
  ExpectIndexError([&] { ListHelper::DeleteRange(list, 1, 3); });
  ExpectIndexError([&] { ListHelper::DeleteRange(list, 4, 1); });
  ExpectIndexError([&] { ListHelper::DeleteRange(list, 0, -1); });
  const int more[] = {1};
  ExpectIndexError([&] { ListHelper::InsertRange(list, 4, std::span<const int>(more)); });
  EXPECT_EQ(Items(list), (std::vector<int>{10, 20, 30}));
}

TEST(TuList, InsertAndDeleteMoveTheTail) {
  TuList<int> list = ListOf({1, 2, 3});
  ListHelper::Insert(list, 3, 4);  // at count: appends
  ListHelper::Insert(list, 0, 0);
  ListHelper::Insert(list, 2, 9);
  EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 9, 2, 3, 4}));
  ListHelper::Delete(list, 2);
  // After Delete(2) the list is 0,1,2,3,4; removing two from index 1 drops 1 and 2.
  ListHelper::DeleteRange(list, 1, 2);
  EXPECT_EQ(Items(list), (std::vector<int>{0, 3, 4}));
  ListHelper::DeleteRange(list, 99, 0);  // n = 0 does nothing, even out of range
  const int more[] = {7, 8};
  ListHelper::InsertRange(list, 1, std::span<const int>(more));
  EXPECT_EQ(Items(list), (std::vector<int>{0, 7, 8, 3, 4}));
  ListHelper::DeleteRange(list, 0, list.Count());
  EXPECT_EQ(list.Count(), 0);
}

TEST(TuList, VacatedSlotsKeepNoReferences) {
  auto a = std::make_shared<int>(1), b = std::make_shared<int>(2), c = std::make_shared<int>(3);
  TuList<std::shared_ptr<int>> list;
  list.Add(a);
  list.Add(b);
  list.Add(c);
  ListHelper::Delete(list, 0);  // c's stale copy at the old end must go too
  EXPECT_EQ(a.use_count(), 1);
  // Only the caller's c and the list's one copy, now at index 1, remain.
  EXPECT_EQ(c.use_count(), 2);
  ListHelper::DeleteRange(list, 0, 2);
  EXPECT_EQ(b.use_count(), 1);
  EXPECT_EQ(c.use_count(), 1);
  TuStack<std::shared_ptr<int>> stack;
  stack.Push(a);
  stack.Pop();
  EXPECT_EQ(a.use_count(), 1);
}

TEST(TuList, AddsAnItemOfTheListItselfWhileGrowing) {
  const std::u16string longText(100, u'x');  // lives on the heap
  TuList<std::u16string> list;
  for (int i = 0; i < 4; ++i) list.Add(longText);
  // Four items fill a capacity of 4, so this Add grows the array to 8 while its argument still
  // refers into the old array; the third insert below, at count 8, grows it again to 16.
  list.Add(list.GetItem(0));  // the array moves while the item is read
  ListHelper::Insert(list, 0, list.GetItem(4));
  for (int i = 0; i < 3; ++i) ListHelper::Insert(list, 1, list.GetItem(2));
  EXPECT_EQ(list.Count(), 9);
  for (const std::u16string& s : list) EXPECT_EQ(s, longText);
  TuStack<std::u16string> stack;
  for (int i = 0; i < 4; ++i) stack.Push(longText);
  // Peek's result is passed straight back to Push, another read of the container's own storage.
  stack.Push(stack.Peek());
  EXPECT_EQ(stack.Pop(), longText);
}

TEST(TuList, CapacityOperations) {
  TuList<int> list = ListOf({1, 2, 3, 4, 5});
  list.SetCapacity(2);  // never below the count
  // SetCapacity clamps a request below the count up to the count.
  EXPECT_EQ(list.GetCapacity(), 5);
  list.SetCapacity(50);
  EXPECT_EQ(list.GetCapacity(), 50);
  EXPECT_EQ(list.ToArray().size(), 5u);
  // ToArray leaves the capacity at the count, 5, down from 50.
  EXPECT_EQ(list.GetCapacity(), 5);
  const int more[] = {6, 7, 8};
  ListHelper::InsertRange(list, 5, std::span<const int>(more));  // from the needed size, 8
  // 16 is GetNextCapacity of the needed 8, not of the old capacity 5.
  EXPECT_EQ(list.GetCapacity(), 16);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Clear also releases the array, so the capacity returns to 0.
  EXPECT_EQ(list.GetCapacity(), 0);
  EXPECT_EQ(ListCreator<int>::Create(10).GetCapacity(), 10);
}

TEST(ListHelper, AddManyIntsAndAddArrayByte) {
  UInt32List list;
  ListHelper::AddManyInts(list, 0xFFFFFFFFu, 128);
  EXPECT_EQ(list.Count(), 128);
  // The 128 values come from one growth step, and GetNextCapacity(128) is 256.
  EXPECT_EQ(list.GetCapacity(), 256);
  EXPECT_EQ(list[127], 0xFFFFFFFFu);
  ListHelper::AddManyInts(list, 1u, 0);
  // A zero or negative count adds nothing.
  ListHelper::AddManyInts(list, 1u, -5);
  EXPECT_EQ(list.Count(), 128);

  UInt32List bytesList;
  const std::uint8_t bytes[] = {0x01, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12, 0xFF};
  // Each value is read as four little-endian bytes: 01 00 00 00 is 1 and 78 56 34 12 is
  // 0x12345678. The trailing 0xFF is not read.
  ListHelper::AddArrayByte(bytesList, std::span<const std::uint8_t>(bytes), 2);
  ASSERT_EQ(bytesList.Count(), 2);
  EXPECT_EQ(bytesList[0], 1u);
  EXPECT_EQ(bytesList[1], 0x12345678u);
  // Never reads past the array.
  ExpectIndexError([&] { ListHelper::AddArrayByte(bytesList, std::span<const std::uint8_t>(bytes), 3); });
  // Three values would need 12 of the 9 bytes; the call throws and appends nothing.
  EXPECT_EQ(bytesList.Count(), 2);
}

TEST(ListHelper, SortSearchReverseRemove) {
  TuList<int> list = ListOf({5, 1, 4, 2, 3});
  ListHelper::Sort(list);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4, 5}));
  const struct {
    int value, index;
  } searches[] = {{1, 0}, {4, 3}, {0, -1}, {6, -6}, {3, 2}};
  for (const auto& s : searches) EXPECT_EQ(ListHelper::BinarySearch(list, s.value), s.index) << s.value;
  ListHelper::Reverse(list);
  EXPECT_EQ(Items(list), (std::vector<int>{5, 4, 3, 2, 1}));
  ListHelper::Remove(list, 3);
  // Removing an absent value changes nothing.
  ListHelper::Remove(list, 42);
  EXPECT_EQ(Items(list), (std::vector<int>{5, 4, 2, 1}));
}

TEST(ListHelper, StableSortKeepsEqualItemsInOrder) {
  TuList<int> list = ListOf({31, 12, 22, 11, 32, 21});  // tens digit is the key
  TDelegatedComparer<int> byTens([](const int& a, const int& b) { return a / 10 - b / 10; });
  ListHelper::StableSort(list, &byTens);
  // Ties keep their input order: 12 came before 11, 22 before 21 and 31 before 32.
  EXPECT_EQ(Items(list), (std::vector<int>{12, 11, 22, 21, 31, 32}));
  // Six Adds leave a capacity of 8 (4, then 8), so 6 here shows that the sort leaves the capacity
  // at the count.
  EXPECT_EQ(list.GetCapacity(), 6);
}

// An object that records its destruction.
class TTracked : public TObject {
 public:
  TTracked(int id, std::vector<int>* freed) : id_(id), freed_(freed) {}
  // Appends the id to the shared vector, so a test sees which objects were destroyed and in what
  // order.
  ~TTracked() override { freed_->push_back(id_); }
  int Id() const { return id_; }

 private:
  int id_;
  std::vector<int>* freed_;
};

struct ObjectListFixture : ::testing::Test {
  std::vector<int> freed;
  TTracked* Make(int id) { return new TTracked(id, &freed); }
  void Fill(TuVList<TTracked>& list, int n) {
    for (int i = 0; i < n; ++i) list.Add(Make(i));
  }
};

TEST_F(ObjectListFixture, OwningListFreesWhatLeavesIt) {
  TFVList<TTracked> list;
  Fill(list, 6);
  list.Delete(0);
  EXPECT_EQ(freed, (std::vector<int>{0}));
  // After deleting 0 the list is 1 to 5; removing two from index 0 frees 1 and 2, leaving 3, 4, 5.
  list.RemoveRange(0, 2);
  EXPECT_EQ(freed, (std::vector<int>{0, 1, 2}));
  list.RemovePointer(list[0]);
  EXPECT_EQ(freed, (std::vector<int>{0, 1, 2, 3}));
  // Replacing frees the old occupant, 4, and leaves 10, 5.
  list.SetItemTyped(0, Make(10));
  EXPECT_EQ(freed, (std::vector<int>{0, 1, 2, 3, 4}));
  list.Clear();
  // Clear frees in list order, 10 then 5.
  EXPECT_EQ(freed, (std::vector<int>{0, 1, 2, 3, 4, 10, 5}));
  EXPECT_EQ(list.GetCapacity(), 0);
}

TEST_F(ObjectListFixture, StoringTheSameObjectAgainFreesNothing) {
  TFVList<TTracked> list;
  Fill(list, 2);
  TTracked* same = list[1];
  list.SetItemTyped(1, same);
  EXPECT_TRUE(freed.empty());
  EXPECT_EQ(list[1]->Id(), 1);
}

TEST_F(ObjectListFixture, NonFreeingOperations) {
  auto list = std::make_unique<TFVList<TTracked>>();
  Fill(*list, 4);
  // Each unique_ptr takes an object before the list lets go of it, so these objects are freed at
  // the end of the test, after the checks.
  std::unique_ptr<TTracked> kept(list->GetItemTyped(0));
  list->DeleteAndNotFree(0);
  std::unique_ptr<TTracked> replaced(list->GetItemTyped(0));
  list->SetButDontDestroy(0, Make(20));
  // The list is now 20, 2, 3, so index 2 holds id 3, which SetCount(2) drops without freeing.
  std::unique_ptr<TTracked> dropped(list->GetItemTyped(2));
  list->SetCount(2);
  EXPECT_TRUE(freed.empty());
  // SetCount also sets the capacity, here from 4 to 2.
  EXPECT_EQ(list->GetCapacity(), 2);
  EXPECT_EQ(list->IndexOfPointer(kept.get()), -1);
  // Removing a pointer the list no longer holds changes nothing.
  list->RemovePointer(kept.get());
  ExpectIndexError([&] { list->RemoveRange(1, 5); });  // checked before anything is freed
  ExpectIndexError([&] { list->RemoveRange(0, -1); });
  EXPECT_TRUE(freed.empty());
  list.reset();  // destroying an owning list frees what is left
  // Only the remaining 20 and 2 are freed.
  EXPECT_EQ(freed, (std::vector<int>{20, 2}));
}

TEST_F(ObjectListFixture, NonOwningListFreesNothing) {
  std::vector<std::unique_ptr<TTracked>> owner;
  {
    TFOList<TTracked> list;
    for (int i = 0; i < 3; ++i) {
      owner.emplace_back(Make(i));
      // The vector owns the objects; the list only points at them.
      list.Add(owner.back().get());
    }
    list.Delete(0);
    list.SetItemTyped(0, owner[0].get());
    list.Clear();
    list.Add(owner[1].get());
  }
  EXPECT_TRUE(freed.empty());
}

TEST_F(ObjectListFixture, TypedSortSearchAndEnumeration) {
  TDelegatedComparer<TTracked*> byId([](TTracked* const& a, TTracked* const& b) { return a->Id() - b->Id(); });
  auto owned = std::make_unique<TuVList<TTracked>>(&byId);  // a list with a comparer owns its items
  TuVList<TTracked>& list = *owned;
  for (int id : {3, 1, 2}) list.Add(Make(id));
  list.Sort();
  std::vector<int> ids;
  for (TTracked* t : list) ids.push_back(t->Id());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  // These stack objects are destroyed after the final check, so they add to freed only then.
  TTracked probe(2, &freed), low(0, &freed), high(9, &freed);
  // A found item returns its index. Misses return minus the insertion point minus one: id 0 gives
  // -1, and id 9, past three items, gives -4.
  EXPECT_EQ(list.BinarySearch(&probe), 1);
  EXPECT_EQ(list.BinarySearch(&low), -1);
  EXPECT_EQ(list.BinarySearch(&high), -4);
  auto e = list.GetEnumerator();
  int n = 0;
  while (e.MoveNext()) EXPECT_EQ(e.Current()->Id(), ++n);
  EXPECT_EQ(n, 3);
  ExpectIndexError([&] { list.GetItemTyped(3); });
  owned.reset();
  // Destroying the owning list frees in list order, which after Sort is id order.
  EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
}

TEST(TuStack, PushPopPeek) {
  TFStack<std::u16string> stack;
  // An empty stack throws the list's index exception from both Pop and Peek.
  ExpectIndexError([&] { stack.Pop(); });
  ExpectIndexError([&] { stack.Peek(); });
  for (int i = 0; i < 5; ++i) stack.Push(std::u16string(1, static_cast<char16_t>(u'a' + i)));
  EXPECT_EQ(stack.Peek(), u"e");
  EXPECT_EQ(stack.Pop(), u"e");
  EXPECT_EQ(stack.Pop(), u"d");
  EXPECT_EQ(stack.Count(), 3);
  stack.Clear();
  EXPECT_EQ(stack.Count(), 0);
}

}  // namespace
}  // namespace vv
