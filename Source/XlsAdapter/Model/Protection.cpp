/*
 * Forwards the read-only and password queries to the owning TExcelFile, calls the password
 * callback only when one is set, and stops a save that carries an open password.
 */
#include "Source/XlsAdapter/Model/Protection.h"

#include "Source/XlsAdapter/Model/ExcelFile.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

void TProtection::DoOnPassword(TOnPasswordEventArgs& args) const {
  if (OnPassword) OnPassword(args);
}

bool TProtection::Get_RecommendReadOnly() const { return owner_->Get_RecommendReadOnly(); }

bool TProtection::Get_HasWorkbookPassword() const { return owner_->Get_HasWorkbookPassword(); }

bool TProtection::Get_HasSharedWorkbookPassword() const { return owner_->Get_HasSharedWorkbookPassword(); }

void TProtection::CheckSaveEncryption() const {
  // The encryption type is not consulted: any non-empty open password raises, whatever
  // Get_EncryptionType returns.
  if (!openPassword_.empty()) XlsMessages::ThrowException(54);
}

}  // namespace vv
