/*
 * Keeps a process-wide map from resource names to byte spans, guarded by a mutex, and serves
 * read-only streams over those bytes. Names are normalized before lookup. Message-table strings
 * are read under a second, separate lock.
 */
#include "Source/Core/Resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace vv {

namespace {

struct TRegistry {
  std::mutex lock;
  // std::less<> lets find() take a u16string_view without building a key string; the spans only
  // refer to the bytes and do not own them.
  std::map<std::u16string, std::span<const std::uint8_t>, std::less<>> entries;
};

std::mutex& ResStringLock() {
  static std::mutex lock;
  return lock;
}

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

}  // namespace

std::int64_t TResourceStream::Read(void* buffer, std::int64_t count) {
  std::int64_t size = GetSize();
  // A position at or past the end, e.g. after Seek beyond the size, reads nothing.
  if (count <= 0 || position_ >= size) return 0;
  // Copies at most the remaining bytes: with size 10 and position 8, a request for 5 copies 2.
  std::int64_t n = std::min(count, size - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TResourceStream::Write(const void*, std::int64_t) {
  throw EWriteError(u"Stream write error: a resource stream is read-only");
}

std::int64_t TResourceStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? position_ : GetSize();
  // Clamps a negative target to 0; positions past the end are kept.
  position_ = std::max<std::int64_t>(0, base + offset);
  return position_;
}

void TResourceStream::SetSize(std::int64_t) {
  throw EWriteError(u"Stream write error: a resource stream is read-only");
}

void TResources::Register(std::u16string_view name, std::span<const std::uint8_t> data) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  // operator[] overwrites a name that is already registered.
  r.entries[std::u16string(name)] = data;
}

bool TResources::TryFind(std::u16string_view name, std::span<const std::uint8_t>& data) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.entries.find(name);
  if (it == r.entries.end()) return false;
  data = it->second;
  return true;
}

std::unique_ptr<TStream> GetResourceStream(std::u16string_view name) {
  std::u16string key(name);
  // Dots become underscores before lookup, e.g. "EmptyFiles.zip" is looked up as "EmptyFiles_zip".
  std::replace(key.begin(), key.end(), u'.', u'_');
  std::span<const std::uint8_t> data;
  if (!TResources::TryFind(key, data)) throw EResNotFound(u"Resource " + key + u" not found");
  return std::make_unique<TResourceStream>(data);
}

std::u16string LoadResStringTS(const TResStringRec& rec) {
  std::lock_guard<std::mutex> guard(ResStringLock());
  if (rec.Index < 0 || static_cast<std::size_t>(rec.Index) >= rec.Table.size()) return {};
  const char16_t* text = rec.Table[static_cast<std::size_t>(rec.Index)];
  // A null slot in the table gives an empty string, as an index out of range does.
  return text ? std::u16string(text) : std::u16string();
}

std::u16string LoadResStringArgs(const TResStringRec& rec, TFormatArgs args) {
  std::u16string text = LoadResStringTS(rec);
  // Without arguments the text is returned as stored and never passes through StringFormatArgs.
  if (args.empty()) return text;
  return StringFormatArgs(text, args);
}

}  // namespace vv
