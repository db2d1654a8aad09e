/*
 * Builds new worksheets from template workbooks stored as members of a zip resource.
 * GetEmptyWorkbook copies the member chosen for the file format into a memory stream.
 * CreateFromData opens that stream as an OLE2 file, reads through the template's workbook globals
 * and loads the first sheet section into a fresh worksheet bound to the caller's globals.
 */
#include "Source/XlsAdapter/Model/WorkSheet.h"

#include "Source/Core/Resources.h"
#include "Source/Core/Stream.h"
#include "Source/XlsAdapter/Biff8/RecordInput.h"
#include "Source/XlsAdapter/Biff8/XlsRecordLoader.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/XlsMessages.h"
#include "tools/template/TemplateResource.h"
#include "zip/ZadorReader.h"

namespace vv {
namespace {

const char16_t* TemplateMember(TExcelFileFormat version) {
  switch (version) {
    case TExcelFileFormat::v2007: return u"EmptyWorkbook2007.xls";
    case TExcelFileFormat::v2010: return u"EmptyWorkbook2010.xls";
    case TExcelFileFormat::v2013: return u"EmptyWorkbook2013.xls";
    case TExcelFileFormat::v2016: return u"EmptyWorkbook2016.xls";
    default: return u"EmptyWorkbook.xls";
  }
}

}  // namespace

std::unique_ptr<TMemoryStream> TWorkSheet::GetEmptyWorkbook(TExcelFileFormat version) {
  // The template resources are registered before the zip resource is looked up by name.
  RegisterTemplateResources();
  TZadorReader archive(true);
  archive.Open(GetResourceStream(u"EmptyFiles_zip").release(), true);
  std::unique_ptr<TStream> member = archive.GetFile(TemplateMember(version));
  auto result = std::make_unique<TMemoryStream>();
  std::uint8_t buffer[8192];
  // The member is copied in 8 KB chunks until Read returns 0 or less; the stream is then put back
  // at position 0 so readers start at the beginning.
  for (std::int64_t n; (n = member->Read(buffer, sizeof buffer)) > 0;) result->WriteBuffer(buffer, n);
  result->SetPosition(0);
  return result;
}

std::unique_ptr<TWorkSheet> TWorkSheet::CreateFromData(TWorkbookGlobals* globals, const TRecordLoaderContext& context,
                                                       TExcelFileFormat fileVersion) {
  auto sheet = std::make_unique<TWorkSheet>(globals);
  std::unique_ptr<TMemoryStream> data = GetEmptyWorkbook(fileVersion);
  TOle2File file(*data);
  file.SelectStream(u"Workbook");
  TOle2RecordInput input(file);
  TXlsRecordLoader loader(input, context, globals);
  loader.ReadHeader();
  // Records up to the first EOF belong to the template's globals and are discarded; a null record
  // means the stream ended first and raises adapter message 4.
  for (;;) {  // the template's globals are skipped
    std::unique_ptr<TxBaseRecord> record(loader.LoadxBaseRecord());
    if (!record) XlsMessages::ThrowException(4);
    if (record->Id == TEOFRecord::RecordId) break;
  }
  // The next record must open a sheet section; if it does not, adapter message 4 is raised.
  std::unique_ptr<TBOFRecord> bof(loader.LoadBOFRecord());
  if (!bof) XlsMessages::ThrowException(4);
  sheet->LoadFromStream(loader, std::move(bof));
  sheet->PageSetup.Pls.reset();
  // The new sheet starts unselected, whatever the template's window says.
  if (sheet->Window.Window2) sheet->Window.Window2->Set_Selected(false);
  return sheet;
}

}  // namespace vv
