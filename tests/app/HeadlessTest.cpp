// End-to-end runs of the command-line front end on small statements, compared byte for byte.
#include "app/headless_run.h"

#include <sstream>

#include "AppFixture.h"

namespace apptest {
namespace {

class Headless : public AppTest {
 protected:
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return app::RunHeadless(args, out, err);
  }
  std::ostringstream out, err;
};

TEST_F(Headless, EveryCsvTargetWritesItsLayoutInTheAnsiCodePage) {
  const struct {
    std::string target, dateFormat;
    std::vector<std::string> inputs;
    std::string expected;
    std::string message;
  } cases[] = {
      {"Regular CSV", "YYYY-MM-DD", {"checking.ofx"}, "checking-regular.csv", ""},
      {"CSV Quickbooks Online", "DD/MM/YYYY", {"checking.ofx", "cash.qif"}, "both-quickbooks-ddmmyyyy.csv",
       "Open QB Online, Click Transactions, Import transactions, Import from other sources.\n"},
      {"CSV Xero", "MM/DD/YYYY", {"checking.ofx", "cash.qif"}, "both-xero-mmddyyyy.csv",
       "Open Xero and import the CSV file.\n"},
      {"Quicken Mac (CSV Mint)", "YYYY-MM-DD", {"checking.ofx", "cash.qif"}, "both-mint.csv",
       "Copy CSV file to your Mac, start Quicken 2015+ for Mac and select File->Import->"
       "Mint.com Transactions (CSV file)...\n"},
      {"POSH", "DD/MM/YYYY", {"checking.ofx", "cash.qif"}, "both-posh.csv", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--headless", "--target", c.target, "--date-format", c.dateFormat,
                                  "--output", Work("result.txt")};
    for (const auto& in : c.inputs) args.push_back(CopyData(in));
    EXPECT_EQ(Run(args), 0) << c.target << ": " << err.str();
    // The target's extension replaces the one asked for.
    EXPECT_EQ(Slurp(Work("result.CSV")), Slurp(Data(c.expected))) << c.target;
    EXPECT_EQ(out.str(), c.message) << c.target;
    EXPECT_EQ(err.str(), "") << c.target;
  }
}

// Standard output holds the text alone, so that "> file" keeps it; the message goes to
// standard error.
TEST_F(Headless, ClipboardTextGoesToStandardOutput) {
  const std::string input = CopyData("checking.ofx");
  ASSERT_EQ(Run({"--headless", "--target", "Clipboard", "--date-format", "YYYY/MM/DD", input}), 0) << err.str();
  // The fixture holds the text as shown on a UTF-8 console.
  EXPECT_EQ(out.str(), Slurp(Data("checking-clipboard-yyyymmdd.txt")));
  EXPECT_EQ(err.str(),
            "Switch to Excel or other spreadhseet software and click Paste or CTRL+V on PC or Command+V on Mac.\n");
}

// The Clipboard target, remembered from the window, writes no file: an --output given for
// one is not silently dropped.
TEST_F(Headless, AnOutputForTheClipboardTargetIsAWarning) {
  const std::string input = CopyData("checking.ofx");
  ASSERT_EQ(Run({"--headless", "--target", "Clipboard", "--output", Work("o"), input}), 0) << err.str();
  ASSERT_EQ(Run({"--headless", "--date-format", "YYYY/MM/DD", "--output", Work("o"), input}), 0) << err.str();
  EXPECT_EQ(out.str(), Slurp(Data("checking-clipboard-yyyymmdd.txt")));
  EXPECT_EQ(err.str(),
            "brindlemark: warning: the Clipboard target writes no file; its text goes to standard output, not to " +
                Work("o") +
                "\nSwitch to Excel or other spreadhseet software and click Paste or CTRL+V on PC or Command+V on "
                "Mac.\n");
}

TEST_F(Headless, DefaultOutputIsTheInputNameBesideIt) {
  const struct {
    std::string input, target, written;
  } cases[] = {
      {"statement.qbo", "CSV Xero", "statement.CSV"},
      {"my.statement.ofx", "POSH", "my.statement.CSV"},
      {"statement.csv", "Regular CSV", "statement-new.CSV"},
  };
  for (const auto& c : cases) {
    const std::string input = CopyData("checking.ofx", c.input);
    EXPECT_EQ(Run({"--headless", "--target", c.target, input}), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(Work(c.written))) << c.written;
  }
}

// ".." after a link leads where the system takes it: above the folder the link points to.
TEST_F(Headless, PathsThroughALinkAndUpAreTheSystemsFiles) {
  std::filesystem::create_directories(Work("real/sub"));
  std::filesystem::create_directory_symlink("real/sub", Work("link"));
  CopyData("checking.ofx", "real/checking.ofx");
  ASSERT_EQ(Run({"--headless", "--target", "Regular CSV", "--date-format", "YYYY-MM-DD", "--output",
                 Work("link/../o"), Work("./link/../checking.ofx")}),
            0)
      << err.str();
  EXPECT_EQ(Slurp(Work("real/o.CSV")), Slurp(Data("checking-regular.csv")));
  EXPECT_FALSE(std::filesystem::exists(Work("o.CSV")));
  // A folder's name keeps its closing separator: no file is made beside a missing folder.
  EXPECT_EQ(Run({"--headless", "--target", "POSH", "--output", Work("none/."), Work("real/checking.ofx")}), 1);
  EXPECT_FALSE(std::filesystem::exists(Work("none.CSV")));
}

TEST_F(Headless, SettingsPersistBetweenRuns) {
  const std::string input = CopyData("checking.ofx");
  ASSERT_EQ(Run({"--headless", "--target", "CSV Xero", "--date-format", "MM/DD/YYYY", "--output", Work("a"), input}),
            0);
  const std::string ini = Slurp(SettingsFile());
  EXPECT_NE(ini.find("csvtarget=CSV Xero\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("csvoutpudateformat=MM/DD/YYYY\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("loadpath=" + input + "\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("savepath=" + Work("a") + "\n"), std::string::npos) << ini;
  // The next run converts to the remembered target and date format.
  ASSERT_EQ(Run({"--headless", "--output", Work("b"), input}), 0);
  EXPECT_EQ(out.str(), "Open Xero and import the CSV file.\n");
  EXPECT_EQ(Slurp(Work("b.CSV")).substr(0, 60), Slurp(Work("a.CSV")).substr(0, 60));
}

// A file named twice, by one spelling or another, is loaded once: its transactions would
// otherwise all be written twice.
TEST_F(Headless, AFileGivenTwiceIsLoadedOnce) {
  const std::string input = CopyData("checking.ofx");
  std::filesystem::create_symlink(input, Work("link.ofx"));
  ASSERT_EQ(Run({"--headless", "--target", "Regular CSV", "--date-format", "YYYY-MM-DD", "--output", Work("o"), input,
                 Work("link.ofx"), input}),
            0);
  EXPECT_EQ(Slurp(Work("o.CSV")), Slurp(Data("checking-regular.csv")));
  EXPECT_EQ(err.str(), "brindlemark: warning: " + Work("link.ofx") + " is given more than once; it is loaded once\n" +
                           "brindlemark: warning: " + input + " is given more than once; it is loaded once\n");
  // A missing file named twice is reported missing once.
  EXPECT_EQ(Run({"--headless", "--target", "POSH", "--output", Work("o"), Work("gone.ofx"), input,
                 Work("./gone.ofx")}),
            1);
  EXPECT_EQ(err.str(), "brindlemark: warning: " + Work("./gone.ofx") + " is given more than once; it is loaded once\n" +
                           "brindlemark: Please rename the file, so it does not have accented characters.\n" +
                           "brindlemark: " + Work("gone.ofx") + ": No such file or directory\n");
}

TEST_F(Headless, ChangeSignFlipsEveryAmount) {
  const std::string input = CopyData("cash.qif");
  ASSERT_EQ(Run({"--headless", "--change-sign", "--target", "POSH", "--output", Work("x"), input}), 0);
  EXPECT_EQ(Slurp(Work("x.CSV")),
            "tran_date,tran_amount,description\n"
            "05/03/2024,45.10,\"Weekly shopping, produce\"\n"
            "09/03/2024,-250.00,\n"
            "12/03/2024,8.99,\n");
}

TEST_F(Headless, AFileWithoutTransactionsGivesTheHeaderAndAWarning) {
  const std::string input = CopyData("cash.qif", "notes.txt");
  ASSERT_EQ(Run({"--headless", "--target", "POSH", input}), 0);
  EXPECT_EQ(Slurp(Work("notes.CSV")), "tran_date,tran_amount,description\n");
  EXPECT_EQ(err.str(), "brindlemark: warning: no transactions were found; only the header is written\n");
}

// A file among several that gives nothing, such as the bank's sign-in page saved as a
// statement, is named: its month would otherwise be missing from the output unseen.
TEST_F(Headless, AFileWithoutTransactionsAmongOthersIsNamedInAWarning) {
  const std::string input = CopyData("checking.ofx");
  Spit(Work("february.ofx"), "<html><body>Your session has expired</body></html>\n");
  ASSERT_EQ(Run({"--headless", "--target", "Regular CSV", "--date-format", "YYYY-MM-DD", "--output", Work("o"),
                 Work("february.ofx"), input}),
            0);
  EXPECT_EQ(Slurp(Work("o.CSV")), Slurp(Data("checking-regular.csv")));
  EXPECT_EQ(err.str(), "brindlemark: warning: no transactions were found in " + Work("february.ofx") + "\n");
}

TEST_F(Headless, WrongArgumentsAreExplained) {
  const std::string input = CopyData("checking.ofx");
  EXPECT_EQ(Run({"--headless", "--target", "CSV", input}), 2);
  EXPECT_EQ(err.str(),
            "brindlemark: unknown target \"CSV\"; valid targets: \"Regular CSV\", \"XLSX Excel\", \"XLS Excel\", "
            "\"CSV Quickbooks Online\", \"CSV Xero\", \"Quicken Mac (CSV Mint)\", \"POSH\", \"Clipboard\"\n");
  EXPECT_EQ(Run({"--headless", "--date-format", "D.M.Y", input}), 2);
  EXPECT_EQ(err.str(),
            "brindlemark: unknown date format \"D.M.Y\"; valid date formats: \"YYYY-MM-DD\", \"MM/DD/YYYY\", "
            "\"DD/MM/YYYY\", \"YYYY/MM/DD\"\n");
  EXPECT_EQ(Run({"--headless", "--bogus", input}), 2);
  EXPECT_EQ(Run({"--headless", "--output"}), 2);
  EXPECT_EQ(Run({"--headless"}), 2);
  EXPECT_NE(err.str().find("no statement file"), std::string::npos);
  EXPECT_EQ(Run({}), 2);
  EXPECT_NE(err.str().find("brindlemark --headless"), std::string::npos);
  EXPECT_EQ(Run({"--help"}), 0);
  for (const char* word : {"--target", "--date-format", "--change-sign", "--output", "--open", "\"POSH\"",
                           "YYYY/MM/DD", "standard output"})
    EXPECT_NE(out.str().find(word), std::string::npos) << word;
  const std::string usage = out.str();
  EXPECT_EQ(Run({"-h"}), 0);
  EXPECT_EQ(out.str(), usage);
  std::ostream lost(nullptr);  // a standard output that takes nothing, as a full disk
  std::ostringstream lostErr;
  EXPECT_EQ(app::RunHeadless({"--help"}, lost, lostErr), 1);
  EXPECT_EQ(lostErr.str(), "brindlemark: standard output cannot be written\n");
}

// "-" alone, and any argument after "--", is a file name even when it starts with a dash.
TEST_F(Headless, DashedNamesAreFilesAloneOrAfterTheEndOfOptions) {
  const std::string input = CopyData("checking.ofx");
  std::filesystem::copy_file(input, Work("-"));
  std::filesystem::copy_file(input, Work("-x.ofx"));
  const std::filesystem::path folder = std::filesystem::current_path();
  std::filesystem::current_path(Work(""));
  const int alone = Run({"--headless", "--target", "POSH", "--output", Work("a"), "-"});
  const std::string aloneErr = err.str();
  const int afterEnd = Run({"--headless", "--target", "POSH", "--output", Work("b"), "--", "-x.ofx"});
  std::filesystem::current_path(folder);
  EXPECT_EQ(alone, 0) << aloneErr;
  EXPECT_EQ(afterEnd, 0) << err.str();
  EXPECT_EQ(Slurp(Work("a.CSV")), Slurp(Work("b.CSV")));
}

// A name that would make another file than the one asked for is refused before anything
// is loaded or written.
TEST_F(Headless, AnOutputNameThatWouldWriteAnotherFileIsRefused) {
  const std::string input = CopyData("checking.ofx");
  const struct {
    std::string output, message;
  } cases[] = {
      {"", "brindlemark: --output needs a file name (see --help)\n"},
      {Work("caf\xE9"), "brindlemark: --output must be a UTF-8 name (see --help)\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run({"--headless", "--target", "Regular CSV", "--output", c.output, input}), 2) << c.output;
    EXPECT_EQ(err.str(), c.message);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Work("")), {}), 1);
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

// With the Clipboard target the text is the output: a standard output that cannot take it
// is a failure with its reason, not a clipboard's.
TEST_F(Headless, ClipboardTextThatCannotBeWrittenIsAFailureWithItsReason) {
  const std::string input = CopyData("checking.ofx");
  std::ostream closed(nullptr);
  err.str("");
  EXPECT_EQ(app::RunHeadless({"--headless", "--target", "Clipboard", input}, closed, err), 1);
  EXPECT_EQ(err.str(), "brindlemark: Cannot copy to clipboard\nbrindlemark: standard output cannot be written\n");
}

// --open with no program to open the file: the file is written and the user is told.
TEST_F(Headless, AWrittenFileThatCannotBeOpenedIsAWarning) {
  platform::SetDocumentOpener(Work("no-such-opener"));
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  Spit(SettingsFile(), "[main]\nOpenAfterSave=0\n");
  const std::string input = CopyData("checking.ofx");
  EXPECT_EQ(Run({"--headless", "--open", "--target", "POSH", "--output", Work("o"), input}), 0);
  EXPECT_TRUE(std::filesystem::exists(Work("o.CSV")));
  EXPECT_EQ(err.str(), "brindlemark: warning: Cannot open " + Work("o.CSV") + " with the default application\n");
  // --open is for this run only: the window keeps not opening the files it saves.
  EXPECT_NE(Slurp(SettingsFile()).find("OpenAfterSave=0\n"), std::string::npos) << Slurp(SettingsFile());
}

// Without --open a run opens nothing, although the window's "Open after save" is on, as it
// is by default; the window keeps its choice.
TEST_F(Headless, WithoutOpenTheWindowsOpenAfterSaveIsNotFollowed) {
  platform::SetDocumentOpener(Work("no-such-opener"));  // an opening would be reported
  const std::string input = CopyData("checking.ofx");
  for (const char* settings : {"", "[main]\nOpenAfterSave=1\n"}) {
    if (*settings) Spit(SettingsFile(), settings);
    EXPECT_EQ(Run({"--headless", "--target", "POSH", "--output", Work("o"), input}), 0) << settings;
    EXPECT_EQ(err.str(), "") << settings;
    EXPECT_NE(Slurp(SettingsFile()).find("OpenAfterSave=1\n"), std::string::npos) << Slurp(SettingsFile());
  }
}

TEST_F(Headless, FailuresGiveANonZeroStatus) {
  const std::string input = CopyData("checking.ofx");
  // A folder that does not exist: the program reports it with the reason and carries on to
  // close normally.
  EXPECT_EQ(Run({"--headless", "--target", "Regular CSV", "--output", Work("none/o"), input}), 1);
  EXPECT_EQ(err.str(), "brindlemark: Cannot save to this file\nbrindlemark: No such file or directory\n");
  EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
  // The .xlsx target into a folder that does not exist fails the same way and leaves no file.
  EXPECT_EQ(Run({"--headless", "--target", "XLSX Excel", "--output", Work("none/book"), input}), 1);
  EXPECT_FALSE(std::filesystem::exists(Work("none/book.xlsx")));
  EXPECT_EQ(Run({"--headless", "--target", "XLSX Excel", "--output", Work("book"), input}), 0);
  EXPECT_TRUE(std::filesystem::exists(Work("book.xlsx")));
  // An empty name (a script's unset variable) names no file, whichever C++ library resolves
  // it: not the current folder.
  EXPECT_EQ(Run({"--headless", "--target", "POSH", "--output", Work("e"), ""}), 1);
  EXPECT_EQ(err.str(),
            "brindlemark: Please rename the file, so it does not have accented characters.\n"
            "brindlemark: : No such file or directory\n");
}

}  // namespace
}  // namespace apptest
