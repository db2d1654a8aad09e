// The text of one entry of a zip package held in a stream.
#pragma once
#include <string>
#include <string_view>

#include "zip/ZadorReader.h"

namespace vvtest {

// "<none>" when the package has no such entry.
inline std::string Entry(vv::TStream& zipBytes, std::u16string_view name) {
  zipBytes.SetPosition(0);
  vv::TZadorReader zip(false);
  zip.Open(&zipBytes, false);
  auto s = zip.GetFile(name);
  if (!s) return "<none>";
  std::string text(static_cast<std::size_t>(s->GetSize()), '\0');
  s->ReadBuffer(text.data(), s->GetSize());
  return text;
}

}  // namespace vvtest
