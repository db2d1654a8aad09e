#include "platform/TextFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <random>
#include <vector>

#include "platform/ByteBuffer.h"
#include "platform/CodePage.h"
#include "platform/DeclaredCodePage.h"
#include "platform/KeptHeaders.h"
#include "platform/Pages.h"
#include "platform/Text.h"

namespace platform {

namespace {

std::string SystemError() { return std::strerror(errno); }

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Position of the next `c` at or after `from`; the size when there is none.
size_t NextByte(std::string_view bytes, size_t from, char c) {
  if (from >= bytes.size()) return bytes.size();
  const void* at = std::memchr(bytes.data() + from, c, bytes.size() - from);
  return at ? static_cast<size_t>(static_cast<const char*>(at) - bytes.data()) : bytes.size();
}

void Reserve(std::vector<std::u16string>& lines, size_t count, size_t) { lines.reserve(lines.size() + count); }
void Reserve(TTextLines& lines, size_t count, size_t chars) { lines.reserve(lines.size() + count, chars); }

std::u16string& NewLine(std::vector<std::u16string>& lines) { return lines.emplace_back(); }
std::u16string& NewLine(TTextLines& lines) { return lines.NewLine(); }

// Appends one line per CR LF, LF or CR of `bytes`; `decode` appends a line's characters.
template <class Lines, class Decode>
void SplitBytes(std::string_view bytes, Lines& lines, Decode decode) {
  const size_t n = bytes.size();
  // A byte decodes to at most one character.
  Reserve(lines, static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1, n);
  size_t start = 0;
  size_t lf = NextByte(bytes, 0, '\n');
  size_t cr = NextByte(bytes, 0, '\r');
  while (start < n) {
    if (lf < start) lf = NextByte(bytes, start, '\n');
    if (cr < start) cr = NextByte(bytes, start, '\r');
    const size_t i = std::min(lf, cr);
    if (i == n) {
      decode(bytes.substr(start), NewLine(lines));
      return;
    }
    decode(bytes.substr(start, i - start), NewLine(lines));
    start = i + (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n' ? 2 : 1);
  }
}

// UTF-8 already known to be valid; ASCII is widened directly.
void AppendValidUtf8(std::string_view line, std::u16string& out) {
  const size_t start = out.size();
  out.resize(start + line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c >= 0x80) {
      out.resize(start);
      out += Utf8ToUtf16(line);
      return;
    }
    out[start + i] = c;
  }
}

// A surrogate without its partner becomes U+FFFD, as invalid UTF-8 does.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(bytes[2 * i]);
    unsigned char b = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0xD800 || c > 0xDFFF) continue;
    if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      ++i;
    else
      text[i] = u'\uFFFD';
  }
  return text;
}

bool IsValidUtf8(std::string_view bytes) {
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    uint64_t word;
    if (i + sizeof word <= n) {
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if ((word & 0x8080808080808080ull) == 0) {  // eight ASCII bytes
        i += sizeof word;
        continue;
      }
    }
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    if (len == 0 || i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Closes the descriptor on every way out, also when reading throws (out of memory).
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : FFd(fd) {}
  ~TFileDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  explicit operator bool() const { return FFd >= 0; }
  operator int() const { return FFd; }

 private:
  int FFd;
};

// Whether the first `window` bytes hold zeros in most of every other position, and far
// fewer in the positions between.
bool ZerosInEveryOtherPlace(std::string_view bytes, size_t window, bool& bigEndian) {
  const size_t n = std::min(bytes.size(), window) & ~size_t{1};
  size_t evenZeros = 0, oddZeros = 0;
  for (size_t i = 0; i < n; i += 2) {
    evenZeros += bytes[i] == 0;
    oddZeros += bytes[i + 1] == 0;
  }
  const size_t most = std::max(evenZeros, oddZeros), fewer = std::min(evenZeros, oddZeros);
  if (most * 4 <= n || fewer * 2 >= most) return false;  // n / 2 positions of each kind
  bigEndian = evenZeros > oddZeros;
  return true;
}

// A text without a byte-order mark whose first bytes hold zeros in most of every other
// position is UTF-16: text in UTF-8 or an ANSI code page never holds a zero byte. Not every
// such position: a letter beyond Latin-1 has a high byte, and one such as U+4E00 a zero low
// byte. A longer look finds the zeros of the lines after a first one of such letters (a
// Greek account name opening a QIF file).
bool LooksLikeUtf16(std::string_view bytes, bool& bigEndian) {
  return ZerosInEveryOtherPlace(bytes, 64, bigEndian) || ZerosInEveryOtherPlace(bytes, 4096, bigEndian);
}

// Whether `bytes` are UTF-16: by a byte-order mark, which is then dropped from them, or by
// their zeros.
bool IsUtf16(std::string_view& bytes, bool& bigEndian) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    bigEndian = bytes[0] == '\xFE';
    bytes.remove_prefix(2);
    return true;
  }
  return LooksLikeUtf16(bytes, bigEndian);
}

// The temporary files of writers in progress, removed when a signal that ends the process
// by default arrives: an interrupt or quit from the terminal, a termination, the terminal
// hanging up, or a write past the file size or CPU time limit. Slots hold pointers into the
// writers' own strings; the handler only unlinks.
constexpr size_t kMaxPendingTemps = 16;
std::atomic<const char*> gPendingTemps[kMaxPendingTemps];
constexpr int kCleanupSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ, SIGXCPU};
struct sigaction gPrevious[std::size(kCleanupSignals)] {};

struct sigaction* PreviousAction(int sig) {
  for (size_t i = 0; i < std::size(kCleanupSignals); ++i)
    if (kCleanupSignals[i] == sig) return &gPrevious[i];
  return nullptr;
}

void RemovePendingTemps(int sig) {
  const int savedErrno = errno;
  for (auto& slot : gPendingTemps)
    if (const char* path = slot.load()) ::unlink(path);
  // Then the signal does what it did before: by default, end the process.
  ::sigaction(sig, PreviousAction(sig), nullptr);
  ::raise(sig);
  errno = savedErrno;
}

// Puts the handler in front of the signal's current one, unless the signal is ignored.
void InstallTempCleanup(int sig, struct sigaction& previous) {
  struct sigaction current {};
  if (::sigaction(sig, nullptr, &current) != 0) return;
  if (current.sa_handler == RemovePendingTemps || current.sa_handler == SIG_IGN) return;
  struct sigaction cleanup {};
  cleanup.sa_handler = RemovePendingTemps;
  sigemptyset(&cleanup.sa_mask);
  previous = current;
  ::sigaction(sig, &cleanup, nullptr);
}

// Holds the cleanup signals back while a temporary file gets its name and is registered:
// one arriving in between would otherwise end the process and leave the file.
class TCleanupSignalsHeld {
 public:
  TCleanupSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : kCleanupSignals) sigaddset(&held, sig);
    ::pthread_sigmask(SIG_BLOCK, &held, &FSaved);
  }
  ~TCleanupSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &FSaved, nullptr); }
  TCleanupSignalsHeld(const TCleanupSignalsHeld&) = delete;
  TCleanupSignalsHeld& operator=(const TCleanupSignalsHeld&) = delete;

 private:
  sigset_t FSaved;
};

void RegisterTemp(const char* path) {
  for (size_t i = 0; i < std::size(kCleanupSignals); ++i) InstallTempCleanup(kCleanupSignals[i], gPrevious[i]);
  for (auto& slot : gPendingTemps) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, path)) return;
  }
}

void UnregisterTemp(const char* path) {
  for (auto& slot : gPendingTemps) {
    const char* expected = path;
    if (slot.compare_exchange_strong(expected, nullptr)) return;
  }
}

// A replacing file takes the owner and group of the file it replaces, as far as the user may
// give them: it would otherwise be the user's and of the user's group, and the people who
// share the file through its group would lose it.
void KeepOwner(int fd, const struct stat& replaced) {
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) == 0) return;
  const int ignored = ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);  // not a member: the user's group
  (void)ignored;
}

// A replacing file takes the access ACL of the file it replaces, or none when that has none:
// the mode alone would give the group the ACL's mask and drop the users and groups the ACL
// names, and a new file may have inherited the folder's default ACL.
void KeepAcl(int fd, const std::string& replaced) {
  constexpr const char* kAcl = "system.posix_acl_access";
  std::vector<char> acl;
  ssize_t size = ::getxattr(replaced.c_str(), kAcl, nullptr, 0);
  if (size > 0) {
    acl.resize(static_cast<size_t>(size));
    size = ::getxattr(replaced.c_str(), kAcl, acl.data(), acl.size());
  }
  if (size > 0) {
    const int ignored = ::fsetxattr(fd, kAcl, acl.data(), static_cast<size_t>(size), 0);
    (void)ignored;
  } else {
    const int ignored = ::fremovexattr(fd, kAcl);
    (void)ignored;
  }
}

// The folder that holds `path`: "." for a bare name, "/" for a name at the root.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The rule the system applies to opening through a link in a sticky folder that anyone may
// write (/tmp): only a link of the user's own or of the folder's owner is followed, so that
// nobody can plant a link there to another user's file.
bool MayFollow(const std::string& link, const struct stat& linkState) {
  struct stat st {};
  if (::stat(FolderOf(link).c_str(), &st) != 0) return false;
  const bool shared = (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0;
  return !shared || linkState.st_uid == ::geteuid() || linkState.st_uid == st.st_uid;
}

// The file `path` names once symbolic links are followed, so that a write through a link
// replaces the file it points to and keeps the link; a dangling link names the file it would
// point to. False (errno set) for a loop of links, a link that cannot be read, or one that
// may not be followed.
bool FollowLinks(std::string& path) {
  constexpr int kMaxLinks = 40;
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (!MayFollow(path, st)) {
      errno = EACCES;
      return false;
    }
    std::string target(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) >= target.size()) {  // the link changed while it was read
      errno = ELOOP;
      return false;
    }
    target.resize(static_cast<size_t>(n));
    // A relative link is relative to the folder that holds it.
    const size_t slash = path.rfind('/');
    path = target[0] == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
  }
  errno = ELOOP;
  return false;
}

// The pattern of a temporary file beside `target`: its name and a random suffix,
// the name shortened (never inside a character) when the suffix would make it longer than
// a folder entry may be, or the whole path longer than a path may be, so that any name that
// can be written can be written this way.
std::string TempPattern(const std::string& target) {
  constexpr size_t kNameMax = 255;
  constexpr size_t kPathMax = PATH_MAX - 1;  // without the terminating zero
  constexpr std::string_view kSuffix = ".XXXXXX";
  const size_t slash = target.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t room = std::min(kNameMax, kPathMax > nameStart ? kPathMax - nameStart : 0);
  std::string pattern = target;
  if (target.size() - nameStart + kSuffix.size() > room) {
    size_t end = nameStart + (room > kSuffix.size() ? room - kSuffix.size() : 0);
    while (end > nameStart && (static_cast<unsigned char>(target[end]) & 0xC0) == 0x80) --end;
    pattern.resize(end);
  }
  return pattern.append(kSuffix);
}

// Random bits from the system, or the clock and the process id where it gives none: the
// names need only differ, as O_EXCL refuses a name in use.
uint64_t Seed() {
  uint64_t seed = 0;
  if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed)) return seed;
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_nsec) ^ static_cast<uint64_t>(now.tv_sec) << 30 ^
         static_cast<uint64_t>(::getpid()) << 40;
}

// Replaces the trailing "XXXXXX" of `pattern` by random letters and digits until `make`
// succeeds on the name or fails for another reason than a name in use; `make`'s result.
template <class Make>
int TryNames(std::string& pattern, Make make) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr size_t kRandom = 6;
  thread_local std::mt19937_64 generator{Seed()};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    uint64_t bits = generator();
    for (size_t i = pattern.size() - kRandom; i < pattern.size(); ++i, bits /= sizeof kChars - 1)
      pattern[i] = kChars[bits % (sizeof kChars - 1)];
    const int result = make(pattern.c_str());
    if (result >= 0 || errno != EEXIST) return result;
  }
  return -1;  // errno is EEXIST
}

// Creates a new file for `pattern` as mkstemp does, but with `mode` in place of 0600; -1
// (errno set) when it cannot.
int CreateTemp(std::string& pattern, mode_t mode) {
  return TryNames(pattern,
                  [mode](const char* name) { return ::open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode); });
}

// A file without a name in the folder of `target`, which LinkTemp names when it is complete:
// a process ended by SIGKILL, a crash or a power cut while writing leaves nothing behind.
// -1 where the file system has no such files, or the system no /proc to name them through.
int CreateUnnamed(const std::string& target, mode_t mode) {
#if defined(O_TMPFILE)
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  return ::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
#else
  (void)target;
  (void)mode;
  return -1;
#endif
}

// Gives the file CreateUnnamed made a new name for `pattern`; false (errno set) when it cannot.
bool LinkTemp(int fd, std::string& pattern) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return TryNames(pattern, [&self](const char* name) {
           return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW);
         }) == 0;
}

void Resize(std::string& bytes, size_t n) { bytes.resize(n); }
void Resize(TByteBuffer& bytes, size_t n) { bytes.resize_for_overwrite(n); }

// Asks for large pages in the whole 2 MiB steps inside `bytes`, which the read fills at
// once: a large page comes with one fault where small pages take one each, and on a
// virtual machine a fault costs 10 to 30 µs. The read writes every byte of those steps,
// so they take no memory that small pages would not.
void AdviseLargePages(std::string_view bytes) {
#if defined(MADV_HUGEPAGE)
  constexpr uintptr_t kLarge = uintptr_t{2} << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(bytes.data()) + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes.data()) + bytes.size()) & ~(kLarge - 1);
  if (begin < end) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint only
#endif
}

template <class Bytes>
TTextReadStatus ReadRegularFile(std::u16string_view path, Bytes& bytes, std::string* error) {
  bytes.clear();
  const std::string p = Utf16ToUtf8(path);
  // Not blocking: opening a FIFO would otherwise wait for a writer before it can be refused.
  TFileDescriptor fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    TTextReadStatus status = errno == ENOENT || errno == ENOTDIR ? TTextReadStatus::NotFound
                                                                 : TTextReadStatus::Unreadable;
    SetError(error, SystemError());
    return status;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    SetError(error, SystemError());
    return TTextReadStatus::Unreadable;
  }
  // Devices and FIFOs may never end (/dev/zero); only regular files are read.
  if (!S_ISREG(st.st_mode)) {
    SetError(error, S_ISDIR(st.st_mode) ? "Is a directory" : "Not a regular file");
    return TTextReadStatus::Unreadable;
  }
  // A size no buffer can hold (a sparse file, or one a file system misreports) is refused
  // before the buffer is asked for it.
  if (static_cast<uintmax_t>(st.st_size) >= static_cast<uintmax_t>(PTRDIFF_MAX)) {
    SetError(error, std::strerror(EFBIG));
    return TTextReadStatus::Unreadable;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Read straight into the buffer; it grows when the file turns out longer than its size said.
  Resize(bytes, st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 65536);
  AdviseLargePages({bytes.data(), bytes.size()});
  PopulateForWrite(bytes.data(), static_cast<size_t>(st.st_size));  // what the read fills
  size_t used = 0;
  for (;;) {
    if (used == bytes.size()) Resize(bytes, bytes.size() * 2);
    ssize_t r = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (r == 0) break;
    if (r < 0) {
      if (errno == EINTR) continue;
      SetError(error, SystemError());
      bytes.clear();
      return TTextReadStatus::Unreadable;
    }
    used += static_cast<size_t>(r);
  }
  Resize(bytes, used);
  return TTextReadStatus::Ok;
}

}  // namespace

TTextReadStatus ReadFileBytes(std::u16string_view path, std::string& bytes, std::string* error) {
  return ReadRegularFile(path, bytes, error);
}

namespace {

template <class Lines>
void SplitTextLines(std::u16string_view text, Lines& lines) {
  size_t start = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char16_t c = text[i];
    if (c != u'\n' && c != u'\r') continue;
    lines.push_back(std::u16string(text.substr(start, i - start)));
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.push_back(std::u16string(text.substr(start)));
}

// Blocks of bytes are ORed together, which a vectorizing compiler does many at a time;
// only a block's result is tested.
bool IsAscii(std::string_view bytes) {
  constexpr size_t kBlock = 4096;
  for (size_t at = 0; at < bytes.size(); at += kBlock) {
    const size_t block = std::min(bytes.size() - at, kBlock);
    unsigned char any = 0;
    for (size_t i = 0; i < block; ++i) any = static_cast<unsigned char>(any | static_cast<unsigned char>(bytes[at + i]));
    if (any >= 0x80) return false;
  }
  return true;
}

// ASCII lines keep their bytes: taken from `owned` when given (it holds `bytes` from
// `offset` on), else copied.
bool TakeAscii(std::string_view bytes, TByteBuffer* owned, size_t offset, TTextLines& lines) {
  if (owned)
    lines.AssignLatin1(std::move(*owned), offset);
  else
    lines.AssignLatin1(TByteBuffer(bytes));
  return true;
}
bool TakeAscii(std::string_view, TByteBuffer*, size_t, std::vector<std::u16string>&) { return false; }

void Narrow(TTextLines& lines) { lines.Narrow(); }
void Narrow(std::vector<std::u16string>&) {}

// Where the first blank line of `bytes` ends, a line end followed by "\n" or "\r\n"; npos
// without one. Only the lines up to it are looked at.
size_t PastBlankLine(std::string_view bytes) {
  for (size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1)) {
    const std::string_view next = bytes.substr(at + 1);
    if (next.starts_with('\n')) return at + 2;
    if (next.starts_with("\r\n")) return at + 3;
  }
  return std::string_view::npos;
}

// The bytes after the headers of a mail's part saved with it, up to a blank line or the
// statement's own OFX header, one of them "Content-..." or "MIME-Version", with a mailbox's
// "From " line above them; `bytes` when they do not start so. A header folded onto lines
// that start with a blank is one.
std::string_view AfterMailHeaders(std::string_view bytes) {
  std::string_view rest = bytes;
  if (rest.starts_with("From ") && rest.find('\n') != std::string_view::npos) rest.remove_prefix(rest.find('\n') + 1);
  bool mime = false;
  for (bool first = true;; first = false) {
    const std::string_view here = rest;
    const size_t end = rest.find('\n');
    if (end == std::string_view::npos) return bytes;
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    rest.remove_prefix(end + 1);
    if (line.empty()) return mime ? rest : bytes;
    if (line.front() == ' ' || line.front() == '\t') {
      if (first) return bytes;
      continue;
    }
    if (!IsMailHeaderLine(line)) return bytes;
    const std::string_view name = line.substr(0, line.find(':'));
    // An OFX header's own lines may include a "Content-Type" of its writer.
    if (IsOfxHeaderKey(name)) return mime ? here : bytes;
    mime = mime || IsMimeHeaderName(name);
  }
}

// Whether `bytes` start with a byte-order mark or the zeros of UTF-16: blank lines alone in
// front of such a text, as a script's output before its download has, go with no header.
bool StartsUtf16(std::string_view bytes) {
  bool bigEndian = false;
  return IsUtf16(bytes, bigEndian);
}

// `bytes` after the blank lines they start with. A line feed followed by a zero is no blank
// line but the start of a UTF-16LE text, which keeps it; a CR LF is never one ("\r\0\n\0").
std::string_view AfterBlankLines(std::string_view bytes) {
  for (;;) {
    const size_t end = bytes.starts_with('\n') ? 1 : bytes.starts_with("\r\n") ? 2 : 0;
    if (end == 0 || (end == 1 && bytes.size() > 1 && bytes[1] == '\0')) return bytes;
    bytes.remove_prefix(end);
  }
}

// The bytes after the headers kept in front of the statement: those of the responses a
// download saved (curl -i), each block a status line ("HTTP/1.1 200 OK") and the lines up to
// a blank one, one for each redirect; or those of a mail's part. Blank lines before and
// after a block go with it, as the readers skip them.
std::string_view AfterKeptHeaders(std::string_view bytes) {
  for (bool kept = false;; kept = true) {
    const std::string_view rest = AfterBlankLines(bytes);
    if (IsHttpStatusLine(rest)) {
      const size_t end = PastBlankLine(rest);
      if (end == std::string_view::npos) return bytes;
      bytes = rest.substr(end);
      continue;
    }
    const std::string_view body = AfterMailHeaders(rest);
    if (body.size() == rest.size()) return kept || StartsUtf16(rest) ? rest : bytes;
    bytes = body;
  }
}

// `headers`, ASCII, then `body` decoded as UTF-16.
std::u16string DecodeUtf16After(std::string_view headers, std::string_view body, bool bigEndian) {
  if (headers.empty()) return DecodeUtf16(body, bigEndian);
  std::u16string text;
  text.reserve(headers.size() + body.size() / 2);
  for (const char c : headers) text += static_cast<char16_t>(static_cast<unsigned char>(c));
  return text += DecodeUtf16(body, bigEndian);
}

// `owned`, when given, holds `bytes` and may be taken by the lines. With `failure`, false
// (with the reason there) when the system cannot open the converter of the code page the
// bytes are read in, and no lines. Without it such bytes read as DecodeCodePage reads them.
template <class Lines>
bool DecodeTextLines(std::string_view bytes, Lines& lines, TTextEncoding* used, TByteBuffer* owned = nullptr,
                     std::string* failure = nullptr) {
  lines.clear();
  auto report = [used](TTextEncoding e) {
    if (used) *used = e;
  };
  // The headers a download or mail program kept in front are ASCII: a byte-order mark, or the
  // zeros of UTF-16 without one, start the statement after them.
  std::string_view body = AfterKeptHeaders(bytes);
  const std::string_view headers = bytes.substr(0, bytes.size() - body.size());
  if (bool bigEndian = false; IsUtf16(body, bigEndian)) {
    report(bigEndian ? TTextEncoding::Utf16BE : TTextEncoding::Utf16LE);
    SplitTextLines(DecodeUtf16After(headers, body, bigEndian), lines);
    return true;
  }
  // A UTF-8 mark is dropped, but the bytes after it are still checked: text written in a
  // code page behind the mark is read in that code page.
  bool bom = bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (bom) bytes.remove_prefix(3);
  // ASCII, the usual case, is valid UTF-8 without a closer look.
  const bool ascii = IsAscii(bytes);
  if (ascii || IsValidUtf8(bytes)) {
    report(TTextEncoding::Utf8);
    if (ascii && TakeAscii(bytes, owned, bom ? 3 : 0, lines)) return true;
    SplitBytes(bytes, lines, AppendValidUtf8);
    return true;
  }
  report(TTextEncoding::Ansi);
  // The statement's own header declares the code page: the headers a download or mail program
  // kept in front may be longer than the start it is looked for in. Behind a UTF-8 mark they
  // are looked for again.
  const int declared = DeclaredCodePage(bom ? AfterKeptHeaders(bytes) : body);
  const int codePage = declared ? declared : AnsiCodePage();
  // A converter once opened stays open, so trying it on no bytes tells for the whole file.
  if (failure && !TryDecodeCodePage(codePage, {})) {
    const int error = errno != 0 ? errno : EINVAL;
    *failure = "Cannot convert text from code page " + std::to_string(codePage) + " (" + std::strerror(error) + ")";
    return false;
  }
  SplitBytes(bytes, lines,
             [codePage](std::string_view line, std::u16string& out) { out += DecodeCodePage(codePage, line); });
  return true;
}

// The format of a compressed file or archive that `bytes` start as; empty for any other
// bytes. Such a file (a statement downloaded packed, or a zip renamed as its statement) is
// no text: read as text it would give no lines a reader takes.
std::string_view PackedFormat(std::string_view bytes) {
  static constexpr struct {
    std::string_view magic, format;
  } kPacked[] = {{"\x1F\x8B", "gzip"},           {"PK\x03\x04", "zip"},     {"PK\x05\x06", "zip"},
                 {"\xFD" "7zXZ", "xz"},         {"7z\xBC\xAF\x27\x1C", "7z"}, {"\x28\xB5\x2F\xFD", "zstd"},
                 {"Rar!\x1A\x07", "rar"},         {"\x04\x22\x4D\x18", "lz4"},  {"LZIP\x01", "lzip"},
                 {"\x1F\x9D", "compress"},      {"\x1F\x1E", "pack"},
                 {std::string_view("\x89LZO\0\r\n\x1A\n", 9), "lzop"},
                 {"\x02\x21\x4C\x18", "lz4"},  // lz4's legacy frame (lz4 -l)
                 {std::string_view("MSCF\0\0\0\0", 8), "cab"},
                 // lzma's own format: its properties byte, then a dictionary of a multiple of 64 KiB.
                 {std::string_view("\x5D\0\0", 3), "lzma"}};
  for (const auto& packed : kPacked)
    if (bytes.starts_with(packed.magic)) return packed.format;
  // A skippable frame in front, as pzstd writes one: 0x184D2A50 to 0x184D2A5F.
  if (bytes.size() >= 8 && (bytes[0] & 0xF0) == 0x50 && bytes.substr(1, 3) == "\x2A\x4D\x18") return "zstd";
  // arj: its mark, then the size of its first header (at most 2,600 bytes).
  if (bytes.size() >= 4 && bytes.starts_with("\x60\xEA")) {
    const unsigned size = static_cast<unsigned char>(bytes[2]) | static_cast<unsigned char>(bytes[3]) << 8;
    if (size > 0 && size <= 2600) return "arj";
  }
  // "BZh", the block size, then the first block's or the end's mark.
  if (bytes.size() >= 10 && bytes.starts_with("BZh") && bytes[3] >= '1' && bytes[3] <= '9' &&
      (bytes.substr(4, 6) == "1AY&SY" || bytes.substr(4, 6) == "\x17\x72\x45\x38\x50\x90"))
    return "bzip2";
  return {};
}

template <class Lines>
TTextReadStatus LoadLines(std::u16string_view path, Lines& lines, TTextEncoding* used, std::string* error) {
  lines.clear();
  TByteBuffer bytes;
  TTextReadStatus status = ReadRegularFile(path, bytes, error);
  if (status != TTextReadStatus::Ok) return status;
  if (const std::string_view format = PackedFormat(AfterKeptHeaders(bytes.view())); !format.empty()) {
    SetError(error, "the file is packed (" + std::string(format) + "); unpack the statement from it first");
    return TTextReadStatus::Unreadable;
  }
  // Lines the code page could not give would read as a file without transactions.
  std::string failure;
  if (!DecodeTextLines(bytes.view(), lines, used, &bytes, &failure)) {
    lines.clear();
    SetError(error, failure);
    return TTextReadStatus::Unreadable;
  }
  Narrow(lines);
  return status;
}

}  // namespace

void SplitLines(std::u16string_view text, std::vector<std::u16string>& lines) { SplitTextLines(text, lines); }

void DecodeLines(std::string_view bytes, std::vector<std::u16string>& lines, TTextEncoding* used) {
  DecodeTextLines(bytes, lines, used);
}

void DecodeLines(std::string_view bytes, TTextLines& lines, TTextEncoding* used) {
  DecodeTextLines(bytes, lines, used);
  lines.Narrow();
}

TTextReadStatus LoadTextLines(std::u16string_view path, std::vector<std::u16string>& lines, TTextEncoding* used,
                              std::string* error) {
  return LoadLines(path, lines, used, error);
}

TTextReadStatus LoadTextLines(std::u16string_view path, TTextLines& lines, TTextEncoding* used, std::string* error) {
  return LoadLines(path, lines, used, error);
}

TAtomicFileWriter::~TAtomicFileWriter() { Abort(); }

bool TAtomicFileWriter::Fail() {
  if (!FFailed) FError = SystemError();
  FFailed = true;
  return false;
}

void TAtomicFileWriter::Abort() {
  if (FFd >= 0) ::close(FFd);
  FFd = -1;
  FUnnamed = false;
  if (!FTemp.empty()) {
    ::unlink(FTemp.c_str());
    UnregisterTemp(FTemp.c_str());
  }
  FTemp.clear();
}

bool TAtomicFileWriter::Open(std::u16string_view path) {
  Abort();
  FTarget = Utf16ToUtf8(path);
  FError.clear();
  FBuffer.clear();
  FFailed = false;
  if (!FollowLinks(FTarget)) return Fail();
  struct stat st {};
  bool exists = ::stat(FTarget.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return Fail();
  }
  if (exists && ::access(FTarget.c_str(), W_OK) != 0) return Fail();
  if (exists && !S_ISREG(st.st_mode)) return OpenInPlace();
  // A new file is created as other programs create theirs, so that the umask or the folder's
  // default ACL decides its permissions; a replacing one stays the user's alone until it has
  // the mode of the file it replaces.
  const mode_t mode = exists ? 0600 : 0666;
  FFd = CreateUnnamed(FTarget, mode);
  FUnnamed = FFd >= 0;
  if (!FUnnamed) {
    std::string temp = TempPattern(FTarget);
    TCleanupSignalsHeld held;
    FFd = CreateTemp(temp, mode);
    if (FFd < 0) return Fail();
    FTemp = std::move(temp);  // no allocation between naming the file and knowing its name
    RegisterTemp(FTemp.c_str());
  }
  if (exists) {
    KeepOwner(FFd, st);  // before the mode, which a change of owner may clear
    ::fchmod(FFd, st.st_mode & 07777);
    KeepAcl(FFd, FTarget);
  }
  return true;
}

// A device or FIFO (/dev/null, a named pipe another program reads) takes the bytes itself: a
// file renamed over it would take its place. A FIFO without a reader is refused at once
// instead of waiting for one.
bool TAtomicFileWriter::OpenInPlace() {
  FFd = ::open(FTarget.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (FFd < 0) return Fail();
  ::fcntl(FFd, F_SETFL, ::fcntl(FFd, F_GETFL) & ~O_NONBLOCK);
  return true;
}

bool TAtomicFileWriter::WriteAll(std::string_view bytes) { return WriteWhole(FFd, bytes) || Fail(); }

bool TAtomicFileWriter::FlushBuffer() {
  if (!WriteAll(FBuffer)) return false;
  FBuffer.clear();
  return true;
}

bool TAtomicFileWriter::Write(std::string_view bytes) {
  constexpr size_t kBuffered = 1u << 16;
  if (FFailed || FFd < 0) return false;
  // A large block goes out as it is, after what is buffered.
  if (bytes.size() >= kBuffered) return FlushBuffer() && WriteAll(bytes);
  FBuffer.append(bytes);
  return FBuffer.size() < kBuffered || FlushBuffer();
}

bool TAtomicFileWriter::Commit() {
  if (FFailed || FFd < 0 || !FlushBuffer()) {
    Abort();
    return false;
  }
  if (FUnnamed) {
    // Named beside the target only for the moment before the rename.
    std::string temp = TempPattern(FTarget);
    TCleanupSignalsHeld held;
    if (!LinkTemp(FFd, temp)) {
      Fail();
      Abort();
      return false;
    }
    FTemp = std::move(temp);  // no allocation between naming the file and knowing its name
    RegisterTemp(FTemp.c_str());
  }
  int fd = FFd;
  FFd = -1;
  if (::close(fd) != 0 || (!FTemp.empty() && ::rename(FTemp.c_str(), FTarget.c_str()) != 0)) {
    Fail();
    Abort();
    return false;
  }
  UnregisterTemp(FTemp.c_str());
  FTemp.clear();
  return true;
}

bool WriteFileAtomic(std::u16string_view path, std::string_view bytes, std::string* error) {
  TAtomicFileWriter writer;
  bool ok = writer.Open(path) && writer.Write(bytes) && writer.Commit();
  if (!ok) SetError(error, writer.Error());
  return ok;
}

bool SaveLinesAnsi(std::u16string_view path, const std::vector<std::u16string>& lines, int codePage,
                   std::string* error) {
  TAtomicFileWriter writer;
  bool ok = writer.Open(path);
  for (size_t i = 0; ok && i < lines.size(); ++i) ok = writer.Write(EncodeCodePage(codePage, lines[i])) && writer.Write("\n");
  ok = ok && writer.Commit();
  if (!ok) SetError(error, writer.Error());
  return ok;
}

bool WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t w = ::write(fd, bytes.data(), bytes.size());
    if (w >= 0) {
      bytes.remove_prefix(static_cast<size_t>(w));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd room{fd, POLLOUT, 0};
    if (::poll(&room, 1, -1) < 0 && errno != EINTR) return false;
  }
  return true;
}

}  // namespace platform
