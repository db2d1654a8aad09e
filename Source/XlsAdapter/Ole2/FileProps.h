// The document properties an .xlsx save writes: core (title, author, times...) and extended
// (manager, company, template). Filled from the template's property sets or set by the caller.
#pragma once
#include <memory>
#include <string>

namespace vv {

struct TCoreFileProps {
  std::u16string Category;
  std::u16string ContentStatus;
  std::u16string Creator;
  std::u16string LastModifiedBy;
  std::u16string Description;
  std::u16string Keywords;
  std::u16string Revision;
  std::u16string Subject;
  std::u16string Title;
  std::u16string Created;   // ISO 8601 text
  std::u16string Modified;  // ISO 8601 text
  std::u16string Version;
  std::u16string Application;
  // While false, the writer replaces the stored value with its own.
  bool LastModifiedBySet = false;
  bool PreserveCreationDate = false;
  bool PreserveModifiedDate = false;
  bool ApplicationSet = false;
};

struct TExtendedFileProps {
  std::u16string Manager;
  std::u16string Company;
  std::u16string Template;
};

// Either part may be absent until a save or a setter creates it. (Custom properties belong to a
// platform facility that this program never fills.)
struct TFileProps {
  std::unique_ptr<TCoreFileProps> CoreProps;
  std::unique_ptr<TExtendedFileProps> ExtendedProps;

  void Clear() {
    CoreProps.reset();
    ExtendedProps.reset();
  }
};

}  // namespace vv
