#include "Source/XlsAdapter/Records/XorEncryption.h"

#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

std::uint16_t TXorEncryption::CalcHash(std::u16string_view password) {
  if (password.size() > MaxPasswordLength) XlsMessages::ThrowException(53);
  if (password.empty()) return 0;
  // The length byte, then each character's low byte, taken from the last to the first.
  std::uint16_t verifier = 0;
  auto step = [&verifier](std::uint8_t byte) {
    const std::uint16_t rotated = static_cast<std::uint16_t>(((verifier & 0x4000) ? 1 : 0) | ((verifier << 1) & 0x7FFF));
    verifier = rotated ^ byte;
  };
  for (auto it = password.rbegin(); it != password.rend(); ++it) step(static_cast<std::uint8_t>(*it));
  step(static_cast<std::uint8_t>(password.size()));
  return verifier ^ 0xCE4B;
}

}  // namespace vv
