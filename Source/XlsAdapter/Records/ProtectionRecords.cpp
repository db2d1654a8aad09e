/*
 * Builds both password verifier records from one template; SetPassword hashes the text with
 * TXorEncryption::CalcHash and keeps the 16-bit result as the record's only word.
 */
#include "Source/XlsAdapter/Records/ProtectionRecords.h"

namespace vv {

template <class Derived, std::int32_t Id>
void TPasswordVerifierRecord<Derived, Id>::SetPassword(std::u16string_view password) {
  this->SetWord(0, TXorEncryption::CalcHash(password));
}

template class TPasswordVerifierRecord<TPasswordRecord, 0x0013>;
template class TPasswordVerifierRecord<TProt4RevPassRecord, 0x01BC>;

}  // namespace vv
