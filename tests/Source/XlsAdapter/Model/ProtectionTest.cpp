// The entry object's protection and document-properties settings.
#include "Source/XlsAdapter/Model/Protection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Source/Core/VereVadException.h"
#include "Source/XlsAdapter/Model/XlsFile.h"

namespace {

using vv::TFileFormats;
using vv::TOnPasswordEventArgs;
using vv::TXlsFile;

// The object is checked before NewFile: no open password, Standard encryption and no OnPassword.
// The workbook-password flags are read only after NewFile has loaded the template.
TEST(Protection, NewEntryObjectIsUnprotected) {
  TXlsFile file;
  EXPECT_EQ(file.DocumentProperties->Owner(), &file);
  const vv::TProtection& protection = *file.Protection;
  EXPECT_TRUE(protection.Get_OpenPassword().empty());
  EXPECT_EQ(protection.Get_EncryptionType(), std::int32_t(vv::TEncryptionType::Standard));
  EXPECT_FALSE(protection.AssignedOnPassword());
  file.NewFile(1);
  // The template holds PASSWORD 0 and PROT4REVPASS 0, and no FILESHARING.
  EXPECT_FALSE(protection.Get_HasWorkbookPassword());
  EXPECT_FALSE(protection.Get_HasSharedWorkbookPassword());
  EXPECT_FALSE(protection.Get_RecommendReadOnly());
}

// With no handler, DoOnPassword leaves the arguments as they are. Once a handler is assigned, it
// runs once, gets the file as Xls and may replace Password.
TEST(Protection, DoOnPasswordCallsOnlyAnAssignedEvent) {
  TXlsFile file;
  TOnPasswordEventArgs args{&file, u"old"};
  file.Protection->DoOnPassword(args);
  EXPECT_EQ(args.Password, u"old");

  int calls = 0;
  file.Protection->OnPassword = [&](TOnPasswordEventArgs& e) {
    ++calls;
    EXPECT_EQ(e.Xls, &file);
    e.Password = u"new";
  };
  ASSERT_TRUE(file.Protection->AssignedOnPassword());
  file.Protection->DoOnPassword(args);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(args.Password, u"new");
}

// Nothing here encrypts: a file asked for with an open password is refused, never written in
// clear, and a save by name leaves no file behind.
TEST(Protection, SaveWithAnOpenPasswordIsRefused) {
  // The directory name carries the process id, so parallel runs do not share files. remove_all at
  // the end clears whatever the saves left.
  const auto dir = std::filesystem::temp_directory_path() / ("bm_protection_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Both the .xls and the .xlsx paths must refuse the password.
  for (const char* name : {"out.xls", "out.xlsx"}) {
    SCOPED_TRACE(name);
    const std::u16string path = (dir / name).u16string();
    TXlsFile file;
    file.NewFile(1);
    file.Protection->Set_OpenPassword(u"secret");
    try {
      file.Save(path);
      ADD_FAILURE() << "saved without encryption";
    } catch (const vv::EVereVadException& e) {
      EXPECT_STREQ(e.what(), "This encryption method is not currently supported by VereVad.");
    }
    // The refused save leaves no partial file under the name.
    EXPECT_FALSE(std::filesystem::exists(dir / name));

    // An empty string clears the open password, and the same object then saves normally.
    file.Protection->Set_OpenPassword(u"");
    file.Save(path);
    EXPECT_TRUE(std::filesystem::exists(dir / name));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
