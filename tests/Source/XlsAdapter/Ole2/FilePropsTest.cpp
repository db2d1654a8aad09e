/*
 * Checks that reading property sets fills each document field from its own property id. Every id
 * gets a distinct text, the core and extended parts are built from one lookup, and
 * TFileProps::Field must return exactly that id's text. An id that has no field, and a lookup that
 * finds nothing, are checked as well.
 */
#include "Source/XlsAdapter/Ole2/FileProps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vv {
namespace {

namespace P = TStandardProperty;

// Each document property comes from its own stored property; nothing is read from a
// neighbour, and absent times and application name stay empty.
TEST(TFileProps, FromOle2TakesEachFieldFromItsProperty) {
  std::map<std::uint32_t, std::u16string> stored;
  const std::uint32_t ids[] = {P::Title,    P::Subject,  P::Author,        P::Keywords,  P::Comments, P::Template,
                               P::LastAuthor, P::RevisionNumber, P::Created, P::LastSaved, P::AppName,
                               P::Category, P::Manager,  P::Company,       P::ContentStatus, P::Version};
  for (std::uint32_t id : ids) {
    // "property <id>" differs for each id, so a field read from a neighbouring id would show up as
    // a mismatch.
    const std::string text = "property " + std::to_string(id);
    stored[id] = std::u16string(text.begin(), text.end());
  }
  // count is checked before operator[], so a lookup of a missing id returns an empty string
  // without adding it to the map.
  const TOlePropertyText property = [&](std::uint32_t id) { return stored.count(id) ? stored[id] : std::u16string(); };
  TFileProps props;
  props.CoreProps = std::make_unique<TCoreFileProps>(TCoreFileProps::FromOle2(property));
  props.ExtendedProps = std::make_unique<TExtendedFileProps>(TExtendedFileProps::FromOle2(property));
  for (std::uint32_t id : ids) {
    ASSERT_NE(props.Field(id), nullptr) << id;
    EXPECT_EQ(*props.Field(id), stored[id]) << id;
  }
  // DocumentSummary + 3 has no field, so Field returns null.
  EXPECT_EQ(props.Field(P::DocumentSummary + 3), nullptr);
  const TCoreFileProps none = TCoreFileProps::FromOle2([](std::uint32_t) { return std::u16string(); });
  EXPECT_TRUE(none.Created.empty() && none.Modified.empty() && none.Application.empty());
  // With every property empty, the three flags must stay false as well.
  EXPECT_FALSE(none.PreserveCreationDate || none.LastModifiedBySet || none.ApplicationSet);
}

}  // namespace
}  // namespace vv
