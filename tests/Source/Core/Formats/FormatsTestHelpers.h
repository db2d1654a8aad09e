// Small helpers shared by the cell-format value tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "Source/Core/VereVadException.h"
#include "platform/Text.h"

namespace vvtest {

// Runs fn and expects a core message with that code; returns its text.
inline std::string CoreMessageOf(const std::function<void()>& fn, std::int32_t code) {
  try {
    fn();
  } catch (const vv::EVereVadCoreException& e) {
    EXPECT_EQ(e.ErrorCode(), code);
    return platform::N(e.Message());
  }
  ADD_FAILURE() << "no core message " << code;
  return {};
}

}  // namespace vvtest
