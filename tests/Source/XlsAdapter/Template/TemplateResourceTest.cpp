#include "tools/template/TemplateResource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "Source/Core/Resources.h"

namespace vv {
namespace {

std::vector<std::uint8_t> ReadResourceStream(TStream& s) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(s.GetSize()));
  EXPECT_EQ(s.Read(bytes.data(), static_cast<std::int64_t>(bytes.size())), s.GetSize());
  return bytes;
}

// The archive that the checkers of tests/tools/template_test.py open is the one the engine serves.
TEST(TemplateResourceTest, ServesTheGeneratedArchive) {
  std::ifstream file(BM_BINARY_DIR "/template/EmptyFiles.zip", std::ios::binary);
  ASSERT_TRUE(file.good());
  std::vector<std::uint8_t> generated{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

  RegisterTemplateResources();
  RegisterTemplateResources();  // again: still the same bytes
  for (const char16_t* name : {u"EmptyFiles_zip", u"EmptyFiles.zip"}) {
    std::unique_ptr<TStream> s = GetResourceStream(name);
    EXPECT_EQ(s->GetPosition(), 0);
    EXPECT_EQ(ReadResourceStream(*s), generated);
  }
}

}  // namespace
}  // namespace vv
