// The document-properties family of the entry object.
#include <algorithm>

#include "Source/XlsAdapter/Model/Workbook.h"
#include "Source/XlsAdapter/Model/XlsFile.h"
#include "Source/XlsAdapter/Ole2/Ole2File.h"
#include "Source/XlsAdapter/Ole2/PropertySets.h"
#include "Source/XlsAdapter/Records/WorkbookOptionRecords.h"

namespace vv {

namespace {

namespace P = TStandardProperty;

// Texts an .xls save writes into the container's summary set.
bool IsSummaryText(std::uint32_t id) {
  // These nine ids are the ones whose values SetStandardProperty also copies into summaryTexts_.
  // Created, LastSaved and the document-summary ids fall to default and are not copied.
  switch (id) {
    case P::Title:
    case P::Subject:
    case P::Author:
    case P::Keywords:
    case P::Comments:
    case P::Template:
    case P::LastAuthor:
    case P::RevisionNumber:
    case P::AppName: return true;
    default: return false;
  }
}

// The identifiers a property set of the container holds, in the numbering of the interface.
void StoredIds(const TBytes& container, bool documentSummary, std::vector<std::uint32_t>& ids) {
  // An empty container adds nothing. Otherwise the bytes are copied into a memory stream rewound
  // to 0, so TOle2File parses from the start.
  if (container.empty()) return;
  TMemoryStream image;
  image.WriteBuffer(container.data(), std::int64_t(container.size()));
  image.SetPosition(0);
  TOle2File ole(image);
  // When the property stream is absent, the function returns and ids stays unchanged.
  if (!ole.SelectStream(documentSummary ? u"\u0005DocumentSummaryInformation" : u"\u0005SummaryInformation", true))
    return;
  TOle2Properties properties;
  properties.Load(ole, documentSummary);
  // Id 0 is skipped. Document-summary ids are shifted by P::DocumentSummary so they cannot collide
  // with summary ids of the same number.
  for (std::uint32_t id : properties.Properties().Keys())
    if (id != 0) ids.push_back(documentSummary ? id + P::DocumentSummary : id);
}

}  // namespace

// Both objects are built from one StandardOLEProperties snapshot, and only when missing, so values
// already set are never overwritten.
void TXlsFile::EnsureFileProps() {
  const TOlePropertyText property = StandardOLEProperties();
  if (!fileProps_.CoreProps) fileProps_.CoreProps = std::make_unique<TCoreFileProps>(TCoreFileProps::FromOle2(property));
  if (!fileProps_.ExtendedProps)
    fileProps_.ExtendedProps = std::make_unique<TExtendedFileProps>(TExtendedFileProps::FromOle2(property));
}

// A field held in fileProps_ takes precedence; the stored OLE value is read only when Field finds
// none for the id.
std::u16string TXlsFile::GetStandardProperty(std::uint32_t id) {
  if (const std::u16string* field = fileProps_.Field(id)) return *field;
  return GetStandardOLEProperty(id);
}

// Collects ids from both stored sets plus a fixed list, sorts and deduplicates them, then drops
// every id whose current value is empty. An id therefore appears once, and only if it has text.
std::vector<std::uint32_t> TXlsFile::GetUsedStandardProperties() {
  std::vector<std::uint32_t> ids;
  StoredIds(otherStreams_, false, ids);
  StoredIds(otherStreams_, true, ids);
  for (std::uint32_t id : {P::Title, P::Subject, P::Author, P::Keywords, P::Comments, P::Template, P::LastAuthor,
                           P::RevisionNumber, P::Created, P::LastSaved, P::AppName, P::Category, P::Manager,
                           P::Company, P::ContentStatus, P::Version})
    ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::erase_if(ids, [this](std::uint32_t id) { return GetStandardProperty(id).empty(); });
  return ids;
}

// EnsureFileProps must run first so Field can reach the core and extended objects. An id with no
// field is ignored without error. Setting LastAuthor, Created, LastSaved or AppName also raises
// the matching flag, so the value given is kept.
void TXlsFile::SetStandardProperty(std::uint32_t id, const std::u16string& value) {
  EnsureFileProps();
  std::u16string* field = fileProps_.Field(id);
  if (field == nullptr) return;
  *field = value;
  TCoreFileProps& core = *fileProps_.CoreProps;
  if (id == P::LastAuthor) core.LastModifiedBySet = true;
  if (id == P::Created) core.PreserveCreationDate = true;
  if (id == P::LastSaved) core.PreserveModifiedDate = true;
  if (id == P::AppName) core.ApplicationSet = true;
  if (IsSummaryText(id)) summaryTexts_[id] = value;
}

// Reads false until something has created CoreProps.
bool TXlsFile::Get_PreserveCreationDate() const {
  return fileProps_.CoreProps && fileProps_.CoreProps->PreserveCreationDate;
}

void TXlsFile::Set_PreserveCreationDate(bool value) {
  EnsureFileProps();
  fileProps_.CoreProps->PreserveCreationDate = value;
}

bool TXlsFile::Get_PreserveModifiedDate() const {
  return fileProps_.CoreProps && fileProps_.CoreProps->PreserveModifiedDate;
}

void TXlsFile::Set_PreserveModifiedDate(bool value) {
  EnsureFileProps();
  fileProps_.CoreProps->PreserveModifiedDate = value;
}

}  // namespace vv
