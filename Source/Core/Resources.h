// Program data resources: named byte blocks and message tables compiled into the executable.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "Source/Core/Stream.h"
#include "Source/Core/StringFormat.h"
#include "Source/Core/SysExceptions.h"

namespace vv {

// Raised for a resource name no module holds ("Resource EmptyFiles_zip not found").
class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

// A read-only stream over resource bytes that outlive it. Writing raises EWriteError.
class TResourceStream : public TStream {
 public:
  explicit TResourceStream(std::span<const std::uint8_t> data) : data_(data) {}
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t GetSize() override { return static_cast<std::int64_t>(data_.size()); }
  void SetSize(std::int64_t size) override;

 private:
  std::span<const std::uint8_t> data_;
  std::int64_t position_ = 0;
};

class TResources {
 public:
  // Makes the bytes (which must live for the whole run) available under the name; a name
  // registered again is replaced. Code that embeds data calls this before the data is needed.
  static void Register(std::u16string_view name, std::span<const std::uint8_t> data);
  // False when no resource has that name.
  static bool TryFind(std::u16string_view name, std::span<const std::uint8_t>& data);
};

// A stream at position 0 over the resource, every "." of the name read as "_"
// ("EmptyFiles.zip" is "EmptyFiles_zip"); EResNotFound when none has the name.
std::unique_ptr<TStream> GetResourceStream(std::u16string_view name);

// One string of a constant message table.
struct TResStringRec {
  std::span<const char16_t* const> Table;
  std::int32_t Index = 0;
};

// The string's text, read under one process-wide lock so tables can be read from any thread;
// empty for an index outside the table or an empty slot.
std::u16string LoadResStringTS(const TResStringRec& rec);
// The string's text expanded with the arguments (no arguments: the stored text).
std::u16string LoadResStringArgs(const TResStringRec& rec, TFormatArgs args);

// One text of a message table that leaves most codes empty.
struct TNumberedText {
  std::int32_t code;
  const char16_t* text;
};

// A table of Count slots holding each text at its code, the other slots empty.
template <std::size_t Count>
std::array<const char16_t*, Count> NumberedTable(std::span<const TNumberedText> texts) {
  std::array<const char16_t*, Count> table{};
  table.fill(u"");
  for (const TNumberedText& e : texts) table[static_cast<std::size_t>(e.code)] = e.text;
  return table;
}

}  // namespace vv
