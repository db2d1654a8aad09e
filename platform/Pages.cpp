/*
 * Asks Linux to fault in, for writing, the whole pages inside a range with one madvise call. The
 * range is rounded inward, and errno is left as it was; on other systems the call does nothing.
 */
#include "platform/Pages.h"

#include <cerrno>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

void PopulateForWrite(void* data, size_t bytes) {
#if defined(__linux__)
#if defined(MADV_POPULATE_WRITE)
  constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
  constexpr int kPopulateWrite = 23;  // older headers; older kernels refuse it with EINVAL
#endif
  static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t at = reinterpret_cast<uintptr_t>(data);
  if (bytes < page || at > UINTPTR_MAX - bytes) return;
  // The start rounds up and the end rounds down: with 4096-byte pages, 0x1010 and 8192 bytes give
  // 0x2000 to 0x3000.
  const uintptr_t begin = (at + page - 1) & ~(page - 1);
  const uintptr_t end = (at + bytes) & ~(page - 1);
  if (begin >= end) return;
  const int saved = errno;
  ::madvise(reinterpret_cast<void*>(begin), end - begin, kPopulateWrite);
  errno = saved;
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace platform
