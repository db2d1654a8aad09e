#include "tools/template/ResourceSource.h"

#include <cstdio>

namespace tmpl {

std::string ResourceSource(const TBytes& archive) {
  std::string s =
      "// Generated at build time by tools/template from its tables; do not edit.\n"
      "#include <cstdint>\n\n"
      "#include \"Source/Core/Resources.h\"\n"
      "#include \"tools/template/TemplateResource.h\"\n\n"
      "namespace vv {\n\nnamespace {\n\n"
      "const std::uint8_t kEmptyFilesZip[" + std::to_string(archive.size()) + "] = {";
  char hex[8];
  for (std::size_t i = 0; i < archive.size(); ++i) {
    s += i % 16 == 0 ? "\n    " : " ";
    std::snprintf(hex, sizeof hex, "0x%02x,", archive[i]);
    s += hex;
  }
  s +=
      "\n};\n\n}  // namespace\n\n"
      "void RegisterTemplateResources() { TResources::Register(u\"EmptyFiles_zip\", kEmptyFilesZip); }\n\n"
      "}  // namespace vv\n";
  return s;
}

}  // namespace tmpl
