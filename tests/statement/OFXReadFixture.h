// Test support for the OFX-family reader: reads lines or files through the reader, keeps
// the delivered transactions and the progress calls, and starts every test from empty
// account and security registries in the en-US culture.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "statement/OFXParser.h"

namespace ofxtest {

using statement::TDate;
using statement::TParsedAccount;
using statement::TParsedTransaction;
using statement::TStrings;

// Lines of a UTF-8 text split at LF.
inline TStrings Lines(std::string_view text) {
  TStrings lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(platform::U(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

inline TDate Day(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  platform::TDateTime date = 0, time = 0;
  EXPECT_TRUE(platform::TryEncodeDate(y, m, d, date));
  EXPECT_TRUE(platform::TryEncodeTime(h, mi, s, ms, time));
  return date + time;
}

inline std::string Utf8(std::u16string_view s) { return platform::N(s); }

class OFXReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCulture(u"en-US");
    statement::FreeAllAccounts();
    statement::FreeSecurities();
  }
  void TearDown() override {
    FItems.clear();
    statement::FreeAllAccounts();
    statement::FreeSecurities();
  }

  // Reads `lines`; `load` answers the progress calls (true when not given).
  int Read(const TStrings& lines, std::u16string_view fileName = u"/home/user/statement.ofx",
           statement::TLoadCallback load = nullptr) {
    FLines = lines;
    return statement::TOFXParser::ParseStrings(
        FLines, fileName,
        [this, load](int mode, int progress) {
          FCalls.emplace_back(mode, progress);
          return load ? load(mode, progress) : true;
        },
        [this](std::unique_ptr<TParsedTransaction> T) { FItems.push_back(std::move(T)); });
  }
  int Read(std::string_view text) { return Read(Lines(text)); }

  int ReadFile(const std::string& path) {
    TStrings lines;
    EXPECT_EQ(platform::LoadTextLines(platform::U(path), lines), platform::TTextReadStatus::Ok) << path;
    return Read(lines, platform::U(path));
  }

  // The accounts of the delivered transactions, in delivery order.
  std::vector<TParsedAccount*> Accounts() const {
    std::vector<TParsedAccount*> accounts;
    for (const auto& T : FItems)
      if (std::find(accounts.begin(), accounts.end(), T->Account()) == accounts.end())
        accounts.push_back(T->Account());
    return accounts;
  }
  const TParsedTransaction& T(size_t i) const { return *FItems.at(i); }

  platform::TFormatSettingsGuard FGuard;
  TStrings FLines;
  std::vector<std::unique_ptr<TParsedTransaction>> FItems;
  std::vector<std::pair<int, int>> FCalls;
};

}  // namespace ofxtest
