/*
 * Names are UTF-16 text split at the last '/', and they become UTF-8 through Native before any
 * system call. NameStart and ExtStart locate the name and its extension, and the Extract and
 * Change helpers cut the text there. Existence tests use stat. The user's folders build on each
 * other: HomeFolder feeds ApplicationSupportFolder, and both feed DownloadsFolder, which reads
 * user-dirs.dirs through ReadUserDir.
 */
#include "platform/Paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Text.h"

namespace platform {

namespace {

std::string Native(std::u16string_view path) { return Utf16ToUtf8(path); }

// Index just past the last delimiter, or 0 without one: "a/b.txt" gives 2.
size_t NameStart(std::u16string_view path) {
  size_t slash = path.rfind(PathDelim);
  return slash == std::u16string_view::npos ? 0 : slash + 1;
}

size_t ExtStart(std::u16string_view path) {
  size_t start = NameStart(path);
  // A dot counts only within the name: in "a.d/b" the dot at 1 lies before the name at 4, so the
  // result is npos. ".bashrc" is all extension.
  size_t dot = path.rfind(u'.');
  return dot == std::u16string_view::npos || dot < start ? std::u16string_view::npos : dot;
}

std::u16string Env(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable and an empty one both give empty text.
  return v && *v ? Utf8ToUtf16(v) : std::u16string();
}

// The value of `XDG_DOWNLOAD_DIR="..."` in a user-dirs.dirs file, with $HOME expanded.
std::u16string ReadUserDir(const std::u16string& file, const std::u16string& home) {
  // A file that cannot be opened ends the loop at once and gives empty text.
  std::ifstream in(Native(file));
  std::string line;
  const std::string key = "XDG_DOWNLOAD_DIR=";
  while (std::getline(in, line)) {
    size_t p = line.find_first_not_of(" \t");
    if (p == std::string::npos || line.compare(p, key.size(), key) != 0) continue;
    std::string value = line.substr(p + key.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    std::u16string v = Utf8ToUtf16(value);
    // StartsText ignores case, and only a leading "$HOME" is expanded: "$HOME/Dl" becomes home
    // plus "/Dl".
    if (StartsText(u"$HOME", v)) v = home + v.substr(5);
    // A value that is not absolute is passed over, and a later line may still supply one.
    if (!v.empty() && v[0] == PathDelim) return v;
  }
  return std::u16string();
}

}  // namespace

std::u16string IncludeTrailingPathDelimiter(std::u16string_view path) {
  std::u16string r(path);
  if (r.empty() || r.back() != PathDelim) r += PathDelim;
  return r;
}

std::u16string ExtractFilePath(std::u16string_view path) { return std::u16string(path.substr(0, NameStart(path))); }

std::u16string ExtractFileDir(std::u16string_view path) {
  size_t start = NameStart(path);
  // A bare name gives "", "/a" gives "/", and "/x/a" gives "/x".
  if (start == 0) return std::u16string();
  if (start == 1) return u"/";
  return std::u16string(path.substr(0, start - 1));
}

std::u16string ExtractFileName(std::u16string_view path) { return std::u16string(path.substr(NameStart(path))); }

std::u16string ExtractFileExt(std::u16string_view path) {
  size_t dot = ExtStart(path);
  return dot == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(dot));
}

std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view ext) {
  size_t dot = ExtStart(path);
  // Only the name's last extension is replaced: ("a.tar.gz", ".x") gives "a.tar.x", and ("a",
  // ".x") gives "a.x".
  std::u16string r(dot == std::u16string_view::npos ? path : path.substr(0, dot));
  return r + std::u16string(ext);
}

std::u16string CombinePath(std::u16string_view folder, std::u16string_view name) {
  if (folder.empty()) return std::u16string(name);
  return IncludeTrailingPathDelimiter(folder) + std::u16string(name);
}

bool FileExists(std::u16string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(Native(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::u16string_view path) {
  struct stat st {};
  return !path.empty() && ::stat(Native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(std::u16string_view path) {
  std::string p = Native(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return false;
  // Each prefix that ends before a '/' is made, then the whole path: "/a/b" makes "/a", then
  // "/a/b". Starting at 1 skips the empty prefix of an absolute path. EEXIST is accepted even when
  // a file is in the way, so the closing DirectoryExists decides the result.
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i < p.size() && p[i] != '/') continue;
    std::string part = p.substr(0, i);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return DirectoryExists(path);
}

bool DeleteFile(std::u16string_view path) { return ::unlink(Native(path).c_str()) == 0; }

std::vector<std::u16string> NamesNotUtf8(std::u16string_view folder) {
  std::vector<std::u16string> names;
  DIR* dir = ::opendir(Native(folder).c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    // Skips ".", ".." and hidden names.
    if (entry->d_name[0] == '.') continue;
    bool ok = true;
    std::u16string name = Utf8ToUtf16(entry->d_name, &ok);
    if (!ok) names.push_back(std::move(name));
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::u16string HomeFolder() {
  std::u16string home = Env("HOME");
  if (!home.empty()) return home;
  // Reached only when $HOME is unset or empty; the result is "/" when the password database has no
  // entry either.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return Utf8ToUtf16(pw->pw_dir);
  return u"/";
}

std::u16string ApplicationSupportFolder() {
  std::u16string config = Env("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored.
  if (!config.empty() && config[0] == PathDelim) return config;
  return CombinePath(HomeFolder(), u".config");
}

std::u16string DownloadsFolder() {
  const std::u16string home = HomeFolder();
  std::u16string dir = ReadUserDir(CombinePath(ApplicationSupportFolder(), u"user-dirs.dirs"), home);
  return dir.empty() ? CombinePath(home, u"Downloads") : dir;
}

std::string ExecutableFolderBytes() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  // readlink adds no terminating zero and fills the whole buffer when the path is longer, so a
  // full buffer counts as cut short.
  if (n <= 0 || n == static_cast<ssize_t>(sizeof buf)) return std::string();  // none, or cut short
  const std::string self(buf, static_cast<size_t>(n));
  // The +1 keeps the trailing '/', and it turns a missing slash (npos) into 0, which gives an
  // empty result.
  return self.substr(0, self.rfind('/') + 1);
}

std::u16string ExecutableFolder() { return Utf8ToUtf16(ExecutableFolderBytes()); }

}  // namespace platform
