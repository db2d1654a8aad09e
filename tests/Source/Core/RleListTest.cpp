/*
 * Tests a run-length list of column ranges using a small run type whose equality is its letter
 * alone. A renderer prints the runs as "first-last letter" pieces. Table-driven cases add runs in
 * order, apply one operation and compare the rendering. They show that runs stay sorted and
 * disjoint, are clamped to the sheet, and merge when equal and touching. A second test covers
 * lookup by column, binary search, positional access, copying and clearing.
 */
#include "Source/Core/RleList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Source/Core/SysExceptions.h"

namespace vv {
namespace {

// Column limit given to every list; the clamping case shows a run ending at 20000 cut to 16384.
constexpr std::int32_t Limit = 16384;

class TLetterRun : public TRleItem {
 public:
  TLetterRun(std::int32_t first, std::int32_t last, char value) : TRleItem(first, last), Value(value) {}
  // Only the letter decides equality, so touching runs with the same letter merge whatever their
  // columns; every run in these lists must be a TLetterRun for the cast.
  bool IsEqual(const TRleItem* other) const override {
    return static_cast<const TLetterRun*>(other)->Value == Value;
  }
  // Returns a separate object with the same columns and letter.
  TRleItem* Clone() const override { return new TLetterRun(*this); }
  char Value;
};

// For example, runs 2-4 A and 8-9 B render as "2-4A,8-9B"; an empty list renders as "".
std::string Render(const TRleList& list) {
  std::string s;
  for (std::int32_t i = 0; i < list.Get_Count(); ++i) {
    const auto* r = static_cast<const TLetterRun*>(list.AtPos(i));
    if (!s.empty()) s += ",";
    s += std::to_string(r->FirstCol) + "-" + std::to_string(r->LastCol) + r->Value;
  }
  return s;
}

struct TRunDef {
  std::int32_t first, last;
  char value;
};

struct Case {
  const char* name;
  std::vector<TRunDef> runs;  // added in order
  // May be null, in which case only the effect of the adds is checked.
  std::function<void(TRleList&)> op;
  std::string expected;
};

// The creator makes '?' runs for columns no run covers, yet no '?' appears in any expected result,
// so each created run also passes through the setter and becomes C; on an empty list, 3..4 gives
// "3-4C".
void SetC(TRleList& list, std::int32_t first, std::int32_t last) {
  list.SetProp(
      first, last, [](std::int32_t f, std::int32_t l) { return new TLetterRun(f, l, '?'); },
      [](TRleItem* r) { static_cast<TLetterRun*>(r)->Value = 'C'; });
}

TEST(TRleList, OperationsKeepRunsSortedDisjointAndMerged) {
  const Case cases[] = {
      {"touching equal runs merge", {{0, 4, 'A'}, {5, 9, 'A'}}, nullptr, "0-9A"},
      {"touching different runs stay apart", {{0, 4, 'A'}, {5, 9, 'B'}}, nullptr, "0-4A,5-9B"},
      {"equal run added on the left", {{5, 9, 'A'}, {0, 4, 'A'}}, nullptr, "0-9A"},
      {"a run inside another splits it", {{0, 9, 'A'}, {3, 5, 'B'}}, nullptr, "0-2A,3-5B,6-9A"},
      {"a run at the start of another", {{0, 9, 'A'}, {0, 3, 'B'}}, nullptr, "0-3B,4-9A"},
      {"a run covering several", {{0, 2, 'A'}, {4, 6, 'B'}, {8, 9, 'C'}, {1, 8, 'D'}}, nullptr, "0-0A,1-8D,9-9C"},
      {"a run ending where a covered run ends", {{0, 2, 'A'}, {4, 6, 'B'}, {1, 6, 'C'}}, nullptr, "0-0A,1-6C"},
      {"an equal run inside a run leaves it whole", {{0, 9, 'A'}, {3, 5, 'A'}}, nullptr, "0-9A"},
      {"a run bridging two equal runs", {{0, 2, 'A'}, {6, 9, 'A'}, {3, 5, 'A'}}, nullptr, "0-9A"},
      {"an equal touching run left of the one hit", {{0, 4, 'A'}, {5, 9, 'B'}, {5, 7, 'A'}}, nullptr, "0-7A,8-9B"},
      {"ranges are clamped to the sheet", {{-5, 2, 'A'}, {16380, 20000, 'B'}}, nullptr, "0-2A,16380-16384B"},
      {"a run wholly off the sheet is dropped", {{0, 1, 'A'}, {20000, 20010, 'B'}}, nullptr, "0-1A"},
      {"SetProp sets, creates and merges", {{0, 4, 'A'}, {10, 20, 'B'}}, [](TRleList& l) { SetC(l, 2, 12); },
       "0-1A,2-12C,13-20B"},
      {"SetProp on an empty list", {}, [](TRleList& l) { SetC(l, 3, 4); }, "3-4C"},
      {"SetProp with a creator that makes nothing", {{0, 1, 'A'}, {5, 6, 'B'}},
       [](TRleList& l) {
         // With a null creator the gaps 2-4 and 7-9 stay empty and only the runs already there
         // change.
         l.SetProp(0, 9, nullptr, [](TRleItem* r) { static_cast<TLetterRun*>(r)->Value = 'C'; });
       },
       "0-1C,5-6C"},
      {"SetNull cuts a run", {{0, 9, 'A'}}, [](TRleList& l) { l.SetNull(3, 6); }, "0-2A,7-9A"},
      {"SetNull over several runs", {{0, 2, 'A'}, {4, 5, 'B'}, {7, 9, 'C'}}, [](TRleList& l) { l.SetNull(1, 8); },
       "0-0A,9-9C"},
      {"SetNull up to a run's end removes it", {{0, 2, 'A'}, {4, 5, 'B'}}, [](TRleList& l) { l.SetNull(1, 5); },
       "0-0A"},
      {"SetNull up to a run's start cuts it", {{0, 2, 'A'}, {5, 9, 'B'}}, [](TRleList& l) { l.SetNull(1, 5); },
       "0-0A,6-9B"},
      {"SetNull beyond the sheet", {{0, 2, 'A'}, {4, 5, 'B'}}, [](TRleList& l) { l.SetNull(20000, 20001); },
       "0-2A,4-5B"},
      {"DeleteRange keeps a run to the sheet's end", {{0, 16383, 'A'}}, [](TRleList& l) { l.DeleteRange(5, 2); },
       "0-16383A"},
      {"DeleteRange joins equal runs", {{0, 4, 'A'}, {7, 9, 'A'}}, [](TRleList& l) { l.DeleteRange(5, 2); },
       "0-7A"},
      {"DeleteRange removes covered runs", {{0, 1, 'A'}, {3, 4, 'B'}, {6, 9, 'C'}},
       [](TRleList& l) { l.DeleteRange(2, 5); }, "0-1A,2-4C"},
      {"DeleteRange removes a run ending at the range's end", {{0, 1, 'A'}, {3, 4, 'B'}, {5, 9, 'C'}},
       [](TRleList& l) { l.DeleteRange(2, 3); }, "0-1A,2-6C"},
      {"DeleteRange keeps equal runs apart that do not touch", {{0, 1, 'A'}, {5, 9, 'A'}},
       [](TRleList& l) { l.DeleteRange(3, 1); }, "0-1A,4-8A"},
      {"DeleteRange beyond the sheet", {{0, 1, 'A'}, {3, 4, 'B'}}, [](TRleList& l) { l.DeleteRange(20000, 5); },
       "0-1A,3-4B"},
      {"InsertRange splits and shifts", {{0, 9, 'A'}}, [](TRleList& l) { l.InsertRange(5, 2); }, "0-4A,7-11A"},
      {"InsertRange at a run's start shifts it", {{0, 1, 'A'}, {5, 9, 'B'}}, [](TRleList& l) { l.InsertRange(5, 3); },
       "0-1A,8-12B"},
      {"InsertRange in a gap", {{0, 1, 'A'}, {5, 9, 'B'}}, [](TRleList& l) { l.InsertRange(3, 1); },
       "0-1A,6-10B"},
      {"MoveCol", {{0, 2, 'A'}, {5, 5, 'B'}}, [](TRleList& l) { l.MoveCol(1, 5); }, "0-0A,2-2A,5-5A"},
      {"MoveCol of an empty column clears the target", {{0, 2, 'A'}}, [](TRleList& l) { l.MoveCol(7, 1); },
       "0-0A,2-2A"},
      {"MoveCol onto itself keeps the value", {{0, 2, 'A'}}, [](TRleList& l) { l.MoveCol(1, 1); }, "0-2A"},
      {"CopyCol", {{0, 0, 'A'}, {2, 3, 'B'}}, [](TRleList& l) { l.CopyCol(0, 3); }, "0-0A,2-2B,3-3A"},
      {"CopyCol outside the sheet does nothing", {{0, 0, 'A'}}, [](TRleList& l) { l.CopyCol(0, 20000); }, "0-0A"},
  };
  // Each case builds a fresh list, so no runs carry over between cases.
  for (const Case& c : cases) {
    TRleList list(Limit);
    // Order matters: a later run overwrites or merges with those added before it.
    for (const TRunDef& r : c.runs) list.Add(new TLetterRun(r.first, r.last, r.value));
    if (c.op) c.op(list);
    EXPECT_EQ(Render(list), c.expected) << c.name;
  }
}

TEST(TRleList, Lookups) {
  TRleList list(Limit);
  list.Add(new TLetterRun(2, 4, 'A'));
  list.Add(new TLetterRun(8, 9, 'B'));
  const struct {
    std::int32_t col;
    char value;  // 0: none
    std::int32_t index;
  } cases[] = {{-1, 0, 0}, {0, 0, -1}, {2, 'A', 0}, {4, 'A', 0}, {5, 0, 0}, {9, 'B', 1}, {10, 0, 1}, {20000, 0, 0}};
  for (const auto& c : cases) {
    std::int32_t index = 99;
    const auto* run = static_cast<const TLetterRun*>(list.GetItem(c.col, index));
    EXPECT_EQ(run ? run->Value : 0, c.value) << c.col;
    EXPECT_EQ(index, c.index) << c.col;
  }
  // A miss returns a negative value: 5 gives -2, which equals ~1, where 1 is the slot that 5 would
  // take between the two runs.
  EXPECT_EQ(list.ColBinarySearch(8), 1);
  EXPECT_EQ(list.ColBinarySearch(5), -2);
  // Position 2 equals the count, so it lies outside the valid range 0..Count-1 and throws.
  EXPECT_THROW(list.AtPos(2), EArgumentOutOfRangeException);

  TRleList copy(Limit);
  copy.CopyFrom(list);
  EXPECT_EQ(Render(copy), "2-4A,8-9B");
  // The copy holds its own run objects rather than sharing the source's.
  EXPECT_NE(copy.AtPos(0), list.AtPos(0));
  // Clearing the copy leaves its count at 0.
  copy.Clear();
  EXPECT_EQ(copy.Get_Count(), 0);
}

}  // namespace
}  // namespace vv
