/*
 * Checks that a hundred new identifiers each take the 36-character version-4 text form and that
 * none repeat.
 */
#include <gtest/gtest.h>

#include <set>

#include "Source/Core/Guid.h"

namespace {

TEST(Guid, NewGuidsAreRandomVersionFourIdentifiers) {
  std::set<std::u16string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::u16string text = vv::GuidToStringD(vv::NewGuid());
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[14], u'4') << "version";
    // Variant bits 10xx put 8, 9, a or b here.
    EXPECT_NE(std::u16string(u"89ab").find(text[19]), std::u16string::npos) << "variant";
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
