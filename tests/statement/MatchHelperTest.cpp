#include "statement/MatchHelper.h"

#include <gtest/gtest.h>

#include "platform/Text.h"

using platform::U;
using statement::TMatchHelper;
using statement::TMatchKeywords;

namespace {

struct MatchCase {
  const char* text;
  const char* keywords;
  bool exact;
  bool start;
  const char* extra;
  bool expected;
};

class MatchTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTable, Match) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(TMatchHelper::Match(U(c.text), U(c.keywords), c.exact, c.start, U(c.extra)), c.expected)
      << c.text << " / " << c.keywords;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchTable,
    ::testing::Values(
        MatchCase{"Direct Deposit", "DEPOSIT,CHECK", false, false, "", true},
        MatchCase{"Direct Deposit", "DEPOSIT,CHECK", false, true, "", false},
        MatchCase{"Direct Deposit", "DEPOSIT,CHECK", true, false, "", false},
        MatchCase{"direct deposit", "check, direct deposit", true, false, "", true},
        MatchCase{"A.T.M. withdrawal", "ATM", false, true, "", true},
        MatchCase{"payment s", "PAYMENT_S", true, false, "", true},
        MatchCase{"Bill PAYMENT Services", "BILLPAYMENT_SERVICES", true, false, "", true},
        // Removed characters go first, blanks after the join; joins do not overlap.
        MatchCase{"payment. s", "PAYMENT_S", true, false, "", true},
        MatchCase{"PAYMENT  S", "PAYMENTS", true, false, "", true},
        MatchCase{"payment spayment s", "PAYMENT_SPAYMENT_S", true, false, "", true},
        MatchCase{"Rayment s", "RAYMENTS", true, false, "", true},  // only PAYMENT joins
        MatchCase{"Fee", "", false, false, "FEE", true},
        MatchCase{"Fee", "", false, false, "", false},
        MatchCase{"Fee", " ", false, false, "FEE", true},  // a list of blanks holds no keyword
        MatchCase{"Fee", "", false, false, "fee", true},
        MatchCase{"Fee", ",", false, false, "", false},  // empty keywords never hit
        // Punctuation on either side does not matter; letters beyond ASCII are upper-cased.
        MatchCase{"(POS) #123 caf\xC3\xA9", "POS123CAF\xC3\x89", true, false, "", true},
        MatchCase{"Amount: $12.50", "AMOUNT1250", true, false, "", true},
        MatchCase{"A/B\xE2\x82\xAC" "C\xC2\xA3" "D\xC2\xA5" "E\xC3\x82" "F\xE2\x84\xA2" "G\xC2\xAE" "H*I&J\\K|L=M",
                  "ABCDEFGHIJKLM", true, false, "", true},
        // A quoted keyword keeps its comma; blanks inside it are dropped.
        MatchCase{"SMITH,JONES LTD", "\"smith, jones\",ACME", false, true, "", true},
        MatchCase{"Smith, Jones", "\"smith, jones\",ACME", true, false, "", true},
        // Two double quotes in a quoted keyword stand for one.
        MatchCase{"say \"hi\" now", "\"SAY \"\"HI\"\" NOW\"", true, false, "", true},
        // Outside quotes they are an empty quoted part.
        MatchCase{"AB", "A\"\"B", true, false, "", true},
        MatchCase{"debit card purchase 1234", "\"DEBIT PURCHASE\",\"DEBIT CARD PURCHASE\"", false, true, "",
                  true},
        // Only the first occurrence counts for a start match.
        MatchCase{"xFEE FEE", "FEE", false, true, "", false}));

// StartHits reads the raw text only as far as a keyword can still match; it must answer
// as Hits does on the whole normalised text.
struct StartCase {
  std::u16string_view text;
  const char16_t* keywords;
  bool exact;
  bool atStart;
};

class StartHitsTable : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartHitsTable, AgreesWithHitsOnNormalizedText) {
  const StartCase& c = GetParam();
  const TMatchKeywords keywords(c.keywords);
  const TMatchKeywords::TStartHits hits = keywords.StartHits(c.text);
  const std::u16string normalized = TMatchHelper::NormalizeText(c.text);
  EXPECT_EQ(hits.exact, c.exact) << platform::N(c.text) << " / " << platform::N(c.keywords);
  EXPECT_EQ(hits.atStart, c.atStart) << platform::N(c.text) << " / " << platform::N(c.keywords);
  EXPECT_EQ(hits.exact, keywords.Hits(normalized, true, false)) << platform::N(c.text);
  EXPECT_EQ(hits.atStart, keywords.Hits(normalized, false, true)) << platform::N(c.text);
}

constexpr const char16_t* kPhrases = u"\"DEBIT PURCHASE\",\"DEBIT CARD PURCHASE\",\"POS PURCHASE\",\"BILL PAYMENT\"";

INSTANTIATE_TEST_SUITE_P(
    Cases, StartHitsTable,
    ::testing::Values(
        StartCase{u"DEBIT PURCHASE", kPhrases, true, true},
        StartCase{u"debit. purchase!", kPhrases, false, true},  // '!' is kept
        StartCase{u" (Debit)  Purchase ** ", kPhrases, true, true},
        StartCase{u"DEBIT PURCHASE DEBIT PURCHASE", kPhrases, false, true},
        StartCase{u"DEBIT PURCHAS", kPhrases, false, false},  // cut short
        StartCase{u"DEBIT CARD", kPhrases, false, false},
        StartCase{u"DEBIT CARD PURCHASE", kPhrases, true, true},
        StartCase{u"DEBIT CARD PURCHASEX", kPhrases, false, true},
        StartCase{u"DEBITXPURCHASE", kPhrases, false, false},
        StartCase{u"XDEBIT PURCHASE", kPhrases, false, false},
        StartCase{u"P\u00D3S PURCHASE", kPhrases, false, false},  // a letter beyond ASCII is no 'O'
        StartCase{u"", kPhrases, false, false},
        StartCase{u"...", kPhrases, false, false},
        // A blank joining "PAYMENT S" reads as '_': the text goes on past the phrase.
        StartCase{u"BILL PAYMENT", kPhrases, true, true},
        StartCase{u"BILL PAYMENT S", kPhrases, false, true},
        StartCase{u"BILL PAYMENT. s", u"BILLPAYMENT_S", true, true},
        StartCase{u"BILL PAYMENT  S", u"BILLPAYMENT_S", false, false},
        StartCase{u"BILL PAYMENT  S", u"BILLPAYMENTS", true, true},
        StartCase{u"BILL PAYMENT \u017F", u"BILLPAYMENT_S", true, true},  // the long s upper-cases to S
        StartCase{u"PAYMENT S", u"PAYMENT_", false, true},
        // Keywords that start one another, and the empty keyword.
        StartCase{u"ABC", u"A,AB,ABCD", false, true},
        StartCase{u"AB", u"A,AB,ABCD", true, true},
        StartCase{u"", u"A,,B", true, false},
        StartCase{u"A", u",", false, false},
        // An empty keyword, alone or left by a trailing comma, starts no text read as normalised.
        StartCase{u"(A", u"\"\"", false, false},
        StartCase{u"()", u"\"\"", true, false},
        StartCase{u"(ATM)", u"FEE,", false, false},
        // A keyword holding a character that normalising drops matches no text.
        StartCase{u"AT&T BILL", u"AT&T", false, false},
        StartCase{std::u16string_view(u"A\0B", 3), u"A", false, true},  // NUL is kept
        // Texts that spell a phrase out as written, against what normalising gives.
        StartCase{u"debit purchase", kPhrases, true, true},
        StartCase{u"Debit Card Purchase ().", kPhrases, true, true},  // nothing kept after it
        StartCase{u"DEBIT PURCHASE 1", kPhrases, false, true},
        StartCase{u"DEBIT PURCHASX", kPhrases, false, false},  // differs in the last units only
        // Texts whose first characters rule every keyword out, or leave it to normalising.
        StartCase{u"DEB", kPhrases, false, false},
        StartCase{u"Debits", kPhrases, false, false},
        StartCase{u"Bo", kPhrases, false, false},
        StartCase{u"BILLPAYMENTS", kPhrases, false, true},
        StartCase{u"B-ILL PAYMENT", kPhrases, false, false},  // '-' is kept
        StartCase{u"B.ILL PAYMENT", kPhrases, true, true},
        // A letter just before or after the keyword's in the alphabet ends the match there.
        StartCase{u"Debit Ourchase", kPhrases, false, false},
        StartCase{u"Debit Qurchase", kPhrases, false, false},
        StartCase{std::u16string_view(u"DEBIT\0PURCHASE", 14), kPhrases, false, false},  // NUL is no blank
        StartCase{u"DEBIT PURCHASE\u00B7", kPhrases, false, true},
        StartCase{u"A B", u"A,AB,ABCD", true, true},  // the longer keyword equals the text
        StartCase{u"A C", u"A,AB,ABCD", false, true},
        StartCase{u"PAYMENT SENT", u"\"PAYMENT SENT\"", false, false},  // the blank joins: PAYMENT_SENT
        StartCase{u"PAYMENT_SENT", u"\"PAYMENT_SENT\"", true, true},
        StartCase{u"DEBIT  PURCHASE", u"\"DEBIT  PURCHASE\"", true, true}));

TEST(MatchHelper, MatchListPicksLongestAndHonoursExclusions) {
  const std::vector<std::u16string> list = {u"ATM", u"ATM FEE", u"FEE"};
  EXPECT_EQ(TMatchHelper::MatchList(list, u"FEE", false, false, u"", nullptr, u"", false, false), 1);

  std::vector<std::u16string> exclude = {u"atm fee"};
  EXPECT_EQ(TMatchHelper::MatchList(list, u"FEE", false, false, u"", &exclude, u"", false, false), 2);
  ASSERT_EQ(exclude.size(), 2u);
  EXPECT_EQ(exclude[1], u"FEE");
  // Both matching candidates are now excluded.
  EXPECT_EQ(TMatchHelper::MatchList(list, u"FEE", false, false, u"", &exclude, u"", false, false), -1);
}

TEST(MatchHelper, MatchListDryRunAndNegativeMatch) {
  const std::vector<std::u16string> list = {u"ATM FEE", u"SERVICE FEE", u"FEE"};
  std::vector<std::u16string> exclude;
  EXPECT_EQ(TMatchHelper::MatchList(list, u"FEE", false, false, u"", &exclude, u"", false, true), 1);
  EXPECT_TRUE(exclude.empty());
  // Equal lengths keep the first.
  EXPECT_EQ(TMatchHelper::MatchList({u"BANK FEE", u"CARD FEE"}, u"FEE", false, false, u"", nullptr, u"", false, true),
            0);
  // Drop "SERVICE FEE" by a negative keyword.
  EXPECT_EQ(TMatchHelper::MatchList(list, u"FEE", false, false, u"", &exclude, u"SERVICE", false, true), 0);
  // A negative keyword that must start the text does not drop "ATM FEE" for "FEE".
  EXPECT_EQ(TMatchHelper::MatchList(list, u"FEE", false, false, u"", nullptr, u"FEE", true, false), 1);
  EXPECT_EQ(TMatchHelper::MatchList({}, u"FEE", false, false, u"", nullptr, u"", false, false), -1);
}

}  // namespace
