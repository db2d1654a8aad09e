#include "app/settings_helper.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

namespace app {

namespace {

constexpr std::u16string_view kSection = u"main";

std::u16string ListSection(std::u16string_view key) { return u"main_" + std::u16string(key); }

// What identifies a file's present content well enough: it changes when anything writes it.
bool FileState(const std::u16string& file, TStorage::TFileState& state) {
  struct stat st {};
  if (::stat(platform::Utf16ToUtf8(file).c_str(), &st) != 0) return false;
  state = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
           static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
  return true;
}

// The file and its folder may be written: a flush would not fail for want of permission.
bool Replaceable(const std::u16string& file) {
  const std::string path = platform::Utf16ToUtf8(file);
  const std::string folder = platform::Utf16ToUtf8(platform::ExtractFilePath(file));
  return ::access(path.c_str(), W_OK) == 0 && ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

std::u16string Pad(int v, int width) {
  std::u16string s = platform::Utf8ToUtf16(std::to_string(v));
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), u'0');
  return s;
}

}  // namespace

TStorage::~TStorage() { Release(); }

void TStorage::Release() {
  if (FIni) Flush();
  FIni.reset();
  FWritten = false;
}

void TStorage::Load() {
  FIni = std::make_unique<platform::TIniFile>();
  FReadOnly = false;
  // Taken before reading: a file changed in between looks changed to the next flush.
  TFileState state;
  const bool stated = FileState(FIniFileName, state);
  std::string bytes, error;
  if (!ReadSettings(bytes, error)) return;
  // A file that already holds what a flush would write needs no new copy; one that could
  // not be replaced is still tried, so that the failure is reported as the run starts.
  try {
    std::u16string text = FIni->SaveToText();
    if (stated && platform::Utf16ToUtf8(text) == bytes && Replaceable(FIniFileName)) {
      FWrittenText = std::move(text);
      FWrittenState = state;
      FWritten = true;
    }
  } catch (const std::bad_alloc&) {
    // Only the check was lost: the next flush writes the file.
  }
}

bool TStorage::ReadSettings(std::string& bytes, std::string& error) {
  platform::TTextReadStatus status = platform::TTextReadStatus::Unreadable;
  try {
    status = platform::ReadFileBytes(FIniFileName, bytes, &error);
    if (status == platform::TTextReadStatus::Ok) FIni->LoadFromBytes(bytes);
  } catch (const std::bad_alloc&) {
    // A file too large for memory (damaged, most likely) is left as it is.
    FIni->Clear();
    bytes.clear();
    status = platform::TTextReadStatus::Unreadable;
    error = std::strerror(ENOMEM);
  }
  if (status == platform::TTextReadStatus::Ok) return true;
  if (status == platform::TTextReadStatus::NotFound) return false;
  FReadOnly = true;
  Failed(u"read", error);
  return false;
}

void TStorage::Failed(std::u16string_view action, const std::string& reason) {
  if (!FError.empty()) return;
  FError = u"Cannot " + std::u16string(action) + u" settings file " + FIniFileName + u" (" +
           platform::Utf8ToUtf16(reason) + u"); settings will not be kept.";
}

void TStorage::AssignFile(std::u16string_view aFileName) {
  Release();
  FIniFileName = aFileName;
  FError.clear();
  FErrorTaken = false;
  Load();
  Flush();
}

std::u16string TStorage::ReadString(std::u16string_view key, std::u16string_view value) const {
  return FIni ? FIni->ReadString(kSection, key, value) : std::u16string(value);
}

int TStorage::ReadInteger(std::u16string_view key, int value) const {
  return FIni ? FIni->ReadInteger(kSection, key, value) : value;
}

bool TStorage::ReadBoolean(std::u16string_view key, bool value) const {
  return FIni ? FIni->ReadBool(kSection, key, value) : value;
}

double TStorage::ReadFloat(std::u16string_view key, double value) const {
  return FIni ? FIni->ReadFloat(kSection, key, value) : value;
}

double TStorage::ReadDate(std::u16string_view key, double value) const {
  if (!FIni || !FIni->ValueExists(kSection, key)) return value;
  std::string s = platform::Utf16ToUtf8(platform::Trim(FIni->ReadString(kSection, key, u"")));
  int y = 0, m = 0, d = 0;
  char tail = 0;
  platform::TDateTime date = 0;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || !platform::TryEncodeDate(y, m, d, date))
    return value;
  return date;
}

template <class TChange>
void TStorage::Store(TChange change) {
  if (!FIni) return;
  try {
    change(*FIni);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
    return;
  }
  Flush();
}

void TStorage::WriteString(std::u16string_view key, std::u16string_view value) {
  Store([&](platform::TIniFile& ini) { ini.WriteString(kSection, key, value); });
}

void TStorage::WriteInteger(std::u16string_view key, int value) {
  Store([&](platform::TIniFile& ini) { ini.WriteInteger(kSection, key, value); });
}

void TStorage::WriteBoolean(std::u16string_view key, bool value) {
  Store([&](platform::TIniFile& ini) { ini.WriteBool(kSection, key, value); });
}

void TStorage::WriteFloat(std::u16string_view key, double value) {
  Store([&](platform::TIniFile& ini) { ini.WriteFloat(kSection, key, value); });
}

void TStorage::WriteDate(std::u16string_view key, double value) {
  Store([&](platform::TIniFile& ini) {
    int y = 0, m = 0, d = 0;
    platform::DecodeDate(std::floor(value), y, m, d);
    ini.WriteString(kSection, key, Pad(y, 4) + u"-" + Pad(m, 2) + u"-" + Pad(d, 2));
  });
}

void TStorage::DeleteValue(std::u16string_view key) {
  Store([&](platform::TIniFile& ini) { ini.DeleteKey(kSection, key); });
}

bool TStorage::ValueStored(std::u16string_view key) const { return FIni && FIni->ValueExists(kSection, key); }

void TStorage::ReadStringList(std::u16string_view key, TStrings& value) const {
  if (!FIni) return;
  value.clear();
  const std::u16string section = ListSection(key);
  // A list has an entry line for each item: a damaged count reads no more items than there are
  // lines, instead of filling memory with empty ones.
  const int lines = static_cast<int>(std::min<size_t>(FIni->ReadSection(section).size(), INT_MAX));
  const int count = std::min(FIni->ReadInteger(kSection, key, 0), lines);
  for (int i = 0; i < count; ++i)
    value.push_back(FIni->ReadString(section, platform::Utf8ToUtf16(std::to_string(i)), u""));
}

void TStorage::WriteStringList(std::u16string_view key, const TStrings& value) {
  Store([&](platform::TIniFile& ini) {
    if (value.empty())
      ini.DeleteKey(kSection, key);
    else
      ini.WriteInteger(kSection, key, static_cast<int>(value.size()));
    const std::u16string section = ListSection(key);
    if (ini.SectionExists(section)) ini.EraseSection(section);
    for (size_t i = 0; i < value.size(); ++i)
      ini.WriteString(section, platform::Utf8ToUtf16(std::to_string(i)), value[i]);
  });
}

void TStorage::Flush() {
  if (!FIni || FIniFileName.empty() || FReadOnly) return;
  // Memory running out while the settings are written fails that write, as a full disk
  // does: the file stays as it was, and the conversion that went before is not undone.
  try {
    std::u16string text = FIni->SaveToText();
    // A write that changed nothing, to a file as the last flush left it, needs no new file.
    TFileState now;
    if (FWritten && text == FWrittenText && FileState(FIniFileName, now) && now == FWrittenState) return;
    FWritten = false;
    std::string error;
    if (!FIni->SaveToFile(FIniFileName, &error)) {
      Failed(u"write", error);
      return;
    }
    FWrittenText = std::move(text);
    FWritten = FileState(FIniFileName, FWrittenState);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void TStorage::OutOfMemory() {
  FWritten = false;
  try {
    Failed(u"write", std::strerror(ENOMEM));
  } catch (const std::bad_alloc&) {
    // no memory for the message either
  }
}

void TStorage::Reload() {
  if (FIniFileName.empty()) return;
  Release();
  Load();
}

std::u16string TStorage::StorageFolder() const {
  return FIniFileName.empty() ? std::u16string() : platform::ExtractFilePath(FIniFileName);
}

std::u16string TStorage::TakeWriteError() {
  if (FError.empty() || FErrorTaken) return std::u16string();
  FErrorTaken = true;
  return FError;
}

TStorage& Storage() {
  static TStorage storage;
  return storage;
}

void InitStorage(std::u16string_view appId) {
  const std::u16string base = platform::IncludeTrailingPathDelimiter(platform::ApplicationSupportFolder());
  const std::u16string name = std::u16string(appId) + u".ini";
  std::u16string file = base + name;
  if (!platform::FileExists(file)) {
    const std::u16string folder = base + u"Corvanta" + platform::PathDelim;
    platform::ForceDirectories(folder);
    file = folder + name;
  }
  Storage().AssignFile(file);
}

}  // namespace app
