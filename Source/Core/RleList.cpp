/*
 * Keeps column runs sorted by column and non-overlapping, each holding a first and last column
 * within 0..limit_. Lookups use binary search on first columns. Add is the single place where
 * items enter with merging: it clamps the new item, joins it to an equal neighbour that touches it
 * or splits the item it overlaps, and then trims or absorbs the items that follow. SetProp,
 * SetNull, InsertRange, DeleteRange, MoveCol and CopyCol are built on Add, SplitColumn and the
 * lookups. New items are cloned and handed to list_ before their unique_ptr is released.
 */
#include "Source/Core/RleList.h"

#include <algorithm>
#include <limits>

namespace vv {
namespace {

// Clamps a 64-bit result to the int32 range, so shifting columns by a count never wraps around.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Returns the index of the item starting exactly at col, or else the bitwise complement of the
// insertion point. Example: first columns 0,5,10 and col 7 give ~2, which is -3.
std::int32_t TRleList::ColBinarySearch(std::int32_t col) const {
  std::int32_t lo = 0, hi = list_.Count() - 1;
  while (lo <= hi) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    const std::int32_t first = At(mid)->FirstCol;
    if (first == col) return mid;
    if (first < col) lo = mid + 1;
    else hi = mid - 1;
  }
  return ~lo;
}

// Returns the item covering col or null; index is set to that item, or to the item just before
// col, or to -1 when no item comes before it. A col outside 0..limit_ gives null with index 0.
TRleItem* TRleList::GetItem(std::int32_t col, std::int32_t& index) const {
  index = 0;
  if (col < 0 || col > limit_) return nullptr;
  const std::int32_t found = ColBinarySearch(col);
  if (found >= 0) {
    index = found;
    return At(found);
  }
  // Example: with first columns 0,5,10 and col 7, ~(-3)-1 = 1, the item starting at 5, which
  // covers 7 only if its last column is 7 or more.
  index = ~found - 1;
  if (index >= 0 && At(index)->LastCol >= col) return At(index);
  return nullptr;
}

// Unlike GetItem, sets index -1 for a negative col and the last index for one beyond limit_, so
// index+1 is where a new item would go.
TRleItem* TRleList::Find(std::int32_t col, std::int32_t& index) const {
  if (col < 0) {
    index = -1;
    return nullptr;
  }
  if (col > limit_) {
    index = list_.Count() - 1;
    return nullptr;
  }
  return GetItem(col, index);
}

// Cuts columns firstCol..lastCol out of the item at index, which must cover firstCol. Afterwards
// index+1 is the slot just after the cut. Example: removing 4..5 from [2,9] leaves [2,3], and
// [6,9] is inserted at index+1.
void TRleList::SplitColumn(std::int32_t& index, std::int32_t firstCol, std::int32_t lastCol) {
  TRleItem* run = At(index);
  if (run->FirstCol < firstCol) {
    const std::int32_t oldLast = run->LastCol;
    run->LastCol = firstCol - 1;
    if (oldLast > lastCol) {
      std::unique_ptr<TRleItem> tail(run->Clone());
      tail->FirstCol = lastCol + 1;
      tail->LastCol = oldLast;
      list_.Insert(index + 1, tail.get());
      tail.release();
    }
    return;
  }
  // The item starts at firstCol, so either its head is cut off or it is removed entirely; index is
  // decremented to keep index+1 at the slot for new items.
  if (run->LastCol > lastCol) run->FirstCol = lastCol + 1;
  else list_.Delete(index);
  --index;
}

void TRleList::Add(TRleItem* item) {
  std::unique_ptr<TRleItem> added(item);
  added->FirstCol = std::max(added->FirstCol, 0);
  added->LastCol = std::min(added->LastCol, limit_);
  if (added->FirstCol > added->LastCol) return;  // nothing of it lies on the sheet

  std::int32_t i;
  // i is the item covering FirstCol, or the one before it.
  TRleItem* existing = GetItem(added->FirstCol, i);
  const std::int32_t before = added->FirstCol - 1;
  // An equal item ending at the column just before the new one is extended instead of inserting a
  // new item; the i-1 check covers the case where the item at i starts exactly at FirstCol.
  if (i >= 0 && i < list_.Count() && At(i)->LastCol == before && At(i)->IsEqual(added.get())) {
    existing = At(i);
  } else if (i >= 1 && At(i - 1)->LastCol == before && At(i - 1)->IsEqual(added.get())) {
    --i;
    existing = At(i);
  }

  TRleItem* current;
  if (existing != nullptr && added->IsEqual(existing)) {
    existing->LastCol = std::max(existing->LastCol, added->LastCol);
    current = existing;
  } else {
    // Makes room by splitting the overlapped item; i then points at the piece kept before the gap.
    if (existing != nullptr) SplitColumn(i, added->FirstCol, added->LastCol);
    ++i;
    list_.Insert(i, added.get());
    current = added.release();
  }

  // Items wholly covered by current are deleted. At most one more item can overlap or touch
  // current, and it is merged when equal or else has its start moved past current.
  for (std::int32_t j = i + 1; j < list_.Count();) {
    TRleItem* next = At(j);
    if (next->LastCol <= current->LastCol) {
      list_.Delete(j);
      continue;
    }
    // A gap of at least one column means nothing further touches current.
    if (next->FirstCol > current->LastCol + 1) break;
    if (next->IsEqual(current)) {
      current->LastCol = next->LastCol;
      list_.Delete(j);
    } else {
      next->FirstCol = current->LastCol + 1;
    }
    // Example: [0,3]A,[6,9]B plus A[4,7] extends to [0,7]A, and B becomes [8,9].
    break;
  }
}

// Walks firstCol..lastCol piece by piece: an existing item is cloned over its overlap, and a gap
// gets creator's item (or is skipped when creator is empty). setter changes each piece before Add
// merges it back.
void TRleList::SetProp(std::int32_t firstCol, std::int32_t lastCol, const TCreator& creator,
                       const TSetter& setter) {
  // Held in 64 bits so that end+1 cannot overflow when end is the largest int32.
  std::int64_t c = std::max(firstCol, 0);
  const std::int32_t last = std::min(lastCol, limit_);
  while (c <= last) {
    const auto col = static_cast<std::int32_t>(c);
    std::int32_t i;
    TRleItem* run = GetItem(col, i);
    std::int32_t end;
    std::unique_ptr<TRleItem> candidate;
    if (run == nullptr) {
      // A gap reaches up to the next item's start, or to the last column when nothing follows.
      end = i + 1 < list_.Count() ? std::min(last, At(i + 1)->FirstCol - 1) : last;
      if (creator) candidate.reset(creator(col, end));
    } else {
      end = std::min(run->LastCol, last);
      candidate.reset(run->Clone());
    }
    if (candidate) {
      candidate->FirstCol = col;
      candidate->LastCol = end;
      if (setter) setter(candidate.get());
      Add(candidate.release());
    }
    // Continues after the piece just handled; Add may have merged it, so each pass looks the
    // column up again.
    c = static_cast<std::int64_t>(end) + 1;
  }
}

// Empties columns firstCol..lastCol: the item covering firstCol is split, items inside the range
// are deleted, and an item straddling lastCol has its head cut off.
void TRleList::SetNull(std::int32_t firstCol, std::int32_t lastCol) {
  if (firstCol > lastCol) return;
  std::int32_t i;
  if (Find(firstCol, i) != nullptr) SplitColumn(i, firstCol, lastCol);
  const std::int32_t j = i + 1;
  while (j < list_.Count() && At(j)->LastCol <= lastCol) list_.Delete(j);
  // Items to the right keep their position, since j never changes while deletion shifts them down
  // into slot j.
  if (j < list_.Count() && At(j)->FirstCol <= lastCol) At(j)->FirstCol = lastCol + 1;
}

// Shifts items at or right of col by count. An item straddling col is split first, so only its
// part from col moves: [2,9] with col 5 and count 3 gives [2,4],[8,12].
void TRleList::InsertRange(std::int32_t col, std::int32_t count) {
  if (count <= 0) return;
  std::int32_t i;
  TRleItem* run = Find(col, i);
  std::int32_t k;
  // An item starting exactly at col moves whole, with no split.
  if (run != nullptr && run->FirstCol < col) {
    std::unique_ptr<TRleItem> tail(run->Clone());
    tail->FirstCol = col;
    tail->LastCol = run->LastCol;
    run->LastCol = col - 1;
    list_.Insert(i + 1, tail.get());
    tail.release();
    k = i + 1;
  } else if (run != nullptr) {
    k = i;
  } else {
    k = i + 1;
  }
  for (std::int32_t j = k; j < list_.Count(); ++j) {
    At(j)->FirstCol = Saturate(static_cast<std::int64_t>(At(j)->FirstCol) + count);
    At(j)->LastCol = Saturate(static_cast<std::int64_t>(At(j)->LastCol) + count);
  }
}

// Removes columns col..d and moves later items left by count, but not below col.
void TRleList::DeleteRange(std::int32_t col, std::int32_t count) {
  if (count <= 0) return;
  const std::int32_t d = Saturate(static_cast<std::int64_t>(col) + count - 1);
  std::int32_t i;
  if (Find(col, i) != nullptr) SplitColumn(i, col, d);

  std::int32_t removed = 0;
  // Items wholly inside the range lie next to each other just after i; they are counted here and
  // removed together below.
  for (std::int32_t j = i + 1; j < list_.Count(); ++j) {
    TRleItem* run = At(j);
    if (run->LastCol <= d) {
      ++removed;
      continue;
    }
    if (run->FirstCol <= limit_) run->FirstCol = std::max(Saturate(static_cast<std::int64_t>(run->FirstCol) - count), col);
    // An item ending at limit_-1 or limit_ keeps its last column, so it still reaches the edge of
    // the sheet after the delete.
    if (run->LastCol < limit_ - 1) run->LastCol = Saturate(static_cast<std::int64_t>(run->LastCol) - count);
  }
  list_.RemoveRange(i + 1, removed);

  // Closing the gap can bring two equal items next to each other, so they are merged.
  if (i >= 0 && i + 1 < list_.Count()) {
    TRleItem* left = At(i);
    TRleItem* right = At(i + 1);
    if (left->LastCol + 1 == right->FirstCol && right->IsEqual(left)) {
      left->LastCol = right->LastCol;
      list_.Delete(i + 1);
    }
  }
}

// Places a one-column clone of source at col; Add merges it with equal neighbours.
void TRleList::AddCopyAt(const TRleItem* source, std::int32_t col) {
  std::unique_ptr<TRleItem> copy(source->Clone());
  copy->FirstCol = col;
  copy->LastCol = col;
  Add(copy.release());
}

// Copies to the destination before clearing the source, since clearing first would lose the item
// to copy; an empty source clears the destination.
void TRleList::MoveCol(std::int32_t fromCol, std::int32_t toCol) {
  if (fromCol == toCol) return;
  if (const TRleItem* run = AtCol(fromCol)) AddCopyAt(run, toCol);
  else SetNull(toCol, toCol);
  SetNull(fromCol, fromCol);
}

void TRleList::CopyCol(std::int32_t fromCol, std::int32_t toCol) {
  if (toCol < 0 || toCol > limit_ || fromCol == toCol) return;
  if (const TRleItem* run = AtCol(fromCol)) AddCopyAt(run, toCol);
  else SetNull(toCol, toCol);
}

// Appends clones in other's order without merging or sorting, so the list stays ordered only if
// all its current items end before other's first column.
void TRleList::CopyFrom(const TRleList& other) {
  list_.SetCapacity(list_.Count() + other.Get_Count());
  for (const TRleItem* run : other.list_) {
    std::unique_ptr<TRleItem> copy(run->Clone());
    list_.Add(copy.get());
    copy.release();
  }
}

}  // namespace vv
