// Memory pages made present ahead of the writes that would fault them in one by one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Makes the whole pages inside `bytes` bytes at `data` present and writable in one call,
// for memory that is about to be written: on a virtual machine a first touch of a page
// costs 10 to 30 µs, and one call costs far less than a fault per page. Pages only partly
// inside are left to the writes. The contents stay as they are; a hint only, which does
// nothing where the system cannot (Linux before 5.14, other systems) and leaves errno alone.
void PopulateForWrite(void* data, size_t bytes);

// Memory filled from its start on, such as a list's spare room, is made present in steps
// of kPopulateStep bytes, each when the fill first reaches it: never more than one step
// past what is written.
inline constexpr uintptr_t kPopulateStep = uintptr_t{8} << 10;

// Before `v` takes `n` more elements: when they reach a new step of its room, makes that
// step present (within the room; nothing when the room is to move first).
template <class T, class A>
void PopulateBeforeAppend(std::vector<T, A>& v, size_t n = 1) {
  if (n == 0 || v.capacity() - v.size() < n) return;
  const uintptr_t at = reinterpret_cast<uintptr_t>(v.data() + v.size());
  const uintptr_t step = (at + n * sizeof(T) - 1) & ~(kPopulateStep - 1);
  if (step < at) [[likely]] return;
  const uintptr_t room = reinterpret_cast<uintptr_t>(v.data() + v.capacity());
  PopulateForWrite(reinterpret_cast<void*>(step), room - step < kPopulateStep ? room - step : kPopulateStep);
}

}  // namespace platform
