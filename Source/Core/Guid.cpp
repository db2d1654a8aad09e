#include "Source/Core/Guid.h"

namespace vv {
namespace {

void Hex(std::u16string& out, std::uint64_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i) out.push_back(u"0123456789abcdef"[(value >> (4 * i)) & 0xF]);
}

}  // namespace

std::u16string GuidToStringD(const TGuid& g) {
  std::u16string s;
  Hex(s, g.D1, 8);
  s += u'-';
  Hex(s, g.D2, 4);
  s += u'-';
  Hex(s, g.D3, 4);
  s += u'-';
  for (int i = 0; i < 8; ++i) {
    if (i == 2) s += u'-';
    Hex(s, g.D4[static_cast<std::size_t>(i)], 2);
  }
  return s;
}

std::u16string GuidToStringB(const TGuid& guid) {
  std::u16string s = u"{";
  s += GuidToStringD(guid);
  s += u'}';
  return s;
}

}  // namespace vv
