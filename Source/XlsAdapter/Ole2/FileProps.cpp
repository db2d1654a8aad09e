/*
 * Converts between the texts of stored property sets and the core and extended property structs.
 * FromOle2 asks the callback once per identifier to fill a new struct, and Field maps an
 * identifier back to the string member holding it, so a caller can read or overwrite that member
 * in place.
 */
#include "Source/XlsAdapter/Ole2/FileProps.h"

namespace vv {

namespace P = TStandardProperty;

// Only texts are copied; the four flags keep their false defaults whatever was stored.
TCoreFileProps TCoreFileProps::FromOle2(const TOlePropertyText& property) {
  TCoreFileProps core;
  core.Category = property(P::Category);
  core.ContentStatus = property(P::ContentStatus);
  core.Creator = property(P::Author);
  core.LastModifiedBy = property(P::LastAuthor);
  core.Description = property(P::Comments);
  core.Keywords = property(P::Keywords);
  core.Revision = property(P::RevisionNumber);
  core.Subject = property(P::Subject);
  core.Title = property(P::Title);
  core.Version = property(P::Version);
  // Empty texts leave the defaults.
  if (std::u16string t = property(P::Created); !t.empty()) core.Created = std::move(t);
  if (std::u16string t = property(P::LastSaved); !t.empty()) core.Modified = std::move(t);
  if (std::u16string t = property(P::AppName); !t.empty()) core.Application = std::move(t);
  return core;
}

// Template is asked for by identifier 7, a summary-set identifier, even though it lands in the
// extended part.
TExtendedFileProps TExtendedFileProps::FromOle2(const TOlePropertyText& property) {
  TExtendedFileProps extended;
  extended.Manager = property(P::Manager);
  extended.Company = property(P::Company);
  extended.Template = property(P::Template);
  return extended;
}

// The pointer aims into the owned part, so it dangles after Clear or once that part is replaced.
// Example: with only CoreProps made, Field(Title) gives &CoreProps->Title while Field(Company)
// gives nullptr.
std::u16string* TFileProps::Field(std::uint32_t id) {
  TCoreFileProps* core = CoreProps.get();
  TExtendedFileProps* extended = ExtendedProps.get();
  switch (id) {
    case P::Title: return core ? &core->Title : nullptr;
    case P::Subject: return core ? &core->Subject : nullptr;
    case P::Author: return core ? &core->Creator : nullptr;
    case P::Keywords: return core ? &core->Keywords : nullptr;
    case P::Comments: return core ? &core->Description : nullptr;
    case P::LastAuthor: return core ? &core->LastModifiedBy : nullptr;
    case P::RevisionNumber: return core ? &core->Revision : nullptr;
    case P::Created: return core ? &core->Created : nullptr;
    case P::LastSaved: return core ? &core->Modified : nullptr;
    case P::AppName: return core ? &core->Application : nullptr;
    case P::Category: return core ? &core->Category : nullptr;
    case P::ContentStatus: return core ? &core->ContentStatus : nullptr;
    case P::Version: return core ? &core->Version : nullptr;
    case P::Template: return extended ? &extended->Template : nullptr;
    case P::Manager: return extended ? &extended->Manager : nullptr;
    case P::Company: return extended ? &extended->Company : nullptr;
    default: return nullptr;
  }
}

}  // namespace vv
