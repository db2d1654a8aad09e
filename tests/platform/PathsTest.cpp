/*
 * Checks the path helpers: splitting a path into folder, name and extension, swapping the
 * extension, and finding the user's settings and downloads folders from HOME, XDG_CONFIG_HOME and
 * user-dirs.dirs. EnvVar sets one variable for a scope and puts back its old value or absence, so
 * nested scopes try each setting in turn.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "platform/Text.h"

using namespace platform;

namespace {

// Sets an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string, since setenv may change the text getenv pointed at;
    // had_ tells restoring from unsetting.
    if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
    // A null value unsets the variable instead of setting it.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvVar() { had_ ? setenv(name_, saved_.c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object, as literals do.
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

}  // namespace

TEST(Paths, FileNameParts) {
  const struct {
    std::u16string path, dir, name, ext, csv;
  } cases[] = {
      {u"/h/statement.qbo", u"/h/", u"statement.qbo", u".qbo", u"/h/statement.CSV"},
      {u"/h/my.statement.qbo", u"/h/", u"my.statement.qbo", u".qbo", u"/h/my.statement.CSV"},
      {u"/h.d/statement", u"/h.d/", u"statement", u"", u"/h.d/statement.CSV"},
      {u"name.ofx", u"", u"name.ofx", u".ofx", u"name.CSV"},
      {u"/h/.hidden", u"/h/", u".hidden", u".hidden", u"/h/.CSV"},
  };
  // For ".hidden" the whole name counts as the extension, so changing it leaves "/h/.CSV".
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.dir) << N(c.path);
    EXPECT_EQ(ExtractFileName(c.path), c.name) << N(c.path);
    EXPECT_EQ(ExtractFileExt(c.path), c.ext) << N(c.path);
    EXPECT_EQ(ChangeFileExt(c.path, u".CSV"), c.csv) << N(c.path);
  }
  // The folder loses its trailing slash, except the root, which stays "/".
  EXPECT_EQ(ExtractFileDir(u"/h/a.ofx"), u"/h");
  EXPECT_EQ(ExtractFileDir(u"/a.ofx"), u"/");
}

TEST(Paths, UserFoldersFollowTheEnvironment) {
  ScratchFolder dir;
  const std::string home = dir / "home";
  EnvVar h("HOME", home.c_str());
  {
    EnvVar x("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(ApplicationSupportFolder(), Utf8ToUtf16(home + "/.config"));
    EXPECT_EQ(DownloadsFolder(), Utf8ToUtf16(home + "/Downloads"));
  }
  {
    EnvVar x("XDG_CONFIG_HOME", "relative/cfg");  // not absolute: passed over
    EXPECT_EQ(ApplicationSupportFolder(), Utf8ToUtf16(home + "/.config"));
  }
  const std::string config = dir / "cfg";
  EnvVar x("XDG_CONFIG_HOME", config.c_str());
  EXPECT_EQ(ApplicationSupportFolder(), Utf8ToUtf16(config));
  ASSERT_TRUE(ForceDirectories(Utf8ToUtf16(config + "/deep/er")));
  ScratchFolder::Write(config + "/user-dirs.dirs", "# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n");
  // "$HOME" in the file is read as the HOME set above.
  EXPECT_EQ(DownloadsFolder(), Utf8ToUtf16(home + "/Telechargements"));
  // A folder that is not absolute is passed over.
  ScratchFolder::Write(config + "/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"Telechargements\"\n");
  EXPECT_EQ(DownloadsFolder(), Utf8ToUtf16(home + "/Downloads"));
}
