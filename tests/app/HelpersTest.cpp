/*
 * Tests small app helpers on their own: picking a combo-box item by its text, message boxes handed
 * to whichever front end is installed, and the interface language read from locale variables, plus
 * one window test that a new encoding reloads the file shown.
 */
#include "AppFixture.h"
#include "app/fm_form_main.h"
#include "app/utils_fm.h"
#include "app/utils_fnc.h"

namespace apptest {
namespace {

TEST(Helpers, SetComboBoxFallsBackToTheFirstItem) {
  app::TComboBox combo;
  // With no items there is nothing to fall back to, so the index stays -1.
  app::TFNCUI::SetComboBox(combo, u"x");
  EXPECT_EQ(combo.ItemIndex, -1);
  combo.Items = {u"M/D/Y", u"D/M/Y"};
  app::TFNCUI::SetComboBox(combo, u"D/M/Y");
  EXPECT_EQ(combo.ItemIndex, 1);
  // Matching is case-sensitive, so this text misses and the first item is chosen.
  app::TFNCUI::SetComboBox(combo, u"d/m/y");
  EXPECT_EQ(combo.ItemIndex, 0);
}

TEST(Helpers, MessageBoxesGoThroughTheFrontEnd) {
  EXPECT_EQ(app::MesBox(u"no front end", 0, u""), app::mrNone);
  TFakeFrontEnd fe;
  // The previous front end is put back before the checks so later tests run as before.
  app::IFrontEnd* previous = app::SetFrontEnd(&fe);
  EXPECT_FALSE(app::MesBoxYN(u"Overwrite?"));  // the fake answers No
  app::TFNCUI::ShowMessage(u"Done.");
  app::SetFrontEnd(previous);
  EXPECT_EQ(fe.Texts(), (std::vector<std::u16string>{u"Overwrite?", u"Done."}));
}

TEST(Helpers, LanguageComesFromTheLocale) {
  const struct {
    std::optional<std::string> language, lcAll, lang;
    std::u16string expected;
  } cases[] = {
      {"pt_BR:pt", "de_DE.UTF-8", "fr_FR.UTF-8", u"pt-BR"},
      {std::nullopt, std::nullopt, "de_DE.UTF-8@euro", u"de-DE"},
      {std::nullopt, "C", "POSIX", u"en"},
      {std::nullopt, std::nullopt, std::nullopt, u"en"},
  };
  for (const auto& c : cases) {
    // LC_MESSAGES is cleared every time so the machine's own value cannot change the result;
    // LANGUAGE wins over LC_ALL, which wins over LANG.
    TEnvVar a("LANGUAGE", c.language), b("LC_ALL", c.lcAll), m("LC_MESSAGES", std::nullopt), d("LANG", c.lang);
    EXPECT_EQ(app::GetOSLangID(), c.expected);
  }
}

class Reload : public AppTest {};

TEST_F(Reload, ChangingTheEncodingReloadsTheShownFile) {
  TFakeFrontEnd fe;
  app::TfmMain fm(fe);
  fm.FormCreate();
  fe.openAnswers.push_back(std::vector<std::u16string>{platform::U(CopyData("checking.ofx")),
                                                       platform::U(CopyData("cash.qif"))});
  fm.AppIdle();
  ASSERT_EQ(fm.grTransactions.RowCount, 7);
  // Both files give 7 rows, but the reload reads only the last file shown, which has 3.
  fm.cbOFXEncoding.Select(2);
  EXPECT_EQ(fm.grTransactions.RowCount, 3);
  EXPECT_EQ(fm.grTransactions.Cell(5, 0), u"Green Market");
}

}  // namespace
}  // namespace apptest
