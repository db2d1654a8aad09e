#include "statement/TextStore.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
