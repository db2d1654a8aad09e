// The copy-generation stamp: an object that remembers the copy made of it keeps the stamp of
// that copy operation and forgets the copy when asked under another stamp, so that one copy
// operation copies a shared object once.
#pragma once
#include <cstdint>

namespace vv {

struct TCopiedGen {
  std::int64_t Generation = 0;
  std::int32_t Level = 0;

  static TCopiedGen Create(std::int64_t generation) { return {generation, 0}; }
  void IncGeneration() { ++Generation; }
  // A nested copy: one level deeper, counting from 0 again.
  void Push() {
    ++Level;
    Generation = 0;
  }

  bool operator==(const TCopiedGen&) const = default;
};

}  // namespace vv
