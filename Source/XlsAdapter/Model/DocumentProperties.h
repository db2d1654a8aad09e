// The entry object's document-properties object. The values live in the property sets of
// the container and in the file's properties; this holds only the way back to the file.
#pragma once

namespace vv {

class TExcelFile;

class TDocumentProperties {
 public:
  explicit TDocumentProperties(TExcelFile* owner) : owner_(owner) {}
  TExcelFile* Owner() const { return owner_; }

 private:
  TExcelFile* owner_;
};

}  // namespace vv
