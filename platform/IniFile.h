// An ini file held in memory: sections of key=value lines, names compared without regard
// to case, order kept. Loaded from and saved to a file as UTF-8.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class TIniFile {
 public:
  // Parses ini text: "[section]" lines and "key=value" lines; other lines are skipped.
  void LoadFromText(std::u16string_view text);
  std::u16string SaveToText() const;
  // A file's bytes, decoded as LoadFromFile decodes them.
  void LoadFromBytes(std::string_view bytes);
  // A missing file gives an empty ini and true; false (empty ini) when it cannot be read.
  bool LoadFromFile(std::u16string_view fileName, std::string* error = nullptr);
  // Replaces the file through a temporary file; false when it cannot be written.
  bool SaveToFile(std::u16string_view fileName, std::string* error = nullptr) const;
  void Clear() { FSections.clear(); }

  bool SectionExists(std::u16string_view section) const;
  bool ValueExists(std::u16string_view section, std::u16string_view key) const;
  std::u16string ReadString(std::u16string_view section, std::u16string_view key,
                            std::u16string_view defaultValue) const;
  // Stores the value only when it reads back unchanged (see Storable); false otherwise, and
  // the key keeps what it held.
  bool WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  // True when a "key=value" line keeps `value` exactly: no line break or NUL, no blank or
  // control character at either end (loading trims them), no unpaired surrogate.
  static bool Storable(std::u16string_view value);
  // Decimal (or $/0x hexadecimal) integer; the default when missing or not a number.
  int ReadInteger(std::u16string_view section, std::u16string_view key, int defaultValue) const;
  void WriteInteger(std::u16string_view section, std::u16string_view key, int value);
  // An integer other than 0 is true; written as 1 and 0.
  bool ReadBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const;
  void WriteBool(std::u16string_view section, std::u16string_view key, bool value);
  // Decimal point, whatever the culture.
  double ReadFloat(std::u16string_view section, std::u16string_view key, double defaultValue) const;
  void WriteFloat(std::u16string_view section, std::u16string_view key, double value);
  void DeleteKey(std::u16string_view section, std::u16string_view key);
  void EraseSection(std::u16string_view section);
  std::vector<std::u16string> ReadSection(std::u16string_view section) const;

 private:
  struct TSection {
    std::u16string Name;
    std::vector<std::pair<std::u16string, std::u16string>> Values;
  };
  void LoadLines(const std::vector<std::u16string>& lines);
  const TSection* Find(std::u16string_view section) const;
  TSection& Add(std::u16string_view section);
  std::vector<TSection> FSections;
};

}  // namespace platform
