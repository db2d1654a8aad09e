#include "Source/Core/Resources.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

namespace vv {
namespace {

TEST(ResourcesTest, StreamOverRegisteredBytes) {
  static const std::uint8_t kBytes[] = {'P', 'K', 3, 4, 9};
  TResources::Register(u"Sample_bin", kBytes);
  std::unique_ptr<TStream> s = GetResourceStream(u"Sample.bin");  // "." is read as "_"
  EXPECT_EQ(s->GetSize(), 5);
  EXPECT_EQ(s->GetPosition(), 0);
  std::uint8_t buf[8] = {};
  EXPECT_EQ(s->Read(buf, 8), 5);
  EXPECT_EQ(buf[1], 'K');
  EXPECT_EQ(s->Read(buf, 8), 0);
  s->SetPosition(3);
  EXPECT_EQ(s->Read(buf, 1), 1);
  EXPECT_EQ(buf[0], 4);
  EXPECT_THROW(s->Write(buf, 1), EWriteError);
}

TEST(ResourcesTest, UnknownNameRaises) {
  try {
    GetResourceStream(u"Missing.zip");
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(platform::N(e.Message()), "Resource Missing_zip not found");
  }
}

}  // namespace
}  // namespace vv
