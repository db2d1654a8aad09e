// Makes `operator new` fail on the calling thread while a TFailingAllocations lives, so that
// a test can run code as if memory ran out after a given number of allocations. It replaces
// the program's global `operator new`: include it in exactly one source of a test program.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <new>

namespace failing_allocations {

// Allocations still granted on this thread before the next ones fail; negative: all granted.
inline thread_local long gGranted = -1;
inline thread_local long gMade = 0;
inline thread_local bool gOnce = false;  // only one allocation fails; later ones are granted

}  // namespace failing_allocations

// While it lives, the first `granted` allocations of this thread succeed and every later one
// throws std::bad_alloc, or with `once` only the next one. `Made()` counts those attempted.
class TFailingAllocations {
 public:
  explicit TFailingAllocations(long granted = 0, bool once = false) {
    failing_allocations::gGranted = granted;
    failing_allocations::gMade = 0;
    failing_allocations::gOnce = once;
  }
  ~TFailingAllocations() { failing_allocations::gGranted = -1; }
  TFailingAllocations(const TFailingAllocations&) = delete;
  TFailingAllocations& operator=(const TFailingAllocations&) = delete;
  static long Made() { return failing_allocations::gMade; }
};

[[gnu::noinline]] void* operator new(std::size_t size) {
  using namespace failing_allocations;
  if (gGranted >= 0) {
    ++gMade;
    if (gGranted == 0) {
      if (gOnce) gGranted = -1;
      throw std::bad_alloc();
    }
    --gGranted;
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms too (std::stable_sort's buffer uses them), so that every form meets the
// same delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
