// One step of applying part of a format onto another.
#pragma once

namespace vv {

// Copies source into target when applies is set and they differ; true when target changed.
template <class T>
bool TakeIfApplied(bool applies, T& target, const T& source) {
  if (!applies || target == source) return false;
  target = source;
  return true;
}

}  // namespace vv
