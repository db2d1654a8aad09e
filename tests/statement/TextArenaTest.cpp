#include "statement/TextArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using statement::TTextArena;

struct TBlock {
  char16_t* units = nullptr;
  size_t capacity = 0;
  size_t size = 0;
  char16_t mark = 0;
};

TBlock Make(size_t size, char16_t mark) {
  TBlock b{nullptr, 0, size, mark};
  b.units = TTextArena::Allocate(size, b.capacity);
  std::fill(b.units, b.units + size, mark);
  return b;
}

void Grow(TBlock& b, size_t size) {
  size = std::max(size, b.size);
  b.units = TTextArena::Grow(b.units, b.capacity, size, b.size);
  std::fill(b.units + b.size, b.units + size, b.mark);
  b.size = size;
}

bool Intact(const TBlock& b) {
  return b.capacity >= b.size && std::all_of(b.units, b.units + b.size, [&](char16_t c) { return c == b.mark; });
}

// A block too large to address is refused before its size in bytes can wrap to a small one.
TEST(TextArena, BlockPastTheAddressableSizeIsRefused) {
  size_t capacity = 0;
  EXPECT_THROW(TTextArena::Allocate(SIZE_MAX / 2 + 1, capacity), std::bad_alloc);
  TBlock b = Make(10, u'a');
  EXPECT_THROW(TTextArena::Grow(b.units, b.capacity, SIZE_MAX / 2 + 1, b.size), std::bad_alloc);
  EXPECT_TRUE(Intact(b));
  TTextArena::Release(b.units, b.capacity);
}

// Blocks over many chunks, some large, grown and released in a scrambled order: each keeps
// its units until released (the sanitizers see a chunk freed too early or never).
TEST(TextArena, BlocksLiveUntilReleasedInAnyOrder) {
  std::mt19937 random(19);
  std::vector<TBlock> blocks;
  for (int i = 0; i < 3000; ++i) {
    const size_t size = i % 500 == 0 ? 9000 : random() % 120;
    blocks.push_back(Make(size, static_cast<char16_t>(i)));
    if (i % 3 == 0) Grow(blocks[random() % blocks.size()], blocks.back().size + random() % 200);
  }
  std::shuffle(blocks.begin(), blocks.end(), random);
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i % 2 == 0 && i + 1 < blocks.size()) Grow(blocks[i + 1], blocks[i + 1].size + 30);
    ASSERT_TRUE(Intact(blocks[i])) << i;
    TTextArena::Release(blocks[i].units, blocks[i].capacity);
  }
}

// The last block cut grows where it is; a block grows into the room its released neighbour
// left, after it or before it (moving down with its units).
TEST(TextArena, GrowsInPlaceOrIntoReleasedNeighbours) {
  TBlock last = Make(10, u'l');
  const char16_t* at = last.units;
  Grow(last, 200);
  EXPECT_EQ(last.units, at);

  TBlock a = Make(40, u'a');
  TBlock b = Make(40, u'b');
  TBlock c = Make(40, u'c');
  TBlock d = Make(40, u'd');
  TBlock fence = Make(4, u'f');  // keeps the others from being the last cut
  TTextArena::Release(c.units, c.capacity);
  const char16_t* bAt = b.units;
  Grow(b, 70);  // into c's room after it
  EXPECT_EQ(b.units, bAt);
  TTextArena::Release(a.units, a.capacity);
  Grow(b, 100);  // c's room is used up: down into a's room
  EXPECT_LT(b.units, bAt);
  EXPECT_TRUE(Intact(b));
  EXPECT_TRUE(Intact(d));
  // Room given back by a block is cut again or taken by its neighbour.
  const char16_t* dAt = d.units;
  TTextArena::Shrink(d.units, d.capacity, 8);
  d.size = 8;
  Grow(d, 40);
  EXPECT_EQ(d.units, dAt);
  TTextArena::Shrink(fence.units, fence.capacity, 1);  // the last cut: its room is cut next
  fence.size = 1;
  TBlock next = Make(30, u'n');
  EXPECT_EQ(next.units, fence.units + 1);
  for (TBlock* x : {&last, &b, &d, &fence, &next}) {
    EXPECT_TRUE(Intact(*x));
    TTextArena::Release(x->units, x->capacity);
  }
  // The rooms of two neighbours released one after the other, in either order, join.
  for (const bool nearFirst : {true, false}) {
    TBlock grown = Make(40, u'g');
    TBlock near = Make(40, u'n');
    TBlock far = Make(40, u'f');
    TBlock stop = Make(4, u's');
    TBlock* released[] = {&near, &far};
    if (!nearFirst) std::swap(released[0], released[1]);
    for (TBlock* x : released) TTextArena::Release(x->units, x->capacity);
    const char16_t* grownAt = grown.units;
    Grow(grown, 120);
    EXPECT_EQ(grown.units, grownAt) << nearFirst;
    for (TBlock* x : {&grown, &stop}) {
      EXPECT_TRUE(Intact(*x));
      TTextArena::Release(x->units, x->capacity);
    }
  }
}

// A block that grows step by step from a few units to many leaves the chunks small blocks
// share for one of its own, in place or moved, beside neighbours cut before and after it;
// shrunk back, it stays where it is.
TEST(TextArena, BlocksGrowFromSharedChunksIntoTheirOwn) {
  // On a thread of its own, whose ending lets go of the room it keeps: every chunk goes.
  const size_t chunks = TTextArena::ChunksInUse();
  std::thread([] {
    for (const bool lastCut : {true, false}) {
      TBlock before = Make(50, u'b');
      TBlock grown = Make(3, u'g');
      TBlock after;
      if (!lastCut) after = Make(50, u'a');
      for (size_t size = 500; size <= 40000; size += 500) {
        Grow(grown, size);
        ASSERT_TRUE(Intact(grown)) << size;
      }
      const char16_t* at = grown.units;
      TTextArena::Shrink(grown.units, grown.capacity, 20);
      grown.size = 20;
      EXPECT_EQ(grown.units, at);
      Grow(grown, 60000);
      if (lastCut) after = Make(50, u'a');
      for (TBlock* x : {&before, &grown, &after}) {
        EXPECT_TRUE(Intact(*x));
        TTextArena::Release(x->units, x->capacity);
      }
    }
  }).join();
  EXPECT_EQ(TTextArena::ChunksInUse(), chunks);
}

// Objects are cut apart from the texts: the text block cut last still grows in place.
TEST(TextArena, ObjectsDoNotStandInTheWayOfTheLastTextBlock) {
  TBlock text = Make(20, u't');
  const char16_t* at = text.units;
  std::vector<void*> objects;
  for (int i = 0; i < 3; ++i) {
    objects.push_back(TTextArena::AllocateObject(104));
    Grow(text, text.size + 30);
  }
  EXPECT_EQ(text.units, at);
  EXPECT_TRUE(Intact(text));
  for (void* object : objects) TTextArena::ReleaseObject(object, 104);
  TTextArena::Release(text.units, text.capacity);
}

// Blocks cut on a thread that has ended are released on another one, and the other way round.
TEST(TextArena, BlocksOutliveTheThreadThatCutThem) {
  std::vector<TBlock> blocks;
  std::thread cutter([&blocks] {
    for (int i = 0; i < 500; ++i) blocks.push_back(Make(100, static_cast<char16_t>(i)));
  });
  cutter.join();
  for (TBlock& b : blocks) {
    ASSERT_TRUE(Intact(b));
    Grow(b, 150);
    ASSERT_TRUE(Intact(b));
    TTextArena::Release(b.units, b.capacity);
  }
  // And blocks of several chunks released on a thread that cuts none: the room it keeps
  // goes when it ends, and with it the last chunk.
  const size_t chunks = TTextArena::ChunksInUse();
  std::vector<TBlock> more;
  std::thread([&more] {
    for (int i = 0; i < 1000; ++i) more.push_back(Make(i % 100 == 0 ? 5000 : 100, static_cast<char16_t>(i)));
  }).join();
  EXPECT_GT(TTextArena::ChunksInUse(), chunks + 2);
  std::thread([&more] {
    for (const TBlock& b : more) TTextArena::Release(b.units, b.capacity);
  }).join();
  EXPECT_EQ(TTextArena::ChunksInUse(), chunks);
}

// Threads cutting, growing and releasing at once, each also releasing blocks another cut:
// every block keeps its units and every chunk goes in the end.
TEST(TextArena, ThreadsCutAndReleaseAtOnce) {
  const size_t chunks = TTextArena::ChunksInUse();
  constexpr int kThreads = 4;
  std::vector<std::vector<TBlock>> handed(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &handed] {
      std::mt19937 random(t);
      std::vector<TBlock> own;
      for (int i = 0; i < 4000; ++i) {
        own.push_back(Make(random() % 300, static_cast<char16_t>(t * 10000 + i)));
        if (i % 4 == 0) Grow(own[random() % own.size()], own.back().size + 100);
      }
      for (size_t i = 0; i < own.size(); ++i) {
        ASSERT_TRUE(Intact(own[i]));
        if (i % 2 == 0) TTextArena::Release(own[i].units, own[i].capacity);
      }
      for (size_t i = 1; i < own.size(); i += 2) handed[t].push_back(own[i]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  threads.clear();
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &handed] {
      for (const TBlock& b : handed[(t + 1) % kThreads]) {
        ASSERT_TRUE(Intact(b));
        TTextArena::Release(b.units, b.capacity);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(TTextArena::ChunksInUse(), chunks);
}

// Blocks cut, grown, shrunk and released while a thread ends, after its arena has closed,
// and the blocks it leaves released on another thread.
TEST(TextArena, BlocksOfAnEndingThread) {
  struct TAtEnd {
    std::vector<TBlock>* left = nullptr;
    ~TAtEnd() {
      TBlock b = Make(40, u'e');
      Grow(b, 3000);
      TTextArena::Shrink(b.units, b.capacity, 100);
      b.size = 100;
      TBlock gone = Make(10, u'g');
      TTextArena::Release(gone.units, gone.capacity);
      left->push_back(b);
      left->push_back(Make(6000, u'l'));
    }
  };
  const size_t chunks = TTextArena::ChunksInUse();
  std::vector<TBlock> left;
  std::thread([&left] {
    thread_local TAtEnd atEnd;  // constructed before the arena: destroyed after it closes
    atEnd.left = &left;
    TBlock first = Make(10, u'f');
    left.push_back(first);
  }).join();
  ASSERT_EQ(left.size(), 3u);
  std::thread([&left] {  // the room a thread keeps goes when it ends
    for (const TBlock& b : left) {
      EXPECT_TRUE(Intact(b));
      TTextArena::Release(b.units, b.capacity);
    }
  }).join();
  EXPECT_EQ(TTextArena::ChunksInUse(), chunks);
}

}  // namespace
