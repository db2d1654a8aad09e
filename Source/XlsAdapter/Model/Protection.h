// The entry object's protection settings: the open password a save encrypts with, the
// encryption kind, and the callback asked for a password when a file will not open.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace vv {

class TExcelFile;

struct TOnPasswordEventArgs {
  TExcelFile* Xls = nullptr;
  // The callback puts here the password to try.
  std::u16string Password;
};

using TOnPasswordEvent = std::function<void(TOnPasswordEventArgs& args)>;

// The encryption kinds a save knows.
enum class TEncryptionType : std::int32_t { Xor = 0, Standard = 1 };

class TProtection {
 public:
  explicit TProtection(TExcelFile* owner) : owner_(owner) {}

  const std::u16string& Get_OpenPassword() const { return openPassword_; }
  void Set_OpenPassword(std::u16string value) { openPassword_ = std::move(value); }
  std::int32_t Get_EncryptionType() const { return encryptionType_; }
  void Set_EncryptionType(std::int32_t value) { encryptionType_ = value; }

  TOnPasswordEvent OnPassword;
  bool AssignedOnPassword() const { return static_cast<bool>(OnPassword); }
  // Calls OnPassword when one is assigned.
  void DoOnPassword(TOnPasswordEventArgs& args) const;

  // Asked of the owning file.
  bool Get_RecommendReadOnly() const;
  bool Get_HasWorkbookPassword() const;
  bool Get_HasSharedWorkbookPassword() const;

  // The engine writes no encrypted files: a save with an open password raises adapter
  // message 54 rather than writing the file unprotected.
  void CheckSaveEncryption() const;

 private:
  std::int32_t encryptionType_ = std::int32_t(TEncryptionType::Standard);
  std::u16string openPassword_;
  TExcelFile* owner_;
};

}  // namespace vv
