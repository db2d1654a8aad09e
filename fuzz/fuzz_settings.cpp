// Feeds arbitrary bytes to the settings reader as a settings file's contents.
//
// Loading must not crash or take more than linear time; every typed read must return; and
// the text the settings save must load back to the same settings, so that saving what was
// loaded changes nothing more the second time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

namespace {

void ReadEverything(const platform::TIniFile& ini, std::u16string_view section) {
  for (const std::u16string& key : ini.ReadSection(section)) {
    (void)ini.ReadString(section, key, u"");
    (void)ini.ReadInteger(section, key, 0);
    (void)ini.ReadBool(section, key, false);
    (void)ini.ReadFloat(section, key, 0);
    if (!ini.ValueExists(section, key)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::TIniFile ini;
  ini.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  ReadEverything(ini, u"main");
  ReadEverything(ini, u"");

  const std::u16string saved = ini.SaveToText();
  platform::TIniFile back;
  back.LoadFromText(saved);
  if (back.SaveToText() != saved) __builtin_trap();

  // A write of a value the file keeps reads back as written.
  const std::u16string value = u"a=b;[c]";
  if (!back.WriteString(u"main", u"csvtarget", value)) __builtin_trap();
  platform::TIniFile again;
  again.LoadFromText(back.SaveToText());
  if (again.ReadString(u"main", u"csvtarget", u"") != value) __builtin_trap();
  return 0;
}
