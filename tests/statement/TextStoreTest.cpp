#include "statement/TextStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using statement::TTextStore;

// Texts longer than a length half holds, set in any id order, replaced by parts of
// themselves and removed, each read back unchanged beside the others.
TEST(TextStore, KeepsEachTextWhateverTheOrderAndLength) {
  TTextStore store;
  EXPECT_EQ(store.Get(0), u"");
  const std::u16string longText(70000, u'x');
  store.Set(5, u"five");
  store.Set(1, longText);
  store.Set(9, u"nine");
  store.Set(3, u"");  // nothing to remove
  EXPECT_EQ(store.Get(1), longText);
  EXPECT_EQ(store.Get(5), u"five");
  EXPECT_EQ(store.Get(9), u"nine");
  EXPECT_EQ(store.Get(3), u"");
  store.Set(9, store.Get(5).substr(1));  // a view of the store itself
  store.Set(1, store.Get(1).substr(69990));
  EXPECT_EQ(store.Get(9), u"ive");
  EXPECT_EQ(store.Get(1), std::u16string(10, u'x'));
  store.Set(5, u"");
  EXPECT_EQ(store.Get(5), u"");
  EXPECT_EQ(store.Get(9), u"ive");
  store.Set(1, u"");
  store.Set(9, u"");
  EXPECT_EQ(store.Get(9), u"");
  store.Set(0, u"again");
  EXPECT_EQ(store.Get(0), u"again");
}

// Lengths on both sides of the longest text kept in the block (longer ones are held apart),
// side by side.
TEST(TextStore, ShortAndLongTexts) {
  TTextStore store;
  const std::vector<size_t> lengths = {1, 499, 500, 501, 2047, 65536};
  for (size_t i = 0; i < lengths.size(); ++i)
    store.Set(static_cast<uint8_t>(i), std::u16string(lengths[i], static_cast<char16_t>(u'a' + i)));
  for (size_t i = 0; i < lengths.size(); ++i)
    EXPECT_EQ(store.Get(static_cast<uint8_t>(i)), std::u16string(lengths[i], static_cast<char16_t>(u'a' + i))) << i;
  store.Set(2, u"");
  store.Set(31, u"last id");
  EXPECT_EQ(store.Get(3), std::u16string(501, u'd'));
  EXPECT_EQ(store.Get(31), u"last id");
  EXPECT_EQ(store.Get(32), u"");
  EXPECT_THROW(store.Set(32, u"x"), std::out_of_range);
}

// A long text is shared with another store without a copy; each store's later changes, and
// the end of the store it came from, leave the other's text as it was. A text kept in the
// block is not shared.
TEST(TextStore, SharedLongTextsStayWithEachStore) {
  const std::u16string longText(5000, u'x'), other(700, u'y');
  auto source = std::make_unique<TTextStore>();
  source->Set(0, u"short");
  source->Set(1, longText);
  TTextStore a, b;
  a.Set(1, u"replaced");
  EXPECT_FALSE(a.Share(0, *source));
  EXPECT_FALSE(a.Share(2, *source));
  EXPECT_EQ(a.Get(0), u"");
  ASSERT_TRUE(a.Share(1, *source));
  ASSERT_TRUE(b.Share(1, a));
  EXPECT_TRUE(b.Share(1, b));  // itself: no change
  EXPECT_EQ(a.Get(1).data(), source->Get(1).data());
  EXPECT_EQ(b.Get(1).data(), source->Get(1).data());
  source->Set(1, other);
  EXPECT_EQ(source->Get(1), other);
  EXPECT_EQ(a.Get(1), longText);
  a.Set(1, a.Get(1).substr(4990));
  EXPECT_EQ(a.Get(1), std::u16string(10, u'x'));
  source.reset();
  EXPECT_EQ(b.Get(1), longText);
}

// A long text set again under the same id, in one store after another, is held once for
// them; another long text between them, or another id, holds its own.
TEST(TextStore, LongTextsSetAgainAreHeldOnce) {
  const std::u16string longText(3000, u'x'), other(3000, u'y');
  TTextStore a, b, c, d, e;
  a.Set(4, longText);
  b.Set(4, longText);
  EXPECT_EQ(b.Get(4).data(), a.Get(4).data());
  c.Set(5, longText);
  d.Set(4, other);
  e.Set(4, longText);
  EXPECT_NE(c.Get(5).data(), a.Get(4).data());
  EXPECT_NE(e.Get(4).data(), a.Get(4).data());
  a.Set(4, a.Get(4).substr(2990));
  EXPECT_EQ(a.Get(4), std::u16string(10, u'x'));
  EXPECT_EQ(b.Get(4), longText);
  EXPECT_EQ(d.Get(4), other);
}

// SetMany replaces, adds and removes in one go; an id given twice keeps its last text; views
// of the store's own texts are read before anything changes.
TEST(TextStore, SetManyActsAsSetsInTurn) {
  TTextStore store;
  store.Set(0, u"payee");
  store.Set(1, u"memo");
  store.Set(4, u"gone");
  const TTextStore::TEntry changes[] = {
      {2, store.Get(0)}, {1, u"memo and payee"}, {0, store.Get(1)}, {4, u""}, {7, u"first"}, {7, u"second"}};
  store.SetMany(changes);
  EXPECT_EQ(store.Get(0), u"memo");
  EXPECT_EQ(store.Get(1), u"memo and payee");
  EXPECT_EQ(store.Get(2), u"payee");
  EXPECT_EQ(store.Get(4), u"");
  EXPECT_EQ(store.Get(7), u"second");
  const TTextStore::TEntry plain[] = {{0, u"p"}, {3, u"three"}, {5, u"first"}, {5, u"second"}};
  store.SetMany(plain);
  EXPECT_EQ(store.Get(0), u"p");
  EXPECT_EQ(store.Get(3), u"three");
  EXPECT_EQ(store.Get(5), u"second");
  EXPECT_EQ(store.Get(2), u"payee");
}

// After Reserve the texts it made room for are added without moving the others.
TEST(TextStore, ReservedRoomKeepsTheBlockInPlace) {
  TTextStore store;
  store.Set(0, u"first");
  store.Reserve(2100, 3);
  TTextStore other;
  other.Set(0, u"cut after the reserved room");
  const char16_t* first = store.Get(0).data();
  store.Set(1, std::u16string(2050, u'b'));  // a long head
  store.Set(2, u"two");
  store.Set(3, std::u16string(47, u'c'));
  store.Set(4, store.Get(0).substr(1));  // a view of its own texts, into the room left
  EXPECT_EQ(store.Get(0).data(), first);
  EXPECT_EQ(store.Get(4), u"irst");
  EXPECT_EQ(store.Get(0), u"first");
  EXPECT_EQ(store.Get(1), std::u16string(2050, u'b'));
  EXPECT_EQ(store.Get(3), std::u16string(47, u'c'));
}

// Texts that start or end another one are kept as parts of it; each reads back as set and
// stays when the text it is part of is replaced or removed, whichever order they came in,
// also after the block has grown and moved between the sharing and the change.
TEST(TextStore, TextsThatStartOrEndAnotherStayWhenItChanges) {
  const std::u16string memo = u"card 0001 DEBIT CARD PURCHASE Main St Hardware";
  const std::u16string longMemo = std::u16string(3000, u'm') + u" tail text";
  struct TCase {
    std::u16string source;
    std::u16string start, end, whole, shortPart;
  };
  const TCase cases[] = {
      {memo, u"card 0001", u"DEBIT CARD PURCHASE Main St Hardware", memo, u"card"},
      {longMemo, std::u16string(2500, u'm'), u"m tail text", longMemo, u"text"},
  };
  for (const TCase& c : cases) {
    for (const auto& [removeSource, growFirst] : {std::pair{false, false}, {true, false}, {false, true}}) {
      TTextStore store;
      const TTextStore::TEntry entries[] = {
          {1, c.source}, {0, c.start}, {12, c.end}, {5, c.whole}, {6, c.shortPart}};
      store.SetMany(entries);
      auto check = [&](std::u16string_view source) {
        EXPECT_EQ(store.Get(1), source);
        EXPECT_EQ(store.Get(0), c.start);
        EXPECT_EQ(store.Get(12), c.end);
        EXPECT_EQ(store.Get(5), c.whole);
        EXPECT_EQ(store.Get(6), c.shortPart);
      };
      check(c.source);
      const std::u16string filler(500, u'f');
      for (uint8_t id = 20; growFirst && id < 30; ++id) store.Set(id, filler);
      check(c.source);
      const std::u16string_view replacement = removeSource ? u"" : u"replaced";
      store.Set(1, replacement);
      check(replacement);
      store.Set(1, c.source);
      store.Set(0, u"");
      const TTextStore::TEntry part[] = {{7, std::u16string_view(c.end).substr(2)}};  // a part of a part
      store.SetMany(part);
      EXPECT_EQ(store.Get(7), c.end.substr(2));
      store.Set(12, u"");
      EXPECT_EQ(store.Get(7), c.end.substr(2));
      EXPECT_EQ(store.Get(5), c.whole);
    }
  }
}

// A part of another text reads back as asked, held as a reference only where the source
// is a text of its own; parts and moved texts stay when their source changes or goes.
TEST(TextStore, PartsAndMovedTextsStayWhenTheirSourceChanges) {
  const std::u16string memo = u"card 0001 DEBIT CARD PURCHASE Main St Hardware";
  const std::u16string longText = std::u16string(600, u'l') + u" end";  // held apart
  struct TCase {
    uint8_t id, source;
    size_t start, length;
    std::u16string_view expected;
  };
  const TCase cases[] = {
      {0, 1, 0, 9, u"card 0001"},                      // the start
      {2, 1, 10, 99, u"DEBIT CARD PURCHASE Main St Hardware"},  // the end, the length cut
      {3, 1, 5, 2, u"00"},                             // too short to refer
      {4, 2, 0, 5, u"DEBIT"},                          // a part of a part
      {5, 9, 600, 4, u" end"},                         // of a text held apart
      {6, 1, 46, 4, u""},                              // from the end on
      {1, 1, 5, 4, u"0001"},                           // of itself
  };
  TTextStore store;
  store.Set(1, memo);
  store.Set(9, longText);
  store.Set(6, u"replaced by nothing");
  for (const TCase& c : cases) store.SetPart(c.id, c.source, c.start, c.length);
  EXPECT_THROW(store.SetPart(7, 9, 605, 1), std::out_of_range);
  EXPECT_THROW(store.SetPart(32, 1, 0, 1), std::out_of_range);
  auto check = [&](const char* when) {
    for (const TCase& c : cases) EXPECT_EQ(store.Get(c.id), c.expected) << when << " " << int{c.id};
  };
  check("set");
  store.Set(9, u"");
  check("long text gone");
  // The texts that refer to id 1 move with it, and stay when it changes under its new id.
  store.Set(1, memo);
  store.SetPart(0, 1, 0, 9);
  store.SetPart(2, 1, 10, 99);
  store.Move(1, 20);
  EXPECT_EQ(store.Get(1), u"");
  EXPECT_EQ(store.Get(20), memo);
  store.Move(20, 20);  // onto itself: nothing moves
  EXPECT_EQ(store.Get(20), memo);
  store.Set(20, u"");
  EXPECT_EQ(store.Get(0), u"card 0001");
  EXPECT_EQ(store.Get(2), u"DEBIT CARD PURCHASE Main St Hardware");
  // Onto an id whose text the moved one refers to; and from an empty id.
  store.Set(21, memo);
  store.SetPart(22, 21, 0, 9);
  store.Move(22, 21);
  EXPECT_EQ(store.Get(21), u"card 0001");
  EXPECT_EQ(store.Get(22), u"");
  store.Move(23, 21);
  EXPECT_EQ(store.Get(21), u"");
  store.Fit();
  EXPECT_EQ(store.Get(0), u"card 0001");
}

// Texts repeated from store to store read back as set, on the thread that set them and
// after it has ended; one replaced by a part of itself, directly or through SetMany, by
// the last store holding it stays readable.
TEST(TextStore, RepeatedTextsStayWithEachStore) {
  const std::u16string date = u"01/01/2020", nextDate = u"02/01/2020", category = u"Groceries";
  std::vector<std::unique_ptr<TTextStore>> stores;
  std::thread setter([&] {
    for (int i = 0; i < 6; ++i) {
      stores.push_back(std::make_unique<TTextStore>());
      if (i % 2 == 1) stores.back()->Reserve(40, 3);  // the repeated texts go into room there is
      stores.back()->Set(1, u"payee " + std::u16string(1, u'a' + i));
      stores.back()->SetRepeated(0, i < 4 ? date : nextDate);
      stores.back()->SetRepeated(2, category);
    }
    stores[1]->SetRepeated(0, nextDate);  // replaced by the text held for the stores after it
    stores[3]->SetRepeated(0, date);  // replaced by the same text
    stores[2]->SetRepeated(2, u"Dining Out");
  });
  setter.join();
  for (size_t i = 0; i < stores.size(); ++i) {
    EXPECT_EQ(stores[i]->Get(0), i < 4 && i != 1 ? date : nextDate) << i;
    EXPECT_EQ(stores[i]->Get(1), u"payee " + std::u16string(1, u'a' + i)) << i;
    EXPECT_EQ(stores[i]->Get(2), i == 2 ? u"Dining Out" : category) << i;
  }
  stores[2].reset();
  stores[3].reset();
  stores[1]->Set(0, stores[1]->Get(0).substr(3));
  EXPECT_EQ(stores[1]->Get(0), u"01/2020");
  const TTextStore::TEntry changes[] = {{0, u""}, {3, stores[5]->Get(0)}, {2, stores[5]->Get(2).substr(1)}};
  stores[5]->SetMany(changes);
  EXPECT_EQ(stores[5]->Get(0), u"");
  EXPECT_EQ(stores[5]->Get(3), nextDate);
  EXPECT_EQ(stores[5]->Get(2), u"roceries");
  // On this thread, also from views of the stores' own texts.
  stores[0]->SetRepeated(0, stores[0]->Get(0));
  EXPECT_EQ(stores[0]->Get(0), date);
  TTextStore last;
  last.SetRepeated(0, stores[0]->Get(0));
  last.SetRepeated(0, last.Get(0));
  stores.clear();
  EXPECT_EQ(last.Get(0), date);
}

}  // namespace
