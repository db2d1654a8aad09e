// The document properties an .xlsx save writes: core (title, author, times...) and extended
// (manager, company, template). Filled from the template's property sets or set by the caller.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vv {

// Standard property identifiers: those of the summary set, and those of the document-summary
// set past DocumentSummary.
namespace TStandardProperty {
constexpr std::uint32_t Title = 2, Subject = 3, Author = 4, Keywords = 5, Comments = 6, Template = 7,
                        LastAuthor = 8, RevisionNumber = 9, Created = 12, LastSaved = 13, AppName = 18;
constexpr std::uint32_t DocumentSummary = 0xFFFF;
constexpr std::uint32_t Category = DocumentSummary + 2, Manager = DocumentSummary + 14,
                        Company = DocumentSummary + 15, ContentStatus = DocumentSummary + 27,
                        Version = DocumentSummary + 29;
}  // namespace TStandardProperty

// A stored property's text by identifier.
using TOlePropertyText = std::function<std::u16string(std::uint32_t id)>;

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

  // From the stored properties; the times and the application name only when stored.
  static TCoreFileProps FromOle2(const TOlePropertyText& property);
};

struct TExtendedFileProps {
  std::u16string Manager;
  std::u16string Company;
  std::u16string Template;

  static TExtendedFileProps FromOle2(const TOlePropertyText& property);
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
  // The field of a standard property; nullptr for an identifier without one or a part not made.
  std::u16string* Field(std::uint32_t id);
};

}  // namespace vv
