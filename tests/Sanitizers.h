// Whether the address or thread sanitizer is on. Both reserve terabytes of shadow memory, so
// they cannot run under an address-space limit. GCC and Clang say they are on in different ways.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define BM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BM_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define BM_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BM_THREAD_SANITIZER 1
#endif
#endif
