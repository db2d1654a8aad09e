#include "app/settings_helper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "../platform/ScratchFolder.h"
#include "AppFixture.h"
#include "FailingAllocations.h"

namespace apptest {
namespace {

using app::InitStorage;
using app::Storage;

class Settings : public AppTest {};

TEST_F(Settings, FirstRunCreatesTheCorvantaFolderAndFile) {
  InitStorage(u"Brindlemark");
  EXPECT_EQ(platform::N(Storage().FileName()), SettingsFile());
  EXPECT_EQ(platform::N(Storage().StorageFolder()), Home() + "/.config/Corvanta/");
  EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
  Storage().WriteString(u"csvtarget", u"POSH");
  Storage().WriteBoolean(u"OpenAfterSave", false);
  Storage().WriteInteger(u"formwidth", 900);
  // Every write is on disk at once.
  EXPECT_EQ(Slurp(SettingsFile()), "[main]\ncsvtarget=POSH\nOpenAfterSave=0\nformwidth=900\n");
  EXPECT_TRUE(Storage().TakeWriteError().empty());
}

TEST_F(Settings, AnUnchangedValueIsNotWrittenAgainUnlessTheFileChanged) {
  InitStorage(u"Brindlemark");
  Storage().WriteString(u"csvtarget", u"POSH");
  struct stat before {};
  ASSERT_EQ(::stat(SettingsFile().c_str(), &before), 0);
  Storage().WriteString(u"csvtarget", u"POSH");
  Storage().Flush();
  struct stat after {};
  ASSERT_EQ(::stat(SettingsFile().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // each write replaces the file: nothing was written

  // Whatever happened to the file since, the next write puts the settings back.
  for (const char* outside : {"", "[main]\ncsvtarget=POSH\nextra=1\n"}) {
    if (*outside)
      Spit(SettingsFile(), outside);
    else
      std::filesystem::remove(SettingsFile());
    Storage().WriteString(u"csvtarget", u"POSH");
    EXPECT_EQ(Slurp(SettingsFile()), "[main]\ncsvtarget=POSH\n") << outside;
  }
  EXPECT_TRUE(Storage().TakeWriteError().empty());
}

// A file already as a flush would write it is kept as it is; any other is written anew.
TEST_F(Settings, StartingRewritesTheFileOnlyWhenItsTextDiffers) {
  const struct {
    const char* text;
    bool rewritten;
  } cases[] = {
      {"[main]\ncsvtarget=POSH\nformwidth=900\n", false},
      {"[main]\r\ncsvtarget=POSH\r\nformwidth=900\r\n", true},
      {"[main]\ncsvtarget = POSH\nformwidth=900\n", true},
      {"; comment\n[main]\ncsvtarget=POSH\nformwidth=900\n", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A folder of its own: assigning a file writes the one before back.
    const std::string config = Home() + "/cfg" + std::to_string(++n), file = config + "/Brindlemark.ini";
    TEnvVar xdg("XDG_CONFIG_HOME", config);
    std::filesystem::create_directories(config);
    Spit(file, c.text);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    InitStorage(u"Brindlemark");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino != before.st_ino, c.rewritten) << c.text;
    EXPECT_EQ(Slurp(file), "[main]\ncsvtarget=POSH\nformwidth=900\n") << c.text;
    // The next change is written, also over a file that was kept.
    Storage().WriteInteger(u"formwidth", 800);
    EXPECT_EQ(Slurp(file), "[main]\ncsvtarget=POSH\nformwidth=800\n") << c.text;
    EXPECT_TRUE(Storage().TakeWriteError().empty());
  }
}

// A file that may not be replaced is reported as the run starts, as when it was written then.
TEST_F(Settings, AFileThatMayNotBeReplacedIsReportedAtStart) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  Spit(SettingsFile(), "[main]\ncsvtarget=POSH\n");
  ::chmod(SettingsFile().c_str(), 0444);
  InitStorage(u"Brindlemark");
  EXPECT_NE(Storage().TakeWriteError().find(u"Cannot write settings file"), std::u16string::npos);
  EXPECT_EQ(Storage().ReadString(u"csvtarget", u""), u"POSH");
  ::chmod(SettingsFile().c_str(), 0644);
}

TEST_F(Settings, AnExistingFileInTheSettingsFolderItselfKeepsBeingUsed) {
  const std::string config = Home() + "/cfg";
  TEnvVar xdg("XDG_CONFIG_HOME", config);
  std::filesystem::create_directories(config);
  Spit(config + "/Brindlemark.ini", "[main]\nOpenAfterSave=1\nnobodydetection=0\nformwidth=x\n");
  InitStorage(u"Brindlemark");
  EXPECT_EQ(platform::N(Storage().FileName()), config + "/Brindlemark.ini");
  EXPECT_FALSE(std::filesystem::exists(config + "/Corvanta"));
  EXPECT_TRUE(Storage().ReadBoolean(u"OpenAfterSave", false));
  EXPECT_FALSE(Storage().ReadBoolean(u"nobodydetection", true));
  EXPECT_EQ(Storage().ReadInteger(u"formwidth", 7), 7);
  EXPECT_EQ(Storage().ReadString(u"missing", u"dflt"), u"dflt");
}

TEST_F(Settings, NumbersAndDatesKeepTheirValueAndBadOnesReadAsTheDefault) {
  InitStorage(u"Brindlemark");
  Storage().WriteFloat(u"ratio", 0.1);
  Storage().WriteDate(u"last", 45000.75);  // the time of day is not kept
  Storage().WriteDate(u"first", 2.0);
  EXPECT_EQ(Slurp(SettingsFile()), "[main]\nratio=0.1\nlast=2023-03-15\nfirst=1900-01-01\n");
  EXPECT_EQ(Storage().ReadFloat(u"ratio", 7), 0.1);
  EXPECT_EQ(Storage().ReadDate(u"last", 7), 45000);
  EXPECT_EQ(Storage().ReadDate(u"first", 7), 2);
  for (const char16_t* bad : {u"2023-02-30", u"2023-3-15x", u"15/03/2023", u""}) {
    Storage().WriteString(u"last", bad);
    EXPECT_EQ(Storage().ReadDate(u"last", 7), 7) << platform::N(bad);
  }
  Storage().DeleteValue(u"ratio");
  EXPECT_EQ(Storage().ReadFloat(u"ratio", 7), 7);
  EXPECT_EQ(Slurp(SettingsFile()), "[main]\nlast=\nfirst=1900-01-01\n");
}

TEST_F(Settings, StringListsUseASectionOfTheirOwn) {
  InitStorage(u"Brindlemark");
  Storage().WriteStringList(u"recent", {u"a.qbo", u"b=c.ofx"});
  EXPECT_EQ(Slurp(SettingsFile()), "[main]\nrecent=2\n\n[main_recent]\n0=a.qbo\n1=b=c.ofx\n");
  app::TStrings list{u"stale"};
  Storage().ReadStringList(u"recent", list);
  EXPECT_EQ(list, (app::TStrings{u"a.qbo", u"b=c.ofx"}));
  Storage().WriteStringList(u"recent", {});
  EXPECT_FALSE(Storage().ValueStored(u"recent"));
  Storage().ReadStringList(u"recent", list);
  EXPECT_TRUE(list.empty());
}

// A damaged count reads the items there are, not two billion empty ones.
TEST_F(Settings, AStringListCountPastItsLinesReadsTheLines) {
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  Spit(SettingsFile(), "[main]\nrecent=2000000000\n\n[main_recent]\n0=a.qbo\n1=b.ofx\n");
  InitStorage(u"Brindlemark");
  app::TStrings list;
  Storage().ReadStringList(u"recent", list);
  EXPECT_EQ(list, (app::TStrings{u"a.qbo", u"b.ofx"}));
}

TEST_F(Settings, AFolderThatCannotBeWrittenLeavesDefaultsAndIsReportedOnce) {
  // A file where the Corvanta folder should be: nothing can be created under it.
  std::filesystem::create_directories(Home() + "/.config");
  Spit(Home() + "/.config/Corvanta", "not a folder");
  InitStorage(u"Brindlemark");
  EXPECT_EQ(Storage().ReadString(u"csvtarget", u"first"), u"first");
  Storage().WriteString(u"csvtarget", u"POSH");
  EXPECT_EQ(Storage().ReadString(u"csvtarget", u""), u"POSH");  // kept in memory for this run
  const std::u16string error = Storage().TakeWriteError();
  EXPECT_NE(error.find(u"Cannot write settings file " + platform::U(Home()) + u"/.config/Corvanta/Brindlemark.ini"),
            std::u16string::npos)
      << platform::N(error);
  Storage().WriteString(u"csvtarget", u"CSV Xero");
  EXPECT_TRUE(Storage().TakeWriteError().empty());
}

TEST_F(Settings, AnUnreadableFileIsNeverOverwritten) {
  std::filesystem::create_directories(Home() + "/.config/Corvanta/Brindlemark.ini");  // a folder
  InitStorage(u"Brindlemark");
  Storage().WriteString(u"csvtarget", u"POSH");
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFile()));
  EXPECT_NE(Storage().TakeWriteError().find(u"Cannot read settings file"), std::u16string::npos);
}

// A settings file of the largest size a file may have (sparse on tmpfs, or misreported by a
// file system) is refused with its reason, as an unreadable one is; it ended the headless run
// and left the window without its targets.
TEST_F(Settings, AFileOfTheLargestSizeIsReportedAndLeftAlone) {
  const ScratchFolder dir("/dev/shm");
  if (dir.Path().empty()) GTEST_SKIP() << "no /dev/shm here";
  const std::string huge = dir / "Brindlemark.ini";
  if (!ScratchFolder::WriteLargest(huge)) GTEST_SKIP() << "this file system takes no file of that size";
  std::filesystem::create_directories(Home() + "/.config/Corvanta");
  std::filesystem::create_symlink(huge, SettingsFile());
  EXPECT_NO_THROW(InitStorage(u"Brindlemark"));
  Storage().WriteString(u"csvtarget", u"POSH");
  EXPECT_EQ(std::filesystem::file_size(huge), uintmax_t{INT64_MAX});
  const std::u16string error = Storage().TakeWriteError();
  EXPECT_NE(error.find(u"Cannot read settings file"), std::u16string::npos) << platform::N(error);
  EXPECT_NE(error.find(u"(File too large)"), std::u16string::npos) << platform::N(error);
}

// Memory running out while a setting is stored fails that write as a full disk does: the
// caller goes on (a conversion already written stays a success), the file is the old or the
// new one, no temporary file is left beside it, and the failure is reported.
TEST_F(Settings, RunningOutOfMemoryFailsTheWriteAndNothingElse) {
  InitStorage(u"Brindlemark");
  Storage().WriteString(u"csvtarget", u"POSH");
  const std::string before = Slurp(SettingsFile());
  const std::string after = before + "savepath=/home/user/a statement of a long name.CSV\n";
  const auto folder = std::filesystem::path(SettingsFile()).parent_path();
  for (long granted = 0;; ++granted) {
    bool failed = false;
    {
      TFailingAllocations failing(granted, true);
      EXPECT_NO_THROW(Storage().WriteString(u"savepath", u"/home/user/a statement of a long name.CSV")) << granted;
      failed = TFailingAllocations::Made() > granted;
    }
    const std::string now = Slurp(SettingsFile());
    EXPECT_TRUE(now == before || now == after) << granted << ": " << now;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << granted;
    if (!failed) break;
  }
  const std::u16string error = Storage().TakeWriteError();
  EXPECT_NE(error.find(u"Cannot allocate memory"), std::u16string::npos) << platform::N(error);
  EXPECT_EQ(Slurp(SettingsFile()), after);
}

}  // namespace
}  // namespace apptest
