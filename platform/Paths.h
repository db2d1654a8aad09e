// File names and the user's folders.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr char16_t PathDelim = u'/';

std::u16string IncludeTrailingPathDelimiter(std::u16string_view path);
// The folder part with its trailing delimiter ("" when there is none).
std::u16string ExtractFilePath(std::u16string_view path);
// The folder part without the trailing delimiter ("/" for a file in the root).
std::u16string ExtractFileDir(std::u16string_view path);
std::u16string ExtractFileName(std::u16string_view path);
// From the last "." of the name part, with the dot; "" when the name has none.
std::u16string ExtractFileExt(std::u16string_view path);
// Replaces the extension of the name part (or appends `ext` when there is none).
std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view ext);
// Joins a folder and a name ("" folder gives the name).
std::u16string CombinePath(std::u16string_view folder, std::u16string_view name);

bool FileExists(std::u16string_view path);       // a file that is not a folder
bool DirectoryExists(std::u16string_view path);
// Creates the folder with any missing parents; true when it exists afterwards.
bool ForceDirectories(std::u16string_view path);
bool DeleteFile(std::u16string_view path);
// The names in `folder` that are not UTF-8 text, each byte that is not shown as U+FFFD,
// sorted; hidden names (a leading ".") are left out. None when the folder cannot be read.
std::vector<std::u16string> NamesNotUtf8(std::u16string_view folder);

// $HOME, else the password database's home folder.
std::u16string HomeFolder();
// The per-user settings folder: $XDG_CONFIG_HOME, else ~/.config.
std::u16string ApplicationSupportFolder();
// XDG_DOWNLOAD_DIR of user-dirs.dirs in the settings folder, else ~/Downloads.
std::u16string DownloadsFolder();
// The folder of the running executable, with a trailing delimiter; empty when unknown.
std::u16string ExecutableFolder();
// The same, byte for byte as the system names it: a name that is not UTF-8 does not survive
// UTF-16, so a path to open or run is made from this one.
std::string ExecutableFolderBytes();

}  // namespace platform
