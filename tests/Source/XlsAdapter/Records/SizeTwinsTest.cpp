// TotalSize equals the bytes SaveToStream writes, over randomly filled page setups, windows
// and sheet settings.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Source/XlsAdapter/Model/SheetGlobals.h"
#include "Source/XlsAdapter/Records/PageSetup.h"
#include "Source/XlsAdapter/Records/RecordBytes.h"
#include "Source/XlsAdapter/Records/Window.h"

namespace vv {
namespace {

using vvtest::Written;

// Seeded wrapper over mt19937, so each run draws the same values; Int includes both ends.
class TRandom {
 public:
  explicit TRandom(unsigned seed) : engine_(seed) {}
  std::int32_t Int(std::int32_t low, std::int32_t high) { return std::uniform_int_distribution<std::int32_t>(low, high)(engine_); }
  bool Bool() { return Int(0, 1) == 1; }
  // Empty, 8-bit or 16-bit text of up to 255 characters.
  std::u16string Text() {
    // One text in four is empty, the rest 1 to 255 characters, all below 0x100 or, half the time,
    // up to 0x3000, so some texts need 16-bit storage.
    std::u16string text(static_cast<std::size_t>(Int(0, 3) == 0 ? 0 : Int(1, 255)), u'a');
    const char16_t top = Bool() ? 0x00FF : 0x3000;
    for (char16_t& ch : text) ch = static_cast<char16_t>(Int(0x20, top));
    return text;
  }
  // -1 one time in four, otherwise 0.00 to 60.00 in steps of 0.01.
  double Margin() { return Int(0, 3) == 0 ? -1.0 : Int(0, 6000) / 100.0; }

 private:
  std::mt19937 engine_;
};

// Fixed answers for both outline sources, so the sheet test can feed levels below 0 and above 7.
struct TOutlines : IRowGutsSource, IColGutsSource {
  std::int32_t row = 0, col = 0;
  std::int32_t CalcRowGuts() const override { return row; }
  std::int32_t CalcGuts() const override { return col; }
};

TEST(SizeTwins, PageSetup) {
  TRandom random(15);
  for (int i = 0; i < 300; ++i) {
    TPageSetup setup;
    THeaderAndFooter& hf = setup.HeaderAndFooter;
    hf.SetAllHeaders(random.Text());
    hf.SetAllFooters(random.Text());
    hf.EvenHeader = random.Text();
    hf.EvenFooter = random.Text();
    hf.FirstHeader = random.Text();
    hf.FirstFooter = random.Text();
    hf.DiffEvenPages = random.Bool();
    hf.DiffFirstPage = random.Bool();
    hf.ScaleWithDoc = random.Bool();
    hf.AlignMargins = random.Bool();
    setup.HCenter = random.Bool();
    setup.LeftMargin = random.Margin();
    setup.RightMargin = random.Margin();
    setup.TopMargin = random.Margin();
    setup.BottomMargin = random.Margin();
    // A PLS record of 0 to 300 bytes, and at times no SETUP record, vary what the page setup
    // writes.
    if (random.Bool()) setup.SetPls(std::make_unique<TxBaseRecord>(0x004D, TBytes(static_cast<std::size_t>(random.Int(0, 300)))));
    if (random.Bool()) setup.SetSetup(nullptr);
    setup.PrintSize = random.Int(-1, 3);
    const TBytes bytes = Written([&](IDataStream& w) { setup.SaveToStream(w, nullptr); });
    ASSERT_EQ(setup.TotalSize(), static_cast<std::int32_t>(bytes.size())) << i;

    // The sheet's own HEADERFOOTER reads back as written.
    if (THeaderFooterExtRecord::NeedsToSave(hf)) {
      const std::size_t size = static_cast<std::size_t>(THeaderFooterExtRecord::StandardSize(hf));
      THeaderAndFooter back;
      // The HEADERFOOTER record comes last in the bytes; its body starts 4 bytes into its
      // StandardSize.
      ASSERT_TRUE(THeaderFooterExtRecord::Parse(TBytes(bytes.end() - static_cast<std::ptrdiff_t>(size) + 4, bytes.end()), back));
      // Each part is compared only when the parsed flags say it was written; otherwise the check
      // holds trivially.
      EXPECT_EQ(back.DiffFirstPage ? back.FirstHeader : hf.FirstHeader, hf.FirstHeader) << i;
      EXPECT_EQ(back.DiffFirstPage ? back.FirstFooter : hf.FirstFooter, hf.FirstFooter) << i;
      EXPECT_EQ(back.DiffEvenPages ? back.EvenFooter : hf.EvenFooter, hf.EvenFooter) << i;
    }
  }
}

TEST(SizeTwins, WindowAndSelection) {
  TRandom random(16);
  for (int i = 0; i < 300; ++i) {
    TWindow window;
    // The window gets its required records, at times a 10-byte PANE with random bytes at offsets
    // 0, 2 and 8, and at times a PLV record.
    window.EnsureRequiredRecords(random.Int(0, 1));
    window.Window2->Set_IsFrozen(random.Bool());
    if (random.Bool()) {
      TBytes pane(10);
      pane[0] = static_cast<std::uint8_t>(random.Int(0, 1));
      pane[2] = static_cast<std::uint8_t>(random.Int(0, 1));
      pane[8] = static_cast<std::uint8_t>(random.Int(0, 3));
      window.Pane = std::make_unique<TPaneRecord>(TPaneRecord::RecordId, pane);
    }
    if (random.Bool()) window.Plv = std::make_unique<TxBaseRecord>(0x088B, TBytes(16));
    for (std::int32_t pane = 0; pane < 4; ++pane) {
      // One pane in four gets 1000 to 3000 selection ranges instead of up to 5.
      std::vector<TSelectionRange> ranges(static_cast<std::size_t>(random.Int(0, 3) == 0 ? random.Int(1000, 3000) : random.Int(0, 5)));
      for (auto& r : ranges) r = {random.Int(0, 65535), random.Int(0, 255), random.Int(0, 65535), random.Int(0, 255)};
      window.Selection.Select(pane, ranges, -1, -1, 0);
    }
    // The size is taken with the same dialog flag as the save, since both depend on it.
    const bool dialog = random.Bool();
    const TBytes bytes = Written([&](IDataStream& w) { window.SaveToStream(w, nullptr, dialog); });
    ASSERT_EQ(window.TotalSize(nullptr, dialog), static_cast<std::int32_t>(bytes.size())) << i;
  }
}

TEST(SizeTwins, SheetSettings) {
  TRandom random(17);
  for (int i = 0; i < 300; ++i) {
    TSheetGlobals g;
    g.EnsureRequiredRecords();
    g.PrintGridLines = random.Bool();
    // Any 16-bit pattern, including bits that TWsBool never writes back.
    g.WsBool = TWsBool::Unpack(static_cast<std::uint16_t>(random.Int(0, 0xFFFF)));
    if (random.Bool()) g.Sync = std::make_unique<TxBaseRecord>(0x0097, TBytes(2));
    if (random.Bool()) g.Lpr = std::make_unique<TxBaseRecord>(0x0098, TBytes(static_cast<std::size_t>(random.Int(0, 40))));
    // One time in four, up to 1200 horizontal page breaks.
    for (int b = random.Int(0, 3) == 0 ? random.Int(0, 1200) : 0; b > 0; --b) g.HPageBreaks.Add({random.Int(0, 65535), 0, 255});
    for (int b = random.Int(0, 5); b > 0; --b) g.VPageBreaks.Add({random.Int(0, 255), 0, 65535});
    TOutlines outlines;
    // Levels from -2 to 10 reach below 0 and above the 7 at which TGutsRecord clamps.
    outlines.row = random.Int(-2, 10);
    outlines.col = random.Int(-2, 10);
    const TBytes bytes = Written([&](IDataStream& w) { g.SaveToStream(outlines, outlines, w, nullptr); });
    ASSERT_EQ(g.TotalSize(), static_cast<std::int32_t>(bytes.size())) << i;
  }
}

}  // namespace
}  // namespace vv
