// The template archive: deflated members with fixed dates and NTFS time-stamp extra fields.
#pragma once
#include <string>
#include <vector>

#include "tools/template/Bytes.h"

namespace tmpl {

struct TZipMember {
  std::string name;
  TBytes data;
};

// Writes the members in order, then checks the archive (see CheckZip).
TBytes WriteZip(const std::vector<TZipMember>& members);

// Reads the archive back: end record, central and local headers, and each member inflated
// against its bytes and CRC-32.
void CheckZip(const TBytes& zip, const std::vector<TZipMember>& members);

}  // namespace tmpl
