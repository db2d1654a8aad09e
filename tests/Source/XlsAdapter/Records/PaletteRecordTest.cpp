/*
 * Checks the palette record: its standard 56 colours, how colours are stored and read in each
 * form, the version that changes on each edit, index checks, and how bodies too short to hold
 * every colour are filled up. Colours are stored as 0x00BBGGRR and read back as ARGB with alpha
 * 0xFF, as the numbers below show.
 */
#include "Source/XlsAdapter/Records/PaletteRecord.h"

#include <gtest/gtest.h>

#include "Source/XlsAdapter/DataStream.h"
#include "Source/XlsAdapter/Records/RecordTestHelpers.h"

using vv::TPaletteRecord;
using vv::TUIColor;

namespace {

TEST(PaletteRecordTest, StandardPalette) {
  const auto p = TPaletteRecord::CreateStandard();
  // Entry 2 is stored as 0x000000FF and comes back from GetRgbColor as 0xFFFF0000, so red lies in
  // the low byte of the stored value.
  EXPECT_EQ(p->GetColor(0), 0x00000000u);
  EXPECT_EQ(p->GetColor(1), 0x00FFFFFFu);
  EXPECT_EQ(p->GetColor(2), 0x000000FFu);
  EXPECT_EQ(p->GetColor(55), 0x00333333u);
  EXPECT_EQ(p->GetRgbColor(2).ToArgb(), 0xFFFF0000u);
  EXPECT_TRUE(p->IsStandard());
  EXPECT_TRUE(p->ContainsColor(TUIColor::Create(0xFF000080)));
  // The alpha is compared too, so the same RGB with alpha 0 is not found.
  EXPECT_FALSE(p->ContainsColor(TUIColor::Create(0x00000080)));
  vv::TMemoryDataStream out;
  p->SaveToStream(out, nullptr, 0);
  // 4 header bytes plus a 226-byte body: a 2-byte count of 56 and four bytes per colour.
  ASSERT_EQ(out.Bytes().size(), 230u);
  EXPECT_EQ(out.Bytes()[0], 0x92);
  EXPECT_EQ(out.Bytes()[2], 226);
  EXPECT_EQ(out.Bytes()[4], 56);
}

TEST(PaletteRecordTest, SetColor) {
  auto p = TPaletteRecord::CreateStandard();
  const std::int32_t version = p->PaletteVersion();
  p->SetColor(2, TUIColor::Create(0xFF123456));
  // 0xFF123456 is stored with its red, green and blue bytes reversed and the alpha dropped.
  EXPECT_EQ(p->GetColor(2), 0x00563412u);
  EXPECT_FALSE(p->IsStandard());
  EXPECT_EQ(p->PaletteVersion(), version + 1);
  EXPECT_TRUE(p->ContainsColor(TUIColor::Create(0xFF123456)));
  EXPECT_FALSE(p->ContainsColor(TUIColor::Create(0xFFFF0000)));
  // The position reported is one more than the index 2 the colour was put at.
  EXPECT_EQ(p->Nearest(TUIColor::Create(0xFF123456)).Position, 3);
  // 000080 is at entries 10 and 24: replacing one keeps the colour present.
  p->SetColor(10, TUIColor::Create(0xFF010203));
  EXPECT_TRUE(p->ContainsColor(TUIColor::Create(0xFF000080)));
  p->SetColor(24, TUIColor::Create(0xFF010203));
  EXPECT_FALSE(p->ContainsColor(TUIColor::Create(0xFF000080)));
  // A copy has its own entries.
  std::unique_ptr<TPaletteRecord> copy(static_cast<TPaletteRecord*>(p->MemberwiseClone()));
  copy->SetColor(3, TUIColor::Create(0xFF000000));
  EXPECT_EQ(p->GetColor(3), 0x0000FF00u);
  EXPECT_EQ(copy->PaletteVersion(), p->PaletteVersion() + 1);
}

TEST(PaletteRecordTest, BadPositions) {
  auto p = TPaletteRecord::CreateStandard();
  // Each failed call raises its own code and message and changes nothing, so the palette is still
  // standard afterwards.
  EXPECT_EQ(vvtest::AdapterMessageOf([&] { p->SetColor(56, TUIColor::Create(0xFF000000)); }, 1),
            "Too many entries for this kind of record (56 out of a maximum of 55)");
  EXPECT_EQ(vvtest::AdapterMessageOf([&] { p->GetColor(-1); }, 31),
            "The index \"-1\" of the property \"Palette Color Index\" is not in the range 0-55");
  vvtest::AdapterMessageOf([&] { p->GetLabColor(56); }, 31);
  vvtest::AdapterMessageOf([&] { p->GetRgbColor(56); }, 31);
  EXPECT_TRUE(p->IsStandard());
}

TEST(PaletteRecordTest, ShortBodiesAreCompleted) {
  struct Case {
    std::size_t size;
    std::uint8_t count;
  };
  for (const Case c : {Case{66, 16}, Case{0, 0}, Case{1, 3}, Case{226, 10}, Case{102, 56}}) {
    vv::TBytes body(c.size, 0x11);
    if (c.size > 0) body[0] = c.count;
    if (c.size > 1) body[1] = 0;
    const TPaletteRecord p(TPaletteRecord::Id, body);
    ASSERT_EQ(p.Data.size(), 226u) << c.size;
    EXPECT_EQ(p.Data[0], 56) << c.size;
    // Only whole four-byte entries after the 2-byte count come from the body, whatever the count
    // says: 66 bytes give 16, 226 bytes give all 56 even with a count of 10, and 102 bytes give
    // 25. The rest are standard colours, and the count is set to 56.
    const std::int32_t fromFile = c.size < 2 ? 0 : std::int32_t(c.size - 2) / 4;
    for (std::int32_t i = 0; i < 56; ++i) {
      const std::uint32_t expected = i < fromFile ? 0x11111111u : vv::TColorPalette::StandardEntry(i);
      EXPECT_EQ(p.GetColor(i), expected) << c.size << " " << i;
    }
    if (fromFile > 0) {
      // GetColor returns all four stored bytes, 0x11111111, while the RGB form forces the alpha to
      // 0xFF.
      EXPECT_EQ(p.GetRgbColor(0).ToArgb(), 0xFF111111u);
    }
  }
}

TEST(PaletteRecordTest, LabValues) {
  const auto p = TPaletteRecord::CreateStandard();
  // White gives lightness 100 with a near zero, and black gives lightness 0.
  EXPECT_NEAR(p->GetLabColor(1).LabL, 100, 1e-3);
  EXPECT_NEAR(p->GetLabColor(1).LabA, 0, 0.02);
  EXPECT_NEAR(p->GetLabColor(0).LabL, 0, 1e-9);
  EXPECT_EQ(p->GetLabColor(2).Red, 255);
}

}  // namespace
